#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace tamiq {

/// What a second counter of the same meter says that a step gained, with how far the step may lie from it.
struct Vouched {
    double Gain = 0;
    double Tolerance = 0;
};

/// What the line of a counter is found from: the records, in the order that the recorder wrote them.
struct CounterReadings {
    int Count = 0;
    /// The record holds a reading of the counter at all: it has a real time, and was not erased.
    std::function<bool(int index)> IsReading;
    /// What the counter's reading rose by from one reading to the later one, below 0 where it went back; a
    /// wrap is told by `Wrap` and `Most`.
    std::function<double(int from, int to)> Rise;
    /// The most that the meter can have made the counter gain from one reading to the later one: what it
    /// passes at the top of its ranges in the run time that the recorder counted between them.
    std::function<double(int from, int to)> Most;
    /// What a second counter that vouches for this one says that the step gained; none where nothing
    /// vouches for it.
    std::function<std::optional<Vouched>(int from, int to)> Vouch;
    /// Where the counter starts again from 0.
    double Wrap = 0;
    /// The counter gains in step with the clock, as a run-time counter does: a reading ahead of its line is
    /// then told by the step after it even where that step is one that the counter can make.
    bool KeepsTime = false;
};

/// Which readings of one counter lie on its line, and where it was set. A counter's gain between two of its
/// readings is one that the meter can make: no more than it passes in the run time between them, never
/// below 0, and where a second counter vouches for the step, what that counter says. A reading off the line
/// puts the step after it off by the opposite amount, so that the offsets into and out of a run of bad
/// readings cancel however long the run: those readings are none, and the step across them is one of the
/// line. A counter set or replaced leaves one step off whose offset nothing after it takes back: that step
/// is a set, and the line goes on from the reading after it. No reading is dropped to keep another.
struct CounterLine {
    std::vector<bool> OnLine;
    /// The step into the reading, from the one before it on the line, is a set.
    std::vector<bool> SetBefore;

    static CounterLine Find(const CounterReadings& readings);
};

} // namespace tamiq
