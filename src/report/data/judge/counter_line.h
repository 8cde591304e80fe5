#pragma once

#include <functional>
#include <vector>

namespace tamiq {

/// What the line of a counter is found from: the records, in the order that the recorder wrote them.
struct CounterReadings {
    int Count = 0;
    /// The record holds a reading of the counter at all: it has a real time, and was not erased.
    std::function<bool(int index)> IsReading;
    /// The meter can take the counter from the one reading to the later one in the time between them.
    std::function<bool(int from, int to)> CanPass;
    /// What the counter gained from the one reading to the later one, below 0 where it went back.
    std::function<double(int from, int to)> Gain;
    /// Seconds of the clock from the one reading to the later one.
    std::function<double(int from, int to)> Seconds;
    /// How far a chain reaches from one reading to the next on it.
    int Window = kVolumeWindow;

    /// A day of hourly readings and the one that closes it: a volume counter's readings that stay off its
    /// line for longer are taken as a counter that was set.
    static constexpr int kVolumeWindow = 25;
    /// The clock bounds a run-time counter so loosely, and an outage takes so much of its time, that a
    /// counter set ahead comes back to its old line within hours: only a reading alone off its line is taken
    /// across.
    static constexpr int kRunTimeWindow = 2;
};

/// The readings of one counter that lie on its line: the longest chain of them in which each step is one that
/// the meter can pass in the time between the two readings. A reading off the chain is no reading, whatever
/// its size and however many stand in a row within the window, where the readings after them come back to the
/// line. Where they never do within the window, the counter was set: the step across the set is one that no
/// meter passes, and the line starts anew from the reading after it.
class CounterLine {
public:
    /// Whether each record's reading lies on the line.
    static std::vector<bool> Find(const CounterReadings& readings);
};

} // namespace tamiq
