#pragma once

#include "app/dialogs.h"
#include "app/widgets/controls.h"

#include <QDialog>

namespace tamiq {

/// What the two gas dialogs share: the list of media, the number fields and the checks behind "OK".
class MediumDialog : public QDialog {
public:
    /// Only while it is set may the medium be changed for another.
    bool ServiceFlag = false;

    /// Stays open, and says why, while anything is wrong.
    void accept() override;

protected:
    enum class Quantity {
        Signed,
        Unsigned,
        Share, ///< unsigned, and 100 % at most together with the others
    };

    /// `media` are the names of the codes from 0 on.
    MediumDialog(const QStringList& media, int medium, Dialogs& dialogs, QWidget* parent);

    /// Adds a row for `value`, which gets the user's number when the dialog is accepted.
    QLineEdit* AddNumber(QBoxLayout& column, const QString& name, const QString& label, Quantity quantity,
                         float& value);
    /// Puts `fields` between the list of media and the buttons. A constructor's last step.
    void Assemble(QLayout* fields);

    int Medium() const { return cmbMedium->currentData().toInt(); }
    /// Enables the fields that can be written with the chosen medium, and returns a word on the others.
    virtual QString FollowMedium() = 0;

private:
    struct Number {
        QLineEdit* Edit;
        QString Label;
        Quantity Kind;
        float* Value;
    };

    void cmbMediumChange();
    void ShowMedium();
    static std::optional<float> Entered(const Number& number);
    static QString ObjectionTo(const Number& number);
    double SumOfShares() const;
    void ShowSum();

    Dialogs& dialogs_;
    const int originalMedium_;
    std::vector<Number> numbers_;

    QComboBox* const cmbMedium = MakeCombo("cmbMedium");
    QLabel* const lbSum = MakeLabel({}, "lbSum");
    QLabel* const lbRemark = MakeLabel({}, "lbRemark");
};

} // namespace tamiq
