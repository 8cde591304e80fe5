#include "sim/meter/lost_fields.h"

#include "sim/meter/family.h"

namespace tamiq::sim {

namespace {

/// Where a field opens each kind of bytes, or -1 where they hold none of it; and its width.
struct Place {
    std::array<int, 4> At;
    int Width;
};

constexpr std::array<Place, 4> kPlaces{{
    {{5, 5, -1, 5}, 4},    // run time
    {{9, -1, 0, 9}, 4},    // standard counter
    {{13, -1, 4, 13}, 4},  // working counter, or a heat meter's heat counter
    {{28, -1, 16, 35}, 2}, // НС1 time, which the shorter answer lacks
}};

bool Holds(const Meter& meter, const FieldLost& lost, HourBytes kind, int channel)
{
    if (lost.Field == LostField::RunTime || kind == HourBytes::Record400)
        return true;
    if (channel <= kMaxTransducers)
        return channel == lost.Transducer;
    const int formula = meter.Formulas.at(static_cast<std::size_t>(channel - kMaxTransducers - 1));
    return kind == HourBytes::Answer && (formula >> 2 * (lost.Transducer - 1) & 2) != 0;
}

} // namespace

void LoseFields(const Meter& meter, Time hour, HourBytes kind, int channel, Bytes& record)
{
    for (const FieldLost& lost : meter.LostFields) {
        const Place& place = kPlaces.at(static_cast<std::size_t>(lost.Field));
        const int at = place.At.at(static_cast<std::size_t>(kind));
        if (lost.Hour != hour || at < 0 || !Holds(meter, lost, kind, channel))
            continue;
        for (int i = at; i < at + place.Width && i < std::ssize(record); ++i)
            record[static_cast<std::size_t>(i)] = 0xFF;
    }
}

} // namespace tamiq::sim
