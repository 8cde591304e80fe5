#include "archive/readers/record_table.h"

#include "device/event_flags.h"

#include <algorithm>

namespace tamiq {

RecordTable::RecordTable(RunContext& run, const PeriodArchive& archive, Records records)
    : run_(run), archive_(archive), grid_(run.Grids.*archive.Table),
      showsEvents_(records == kWithFlags && run.Options.ShowRawEvents)
{
    grid_.ClearRows();
    if (showsEvents_)
        run.Grids.asRawEvents.ClearRows();
}

void RecordTable::SaveTo(const RecordFile& file)
{
    ArchiveFileKind kind = {
        .Tag = file.Tag, .NotSaved = archive_.Name.NotSaved(), .StampedNow = file.StampedNow};
    QString header = file.Header;
    if (showsEvents_) {
        kind.Tag += "With_Events_";
        header += EventTitlesText(file.Titles);
    }
    file_.emplace(run_, kind, header);
}

void RecordTable::Draft(RecordRow row)
{
    GridRow events = EventsRowOf(row);
    Put(row.index_, std::move(row.cells_), std::move(events));
}

void RecordTable::Complete(RecordRow row)
{
    GridRow events = EventsRowOf(row);
    if (file_) {
        if (!events.empty()) {
            const auto end = ShowsCompositionEvent(run_.Answer.Firmware) ? events.end() : events.end() - 1;
            row.fields_.insert(row.fields_.end(), events.begin() + kFlagAColumn, end);
        }
        file_->WriteRow(row.fields_);
    }
    Put(row.index_, std::move(row.cells_), std::move(events));
}

void RecordTable::Show()
{
    ShowTable(run_, archive_.Page, grid_, lastRow_);
    if (showsEvents_)
        ShowTable(run_, WorkPage::RawEvents, run_.Grids.asRawEvents, lastRow_);
}

GridRow RecordTable::EventsRowOf(const RecordRow& row) const
{
    if (!showsEvents_)
        return {};
    const RecordRow::Flags flags = row.flags_.value_or(RecordRow::Flags{});
    GridRow events = ArchiveEventsRow(run_.Answer.Firmware, row.index_ + 1, row.cells_[kTimeColumn],
                                      row.runTime_, flags.A, flags.B);
    if (!row.flags_)
        std::fill(events.begin() + kFlagAColumn, events.end(), QString());
    return events;
}

void RecordTable::Put(int index, GridRow cells, GridRow events)
{
    grid_.SetRow(index, std::move(cells));
    if (showsEvents_)
        run_.Grids.asRawEvents.SetRow(index, std::move(events));
    lastRow_ = index;
}

} // namespace tamiq
