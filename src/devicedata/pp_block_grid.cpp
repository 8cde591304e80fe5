#include "devicedata/pp_block_grid.h"

#include "base/number_format.h"
#include "device/name_table.h"
#include "devicedata/block_texts.h"
#include "devicedata/common_block_grid.h"
#include "devicedata/device_summary.h"
#include "devicedata/fram_dump.h"

namespace tamiq {
namespace {

int PPNumberRow(Firmware firmware)
{
    return firmware.Is800Family() ? 1 : 0;
}

int CheckSumsRow(Firmware firmware)
{
    constexpr int kRowsAfterNumber = 7;
    return PPNumberRow(firmware) + kRowsAfterNumber;
}

std::vector<GridRow> ParameterRows(Firmware firmware, const DeviceSummary& summary)
{
    if (summary.MeterName.isEmpty())
        return {};
    const bool vekta = firmware.IsVekta();
    std::vector<GridRow> rows{
        {"Зав. № " + summary.MeterName, summary.MeterNumber},
        {vekta ? "Типоразмер ПП, мм" : "Диаметр ПП, мм", summary.Diameter},
        {vekta ? "Путь луча, мм" : "Диаметр ТО, мм", summary.InnerSize},
        {vekta ? "Qнаим.раб.усл., м<sup>3</sup>/ч" : "Qнаим.ст.усл., м<sup>3</sup>/ч", summary.FlowMin},
        {"Qнаиб.раб.усл., м<sup>3</sup>/ч", summary.FlowMax},
        {"Диапазон град. P, " + summary.PressureUnit, summary.PressureRange},
        {"Диапазон град. t, °С", summary.TemperatureRange},
        {vekta ? "КС град. таблиц (Q T P)" : "КС град. таблиц (P T Q)", summary.CheckSums},
        {"Измеряемая среда", summary.Medium},
        {"Метод расчета", summary.Method},
        {"Плотность, кг/м<sup>3</sup>", summary.Density},
    };
    if (firmware.Is800Family())
        rows.insert(rows.begin() + PPNumberRow(firmware), {"ПП №", summary.PPSerialNumber});
    return rows;
}

void AddComposition(Grid& grid, const PPDataBlock& pp, int decimals)
{
    const bool vekta = IsVektaLayout(pp.Layout);
    const bool older = pp.Layout == PPLayout::Block300;
    const NameGroup names = vekta   ? NameGroup::VektaComponent
                            : older ? NameGroup::OldComponent
                                    : NameGroup::Km9Component;
    for (const GasShare& share : pp.Composition) {
        if (!vekta || share.Percent != 0)
            grid.AppendRow({NameTable(names, share.Code) + (older ? ",%" : ", %"),
                            FormatFixed(share.Percent, decimals)});
    }
}

void AddServiceModes(Grid& grid, const PPDataBlock& pp)
{
    const auto warn = [&](const QString& title, const QString& text, int mode) {
        if (mode != 0)
            grid.SetTraits(grid.AppendRow({title, text.arg(mode)}), kValueColumn, {.Warning = true});
    };
    warn("Режим поверки", "Установлен режим поверки (%1)!", pp.VerificationMode);
    warn(pp.Layout == PPLayout::BlockT26 ? "Режим юстировки/термопрогона" : "Режим юстировки",
         "Включен режим юстировки (%1)!", pp.AdjustmentMode);
}

void AddButtons(Grid& grid, const sAnswer& answer)
{
    if (HasFramDump(answer))
        grid.SetTraits(0, kValueColumn, {.Button = CellButton::FramDump, .ButtonCaption = "В файл"});
    if (IsMultiRay(ShownPPBlock(answer).Layout)) {
        grid.SetTraits(CheckSumsRow(answer.Firmware), kValueColumn,
                       {.Button = CellButton::GraduationReport, .ButtonCaption = "Отчет"});
    }
}

/// The first Векта transducers know one code for natural gas; the recorder's flag tells its two methods
/// apart.
void SettleNaturalGasMethod(sAnswer& answer)
{
    constexpr int kNaturalGas = 2;
    constexpr int kNaturalGasByOtherMethod = 20;
    PPDataBlock& pp = answer.PPBlock;
    if (pp.Layout == PPLayout::Block950 && pp.MediumCode == kNaturalGas &&
        answer.Common800.UsesOtherNaturalGasMethod())
        pp.MediumCode = kNaturalGasByOtherMethod;
}

bool NamesMeter(const sAnswer& answer)
{
    return !MeterNameOf(answer).isEmpty() && ShownPPBlock(answer).Layout != PPLayout::None;
}

void RememberMeterNumber(RunContext& run, std::uint32_t number)
{
    if (run.Options.SaveConnectParamForPribor) {
        SetPriborNumber(run, QString::number(number));
        run.View.SaveDeviceConnectParams(static_cast<int>(number));
    }
}

void NameMeter(RunContext& run, const DeviceSummary& summary)
{
    run.View.ShowMeterCaption(' ' + summary.MeterName + ". № " + summary.PPSerialNumber);
    RememberMeterNumber(run, ShownPPBlock(run.Answer).FactoryNumber);
}

} // namespace

void PrepareEEPBlockGrid(RunGrids& grids, Firmware firmware)
{
    ShowNamedValues(grids.asEEPBlock, ParameterRows(firmware, SummarizeDevice({.Firmware = firmware}, {})),
                    false);
}

void ShowPPDataBlock(RunContext& run)
{
    SettleNaturalGasMethod(run.Answer);
    const PPDataBlock& pp = ShownPPBlock(run.Answer);
    const DeviceSummary summary = SummarizeDevice(run.Answer, run.Options.Digits);
    Grid& grid = run.Grids.asEEPBlock;
    ShowNamedValues(grid, ParameterRows(run.Answer.Firmware, summary), true);
    if (!NamesMeter(run.Answer))
        return;

    AddComposition(grid, pp, run.Options.Digits.GasPercentDotDigits);
    AddServiceModes(grid, pp);
    AddButtons(grid, run.Answer);
    ShowContractRows(run, summary);
    NameMeter(run, summary);
}

void ShowDeviceNumbersFromImage(RunContext& run)
{
    const Firmware firmware = run.Answer.Firmware;
    ShowFirmwareOnly(run);
    PrepareEEPBlockGrid(run.Grids, firmware);
    run.Grids.asEEPBlock.SetCell(PPNumberRow(firmware), kValueColumn,
                                 QString::number(run.Answer.PPBlock.FactoryNumber));
}

void NameMeterAfterItsNumbers(RunContext& run)
{
    if (NamesMeter(run.Answer))
        return;
    // A virtual channel is no transducer's: the service block gave the first transducer's number.
    const sAnswer& answer = run.Answer;
    std::uint32_t number = IsVirtualChannel(run.Request.PPNumber) ? 0 : answer.PPBlock.FactoryNumber;
    if (number == 0 && HasCommonBlock800(answer.Firmware))
        number = answer.Common800.FactoryNumber;
    if (number != 0)
        RememberMeterNumber(run, number);
}

} // namespace tamiq
