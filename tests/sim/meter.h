#pragma once

// A meter, described by what happened to it. Change the defaults that matter to the test:
//
//     sim::Meter meter(850);                  // 01.03.2024 10:00 to 04.03.2024 10:00 at 100 m³/h
//     meter.Outage(sim::At(2024, 3, 2, 12, 0), sim::At(2024, 3, 2, 12, 30));
//     sim::Memory memory = sim::MemoryOf(meter);   // see also sim/image_files.h and sim/recorder.h
//
// The recorder keeps its books like this:
// - An hour's record is stamped with the hour's end: the first one above reads 01.03.2024 11:00.
// - A day's record is written at the reporting hour and dated the day before: 01.03, 02.03 and 03.03.
// - A request by date brings the hours or events of that reporting day, not of the calendar day.
// - Without power the run time and the counters stand. An hour or a day wholly without it has no record,
//   unless the meter `WritesHoursWithoutPower`.
// - A day's Vнс is its minutes of НС0 and НС1, each at the contract flow in force then, rounded.
// - Each start and each end of an episode is one entry of the events ring. A change of constants or gas
//   makes two, with its flag and without. The 400 family's ring opens with one blank entry.

#include "sim/calendar.h"
#include "sim/memory.h"

#include <QString>

#include <array>
#include <functional>
#include <map>

namespace tamiq::sim {

/// What a transducer measures.
struct Conditions {
    double Flow = 100;       ///< m³/h at standard conditions.
    double WorkingFlow = 50; ///< m³/h at working conditions; Gcal/h on firmware 605 and 655.
    float Pressure = 200;    ///< kPa
    float Celsius = 20;
};

/// What a failing sensor may leave in a record in place of its means: NaN or an infinity, say.
struct StoredMeans {
    float Pressure = 0;
    float Celsius = 0;
};

struct Contract {
    std::uint32_t Flow = 150;     ///< m³/h. The 400 family: at or below the boundary temperature.
    std::uint32_t WarmFlow = 120; ///< The 400 family only: above the boundary temperature.
    int BoundaryCelsius = 5;      ///< The 400 family only.
    std::uint32_t Losses = 0;     ///< Daily losses, as stored.
    int Celsius = 15;
    int Pressure = 300; ///< kPa
};

struct Component {
    int Code = 0; ///< Below firmware 900 the component's code (3 is methane), from 900 on its position.
    float Percent = 0;
};

struct Gas {
    int Medium = 2; ///< Natural gas in every family.
    float Density = 0.68F;
    float CarbonDioxide = 0.5F; ///< %
    float Nitrogen = 1.25F;     ///< %
    std::vector<Component> Others;
};

/// The record's change mask, or the 400 family's records, follow from what differs from the values before.
struct ContractChange {
    Time When;
    sim::Contract To;
};

struct GasChange {
    Time When;
    sim::Gas To;
};

struct ReportHourChange {
    Time When;
    int To = 0;
};

// The recorder's event byte, `FlagA`.
constexpr std::uint8_t kPowerOff = 0x01;
constexpr std::uint8_t kClockChanged = 0x02;
constexpr std::uint8_t kClockFailure = 0x04;

// A transducer's status word, `FlagB`. The counters stand in НС1, in НС2 and without flow.
constexpr std::uint16_t kFlowBelowMin = 0x0001; ///< НС2: the volume goes to Qнс2.
constexpr std::uint16_t kFlowAboveMax = 0x0002;
constexpr std::uint16_t kWaterInSensor = 0x0004;
constexpr std::uint16_t kSensorFailure = 0x0008; ///< НС1: the time goes to Tнс1.
constexpr std::uint16_t kNoFlow = 0x000C;
constexpr std::uint16_t kBadSignal = 0x0010; ///< НС1
constexpr std::uint16_t kSignalAnalysis = 0x0020;
constexpr std::uint16_t kTemperatureOutOfRange = 0x0040; ///< НС2
constexpr std::uint16_t kPressureOutOfRange = 0x0080;    ///< НС2
constexpr std::uint16_t kNoData = 0x0100;                ///< НС1
constexpr std::uint16_t kConstantsWritten = 0x0200;
constexpr std::uint16_t kGasWritten = 0x0400;

/// A time during which some flags were up. It may outlast the history.
struct Episode {
    Time From;
    Time To;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
    int Transducer = 1; ///< Whose `FlagB` it is.
};

/// Fields of an hour's record, in the order in which the 700 to 900 families write them.
enum class HourField { WorkingCounter, Pressure, Temperature, Ns1Time, Flags };

/// What a recorder's memory may meet while an hour's record is written: a power cut leaves it erased, and a
/// clock fault stamps it with another time.
struct HourDamage {
    Time Hour;                 ///< The end of the hour whose record it is.
    std::optional<Time> Shown; ///< What its stamp shows; the record is left erased without it.
    /// The cut came once the record's time was written: the rest of it, its counters among them, is erased.
    bool KeepsTime = false;
    /// The cut came while the entry was written: from this field on, it is erased, and the fields before it
    /// are kept.
    std::optional<HourField> TornFrom;
    /// Erases only the entry of transducer 1 to 4, and keeps the calendar entry and the others; 0 is all.
    int Transducer = 0;
    /// Bytes that a fault of the memory laid over the record from an offset, in place of erasing it: over
    /// the calendar entry, which keeps the time and the run time from 0 and 5 as the 400 family's record
    /// does, or over the entry of `Transducer`.
    std::map<int, Bytes> Spoiled;
};

/// A field of an hour's record that a fault of the memory may leave all ones.
enum class LostField { RunTime, Counter, WorkingCounter, Ns1Time };

/// A field left all ones in the record of an hour while the rest of the record is sound: in the ring, and in
/// the answer to a request by date, which the recorder reads from it. A virtual channel's answer keeps it.
struct FieldLost {
    Time Hour; ///< The end of the hour whose record it is.
    LostField Field;
    int Transducer = 1; ///< Whose field it is; the run time is the record's own.
};

/// What a day's record may meet: a power cut while it is written leaves it erased, and a fault of the memory
/// spoils some of its bytes.
struct DayDamage {
    Time Closed; ///< When the recorder closed the day.
    /// Bytes laid over the record from an offset: 0 opens the day's calendar entry and 24 the transducer's
    /// entry that follows it. Without them the record is left erased.
    std::map<int, Bytes> Spoiled;
    int Transducer = 1; ///< Whose entry the bytes beyond the calendar's spoil.
};

/// A service visit that sets a counter: from `When` on it shows `By` more than it counted.
struct CounterSet {
    Time When;
    std::int64_t By = 0; ///< Seconds of run time, or m³ of the standard counter.
};

/// A ring's lap and position at the end of the history, as the common block shows them. The newest record
/// lies there and the others before it; entries that the history does not reach stay erased.
struct RingPosition {
    int Lap = 0;
    int Position = 0;
};

struct Transducer {
    /// Transducer k has serial 1000 + k, address 10 + k, and k times the default flows.
    explicit Transducer(int number = 1);

