#include "report/data/judge/values_at_time.h"

#include "archive/readers/increments.h"
#include "archive/readers/memory_map.h"
#include "archive/tables/composition.h"
#include "archive/tables/constants_texts.h"
#include "archive/tables/gas_change_texts.h"
#include "base/conversions.h"

#include <cmath>
#include <utility>

namespace tamiq {
namespace {

/// Of records with equal times the newest applies.
template <typename Records>
std::optional<std::size_t> NewestUntil(const Records& records, double hours)
{
    const std::int64_t seconds = WholeSeconds(hours);
    for (std::size_t index = records.size(); index-- > 0;) {
        if (records[index].Tnar.TotalSeconds() <= seconds)
            return index;
    }
    return std::nullopt;
}

/// The record that was written last before a day began, unless the ring has gone over it since.
std::optional<std::size_t> LastBefore(RingSpan day, RingPointer now, int ringSize, std::size_t count)
{
    const bool kept = now.Position >= day.First ? now.Lap == day.Lap : now.Lap == day.Lap + 1;
    if (!kept || day.First > ringSize)
        return std::nullopt;
    int index = day.First - 1;
    if (now.Lap != 0)
        index = ((index - now.Position) % ringSize + ringSize) % ringSize;
    return index >= 0 && std::cmp_less(index, count) ? std::optional<std::size_t>(index) : std::nullopt;
}

std::optional<GasInForce> GasOf(const sAnswer& answer, std::optional<std::size_t> index)
{
    // The second half of a split composition holds neither the medium nor its nitrogen.
    if (index && IsSecondHalf(answer.pGasChangeArch[*index], answer))
        index = *index > 0 ? std::optional(*index - 1) : std::nullopt;
    if (!index)
        return std::nullopt;

    const sGasChangeRec& record = answer.pGasChangeArch[*index];
    if (answer.Firmware.IsVekta())
        return GasInForce{record.Medium, record.Density(), record.Values[kNitrogenPlace],
                          record.Values[kCarbonDioxidePlace]};
    const auto share = [&](int code) {
        return PercentOfCode(record, code).value_or(ListedShare(answer.PPBlock, code));
    };
    return GasInForce{record.Medium, record.Density(), share(kNitrogenCode), share(kCarbonDioxideCode)};
}

std::optional<sConstRec32> RecordAt(std::span<const sConstRec32> records, std::optional<std::size_t> index)
{
    return index ? std::optional(records[*index]) : std::nullopt;
}

ContractValues Contract(std::uint32_t flow, std::uint32_t losses)
{
    return {static_cast<std::int32_t>(flow), static_cast<std::int32_t>(losses)};
}

} // namespace

std::int64_t WholeSeconds(double hours)
{
    return Truncate(std::round(hours * kSecondsPerHour));
}

float ListedShare(const PPDataBlock& block, int code)
{
    float percent = kNotAvailable;
    for (const GasShare& share : block.Composition) {
        if (share.Code == code)
            percent = share.Percent;
    }
    return percent;
}

std::optional<GasInForce> GetGasCompositionAtTime(const sAnswer& answer, double hours)
{
    return GasOf(answer, NewestUntil(answer.pGasChangeArch, hours));
}

std::optional<GasInForce> GetGasCompositionAtTimeRing(const sAnswer& answer, int transducer, RingSpan day)
{
    if (!IsTransducer(transducer))
        return std::nullopt;
    const RingPointer now = answer.Common800.GasChangeRings[transducer - 1];
    return GasOf(answer, LastBefore(day, now, kGasChangeRingSize, answer.pGasChangeArch.size()));
}

std::optional<sConstRec32> GetConstantsAtTime(std::span<const sConstRec32> records, double hours)
{
    return RecordAt(records, NewestUntil(records, hours));
}

std::optional<sConstRec32> GetConstantsAtTimeRing(const sAnswer& answer, int transducer, RingSpan day)
{
    if (!IsTransducer(transducer))
        return std::nullopt;
    const RingPointer now = answer.Common800.ConstantsRings[transducer - 1];
    return RecordAt(answer.pConstArch32,
                    LastBefore(day, now, kConstantsRingSize, answer.pConstArch32.size()));
}

ContractValues GetChannelConstantsAtTime(const CommonBlock800& block, std::span<const sConstRec32> records,
                                         int transducer, double hours)
{
    if (const std::optional<sConstRec32> record = GetConstantsAtTime(records, hours))
        return Contract(record->Qdog, record->Ptp);

    const RingPointer ring = block.ConstantsRings.at(transducer - 1);
    if (ring == RingPointer{})
        return Contract(block.ContractFlows[transducer - 1], block.DailyLosses[transducer - 1]);
    if (ring.Lap != 0 || records.empty())
        return {kNotAvailable, kNotAvailable};
    // The first value ever entered also counts for the time before it.
    const sConstRec32& oldest = records.front();
    return Contract(HasChange(oldest, ConstChange::Flow) ? oldest.Qdog : 0,
                    HasChange(oldest, ConstChange::Losses) ? oldest.Ptp : 0);
}

ContractValues GetChannelConstantsOfHour(const CommonBlock800& block, std::span<const sConstRec32> records,
                                         int transducer, double hours, double dayEnd)
{
    const RingPointer ring = block.ConstantsRings.at(transducer - 1);
    if (ring != RingPointer{} && !GetConstantsAtTime(records, hours)) {
        const sConstRec32* earliest = nullptr;
        for (const sConstRec32& record : records) {
            const std::int64_t seconds = record.Tnar.TotalSeconds();
            if (seconds <= WholeSeconds(dayEnd) && (!earliest || seconds < earliest->Tnar.TotalSeconds()))
                earliest = &record;
        }
        // Once the ring has wrapped, the flow that a change of the flow replaced is lost.
        if (earliest && (ring.Lap == 0 || !HasChange(*earliest, ConstChange::Flow)))
            hours = TimeToHours(earliest->Tnar);
    }
    return GetChannelConstantsAtTime(block, records, transducer, hours);
}

} // namespace tamiq
