#pragma once

#include "devicedata/current/variables.h"
#include "run/archive_file.h"

#include <optional>

namespace tamiq {

/// Each brings the values in a record of its own, and has its own columns.
enum class CurrentSource { Card, Native, Registers };

/// Gives `asCurrentData`, and `asRawEvents` when it is wanted, the columns of a source and no rows.
void SetupCurrentGrids(RunContext& run, CurrentSource source);

/// The readings of one run, in the grids and in the text files. A card's stand in the order in which they
/// were stored. A link's newest is on top of the grids, and like a card's at the end of the files.
class CurrentTable {
public:
    /// The grids are set up already.
    CurrentTable(RunContext& run, CurrentSource source) : run_(run), source_(source) {}

    int ReadingCount() const { return run_.Grids.asCurrentData.RowCount(); }

    void AddColumns(Variables variables);
    void AddReading(const CurrentValues& values);
    /// Fills the added columns of the newest reading.
    void ShowVariables(ByteView block);
    /// Brings the newest rows into view.
    void Follow();

    /// Creates the files that the options ask for, with the columns that there are by now.
    void OpenFiles();
    /// Writes the newest reading to them. Once for each reading.
    void SaveNewest();
    void Flush();

private:
    int NewestRowOf(const Grid& grid) const;
    void Add(Grid& grid, GridRow row) const;
    QString ValuesHeader() const;

    RunContext& run_;
    CurrentSource source_;
    Variables variables_;
    GridRow newest_;
    GridRow newestEvents_; ///< empty when the newest reading has no such row
    std::optional<ArchiveFile> valuesFile_;
    std::optional<ArchiveFile> eventsFile_;
};

} // namespace tamiq
