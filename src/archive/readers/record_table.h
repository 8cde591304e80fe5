#pragma once

#include "archive/readers/raw_events.h"
#include "archive/readers/reading_steps.h"
#include "archive/readers/record_row.h"
#include "run/archive_file.h"

namespace tamiq {

/// The daily or the hourly archive.
struct PeriodArchive {
    ArchiveName Name;
    Grid RunGrids::*Table;
    WorkPage Page;
};

constexpr PeriodArchive kDays = {ArchiveName("посуточного архива"), &RunGrids::asDaysArch,
                                 WorkPage::DaysArchive};
constexpr PeriodArchive kHours = {ArchiveName("почасового архива"), &RunGrids::asHoursArch,
                                  WorkPage::HoursArchive};

struct RecordFile {
    const char* Tag;
    QString Header; ///< without the titles of the events
    EventTitles Titles = EventTitles::All;
    bool StampedNow = false;
};

/// Where the rows of one daily or hourly reading go: its table, the event codes beside it when the user wants
/// them, and its text file. Both tables start empty.
class RecordTable {
public:
    enum Records { kWithFlags, kWithoutFlags };

    RecordTable(RunContext& run, const PeriodArchive& archive, Records records = kWithFlags);

    void SaveTo(const RecordFile& file);

    /// Shows a row that a later stage will replace.
    void Draft(RecordRow row);
    /// Shows a row and saves it.
    void Complete(RecordRow row);
    /// Makes the tabs visible, and follows the row that was shown last.
    void Show();

private:
    /// Empty when the event codes are not wanted.
    GridRow EventsRowOf(const RecordRow& row) const;
    void Put(int index, GridRow cells, GridRow events);

    RunContext& run_;
    const PeriodArchive& archive_;
    Grid& grid_;
    bool showsEvents_;
    std::optional<ArchiveFile> file_;
    int lastRow_ = -1;
};

} // namespace tamiq