    std::uint32_t Serial;
    std::uint8_t Address;
    bool Connected = true;

    Conditions Steady;
    /// When set, gives the conditions of the hour that begins at a time, in place of `Steady`.
    std::function<Conditions(Time)> Varying;

    std::uint32_t StartVolume = 0;
    std::uint32_t StartWorkingVolume = 0;
    std::uint32_t VolumeWrap = 10'000'000; ///< Of the standard counter, which is lower on meters of mass.
    std::vector<CounterSet> CounterSets;   ///< Of the standard counter.
    std::vector<CounterSet> WorkingCounterSets; ///< m³, or a heat meter's Gcal.

    sim::Contract Contract; ///< At the start. The blocks show the values at the end.
    sim::Gas Gas;           ///< Likewise.
    std::vector<ContractChange> ContractChanges;
    std::vector<GasChange> GasChanges;
    std::optional<RingPosition> ConstantsRing;
    std::optional<RingPosition> GasRing;
    /// By the time at which the hour's or the day's record is closed.
    std::map<Time, StoredMeans> FaultyMeans;
    /// What the standard counter shows in the record closed at a time, in place of what it counted: a bit
    /// that flipped while the record was written, say. The counter itself goes on.
    std::map<Time, std::uint32_t> FaultyCounters;
    /// Likewise of the working counter, or a heat meter's heat counter.
    std::map<Time, std::uint32_t> FaultyWorkingCounters;
    /// What the record closed at a time books as its volume of НС2, in place of what passed in НС2.
    std::map<Time, std::uint32_t> FaultyNs2Volumes;

    // The parameter block. Its graduation covers 233.15 to 333.15 K and 100 to 1000 kPa.
    float Diameter = 80;          ///< mm
    float BluffBodyDiameter = 24; ///< mm
    float MinFlow = 10;           ///< m³/h
    float MaxFlow = 1600;         ///< m³/h

    /// Firmware 900 to 999. Types 23 and 26 keep diagnostics on flash types 7 and 23: every hour with a
    /// record, counter n of ray r (0: the transducer itself) of transducer k grows by n + 50 r + 500 (k - 1).
    /// Only the transducer's own counter 12 differs: it counts the seconds without flow, in fours.
    /// Mini-archive record i (from 1) holds 3600 i seconds, 100 i m³ forward, i m³ back, and their sum.
    int Type = 20;
    int Software = 7;
    int Rays = 2;

    /// Its RAM. Registers 0 and 1 hold type and software; most others read as their own number.
    std::map<int, std::uint16_t> Registers;
};

struct Meter {
    /// Model, build, flash type and transducer type are those usual for the firmware: 450 is model 4 with
    /// flash type 3, 850 model 5 with type 7, 987 model 7 of build 30 with transducers of type 23.
    explicit Meter(int firmware = 850, int transducers = 1);

