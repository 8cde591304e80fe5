#pragma once

#include "app/dialogs/medium_dialog.h"
#include "commands/medium.h"

namespace tamiq {

/// Edits the medium of a recorder below firmware 900.
class TfrmFullGasKM9 final : public MediumDialog {
public:
    TfrmFullGasKM9(const MediumType& present, Dialogs& dialogs, QWidget* parent);

    /// Once the dialog is accepted.
    MediumType Result() const;

private:
    QString FollowMedium() override;

    MediumType medium_;
    std::vector<QLineEdit*> fields_;
};

} // namespace tamiq
