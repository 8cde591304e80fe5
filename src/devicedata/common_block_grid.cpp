#include "devicedata/common_block_grid.h"

#include "base/conversions.h"
#include "device/meter_rules.h"
#include "devicedata/block_texts.h"
#include "devicedata/device_summary.h"

namespace tamiq {
namespace {

using Rows = std::vector<GridRow>;

/// The bits of `FLAGset` that forbid changes; they differ between the layouts.
struct LockBits {
    int Medium;
    int Composition;
};

constexpr LockBits kLocks400{.Medium = 0x80, .Composition = 0x40};
constexpr LockBits kLocks800{.Medium = 0x2000, .Composition = 0x20};
constexpr int kPrintsHeader = 0x01;
constexpr int kPrintsLatin = 0x02;
constexpr int kChangesSeasonTime = 0x04;
constexpr int kCountsAtBadSignal400 = 0x08;

/// The 800 family's grid starts with a row that the others lack.
int VersionRow(Firmware firmware)
{
    return firmware.Is800Family() ? 1 : 0;
}

int BadSignalRow(Firmware firmware)
{
    constexpr int kRowsOfLinkAndCalendar = 5;
    return VersionRow(firmware) + kRowsOfLinkAndCalendar;
}

void AddLinkAndCalendar(Rows& rows, const sAnswer& answer, const CommonSettings& block, int reportHour)
{
    const QString build = answer.Build != 0 ? '-' + QString::number(answer.Build) : QString();
    rows.push_back({"Версия ПО регистратора", QString::number(block.Version) + build});
    rows.push_back({"Адрес в сети", QString::number(block.Address)});
    rows.push_back({"Скорость связи, бит/сек", BaudRateOf(answer)});
    rows.push_back({"Отчетный час", QString::number(reportHour)});
    rows.push_back({"Усл. начало месяца", QString::number(block.MonthStartDay)});
}

void AddContract(Rows& rows, const QString& badSignal = {}, bool standardConditions = false)
{
    rows.push_back({"Учет при плохом сигнале", badSignal});
    rows.push_back({"T дог., °C", standardConditions ? "20" : ""});
    rows.push_back({"P дог., кПа", standardConditions ? "101.325" : ""});
}

void AddClockAndPrinter(Rows& rows, const CommonSettings& block, int flags)
{
    rows.push_back({"Тек. дата/время", FormatClock(block.Clock)});
    rows.push_back({"Тек. время наработки", FormatOperatingTime(block.OperatingTime)});
    rows.push_back({"Корр. часов, сек/сут", FormatClockCorrection(block.ClockCorrection)});
    rows.push_back({"Переводить время", YesNo(flags & kChangesSeasonTime)});
    rows.push_back({"Час зима/лето", QString::number(block.SeasonChangeHour)});
    rows.push_back({"Язык принтера", flags & kPrintsLatin ? "Латинский" : "Русский"});
    rows.push_back({"Печать шапки", YesNo(flags & kPrintsHeader)});
}

void AddLocks(Rows& rows, int flags, LockBits locks)
{
    rows.push_back({"Запрет смены среды", YesNo(flags & locks.Medium)});
    rows.push_back({"Запрет смены состава", YesNo(flags & locks.Composition)});
}

void AddTransducers(Rows& rows, const sAnswer& answer)
{
    const CommonBlock800& block = answer.Common800;
    QString connected;
    for (int k = 1; k <= kTransducerCount; ++k) {
        if (block.IsConnected(k))
            connected += QString::number(k) + ' ';
    }
    rows.push_back({"Подкл. ПП", connected});

    const bool hourly = LossesAreHourly(answer);
    for (std::size_t i = 0; i < kTransducerCount; ++i) {
        const QString perUnit = QString("ПП%1, м<sup>3</sup>/").arg(i + 1);
        const std::uint32_t losses = block.DailyLosses[i];
        rows.push_back({"Qдог " + perUnit + "ч", QString::number(block.ContractFlows[i])});
        rows.push_back({"Vпр.технол.потерь " + perUnit + (hourly ? "ч" : "сут"),
                        hourly ? FormatHourlyLosses(losses) : QString::number(losses)});
    }
}

Rows Rows400(const sAnswer& answer)
{
    const CommonBlock400& block = answer.Common400;
    const auto flow = [](std::uint32_t stored) { return QString::number(static_cast<std::int32_t>(stored)); };
    Rows rows;
    AddLinkAndCalendar(rows, answer, block, block.ReportHour);
    AddContract(rows, block.FLAGset & kCountsAtBadSignal400 ? "Учитывать" : "Не учитывать",
                answer.Firmware.In(300, 399));
    rows.push_back({"Дог. расход мин., м<sup>3</sup>/ч", flow(block.ContractFlowLow)});
    rows.push_back({"Дог. расход бол., м<sup>3</sup>/ч", flow(block.ContractFlowHigh)});
    rows.push_back({"T гран., °C", QString::number(WholeCelsius(block.BoundaryTemperature))});
    AddClockAndPrinter(rows, block, block.FLAGset);
    AddLocks(rows, block.FLAGset, kLocks400);
    return rows;
}

Rows Rows700(const sAnswer& answer)
{
    const CommonBlock800& block = answer.Common800;
    Rows rows;
    AddLinkAndCalendar(rows, answer, block, block.NewReportHour);
    AddContract(rows);
    rows.push_back({"Дог. расход, м<sup>3</sup>/ч", QString::number(block.ContractFlows[0])});
    rows.push_back({"Произв. тех. потери, м<sup>3</sup>/сут", QString::number(block.DailyLosses[0])});
    AddClockAndPrinter(rows, block, block.FLAGset);
    AddLocks(rows, block.FLAGset, kLocks800);
    return rows;
}

Rows Rows800(const sAnswer& answer)
{
    const CommonBlock800& block = answer.Common800;
    const bool namesMeter = answer.Firmware.IsVekta() && CommonSettingsOf(answer);
    Rows rows{{namesMeter ? "Зав. № " + MeterNameOf(answer) : "Заводской № регистратора",
               QString::number(block.FactoryNumber)}};
    AddLinkAndCalendar(rows, answer, block, block.NewReportHour);
    AddContract(rows);
    AddClockAndPrinter(rows, block, block.FLAGset);
    AddTransducers(rows, answer);
    AddLocks(rows, block.FLAGset, kLocks800);
    return rows;
}

Rows RowsOf(const sAnswer& answer)
{
    const Firmware firmware = answer.Firmware;
    if (firmware.Is400Family())
        return Rows400(answer);
    if (firmware.Is500Family() || firmware.Is700Family())
        return Rows700(answer);
    return firmware.Is800Family() ? Rows800(answer) : Rows();
}

} // namespace

void PrepareCommonBlockGrid(RunGrids& grids, Firmware firmware)
{
    ShowNamedValues(grids.asCommonBlock, RowsOf({.Firmware = firmware}), false);
}

void ShowCommonBlock(RunContext& run)
{
    ShowNamedValues(run.Grids.asCommonBlock, RowsOf(run.Answer), CommonSettingsOf(run.Answer) != nullptr);
}

void ShowContractRows(RunContext& run, const DeviceSummary& summary)
{
    Grid& grid = run.Grids.asCommonBlock;
    int row = BadSignalRow(run.Answer.Firmware);
    for (const QString& text :
         {summary.CountsAtBadSignal, summary.ContractTemperature, summary.ContractPressure}) {
        if (!text.isEmpty() && row < grid.RowCount())
            grid.SetCell(row, kValueColumn, text);
        ++row;
    }
}

void ShowFirmwareOnly(RunContext& run)
{
    const Firmware firmware = run.Answer.Firmware;
    PrepareCommonBlockGrid(run.Grids, firmware);
    run.Grids.asCommonBlock.SetCell(VersionRow(firmware), kValueColumn, QString::number(firmware.Number()));
}

void ShowPlantAndRepresentatives(RunContext& run)
{
    const sAnswer& answer = run.Answer;
    Grid& grid = run.Grids.asCommonBlock;
    grid.AppendRow({"Предприятие", answer.PlantName});
    grid.AppendRow({"Представитель потребителя", answer.ConsumerName});
    grid.AppendRow({"Представитель поставщика", answer.SupplierName});
    run.View.ShowPlantNames(answer.PlantName, answer.SupplierName, answer.ConsumerName);
}

void AddSettingsReportButtonRow(RunContext& run)
{
    Grid& grid = run.Grids.asCommonBlock;
    grid.SetTraits(grid.AppendRow({"Отчет по настройкам", "   "}), kValueColumn,
                   {.Button = CellButton::SettingsReport, .ButtonCaption = "Отчет"});
}

} // namespace tamiq