    int Firmware;
    int Build = 0;
    int Model = 3;
    int FlashType = 3;
    std::uint16_t Serial = 7001;
    std::uint8_t Address = 1;
    std::uint16_t Password = 0x1234;
    QString ConstantsPassword = "123456";
    std::uint16_t FlagSet = 0;
    std::uint8_t FlagSet1 = 0;
    std::uint8_t Certificate = 0;
    int MonthStartDay = 1;
    std::array<std::uint8_t, 5> Formulas{}; ///< Of channels 5 to 9: 0x0A is Q1 + Q2, 0x32 is Q1 - Q3.

    QString Plant = "ООО Завод";
    QString Supplier = "Иванов И.И.";
    QString Customer = "Петров П.П.";

    Time Start = At(2024, 3, 1, 10);
    Time End = At(2024, 3, 4, 10);
    std::optional<Time> Clock; ///< What the clock shows, if not `End` moved by `ClockSets`.
    std::chrono::seconds StartRunTime{0};
    int ReportHour = 10;
    std::vector<ReportHourChange> ReportHourChanges;
    std::vector<Episode> Episodes;
    /// Some recorders go on writing the records of their hours without power, in which the run time and the
    /// counters stand.
    bool WritesHoursWithoutPower = false;
    std::vector<Transducer> Transducers;
    std::vector<CounterSet> RunTimeSets;
    /// What the run-time counter shows in the record of the hour closed at a time, in place of what it
    /// counted: a fault of the memory while the record was written, say. The counter itself goes on, and a
    /// day's record closed at that time shows what it counted.
    std::map<Time, std::chrono::seconds> FaultyRunTimes;
    /// From `When` on the clock shows `By` seconds more than before, or less where it was set back; in whole
    /// hours, so that each hour still ends on the hour. The recorder closes no day twice: where the clock
    /// shows a time again, the hours up to the time it had shown go to the day that is open.
    std::vector<CounterSet> ClockSets;
    /// Some recorders close a day whenever their clock reaches the reporting hour, also one that it shows
    /// again after it was set back: the ring then holds two records of that day's date, each of the hours
    /// since the one before.
    bool ClosesDaysShownAgain = false;
    std::vector<HourDamage> DamagedHours;
    std::vector<FieldLost> LostFields;
    std::vector<DayDamage> DamagedDays;
    /// Records, by the time at which they were closed, that the recorder wrote twice: its ring holds each in
    /// two places one after the other, and the records after it one place further on. A time listed twice is
    /// written three times. Asked for a day by its date, the recorder hands out every copy.
    std::vector<Time> HoursWrittenTwice;
    /// Records that the recorder wrote between the ends of its hours, as at a power-on, by the time at which
    /// it wrote them: each holds the readings of that time and what its hour booked up to it, and the next
    /// record what followed. `DamagedHours` may stamp one with another time, such as its hour's end.
    std::vector<Time> HoursWrittenBetween;
    std::vector<Time> DaysWrittenTwice;
    /// Days, by the time at which they were closed, whose record the recorder hands out by date with these
    /// bytes laid over its 61 from an offset, as a fault of its memory or a torn record leaves it. Of a day
    /// written again, only the last copy.
    std::map<Time, std::map<int, Bytes>> SpoiledDayAnswers;
    /// Hours, by the time at which they were closed, whose record the recorder hands out in answer to a
    /// request by date with these bytes laid over it from an offset: over the 33 bytes that both sizes share
    /// and, beyond them, over the longer record alone. `DamagedHours` spoil the memory's rings only.
    std::map<Time, std::map<int, Bytes>> SpoiledHourAnswers;

    // Unless set, a ring begins empty at `Start`.
    std::optional<RingPosition> DayRing;
    std::optional<RingPosition> HourRing;
    std::optional<RingPosition> EventRing;

    /// Transducer 1 to 4.
    Transducer& PP(int number) { return Transducers.at(static_cast<std::size_t>(number - 1)); }
    const Transducer& PP(int number) const { return Transducers.at(static_cast<std::size_t>(number - 1)); }

    /// Moves `End` so that the history lasts that long.
    Meter& Lasting(std::chrono::seconds length);
    Meter& Outage(Time from, Time to);
    Meter& Event(Time from, Time to, std::uint16_t flagB, int transducer = 1);
    /// Moves `Start` back and adds harmless events until 1200 days, 2400 hours and 24,000 events are kept.
    Meter& FillRings();
};

/// The meter's flash at the end of its history, with the service block in the last page. (In the
/// recorder's own layout that page also holds the last four entries of the 400 family's constants ring.)
Memory MemoryOf(const Meter& meter, Layout layout = Layout::Recorder);

/// Changes bytes of the common block and mends its check word, which `Memory::Poke` would leave wrong.
void PokeCommonBlock(Memory& memory, const Meter& meter, int offset, const Bytes& bytes);

} // namespace tamiq::sim
