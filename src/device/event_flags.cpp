#include "device/event_flags.h"

#include <QStringList>

#include <algorithm>

namespace tamiq {

using enum Event;

const std::array<EventKind, kEventKindCount> kEventKinds = {{
    {PowerOff, "Откл. пит.", "Отключение питания", "Отключение питания"},
    {TimeChanged, "Изм. дат./врем.", "Перевод даты/времени вперед", "Изменение даты/времени"},
    {ClockFailure, "Отказ ЧРВ", "Отказ ЧРВ", "Отказ часов"},
    {FlowTooLow, "Q<Qmin", "Q ниже допуска", "Q ниже допуска"},
    {FlowTooHigh, "Q>Qmax", "Q выше допуска", "Q выше допуска"},
    {FrequencyTooHigh, "FQ>FQmax", "FQ выше допуска", "FQ выше допуска"},
    {WaterInSensor, "Вода в датчике Q", "Вода в датчике Q", "Вода в датчике Q!"},
    {FlowSensorFailure, "Отказ датчика Q", "Отказ датчика Q", "Отказ датчика Q"},
    {NoFlow, "Нет расхода", "Нет расхода", "Нет расхода"},
    {BadFlowSignal, "Плохой сигнал Q", "Плохой сигнал Q", "Плохой сигнал Q"},
    {FrequencyAnalysis, "Анализ вх.част.", "Анализ входной частоты", "Анализ сигнала Q"},
    {TemperatureOutOfRange, "T вне допуска", "T вне допуска", "T вне допуска"},
    {PressureOutOfRange, "P вне допуска", "P вне допуска", "P вне допуска"},
    {NoData, "Нет данных", "Нет данных", "Нет данных"},
    {ConstantsWritten, "Изменение констант", "Запись в архив констант договорных параметров",
     "Изменение констант"},
    {CompositionWritten, "Изменение состава газа", "Запись в архив изменения состава среды",
     "Изменение констант газа"},
}};

namespace {

/// The bit of `FLAGset` that has gas counted in spite of a bad flow signal.
constexpr std::uint16_t kCountsAtBadSignal = 0x08;

/// The flags of one record, as one firmware means them.
struct RecordFlags {
    std::uint8_t FlagA;
    std::uint16_t FlagB;
    tamiq::Firmware Firmware;

    bool Has(Event event) const { return HasEvent(event, FlagA, FlagB, Firmware); }

    bool HasAny(std::initializer_list<Event> events) const
    {
        return std::ranges::any_of(events, [this](Event event) { return Has(event); });
    }
};

QString NsCodes(char firstDigit, std::array<bool, 4> classes)
{
    QString codes(classes.size(), u' ');
    for (int place = 0; place < std::ssize(classes); ++place) {
        if (classes[place])
            codes[place] = QChar(firstDigit + place);
    }
    return codes;
}

} // namespace

bool HasEvent(Event event, std::uint8_t flagA, std::uint16_t flagB, Firmware firmware)
{
    // The two lowest pairs of the status word are numbers, but a Векта reads the first pair as two flags.
    const int flow = flagB & 3;
    const int sensor = flagB >> 2 & 3;
    switch (event) {
    case PowerOff: return flagA & 0x01;
    case TimeChanged: return flagA & 0x02;
    case ClockFailure: return flagA & 0x04;
    case FlowTooLow: return firmware.IsVekta() ? flow & 1 : flow == 1;
    case FlowTooHigh: return firmware.IsVekta() ? flow & 2 : flow == 2;
    case FrequencyTooHigh: return flow == 3 && !firmware.IsVekta();
    case WaterInSensor: return sensor == 1;
    case FlowSensorFailure: return sensor == 2;
    case NoFlow: return sensor == 3;
    case BadFlowSignal: return flagB & 0x010;
    case FrequencyAnalysis: return flagB & 0x020;
    case TemperatureOutOfRange: return flagB & 0x040;
    case PressureOutOfRange: return flagB & 0x080;
    case NoData: return flagB & 0x100;
    case ConstantsWritten: return flagB & 0x200;
    case CompositionWritten: return flagB & 0x400;
    }
    return false;
}

std::array<int, kEventKindCount> EventNumberColumns(std::uint8_t flagA, std::uint16_t flagB,
                                                    Firmware firmware)
{
    std::array<int, kEventKindCount> numbers{};
    std::ranges::transform(kEventKinds, numbers.begin(), [&](const EventKind& kind) {
        return HasEvent(kind.Event, flagA, flagB, firmware) ? static_cast<int>(kind.Event) : 0;
    });
    return numbers;
}

QString DecodeEventText(std::uint8_t flagA, std::uint16_t flagB, Firmware firmware)
{
    const bool namesArchiveWrites = firmware.Number() > 500;
    QStringList texts;
    for (const EventKind& kind : kEventKinds) {
        const bool isArchiveWrite = kind.Event == ConstantsWritten || kind.Event == CompositionWritten;
        if (HasEvent(kind.Event, flagA, flagB, firmware) && (namesArchiveWrites || !isArchiveWrite))
            texts << kind.RecordText;
    }
    return texts.join("; ");
}

QString BuildNsCodes400(std::uint8_t flagA, std::uint16_t flagB, Firmware firmware)
{
    if (!firmware.In({{313, 499}, 605, 655}))
        return " ";

    const RecordFlags flags{flagA, flagB, firmware};
    const bool early = firmware.In(313, 399);
    // These recorders keep no archive of compositions. Its bit says that gas is counted at a bad signal.
    const bool badSignal = flags.Has(BadFlowSignal);
    const bool countedAnyway = flags.Has(CompositionWritten);

    const bool notMetered = flags.HasAny({FrequencyTooHigh, FlowSensorFailure, NoData}) ||
                            (badSignal && !countedAnyway) || (early && flags.Has(PowerOff));
    const bool byContract = flags.HasAny({TemperatureOutOfRange, PressureOutOfRange});
    const bool changed = flags.Has(ConstantsWritten) || (!early && flags.Has(WaterInSensor));
    const bool harmless = flags.HasAny({FlowTooLow, FlowTooHigh, NoFlow, FrequencyAnalysis, ClockFailure}) ||
                          (badSignal && countedAnyway) ||
                          (early && flags.HasAny({WaterInSensor, TimeChanged}));
    return NsCodes('1', {notMetered, byContract, changed, harmless});
}

QString BuildNsCodes800(std::uint8_t flagA, std::uint16_t flagB, std::uint16_t flagSet, Firmware firmware)
{
    if (!firmware.Is700Family() && !firmware.Is800Family())
        return " ";

    const RecordFlags flags{flagA, flagB, firmware};
    const bool countedAnyway = (flagSet & kCountsAtBadSignal) && !firmware.IsVekta();

    const bool notArchived = flags.HasAny({PowerOff, TimeChanged});
    const bool notMetered = flags.HasAny({NoData, FlowSensorFailure, FrequencyTooHigh}) ||
                            (flags.Has(BadFlowSignal) && !countedAnyway);
    const bool byContract = flags.HasAny({TemperatureOutOfRange, PressureOutOfRange}) ||
                            (flags.Has(FlowTooLow) && !flags.Has(FlowTooHigh));
    const bool changed = flags.HasAny({WaterInSensor, CompositionWritten, ConstantsWritten});
    return NsCodes('0', {notArchived, notMetered, byContract, changed});
}

} // namespace tamiq
