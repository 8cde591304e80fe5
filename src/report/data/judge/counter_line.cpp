#include "report/data/judge/counter_line.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tamiq {
namespace {

/// A chain's worth: two for each reading on it, less three for each set. A set thus costs more than the one
/// reading that it may save at either end of the records, and less than the two that it saves elsewhere.
constexpr int kPerReading = 2;
constexpr int kPerSet = 3;
constexpr int kNoChain = std::numeric_limits<int>::min() / 2;

/// Finds the best chain over the records that hold a reading; `at_[position]` is the record of each.
class LineFinder {
public:
    explicit LineFinder(const CounterReadings& readings) : readings_(readings), window_(readings.Window)
    {
        for (int index = 0; index < readings.Count; ++index) {
            if (readings.IsReading(index))
                at_.push_back(index);
        }
        const std::size_t count = at_.size();
        worth_.assign(count, kNoChain);
        from_.assign(count, -1);
        set_.assign(count, false);
        comesBack_.resize(count);
        followsAny_.resize(count);
    }

    std::vector<bool> OnLine()
    {
        const int count = static_cast<int>(at_.size());
        int end = -1;
        int best = kNoChain;
        std::vector<int> most(at_.size(), kNoChain); // the worth of the best chain that ends at or before
        for (int to = 0; to < count; ++to) {
            Link(to, most);
            best = std::max(best, worth_[to]);
            most[to] = best;
            if (worth_[to] != kNoChain && (end < 0 || worth_[to] >= worth_[end]))
                end = to;
        }
        std::vector<bool> onLine(static_cast<std::size_t>(std::max(readings_.Count, 0)), false);
        for (int at = end; at >= 0; at = from_[at])
            onLine[static_cast<std::size_t>(at_[at])] = true;
        return onLine;
    }

private:
    /// The best chain that ends at reading `to`: one that starts there, within the window from the first
    /// reading; or goes on from a reading before it whose step to it the meter can pass and, across readings
    /// between, comes back to the line; or goes on across a set.
    void Link(int to, const std::vector<int>& most)
    {
        if (to < window_)
            worth_[to] = kPerReading;
        for (int from = to - 1; from >= 0 && to - from <= window_; --from) {
            // No chain through a reading this early is worth more than the best that ended by it.
            if (most[from] == kNoChain || worth_[to] >= most[from] + kPerReading)
                break;
            if (worth_[from] == kNoChain)
                continue;
            int worth = kNoChain;
            bool set = false;
            if (Follows(from, to))
                worth = worth_[from] + kPerReading;
            else if (!ComesBack(from) && !FollowsAny(to)) {
                worth = worth_[from] + kPerReading - kPerSet;
                set = true;
            }
            if (worth > worth_[to]) {
                worth_[to] = worth;
                from_[to] = from;
                set_[to] = set;
            }
        }
    }

    bool CanPass(int from, int to) const { return readings_.CanPass(at_[from], at_[to]); }
    double Gain(int from, int to) const { return readings_.Gain(at_[from], at_[to]); }
    double Seconds(int from, int to) const { return readings_.Seconds(at_[from], at_[to]); }

    /// Whether reading `to` may follow `from` on a line: the meter can pass the step, and where readings
    /// stand between them, `to` lies on the line that the counter followed before and after them, at that
    /// line's flow, while each reading between lies off it by more than twice as much.
    bool Follows(int from, int to) const
    {
        if (!CanPass(from, to))
            return false;
        if (to == from + 1)
            return true;
        const std::optional<double> flow = FlowAround(from, to);
        if (!flow)
            return true;
        const auto offTheLine = [&](int at) { return std::abs(Gain(from, at) - *flow * Seconds(from, at)); };
        const double off = offTheLine(to);
        for (int between = from + 1; between < to; ++between) {
            if (!(2 * off < offTheLine(between)))
                return false;
        }
        return true;
    }

    /// The counter's gain a second on the line next to a run of readings from `from` to `to`: the mean of the
    /// step into `from` on its chain, or else from the reading before it, and of the step out of `to`, where
    /// the meter can pass them and they took time.
    std::optional<double> FlowAround(int from, int to) const
    {
        const auto flowOf = [&](int first, int second) -> std::optional<double> {
            if (first < 0 || second >= static_cast<int>(at_.size()) || !CanPass(first, second))
                return std::nullopt;
            const double seconds = Seconds(first, second);
            return seconds > 0 ? std::optional(Gain(first, second) / seconds) : std::nullopt;
        };
        const int into = from_[from] >= 0 && !set_[from] ? from_[from] : from - 1;
        const std::optional<double> before = flowOf(into, from);
        const std::optional<double> after = flowOf(to, to + 1);
        if (before && after)
            return (*before + *after) / 2;
        return before ? before : after;
    }

    /// Whether any reading within the window after one can follow it on its line.
    bool ComesBack(int from)
    {
        std::optional<bool>& known = comesBack_[static_cast<std::size_t>(from)];
        if (!known) {
            known = false;
            const int last = std::min<int>(static_cast<int>(at_.size()) - 1, from + window_);
            for (int to = from + 1; to <= last && !*known; ++to)
                known = Follows(from, to);
        }
        return *known;
    }

    /// Whether a reading may follow any within the window before it. A counter set anew reads what none of
    /// the readings before could lead to, while a run of readings off the line that ends in a step back to it
    /// is no set.
    bool FollowsAny(int to)
    {
        std::optional<bool>& known = followsAny_[static_cast<std::size_t>(to)];
        if (!known) {
            known = false;
            for (int from = std::max(0, to - window_); from < to && !*known; ++from)
                known = Follows(from, to);
        }
        return *known;
    }

    const CounterReadings& readings_;
    int window_;
    std::vector<int> at_;
    std::vector<int> worth_;
    std::vector<int> from_;
    std::vector<bool> set_; ///< the chain reaches the reading across a set
    std::vector<std::optional<bool>> comesBack_;
    std::vector<std::optional<bool>> followsAny_;
};

} // namespace

std::vector<bool> CounterLine::Find(const CounterReadings& readings)
{
    return LineFinder(readings).OnLine();
}

} // namespace tamiq
