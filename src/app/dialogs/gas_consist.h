#pragma once

#include "app/dialogs/medium_dialog.h"
#include "commands/medium.h"

namespace tamiq {

/// Edits the gas of a recorder of firmware 900 to 999. The link decides which fields can be written.
class TfrmGasConsist final : public MediumDialog {
public:
    TfrmGasConsist(const GasRecord& present, ConnectionCode link, Dialogs& dialogs, QWidget* parent);

    /// Once the dialog is accepted.
    GasRecord Result() const;

private:
    QLayout* MakeParameters();
    QLayout* MakeComponents();
    QString FollowMedium() override;
    void ShowPresentPercentKind();

    GasRecord gas_;
    const ConnectionCode link_;
    /// The register map names five more components than any command carries.
    std::array<float, 5> untransferredShares_{};
    std::vector<QLineEdit*> furtherParameters_;

    QComboBox* const cmbPercentKind = MakeCombo("cmbPercentKind", {"Объемные", "Массовые", "Молярные"});
};

} // namespace tamiq
