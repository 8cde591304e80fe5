#include "report/data/judge/counter_line.h"

#include <algorithm>

namespace tamiq {
namespace {

/// How far a step lies from what the meter can have made of it: the bounds of its offset.
struct Offset {
    double Low = 0;
    double High = 0;

    bool HoldsNone() const { return Low <= 0 && High >= 0; }
    Offset& operator+=(const Offset& other)
    {
        Low += other.Low;
        High += other.High;
        return *this;
    }
};

/// Past so many steps off the line after the step into a run, the readings are no run that comes back.
/// Within a run of readings that the damage moved together the steps stay on the line, so that this bounds
/// the garbled readings between, not the run.
constexpr int kMostStepsOff = 48;

class LineFinder {
public:
    explicit LineFinder(const CounterReadings& readings) : readings_(readings)
    {
        at_.reserve(static_cast<std::size_t>(std::max(readings.Count, 0)));
        for (int index = 0; index < readings.Count; ++index) {
            if (readings.IsReading(index))
                at_.push_back(index);
        }
        fitsAfter_.resize(at_.size());
        for (std::size_t position = 1; position < at_.size(); ++position)
            fitsAfter_[position] = Fits(static_cast<int>(position) - 1, static_cast<int>(position));
    }

    CounterLine Find()
    {
        const auto count = static_cast<std::size_t>(std::max(readings_.Count, 0));
        line_ = {.OnLine = std::vector<bool>(count), .SetBefore = std::vector<bool>(count)};
        const int readings = static_cast<int>(at_.size());
        if (readings == 0)
            return std::move(line_);
        // Readings that open the archive off the line are none: the line starts at the first step that the
        // meter can make.
        int from = 0;
        while (from + 1 < readings && !fitsAfter_[static_cast<std::size_t>(from) + 1])
            ++from;
        if (from + 1 == readings)
            from = 0;
        Keep(from);
        for (int to = from + 1; to < readings;) {
            if (to == from + 1 ? fitsAfter_[static_cast<std::size_t>(to)] : Fits(from, to)) {
                Keep(to);
                from = to++;
            } else if (const std::optional<int> back = ComesBack(from, to)) {
                Keep(*back);
                from = *back;
                to = from + 1;
            } else if (const std::optional<int> start = WentOffUnseen(from, to)) {
                for (int bad = *start + 1; bad <= from; ++bad)
                    Drop(bad);
                Keep(to);
                from = to++;
            } else if (to + 1 < readings) {
                Keep(to);
                line_.SetBefore[static_cast<std::size_t>(at_[static_cast<std::size_t>(to)])] = true;
                from = to++;
            } else {
                // A set leaves steps after it that agree again: the newest reading has none, and so is none,
                // as readings that open the archive off the line are.
                ++to;
            }
        }
        return std::move(line_);
    }

private:
    void Keep(int position)
    {
        line_.OnLine[static_cast<std::size_t>(at_[static_cast<std::size_t>(position)])] = true;
    }

    void Drop(int position)
    {
        line_.OnLine[static_cast<std::size_t>(at_[static_cast<std::size_t>(position)])] = false;
    }

    /// Where a step off the line, from `from` to `to`, is one that a second counter tells, while the step
    /// into the readings before it was one that nothing vouched for: the reading on the line at which those
    /// readings left it unseen, where the offsets of the two steps cancel and the step across them is one
    /// that the meter can make. Those readings are none.
    std::optional<int> WentOffUnseen(int from, int to) const
    {
        if (!IsVouched(from, to))
            return std::nullopt;
        const Offset out = OffsetOf(from, to);
        for (int start = from - 1; start >= 0 && from - start <= kMostStepsOff; --start) {
            if (!line_.OnLine[static_cast<std::size_t>(at_[static_cast<std::size_t>(start)])] ||
                line_.SetBefore[static_cast<std::size_t>(at_[static_cast<std::size_t>(start) + 1])])
                return std::nullopt;
            if (IsVouched(start, start + 1)) {
                if (!fitsAfter_[static_cast<std::size_t>(start) + 1])
                    return std::nullopt;
                continue;
            }
            Offset offsets = OffsetOf(start, start + 1);
            return (offsets += out).HoldsNone() && Fits(start, to) ? std::optional(start) : std::nullopt;
        }
        return std::nullopt;
    }

    bool IsVouched(int from, int to) const
    {
        return readings_.Vouch &&
               readings_.Vouch(at_[static_cast<std::size_t>(from)], at_[static_cast<std::size_t>(to)])
                   .has_value();
    }

    /// The first reading after a step off the line, from `from` to `to`, at which the counter is back on the
    /// line that it left at `from`: the step into it is off too, the offsets of the steps off the line from
    /// `from` to it cancel, and the step across them is one that the meter can make.
    std::optional<int> ComesBack(int from, int to) const
    {
        Offset offsets = OffsetOf(from, to);
        if (readings_.KeepsTime && to + 1 < static_cast<int>(at_.size()) &&
            fitsAfter_[static_cast<std::size_t>(to) + 1]) {
            Offset across = offsets;
            if ((across += OffsetOf(to, to + 1)).HoldsNone() && GoesOn(to + 1) && Fits(from, to + 1))
                return to + 1;
        }
        int off = 0;
        for (int back = to + 1; back < static_cast<int>(at_.size()); ++back) {
            if (fitsAfter_[static_cast<std::size_t>(back)])
                continue;
            offsets += OffsetOf(back - 1, back);
            if (offsets.HoldsNone() && GoesOn(back) && Fits(from, back))
                return back;
            if (++off > kMostStepsOff)
                break;
        }
        return std::nullopt;
    }

    bool Fits(int from, int to) const { return OffsetOf(from, to).HoldsNone(); }

    /// The line goes on from the reading: it is the last, or the step after it is one of the line.
    bool GoesOn(int position) const
    {
        const auto next = static_cast<std::size_t>(position) + 1;
        return next == at_.size() || fitsAfter_[next];
    }

    /// How far the step from one reading to a later one lies off what the meter can have passed between them.
    Offset OffsetOf(int from, int to) const
    {
        const int first = at_[static_cast<std::size_t>(from)];
        const int last = at_[static_cast<std::size_t>(to)];
        const double most = readings_.Most(first, last);
        double gain = readings_.Rise(first, last);
        if (gain < 0 && gain + readings_.Wrap >= 0 && gain + readings_.Wrap <= most)
            gain += readings_.Wrap;
        double low = 0;
        double high = most;
        if (const std::optional<Vouched> vouched =
                readings_.Vouch ? readings_.Vouch(first, last) : std::nullopt) {
            low = std::max(low, vouched->Gain - vouched->Tolerance);
            high = std::min(high, vouched->Gain + vouched->Tolerance);
            if (low > high) {
                low = vouched->Gain - vouched->Tolerance;
                high = vouched->Gain + vouched->Tolerance;
            }
        }
        return {.Low = gain - high, .High = gain - low};
    }

    const CounterReadings& readings_;
    std::vector<int> at_; ///< the record of each reading
    /// Whether the step into each reading from the one before it is one that the meter can make; a byte each,
    /// for every step of the walk reads it.
    std::vector<char> fitsAfter_;
    CounterLine line_;
};

} // namespace

CounterLine CounterLine::Find(const CounterReadings& readings)
{
    return LineFinder(readings).Find();
}

} // namespace tamiq
