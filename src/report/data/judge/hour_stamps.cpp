#include "report/data/judge/hour_stamps.h"

#include "archive/readers/increments.h"
#include "report/data/judge/hour_checks.h"

namespace tamiq {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kStampSlack{kStampSlackSeconds};

template <typename Hour>
class Stamps {
public:
    explicit Stamps(const std::vector<Hour>& hours) : hours_(hours) {}

    /// The time that the record at `index` or the next one, which share a stamp, closes; nothing where the
    /// two records may close one hour each at that time, as after a clock set back. The later of two whose
    /// run times lie clearly less than an hour apart was written again, after the first, at the time that its
    /// run time since tells, where the run time up to the record after it fits.
    std::optional<std::pair<int, DateTime>> Retimed(int index) const
    {
        if (hours_[index].Stamp != hours_[index + 1].Stamp)
            return std::nullopt;
        const std::optional<DateTime> time = TimeOf(index);
        if (!time)
            return std::nullopt;
        const int apart = SecondsBetween(hours_[index].Tnar, hours_[index + 1].Tnar);
        if (apart == 0 || apart > kSecondsPerHour + kStampSlack.count())
            return std::nullopt;
        if (Closes(index, *time - 1h, index - 1))
            return std::pair(index, *time - 1h);
        if (Closes(index + 1, *time + 1h, index + 2))
            return std::pair(index + 1, *time + 1h);
        // Written again within the hour after its time, as at a power-on: its run time since tells when.
        const DateTime written =
            *time + std::chrono::floor<std::chrono::minutes>(std::chrono::seconds(apart));
        if (apart + kStampSlack.count() < kSecondsPerHour && TimeOf(index + 2) > written &&
            RunFits(index + 1, written, index + 2))
            return std::pair(index + 1, written);
        return std::nullopt;
    }

private:
    std::optional<DateTime> TimeOf(int index) const
    {
        return index >= 0 && index < std::ssize(hours_) ? ToDateTime(hours_[index].Stamp) : std::nullopt;
    }

    /// The record at `index` may close the hour that ends at `at` where its neighbour on that side lies
    /// beyond that hour, and the run time between the two fits in the time between them.
    bool Closes(int index, DateTime at, int neighbour) const
    {
        const std::optional<DateTime> other = TimeOf(neighbour);
        if (!other)
            return false;
        const bool before = neighbour < index;
        if (before ? *other >= at - 1h + kStampSlack : *other <= at + 1h - kStampSlack)
            return false;
        return RunFits(index, at, neighbour);
    }

    /// The run time between the record at `index`, taken at `at`, and its `neighbour` fits in the time
    /// between them.
    bool RunFits(int index, DateTime at, int neighbour) const
    {
        const DateTime other = *TimeOf(neighbour);
        const bool before = neighbour < index;
        const int ran = before ? SecondsBetween(hours_[neighbour].Tnar, hours_[index].Tnar)
                               : SecondsBetween(hours_[index].Tnar, hours_[neighbour].Tnar);
        return ran <= (before ? at - other : other - at).count() + kStampSlack.count();
    }

    const std::vector<Hour>& hours_;
};

/// The stamps that it gave.
template <typename Hour>
std::vector<std::pair<int, RecordStamp>> Retime(std::vector<Hour>& hours)
{
    std::vector<std::pair<int, RecordStamp>> given;
    const Stamps stamps(hours);
    for (int index = 0; index + 1 < std::ssize(hours); ++index) {
        if (const std::optional<std::pair<int, DateTime>> retimed = stamps.Retimed(index)) {
            hours[retimed->first].Stamp = StampAt(retimed->second);
            given.emplace_back(retimed->first, hours[retimed->first].Stamp);
        }
    }
    return given;
}

template <typename Hour>
bool RetimesAny(const std::vector<Hour>& hours)
{
    const Stamps stamps(hours);
    for (int index = 0; index + 1 < std::ssize(hours); ++index) {
        if (stamps.Retimed(index))
            return true;
    }
    return false;
}

} // namespace

bool HasHoursStampedAsTheirNeighbours(const sAnswer& answer)
{
    return RetimesAny(answer.pHour800Arch) || RetimesAny(answer.pHour400Arch);
}

void TimeHoursStampedAsTheirNeighbours(sAnswer& answer)
{
    for (const auto& [index, stamp] : Retime(answer.pHour800Arch)) {
        for (std::vector<sHour800Arch>& member : answer.pHourVChMember) {
            if (index < std::ssize(member))
                member[index].Stamp = stamp;
        }
    }
    Retime(answer.pHour400Arch);
}

} // namespace tamiq
