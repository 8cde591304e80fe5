#include "app/dialogs/medium_dialog.h"

#include "base/number_format.h"

#include <cmath>
#include <limits>

namespace tamiq {
namespace {

constexpr int kLongestNumber = 16;
constexpr int kNumberWidth = 96;
/// Shares that make exactly 100 % may add up to a little more once they are floats.
constexpr double kLargestSum = 100.00005;

} // namespace

MediumDialog::MediumDialog(const QStringList& media, int medium, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), originalMedium_(medium)
{
    for (int code = 0; code < media.size(); ++code)
        cmbMedium->addItem(media[code], code);
    if (cmbMedium->findData(medium) < 0)
        cmbMedium->addItem(QString("Среда № %1").arg(medium), medium);
    cmbMedium->setCurrentIndex(cmbMedium->findData(medium));
    cmbMedium->setMaxVisibleItems(cmbMedium->count());
    connect(cmbMedium, &QComboBox::currentIndexChanged, this, &MediumDialog::cmbMediumChange);
}

QLineEdit* MediumDialog::AddNumber(QBoxLayout& column, const QString& name, const QString& label,
                                   Quantity quantity, float& value)
{
    QLineEdit* const edit = MakeEdit(name, kLongestNumber);
    edit->setText(FormatGeneral(value));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(kNumberWidth);
    connect(edit, &QLineEdit::textChanged, this, &MediumDialog::ShowSum);
    column.addLayout(Field(label, edit));
    numbers_.push_back({edit, label, quantity, &value});
    return edit;
}

void MediumDialog::Assemble(QLayout* fields)
{
    constexpr int kMargin = 12;
    constexpr int kSpacing = 10;
    QPushButton* const btOK = MakeButton("btOK", "OK");
    QPushButton* const btCancel = MakeButton("btCancel", "Отмена");
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    lbRemark->setWordWrap(true);

    QBoxLayout* const footer = Row({btOK, btCancel});
    footer->insertWidget(0, lbSum, 2);
    QBoxLayout* const all = Column({WideField("Измеряемая среда", cmbMedium), fields, lbRemark, footer});
    all->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    all->setSpacing(kSpacing);
    all->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(all);
    ShowMedium();
}

void MediumDialog::cmbMediumChange()
{
    if (ServiceFlag || Medium() == originalMedium_) {
        ShowMedium();
        return;
    }
    cmbMedium->setCurrentIndex(cmbMedium->findData(originalMedium_));
    dialogs_.Warn("Изменение типа измеряемой среды запрещено!");
}

void MediumDialog::ShowMedium()
{
    lbRemark->setText(FollowMedium());
    lbRemark->setHidden(lbRemark->text().isEmpty());
    // What will not be written must not look changed.
    for (const Number& number : numbers_) {
        if (!number.Edit->isEnabled())
            number.Edit->setText(FormatGeneral(*number.Value));
    }
    ShowSum();
}

std::optional<float> MediumDialog::Entered(const Number& number)
{
    const std::optional<double> value = StrToFloatAnySep(number.Edit->text());
    if (!value || std::abs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    // The text has fewer digits than the recorder's float, which an untouched field must keep.
    return number.Edit->text() == FormatGeneral(*number.Value) ? *number.Value : static_cast<float>(*value);
}

QString MediumDialog::ObjectionTo(const Number& number)
{
    const std::optional<float> value = Entered(number);
    if (!value)
        return number.Label + ": введите число!";
    if (*value < 0 && number.Kind != Quantity::Signed)
        return number.Label + ": значение не может быть отрицательным!";
    return {};
}

double MediumDialog::SumOfShares() const
{
    double sum = 0;
    for (const Number& number : numbers_) {
        if (number.Kind == Quantity::Share && number.Edit->isEnabled())
            sum += Entered(number).value_or(0);
    }
    return sum;
}

void MediumDialog::ShowSum()
{
    lbSum->setText("Сумма долей: " + FormatGeneral(SumOfShares()) + " %");
}

void MediumDialog::accept()
{
    for (const Number& number : numbers_) {
        if (const QString objection = ObjectionTo(number); number.Edit->isEnabled() && !objection.isEmpty()) {
            dialogs_.Warn(objection);
            number.Edit->setFocus();
            number.Edit->selectAll();
            return;
        }
    }
    if (SumOfShares() > kLargestSum) {
        dialogs_.Warn("Сумма долей компонентов больше 100 %!");
        return;
    }
    for (const Number& number : numbers_)
        *number.Value = Entered(number).value_or(*number.Value);
    QDialog::accept();
}

} // namespace tamiq
