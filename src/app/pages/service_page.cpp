#include "app/pages/service_page.h"

namespace tamiq {
namespace {

constexpr int kValueColumn = 1;

constexpr PrecisionSetting kPrecisionSettings[] = {
    {"TimeRuntimeDotDigits", "Время наработки", &Precision::TimeRuntimeDotDigits},
    {"TimeOnDotDigits", "Время работы", &Precision::TimeOnDotDigits},
    {"PressureDotDigits", "Давление", &Precision::PressureDotDigits},
    {"TemperatureDotDigits", "Температура", &Precision::TemperatureDotDigits},
    {"DensityDotDigits", "Плотность", &Precision::DensityDotDigits},
    {"GasPercentDotDigits", "Состав газа", &Precision::GasPercentDotDigits},
    {"TnsDotDigits", "Т<sub>НС</sub>", &Precision::TnsDotDigits},
    {"VnsDotDigits", "V<sub>НС</sub>", &Precision::VnsDotDigits},
    {"QDotDigits", "Q<sub>тек</sub>", &Precision::QDotDigits},
};

constexpr Precision kDigitsAfterTypo{.TnsDotDigits = 1, .VnsDotDigits = 1, .QDotDigits = 3};

} // namespace

std::span<const PrecisionSetting> PrecisionSettings()
{
    return kPrecisionSettings;
}

ServicePage::ServicePage(Dialogs& dialogs, Grid& digitsGrid)
    : txBinFile(new PathEdit("txBinFile", dialogs, "Образы памяти (*.bin *.reg);;Все файлы (*)")),
      asSecretOptions(new GridView("asSecretOptions", digitsGrid))
{
    constexpr int kGridHeight = 236;
    digitsGrid.Reset({{.Title = "После запятой", .Markup = true}, {"Знаков"}}, 1);
    SetDigits({});
    asSecretOptions->setFixedHeight(kGridHeight);
    asSecretOptions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cmbUSBList1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    apSecretOptions->Fill(
        {chbIgnoreFlashCorrect, chbDontReadCommonBlock, chbIgnoreCRCCommonBlock, chbIgnoreCorrectEEP,
         chbMockUpCommonBlock, btMockUpCommonBlock, chbShowEmptyRawEvents, chbShowEvents, chbDontLogCOMPort,
         chbShowErrorOnlyInProcess, WideField("Протокол обмена", rgSecretConnectType), txBinFile,
         WideField("HID", cmbUSBList1), Row({btReadOpt, btWriteFl2toFlash, btEraseFlash}), asSecretOptions});
    FillPage(*this, {apSecretOptions});
    apSecretOptions->hide();
    connect(asSecretOptions, &GridView::CellEdited, this, &ServicePage::asSecretOptionsEditingDone);
}

void ServicePage::SetDigits(const Precision& digits)
{
    digits_ = digits;
    Grid& grid = asSecretOptions->Source();
    for (int row = 0; const PrecisionSetting& setting : kPrecisionSettings) {
        grid.SetRow(row, {setting.Title, QString::number(digits.*setting.Digits)});
        grid.SetTraits(row++, kValueColumn, {.Editable = true});
    }
}

void ServicePage::asSecretOptionsEditingDone()
{
    for (int row = 0; const PrecisionSetting& setting : kPrecisionSettings) {
        bool isNumber = false;
        digits_.*setting.Digits = asSecretOptions->Source().Cell(row++, kValueColumn).toInt(&isNumber);
        if (!isNumber) {
            SetDigits(kDigitsAfterTypo);
            return;
        }
    }
}

} // namespace tamiq
