#include "devicedata/current/current_table.h"

#include "device/event_flags.h"
#include "device/meter_rules.h"
#include "device/raw_events_grid.h"

namespace tamiq {
namespace {

constexpr int kValueWidth = 75;
constexpr int kCardEventsWidth = 250;
constexpr int kTimeColumn = 1;
constexpr int kRunTimeColumn = 2;

constexpr const char* kLeadingFileTitles = "№ п/п\tДата и время\tTнар, ч";

/// The files name the units otherwise than the grid does, and each source's file in its own way.
struct FileTitles {
    const char* Volume;
    const char* Own; ///< the column that this source alone has
};

FileTitles FileTitlesOf(CurrentSource source)
{
    switch (source) {
    case CurrentSource::Native: return {"\tV, м^3\tQсу, м^3/ч", "\tУстановки"};
    case CurrentSource::Registers: return {"\tV, с.м^3\tQсу, м^3/ч", "\tQру, м^3/ч"};
    case CurrentSource::Card: break;
    }
    return {"\tV, н.м^3\tQ, н.м^3/ч", ""};
}

/// `pattern` with the number of each transducer whose bit is set.
QString ListTransducers(std::uint8_t mask, const QString& pattern)
{
    QString text;
    for (int index = 0; index < kTransducerCount; ++index) {
        if (mask >> index & 1)
            text += pattern.arg(index + 1);
    }
    return text;
}

QString SettingsText(const CurrentValues& values, Firmware firmware)
{
    constexpr std::uint8_t kLatinPrintout = 0x10;
    constexpr std::uint8_t kPrintsWorkingValues = 0x20;
    const bool namesTransducers = firmware.In({{609, 629}, {801, 899}, {971, 999}});

    QString text = QString("Отч. час %1; ").arg(int{values.ReportHour});
    if (namesTransducers)
        text += ListTransducers(values.Settings, "ПП%1; ");
    text += values.Settings & kLatinPrintout ? "Язык принтера - латиница; " : "Язык принтера - кириллица; ";
    text += values.Settings & kPrintsWorkingValues ? "Печать рабочих Q и V;" : "Не печатать рабочие Q и V;";
    if (namesTransducers)
        text += " Подключенные ПП: " + ListTransducers(values.ConnectedPP, "%1 ");
    return text;
}

std::uint8_t EventByte(const CurrentValues& values)
{
    return static_cast<std::uint8_t>(values.FlagA);
}

GridRow CurrentValuesRow(const RunContext& run, CurrentSource source, const CurrentValues& values, int number)
{
    const Precision& digits = run.Options.Digits;
    const RecordStamp stamp = values.Stamp;
    const double celsius = source == CurrentSource::Native ? values.T : values.T - kZeroCelsius;

    // Flows take the decimals of the time on.
    GridRow row = {QString::number(number),
                   FormatDate2000(stamp.Year, stamp.Month, stamp.Day) + ' ' +
                       FormatTimeHMS(stamp.Hour, stamp.Minute, values.Second),
                   FixedText(TimeToHours(values.Tnar), digits.TimeRuntimeDotDigits),
                   QString::number(values.V),
                   FixedText(values.Q, digits.TimeOnDotDigits),
                   FixedText(values.P, digits.PressureDotDigits),
                   FixedText(celsius, digits.TemperatureDotDigits)};
    if (source == CurrentSource::Native)
        row.push_back(SettingsText(values, run.Answer.Firmware));
    else if (source == CurrentSource::Registers)
        row.push_back(FixedText(values.Qru, digits.TimeOnDotDigits));
    row.push_back(DecodeEventText(EventByte(values), values.FlagB, run.Answer.Firmware));
    return row;
}

bool GetsEventsRow(const CurrentValues& values, const RunOptions& options)
{
    return options.ShowRawEvents &&
           (EventByte(values) != 0 || values.FlagB != 0 || options.ShowEmptyRawEvents);
}

} // namespace

void SetupCurrentGrids(RunContext& run, CurrentSource source)
{
    const bool mass = CountsMass400(run.Answer);
    std::vector<GridColumn> columns = {{"№ п/п", 40},
                                       {"Дата и время", 130},
                                       {"T<sub>нар</sub>, ч", 70},
                                       {mass ? "M, кг" : "V<sub>су</sub>, м<sup>3</sup>", 90},
                                       {mass ? "Q, кг/час" : "Q<sub>су</sub>, м<sup>3</sup>/ч", kValueWidth},
                                       {"P, кПа", kValueWidth},
                                       {"t, °C", kValueWidth}};
    if (source == CurrentSource::Native)
        columns.push_back({"Установки", kValueWidth});
    else if (source == CurrentSource::Registers)
        columns.push_back({"Q<sub>ру</sub>, м<sup>3</sup>/ч", kValueWidth});
    columns.push_back({"События", source == CurrentSource::Card ? kCardEventsWidth : kValueWidth});
    run.Grids.asCurrentData.Reset(std::move(columns), 1);

    if (run.Options.ShowRawEvents)
        SetupRawEventsGrid(run.Grids.asRawEvents, RawEventsDate::Moment);
}

void CurrentTable::AddColumns(Variables variables)
{
    variables_ = std::move(variables);
    AppendVariableColumns(run_.Grids.asCurrentData, variables_);
}

void CurrentTable::AddReading(const CurrentValues& values)
{
    newest_ = CurrentValuesRow(run_, source_, values, ReadingCount() + 1);
    Add(run_.Grids.asCurrentData, newest_);

    newestEvents_.clear();
    if (GetsEventsRow(values, run_.Options)) {
        Grid& events = run_.Grids.asRawEvents;
        newestEvents_ = RawEventsRow(events.RowCount() + 1, newest_[kTimeColumn], newest_[kRunTimeColumn],
                                     values.FlagA, values.FlagB, run_.Answer.Firmware);
        Add(events, newestEvents_);
    }
}

void CurrentTable::ShowVariables(ByteView block)
{
    Grid& grid = run_.Grids.asCurrentData;
    AppendVariableCells(newest_, variables_, block);
    grid.SetRow(NewestRowOf(grid), newest_);
}

void CurrentTable::Follow()
{
    const auto follow = [this](Grid& grid) {
        if (grid.RowCount() > 0)
            grid.Follow(NewestRowOf(grid));
    };
    follow(run_.Grids.asCurrentData);
    if (run_.Options.ShowRawEvents)
        follow(run_.Grids.asRawEvents);
}

void CurrentTable::OpenFiles()
{
    const bool withRam = source_ != CurrentSource::Card && !variables_.empty();
    // A link is polled until the user stops it, and a card's readings end.
    const bool grows = source_ != CurrentSource::Card;
    const ArchiveFileKind values = {.Tag = withRam ? "_Current_Save_wRAM_" : "_Current_Save_",
                                    .NotSaved = "Процесс сохранения текущих значений не начат!",
                                    .NamesTransducer = false,
                                    .Grows = grows};
    const ArchiveFileKind events = {.Tag = "_CurrentRawE_Save_",
                                    .NotSaved =
                                        "Процесс сохранения расшифровки событий текущих значений не начат!",
                                    .NamesTransducer = false,
                                    .Grows = grows};
    valuesFile_.emplace(run_, values, ValuesHeader());
    if (run_.Options.ShowRawEvents)
        eventsFile_.emplace(run_, events, kLeadingFileTitles + EventTitlesText());
}

void CurrentTable::SaveNewest()
{
    // A reading whose RAM was not read keeps its empty cells.
    newest_.resize(run_.Grids.asCurrentData.ColumnCount());
    if (valuesFile_)
        valuesFile_->WriteRow(newest_);
    if (eventsFile_ && !newestEvents_.empty())
        eventsFile_->WriteRow(newestEvents_);
}

void CurrentTable::Flush()
{
    if (valuesFile_)
        valuesFile_->Flush();
    if (eventsFile_)
        eventsFile_->Flush();
}

int CurrentTable::NewestRowOf(const Grid& grid) const
{
    return source_ == CurrentSource::Card ? grid.RowCount() - 1 : 0;
}

void CurrentTable::Add(Grid& grid, GridRow row) const
{
    if (source_ == CurrentSource::Card)
        grid.AppendRow(std::move(row));
    else
        grid.PrependRow(std::move(row));
}

QString CurrentTable::ValuesHeader() const
{
    const FileTitles titles = FileTitlesOf(source_);
    QString header = kLeadingFileTitles;
    // Unlike the grid, the files name mass for the heat meters alone.
    header += run_.Answer.Firmware.CountsHeat() ? "\tM, кг\tQ, кг/ч" : titles.Volume;
    header += QString("\tP, кПа\tt, °C") + titles.Own + "\tСобытия";
    for (const Variable& variable : variables_)
        header += '\t' + variable.Title;
    return header;
}

} // namespace tamiq
