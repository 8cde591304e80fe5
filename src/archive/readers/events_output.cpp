#include "archive/readers/events_output.h"

#include "archive/readers/raw_events.h"
#include "archive/readers/reading_steps.h"
#include "archive/tables/events_table.h"
#include "base/number_format.h"

namespace tamiq {
namespace {

// The second "Тнар" has a Cyrillic letter.
constexpr const char* kTableHeader = "№ п/п\tСобытие\tДата и время начала\tTнар. начала\t"
                                     "Дата и время окончания\tТнар. окончания\tДлительность, ч";

/// The events of FlagA come first.
constexpr int kFirstFlagBEventColumn = kFlagBColumn + 4;

} // namespace

EventsOutput::EventsOutput(RunContext& run, const char* tag, TellingFlags telling)
    : run_(run), telling_(telling),
      tableFile_(run, {tag, "Процесс сохранения архива событий не начат!"}, kTableHeader)
{
    if (!ShowsCodes())
        return;
    run.Grids.asRawEvents.ClearRows();
    const ArchiveFileKind codes = {.Tag = "_RawEvents_Save_",
                                   .NotSaved = "Процесс сохранения полного архива событий не начат!",
                                   .NamesTransducer = false};
    codesFile_.emplace(run, codes, "№ п/п\tДата и время\tTнар, ч" + EventTitlesText());
}

void EventsOutput::Draft(int index)
{
    if (!ShowsCodes() || HidesEmptyCodes())
        return;
    GridRow cells = CodesRow(index, run_.Answer.RawEventList[index]);
    cells[kFlagBColumn].clear();
    cells.resize(kFirstFlagBEventColumn);
    run_.Grids.asRawEvents.SetRow(index, std::move(cells));
    lastCodesRow_ = index;
}

void EventsOutput::Complete(int index)
{
    completed_ = index + 1;
    const sEventRec& entry = run_.Answer.RawEventList[index];
    const bool isEmpty = entry.FlagA == 0 && (entry.FlagB & telling_) == 0;
    if (!ShowsCodes() || (isEmpty && HidesEmptyCodes()))
        return;
    lastCodesRow_ = codesRows_++;
    GridRow cells = CodesRow(lastCodesRow_, entry);
    codesFile_->WriteRow(cells);
    run_.Grids.asRawEvents.SetRow(lastCodesRow_, std::move(cells));
}

void EventsOutput::Show()
{
    if (PairsAlongTheWay() && IsPairingDue()) {
        Pair();
        Grid& table = run_.Grids.asEventsArch;
        ShowTable(run_, WorkPage::EventsArchive, table, table.RowCount() - 1);
    }
    if (ShowsCodes() && (completed_ > 0 || !HidesEmptyCodes()))
        ShowTable(run_, WorkPage::RawEvents, run_.Grids.asRawEvents, lastCodesRow_);
}

void EventsOutput::Finish()
{
    Pair();
    run_.View.ShowTab(WorkPage::EventsArchive);
    tableFile_.WriteRows(run_.Grids.asEventsArch);
}

void EventsOutput::Abandon()
{
    if (WasCancelled() || (PairsAlongTheWay() && paired_ != PairableCount()))
        Pair();
    if (SavesWhenAbandoned())
        tableFile_.WriteRows(run_.Grids.asEventsArch);
}

bool EventsOutput::SavesWhenAbandoned() const
{
    return tableFile_.IsOpen() && (WasCancelled() || PairsAlongTheWay());
}

GridRow EventsOutput::CodesRow(int row, const sEventRec& entry) const
{
    return ArchiveEventsRow(run_.Answer.Firmware, row + 1, FormatStamp(entry.Stamp),
                            FormatFixed(TimeToHours(entry.Tnar), run_.Options.Digits.TimeRuntimeDotDigits),
                            entry.FlagA, entry.FlagB);
}

// An entry that still waits for its FlagB would seem to end every open event; while all of them wait, they
// tell the events of FlagA rightly.
std::size_t EventsOutput::PairableCount() const
{
    return completed_ > 0 ? completed_ : run_.Answer.RawEventList.size();
}

// Each pairing begins anew. A full ring has over a thousand pages, so a long list is paired only when it has
// grown by a quarter.
bool EventsOutput::IsPairingDue() const
{
    constexpr std::size_t kShortList = 1000;
    const std::size_t count = PairableCount();
    return count <= kShortList || count >= paired_ + paired_ / 4;
}

void EventsOutput::Pair()
{
    paired_ = PairableCount();
    std::vector<sEventRec> entries = run_.Answer.RawEventList; // a copy, because pairing sorts
    entries.resize(paired_);
    BuildEventsTable(run_.Grids.asEventsArch, entries, run_.Answer.Firmware);
}

} // namespace tamiq
