#pragma once

#include "run/archive_file.h"

#include <optional>

namespace tamiq {

/// Where the answer's `RawEventList` goes during one reading: the table of paired events, the event codes
/// when the user wants them, and a text file for each.
class EventsOutput {
public:
    /// The bits of FlagB that earn an entry a row of event codes even when empty entries are hidden.
    enum TellingFlags : std::uint16_t { kEveryFlag = 0xFFFF, kAllButGasChange = 0xFBFF };

    EventsOutput(RunContext& run, const char* tag, TellingFlags telling);

    /// An entry has its time and FlagA, and waits for a later stage to bring its FlagB.
    void Draft(int index);
    /// Entries are completed in their order.
    void Complete(int index);
    /// After each page or date.
    void Show();

    /// Pairs the events, and saves and shows the table.
    void Finish();
    /// After a cancel the events read so far are paired and saved. After a failure the table is saved only if
    /// it was built along the way.
    void Abandon();
    /// Whether `Abandon` has a file to write to and a table to write.
    bool SavesWhenAbandoned() const;

    bool ShowsCodes() const { return run_.Options.ShowRawEvents; }
    bool HidesEmptyCodes() const { return ShowsCodes() && !run_.Options.ShowEmptyRawEvents; }

private:
    bool PairsAlongTheWay() const { return run_.Options.ServiceMode && run_.Options.ShowEvents; }
    bool WasCancelled() const { return run_.Answer.ErrorCode == ErrorCode::Cancelled; }
    GridRow CodesRow(int row, const sEventRec& entry) const;
    std::size_t PairableCount() const;
    bool IsPairingDue() const;
    void Pair();

    RunContext& run_;
    TellingFlags telling_;
    ArchiveFile tableFile_;
    std::optional<ArchiveFile> codesFile_;
    int completed_ = 0;
    std::size_t paired_ = 0; ///< entries in the last pairing
    int codesRows_ = 0;      ///< that are complete
    int lastCodesRow_ = -1;
};

} // namespace tamiq
