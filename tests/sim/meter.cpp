#include "sim/meter.h"

#include "sim/meter/rings.h"

namespace tamiq::sim {

namespace {

int UsualModel(int firmware)
{
    if (Within(firmware, 985, 999))
        return 7;
    if (FamilyOf(firmware) == Family::F800 || IsFamily900(firmware))
        return 5;
    return FamilyOf(firmware) == Family::F400 && firmware % 100 >= 50 ? 4 : 3;
}

} // namespace

Transducer::Transducer(int number)
    : Serial(1000 + number),
      Address(static_cast<std::uint8_t>(10 + number)), Steady{.Flow = 100.0 * number,
                                                              .WorkingFlow = 50.0 * number}
{
}

Meter::Meter(int firmware, int transducers)
    : Firmware(firmware), Model(UsualModel(firmware)), FlashType(FamilyOf(firmware) == Family::F800 ? 7 : 3)
{
    for (int number = 1; number <= transducers; ++number)
        Transducers.emplace_back(number);
    if (!IsExtended(*this))
        return;
    Build = 30;
    for (Transducer& transducer : Transducers) {
        transducer.Type = 23;
        transducer.Software = 10;
    }
}

Meter& Meter::Lasting(std::chrono::seconds length)
{
    End = Start + length;
    return *this;
}

Meter& Meter::Outage(Time from, Time to)
{
    Episodes.push_back({.From = from, .To = to, .FlagA = kPowerOff});
    return *this;
}

Meter& Meter::Event(Time from, Time to, std::uint16_t flagB, int transducer)
{
    Episodes.push_back({.From = from, .To = to, .FlagB = flagB, .Transducer = transducer});
    return *this;
}

Meter& Meter::FillRings()
{
    using namespace std::chrono_literals;
    Start = End - std::chrono::days(kDayRingSize);
    for (int i = 0; i < kEventRingSize / 2; ++i) {
        const Time from = Start + i * 2h + 10min;
        Event(from, from + 30min, i % 2 == 0 ? kSignalAnalysis : kFlowAboveMax);
    }
    return *this;
}

} // namespace tamiq::sim
