#pragma once

#include "devicedata/current/current_table.h"

namespace tamiq {

/// Adds the transducer's RAM variables to the readings of a link, for as long as it can. Its failures are
/// logged and never end the polling.
class RamReader {
public:
    RamReader(RunContext& run, CurrentTable& table) : run_(run), table_(table) {}

    /// Learns the transducer's type, and gives the first reading its variables. Needs the common block.
    void Start();
    /// The variables of the newest reading, unless the reader has given up or never started.
    void ReadAgain();

private:
    bool FindType();
    bool AskTransducerForType();
    bool Read();
    void Show();

    RunContext& run_;
    CurrentTable& table_;
    bool on_ = false;
};

} // namespace tamiq
