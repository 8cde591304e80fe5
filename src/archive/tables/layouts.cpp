#include "archive/tables/layouts.h"

#include "device/archive_records.h"
#include "device/billing_400.h"
#include "device/meter_rules.h"

#include <span>

namespace tamiq {
namespace {

/// The meters whose columns have titles of their own.
enum Meter { kNoMeter, kHeat400, kMass400, kEarly400, kHeatAndMass, kMassOnly };

struct OwnTitle {
    Meter For = kNoMeter;
    const char* Title = nullptr;
};

struct Column {
    int Width;
    const char* Title;
    OwnTitle First = {}; ///< goes before `Second` when both apply
    OwnTitle Second = {};
};

using Columns = std::span<const Column>;

// The titles hold Latin and Cyrillic letters that look alike. Exported tables carry them, so they stay.
// clang-format off
constexpr Column kNumber = {40, "№ п/п"};
constexpr Column kTime = {120, "Дата и время"};
constexpr Column kDayStart = {120, "Дата и время начала отчетных суток"};
constexpr Column kPressure = {60, "P<sub>ср</sub>, кПа"};
constexpr Column kTemperature = {60, "t<sub>ср</sub>, °C"};
constexpr Column kRunTime = {70, "T<sub>нар</sub>, ч"};
constexpr Column kTimeOn = {70, "T<sub>вкл</sub>, ч"};
constexpr Column kNsCodes = {60, "НС"};
constexpr Column kFlow400 = {70, "Qсу, м<sup>3</sup>/ч", {kMass400, "Q, кг/час"}};
constexpr Column kVolume400 = {90, "Vсу, м<sup>3</sup>", {kMass400, "M, кг"}};
constexpr Column kWorkingVolume400 = {90, "V<sub>ру</sub>, м<sup>3</sup>", {kHeat400, "Теплота, ГКал"}};

constexpr Column kHoursBasic[] = {
    kNumber, kTime, kPressure, kTemperature,
    {70, "Qру, м<sup>3</sup>/ч"},
    kFlow400, kVolume400, kWorkingVolume400, kRunTime, kTimeOn,
};

constexpr Column kHours400[] = {
    kNumber, kTime, kPressure, kTemperature,
    {70, "Qру, м<sup>3</sup>/ч", {kHeat400, "Теплота, Гкал/ч"}},
    kFlow400, kVolume400, kWorkingVolume400, kRunTime, kTimeOn, kNsCodes,
    {70, "T<sub>нс</sub>, ч"},
    {70, "Q<sub>нс1</sub>, м<sup>3</sup>/ч",
        {kEarly400, "Q<sub>нс</sub>, м<sup>3</sup>/ч"}, {kMass400, "Q<sub>нс1</sub>, кг/ч"}},
    {70, "Q<sub>нс2</sub>, м<sup>3</sup>/ч",
        {kEarly400, "T<sub>нс2</sub>, ч"}, {kMass400, "Q<sub>нс2</sub>, кг/ч"}},
};

constexpr Column kHoursExtended[] = {
    kNumber, kTime, kPressure, kTemperature,
    {70, "Q<sub>ру</sub>, м<sup>3</sup>/ч", {kHeatAndMass, "Q, Мкал/ч"}, {kMassOnly, "Q<sub>ру</sub>, кг/ч"}},
    {70, "Q<sub>су</sub>, м<sup>3</sup>/ч", {kHeatAndMass, "Q, кг/час"}, {kMassOnly, "Q<sub>су</sub>, кг/ч"}},
    {90, "V<sub>су</sub>, м<sup>3</sup>", {kHeatAndMass, "M, кг"}, {kMassOnly, "M<sub>су</sub>, кг"}},
    {90, "V<sub>ру</sub>, м<sup>3</sup>", {kHeatAndMass, "Теплота, Мкал"}, {kMassOnly, "M<sub>ру</sub>, кг"}},
    kRunTime, kTimeOn, kNsCodes,
    {70, "T<sub>нс0</sub>, сек"},
    {70, "T<sub>нс1</sub>, сек"},
    {70, "Q<sub>нс2</sub>, м<sup>3</sup>/ч",
        {kHeatAndMass, "Q<sub>нс2</sub>, кг/ч"}, {kMassOnly, "Q<sub>нс2</sub>, кг/ч"}},
};

constexpr Column kDaysBasic[] = {
    kNumber, kTime, kPressure, kTemperature,
    {70, "Q<sub>ру</sub>, м<sup>3</sup>/ч"},
    {70, "Q<sub>су</sub>, м<sup>3</sup>/ч", {kMass400, "Q, кг/час"}},
    {90, "V<sub>су</sub>, м<sup>3</sup>", {kMass400, "M, кг"}},
    kWorkingVolume400, kRunTime,
};

constexpr Column kDays[] = {
    kNumber, kDayStart, kPressure, kTemperature,
    {70, "Q<sub>ру</sub>, м<sup>3</sup>/сут",
        {kHeatAndMass, "Q, Мкал/сут"}, {kMassOnly, "Q<sub>ру</sub>, кг/сут"}},
    {70, "Q<sub>су</sub>, м<sup>3</sup>/сут",
        {kHeatAndMass, "Q, кг/сут"}, {kMassOnly, "Q<sub>су</sub>, кг/сут"}},
    {90, "V<sub>су</sub>, м<sup>3</sup>", {kHeatAndMass, "M, кг"}, {kMassOnly, "М<sub>су</sub>, кг"}},
    {90, "V<sub>ру</sub>, м<sup>3</sup>", {kHeatAndMass, "Теплота, Мкал"}, {kMassOnly, "М<sub>ру</sub>, кг"}},
    kRunTime, kTimeOn, kNsCodes,
    {70, "T<sub>нс0</sub>, мин"},
    {70, "T<sub>нс1</sub>, мин"},
    {90, "Q<sub>нс2</sub>, м<sup>3</sup>/сут",
        {kHeatAndMass, "Q<sub>нс2</sub>, кг/сут"}, {kMassOnly, "Q<sub>нс2</sub>, кг/сут"}},
};

constexpr Column kRequestedNsVolume[] = {{90, "V<sub>нс</sub>, м<sup>3</sup>/сут"}};

constexpr Column kPagedNsVolume[] = {
    {90, "V<sub>нс</sub>, м<sup>3</sup>/сут",
        {kHeatAndMass, "М<sub>нс</sub>, кг/сут"}, {kMassOnly, "М<sub>нс</sub>, кг/сут"}},
};

constexpr Column kRingSpans[] = {
    {60, "1st APH"}, {60, "Круг APH"}, {60, "cnt APH"},
    {60, "1st AE"}, {60, "Круг AE"}, {60, "cnt AE"},
    {60, "1st GCA"}, {60, "Круг GCA"}, {60, "cnt GCA"},
    {60, "1st CA"}, {60, "Круг CA"}, {60, "cnt CA"},
};

constexpr Column kVirtualChannel[] = {kNumber, kTime, kRunTime, kTimeOn, kNsCodes};

constexpr Column kEvents[] = {
    kNumber,
    {195, "Событие"},
    {120, "Дата - время нач."}, {75, "T нар. нач., ч"},
    {120, "Дата - время кон."}, {75, "T нар. кон., ч"},
    {75, "Длит., ч"},
};

constexpr Column kMiniArchive[] = {
    {0, "№ записи"},
    {0, "Тнар ПП, сек"},
    {0, "V<sub>су</sub>, м<sup>3</sup>"},
    {0, "V<sub>су</sub> обр, м<sup>3</sup>"},
    {0, "Контрольная сумма записи"},
};
// clang-format on

bool Reads(const RunContext& run, Meter meter)
{
    const Firmware firmware = run.Answer.Firmware;
    switch (meter) {
    case kHeat400: return firmware.CountsHeat();
    case kMass400: return CountsMass400(run.Answer);
    case kEarly400: return KeepsTns2(firmware);
    case kHeatAndMass: return HasMassAndHeatLayout(run.Answer);
    case kMassOnly: return CountsMassOnly(firmware, run.Request.PPNumber);
    default: return false;
    }
}

const char* TitleOf(const RunContext& run, const Column& column)
{
    for (const OwnTitle& own : {column.First, column.Second}) {
        if (Reads(run, own.For))
            return own.Title;
    }
    return column.Title;
}

std::vector<GridColumn> Titled(const RunContext& run, std::initializer_list<Columns> groups)
{
    std::vector<GridColumn> columns;
    for (const Columns group : groups) {
        for (const Column& column : group)
            columns.push_back({TitleOf(run, column), column.Width});
    }
    return columns;
}

/// The first column numbers the rows.
constexpr int kFixedColumns = 1;

void LayOut(RunContext& run, Grid& grid, std::initializer_list<Columns> groups)
{
    grid.Reset(Titled(run, groups), kFixedColumns);
}

void LayOutVirtualChannel(RunContext& run, Grid& grid, const QString& period)
{
    const bool mass = HasMassAndHeatLayout(run.Answer);
    const QString unit = (mass ? ", кг/" : "<sub>су</sub>, м<sup>3</sup>/") + period;

    std::vector<GridColumn> columns = Titled(run, {kVirtualChannel});
    columns.push_back({(mass ? "М" : "V") + unit, 90});
    const ChannelFormula formula = run.Answer.Common800.FormulaOf(run.Request.PPNumber);
    for (const int member : formula.Members())
        columns.push_back({formula.TermOf(member) + unit, 70});
    grid.Reset(std::move(columns), kFixedColumns);
}

void LayOutChanges(Grid& grid, GridColumn subject, GridColumn description)
{
    description.Markup = true;
    grid.Reset({{kNumber.Title, kNumber.Width},
                std::move(subject),
                {"Дата - время ", 110},
                {"T нар., ч", 80},
                std::move(description)},
               kFixedColumns);
}

template <typename Record>
void LayOutCounters(Grid& grid, int width)
{
    std::vector<GridColumn> columns = {{kNumber.Title, kNumber.Width}, {"Дата/время", 120}};
    for (std::size_t counter = 1; counter <= std::tuple_size_v<Record>; ++counter)
        columns.push_back({QString::number(counter), width});
    grid.Reset(std::move(columns));
}

/// Only the decoded counters can be plotted, not those as read.
void LayOutTransducerCounters(DiagnosticsGrids& decoded, DiagnosticsGrids& source)
{
    for (Grid* const grid : {&decoded.PP, &source.PP}) {
        LayOutCounters<sDiagDayRec>(*grid, 0);
        grid->SetCell(kDiagnosticsChartRow, kFirstCounterColumn - 1, "График");
    }
    for (int column = kFirstCounterColumn; column < decoded.PP.ColumnCount(); ++column)
        decoded.PP.SetTraits(kDiagnosticsChartRow, column, {.Checked = false});
}

} // namespace

void SetupHoursGridBasic(RunContext& run)
{
    LayOut(run, run.Grids.asHoursArch, {kHoursBasic});
}

void SetupHoursGrid400(RunContext& run)
{
    LayOut(run, run.Grids.asHoursArch, {kHours400});
}

void SetupHoursGridExtended(RunContext& run)
{
    LayOut(run, run.Grids.asHoursArch, {kHoursExtended});
}

void SetupHoursGridVCh(RunContext& run)
{
    LayOutVirtualChannel(run, run.Grids.asHoursArch, "ч");
}

void SetupDaysGridBasic(RunContext& run)
{
    LayOut(run, run.Grids.asDaysArch, {kDaysBasic});
}

void SetupDaysGridExtended(RunContext& run)
{
    const bool lacksNsVolume = run.Answer.Firmware.In({{401, 499}, 605, 655});
    LayOut(run, run.Grids.asDaysArch, {kDays, lacksNsVolume ? Columns() : kRequestedNsVolume});
}

void SetupDaysGridPaged(RunContext& run)
{
    LayOut(run, run.Grids.asDaysArch,
           {kDays, kPagedNsVolume, run.Options.ServiceMode ? kRingSpans : Columns()});
}

void SetupDaysGridVCh(RunContext& run)
{
    LayOutVirtualChannel(run, run.Grids.asDaysArch, "сут");
}

void SetupEventsGrid(RunContext& run)
{
    LayOut(run, run.Grids.asEventsArch, {kEvents});
}

void SetupConstantsGrid(RunContext& run)
{
    LayOutChanges(run.Grids.asConstArch, {"Событие", 350}, {"Описание", 400});
}

void SetupGasChangeGrid(RunContext& run)
{
    LayOutChanges(run.Grids.asGCA_Arch, {"Тип газа", 140}, {"Состав", 335});
}

void SetupMiniArchiveGrid(RunContext& run)
{
    LayOut(run, run.Grids.asMiniArch, {kMiniArchive});
}

void SetupDiagnosticsGrids(RunContext& run, RaySet rays)
{
    RunGrids& grids = run.Grids;
    SetupDiagnosticsPPGrids(run);
    LayOutTransducerCounters(grids.asDiagnosHoursArch, grids.asDiagnosSourceHoursArch);
    for (DiagnosticsGrids* const page : {&grids.asDiagnosDaysArch, &grids.asDiagnosSourceDaysArch,
                                         &grids.asDiagnosHoursArch, &grids.asDiagnosSourceHoursArch}) {
        for (Grid& ray : page->Rays)
            LayOutCounters<sDiagRayRec>(ray, 64);
    }
    run.View.ShowRayTabs(rays);
}

void SetupDiagnosticsPPGrids(RunContext& run)
{
    LayOutTransducerCounters(run.Grids.asDiagnosDaysArch, run.Grids.asDiagnosSourceDaysArch);
}

} // namespace tamiq
