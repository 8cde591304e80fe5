#pragma once

#include "device/firmware.h"

#include <QString>

#include <array>
#include <cstdint>

// Every record carries two flag fields: the event byte FlagA and the status word FlagB.
namespace tamiq {

/// What the flags can tell. The values are the event numbers that users see.
enum class Event {
    CompositionWritten = 11,
    ConstantsWritten,
    NoData,
    PressureOutOfRange,
    TemperatureOutOfRange,
    FrequencyAnalysis,
    BadFlowSignal,
    NoFlow,
    FlowSensorFailure,
    WaterInSensor,
    FrequencyTooHigh,
    FlowTooHigh,
    FlowTooLow,
    ClockFailure,
    TimeChanged,
    PowerOff,
};

/// An event with the three wordings that the tables have for it.
struct EventKind {
    tamiq::Event Event;
    const char* ColumnTitle; ///< in the raw event grid
    const char* RecordText;  ///< beside a current value
    const char* PeriodText;  ///< in the table of paired events
};

constexpr int kEventKindCount = 16;

/// In the order of every table: event 26 first, event 11 last.
extern const std::array<EventKind, kEventKindCount> kEventKinds;

/// The 400 family has no archive of compositions, and so its tables have no event 11.
constexpr bool ShowsCompositionEvent(Firmware firmware)
{
    return firmware.In({{500, 599}, {609, 629}, {700, 999}});
}

bool HasEvent(Event event, std::uint8_t flagA, std::uint16_t flagB, Firmware firmware);

/// For each of `kEventKinds`, its number when the flags show it and 0 otherwise.
std::array<int, kEventKindCount> EventNumberColumns(std::uint8_t flagA, std::uint16_t flagB,
                                                    Firmware firmware);

/// The texts of a record's events, joined with "; ".
QString DecodeEventText(std::uint8_t flagA, std::uint16_t flagB, Firmware firmware);

// The abnormal situations (НС) of a record: four places, each its class's digit or a blank. A firmware of
// another family gives one blank.

/// Classes 1 to 4.
QString BuildNsCodes400(std::uint8_t flagA, std::uint16_t flagB, Firmware firmware);
/// Classes 0 to 3. `flagSet` is the common block's `FLAGset`.
QString BuildNsCodes800(std::uint8_t flagA, std::uint16_t flagB, std::uint16_t flagSet, Firmware firmware);

} // namespace tamiq
