#include "app/dialogs/gas_consist.h"

#include "device/name_table.h"
#include "service/change_medium.h"

namespace tamiq {
namespace {

constexpr int kColumnGap = 20;

const QStringList kGasTypes = {"Не определен",
                               "Природный газ (NX19)",
                               "Природный газ (GERG-91)",
                               "Попутный газ (ВНИЦ СМВ)",
                               "Попутный газ (ГСССД МР113)",
                               "Сжиженный углеводородный газ",
                               "Воздух",
                               "Азот",
                               "Углекислый газ",
                               "Аргон",
                               "Водяной пар",
                               "Этан",
                               "Аммиак",
                               "Ацетилен",
                               "Этилен",
                               "Кислород",
                               "Водород",
                               "Гелий",
                               "Вода",
                               "Состав пользователя",
                               "Природный газ (ГОСТ 30319.2-2015)",
                               "Природный газ (ГОСТ 30319.3-2015)",
                               "Газовая смесь по ГСССД МР 118"};

} // namespace

TfrmGasConsist::TfrmGasConsist(const GasRecord& present, ConnectionCode link, Dialogs& dialogs,
                               QWidget* parent)
    : MediumDialog(kGasTypes, present.GasType, dialogs, parent), gas_(present), link_(link)
{
    setObjectName("frmGasConsist");
    ShowPresentPercentKind();
    QBoxLayout* const fields = Column({MakeParameters(), MakeComponents()});
    fields->setSpacing(kColumnGap);
    Assemble(fields);
}

QLayout* TfrmGasConsist::MakeParameters()
{
    using enum Quantity;
    QBoxLayout& column = *Column({});
    AddNumber(column, "txDensity", "Плотность при ст. условиях, кг/м³", Unsigned, gas_.Density);
    furtherParameters_ = {
        AddNumber(column, "txMoisture", "Влагосодержание, %", Unsigned, gas_.Moisture),
        AddNumber(column, "txMassHeat", "Массовое теплосодержание, МДж/кг", Unsigned, gas_.MassHeatContent),
        AddNumber(column, "txVolumeHeat", "Объемное теплосодержание, МДж/м³", Unsigned,
                  gas_.VolumeHeatContent),
        AddNumber(column, "txReturnWater", "Температура обратной воды, °C", Signed,
                  gas_.ReturnWaterTemperature)};
    column.addLayout(Field("Доли компонентов", cmbPercentKind));
    return &column;
}

QLayout* TfrmGasConsist::MakeComponents()
{
    const std::size_t carried = gas_.Shares.size();
    const std::size_t count = carried + (ReadsGasByRegisters(link_) ? untransferredShares_.size() : 0);
    QBoxLayout* const left = Column({});
    QBoxLayout* const right = Column({});
    for (std::size_t place = 0; place < count; ++place) {
        float& share = place < carried ? gas_.Shares[place] : untransferredShares_[place - carried];
        const QString label = NameTable(NameGroup::VektaComponent, static_cast<int>(place)) + ", %";
        AddNumber(2 * place < count ? *left : *right, QString("txShare%1").arg(place), label, Quantity::Share,
                  share)
            ->setEnabled(place < carried);
    }
    right->addStretch();
    QBoxLayout* const both = Row({left, right});
    both->setSpacing(kColumnGap);
    return both;
}

GasRecord TfrmGasConsist::Result() const
{
    GasRecord result = gas_;
    result.GasType = Medium();
    if (cmbPercentKind->currentIndex() >= 0)
        result.PercentKind = cmbPercentKind->currentIndex();
    return result;
}

QString TfrmGasConsist::FollowMedium()
{
    const bool byRegisters = WritesGasByRegisters(link_, Medium());
    for (QLineEdit* const parameter : furtherParameters_)
        parameter->setDisabled(byRegisters);
    cmbPercentKind->setDisabled(byRegisters);
    if (!byRegisters)
        return {};
    ShowPresentPercentKind();
    return "Запись идет по стандартному протоколу (03/16): недоступные поля не передаются.";
}

void TfrmGasConsist::ShowPresentPercentKind()
{
    constexpr int kUnknown = -1;
    cmbPercentKind->setCurrentIndex(ReadsGasByRegisters(link_) ? kUnknown : gas_.PercentKind);
}

} // namespace tamiq
