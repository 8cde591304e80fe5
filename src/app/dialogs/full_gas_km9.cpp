#include "app/dialogs/full_gas_km9.h"

#include "archive/tables/composition.h"
#include "service/change_medium.h"

namespace tamiq {
namespace {

QStringList Media()
{
    constexpr int kMediumCount = 20;
    QStringList media;
    for (int code = 0; code < kMediumCount; ++code)
        media << MediumWithMethod(code).remove(" (---)").replace("-2015", "-15");
    return media;
}

} // namespace

TfrmFullGasKM9::TfrmFullGasKM9(const MediumType& present, Dialogs& dialogs, QWidget* parent)
    : MediumDialog(Media(), present.Medium, dialogs, parent), medium_(present)
{
    using enum Quantity;
    setObjectName("frmFullGasKM9");
    QBoxLayout* const column = Column({});
    fields_ = {
        AddNumber(*column, "txDensity", "Плотность при ст. условиях, кг/м³", Unsigned, medium_.Density),
        AddNumber(*column, "txCO2", "Диоксид углерода (CO2), %", Share, medium_.CarbonDioxide),
        AddNumber(*column, "txN2", "Азот (N2), %", Share, medium_.Nitrogen)};
    Assemble(column);
}

MediumType TfrmFullGasKM9::Result() const
{
    MediumType result = medium_;
    result.Medium = Medium();
    return result;
}

QString TfrmFullGasKM9::FollowMedium()
{
    const bool needsTables = NeedsPropertyTables(Medium());
    for (QLineEdit* const field : fields_)
        field->setDisabled(needsTables);
    return needsTables ? "Этой среде нужны таблицы свойств, а программа их не рассчитывает." : QString();
}

} // namespace tamiq
