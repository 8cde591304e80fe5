#include "sim/meter/rings.h"

#include "sim/meter/fields.h"
#include "sim/meter/gas.h"
#include "sim/meter/lost_fields.h"

#include <algorithm>
#include <cmath>

namespace tamiq::sim {

namespace {

/// Places the records of a history in a ring, so that the newest lies just before the ring's end position.
class Ring {
public:
    /// The 400 family's position names the last entry written, the others' the next one.
    enum Pointer { AtNext = 0, AtLast = 1 };

    Ring(int size, std::size_t written, std::optional<RingPosition> end, Pointer pointer = AtNext)
        : size_(size), written_(static_cast<int>(written)),
          origin_(end ? end->Lap * size + end->Position + pointer - written_ : 0),
          end_(end.value_or(PlaceOf(written_ - pointer)))
    {
    }

    RingPosition End() const { return end_; }
    int Written() const { return written_; }
    int OldestKept() const { return std::max({0, written_ - size_, -origin_}); }

    RingPosition PlaceOf(int record) const
    {
        const int cycle = 256 * size_; // The lap is one byte.
        const int index = ((origin_ + record) % cycle + cycle) % cycle;
        return {index / size_, index % size_};
    }

private:
    int size_;
    int written_;
    int origin_;
    RingPosition end_;
};

struct Area {
    std::array<int, kMaxTransducers> FirstPage; ///< By transducer; calendars have one.
    int EntriesPerPage;
};

struct Map {
    int CardShift;
    Area DayCalendar, Days, HourCalendar, Hours, EventCalendar, Events, Gas, Constants;
};

constexpr Map kLargePages{.CardShift = 50,
                          .DayCalendar = {{64}, 44},
                          .Days = {{92, 585, 634, 683}, 25},
                          .HourCalendar = {{141}, 88},
                          .Hours = {{169, 732, 787, 842}, 44},
                          .EventCalendar = {{224}, 88},
                          .Events = {{497, 897, 966, 1035}, 352},
                          .Gas = {{566, 1104, 1121, 1138}, 12},
                          .Constants = {{583, 1155, 1157, 1159}, 33}};

constexpr Map kSmallPages{.CardShift = 62,
                          .DayCalendar = {{76}, 11},
                          .Days = {{95}, 6},
                          .HourCalendar = {{129}, 22},
                          .Hours = {{239}, 11},
                          .EventCalendar = {{458}, 22},
                          .Events = {{1549}, 88},
                          .Gas = {{1822}, 3},
                          .Constants = {{1889}, 8}};

constexpr Map kFamily400{
    .CardShift = 224, .Hours = {{1732}, 8}, .Events = {{232}, 16}, .Constants = {{2032}, 4}};

struct DiagnosticsMap {
    Area Records;
    Area FirstRay;
    std::array<int, kMaxTransducers> RayStride;
};

constexpr DiagnosticsMap kDayDiagnostics{
    {{1290, 1661, 1736, 1811}, 16}, {{1365, 1886, 1923, 1960}, 33}, {37, 111, 111, 111}};
constexpr DiagnosticsMap kHourDiagnostics{
    {{2774, 3508, 3658, 3808}, 16}, {{2924, 3958, 4031, 4104}, 33}, {73, 219, 219, 219}};

constexpr int kDayCalendarEntrySize = 24;
constexpr int kGasRingSize = 200;
constexpr int kConstantsRingSize = 50;
constexpr int kConstants400RingSize = 64;

/// The nine bytes that open most records.
Fields Stamped(int size, const Moment& at)
{
    return Fields(size).Minute(0, at.When).RunTime(5, at.RunTime);
}

Fields Stamped400(int size, const Moment& at)
{
    return Stamped(size, at).ToBcd(0, 5);
}

Fields DayCalendarEntry(const Period& day, RingPosition firstHour, RingPosition firstEvent)
{
    const Stamp date(day.End.ReportingDate);
    Fields entry(24);
    entry.U8(0, day.OpeningHour).U8(1, date.Day).U8(2, date.Month).U8(3, date.Year);
    entry.F32(4, day.OnSeconds / 3600.0).RunTime(8, day.End.RunTime);
    entry.U16(12, MinutesOf(day.OffSeconds)).U8(14, Stamp(day.End.When).Hour);
    entry.U16(15, firstHour.Position).U8(17, firstHour.Lap).U8(18, day.Hours.Count);
    return entry.U16(19, firstEvent.Position).U8(21, firstEvent.Lap).U16(22, day.Events.Count);
}

Fields DayEntry(const Period& day, const Figures& pp, RingPosition firstGas, RingPosition firstConstants)
{
    Fields entry(42);
    entry.U32(0, pp.Counter).U32(4, pp.WorkingCounter).U32(8, pp.Volume).U32(12, pp.WorkingVolume);
    entry.F32(16, pp.Pressure).F32(20, pp.Celsius + kZeroCelsius).U16(24, MinutesOf(pp.Ns1Seconds));
    entry.U16(26, pp.Ns2Volume).U8(41, pp.Ns2Volume >> 16).U32(28, pp.ContractVolume);
    entry.U8(32, day.FlagA).U16(33, pp.FlagB);
    entry.U8(35, firstGas.Position).U8(36, firstGas.Lap).U8(37, pp.GasChanges.Count);
    return entry.U8(38, firstConstants.Position).U8(39, firstConstants.Lap).U8(40, pp.ContractChanges.Count);
}

/// How an hour's record keeps its time.
enum class StampOf { None, Binary, Bcd };

/// Where a field opens a transducer's entry of an hour, or a 400 family's record, which keeps its time and
/// writes its НС1 time after its flags. A heat meter of the 400 family keeps its heat counter in place of the
/// working counter.
int OffsetOf(HourField field, StampOf stamp)
{
    constexpr std::array kEntry{4, 8, 12, 16, 20};
    constexpr std::array kRecord400{13, 17, 21, 28, 25};
    return (stamp == StampOf::Bcd ? kRecord400 : kEntry).at(static_cast<std::size_t>(field));
}

/// An hour's record as the memory kept it: its calendar entry, or the entry of `transducer` (from 1). The 400
/// family's record is both.
Fields AsKept(const Meter& meter, const Period& hour, Fields record, StampOf stamp, int transducer = 0)
{
    const auto damage = std::ranges::find(meter.DamagedHours, hour.End.When, &HourDamage::Hour);
    if (damage == meter.DamagedHours.end() || (damage->Shown && stamp == StampOf::None) ||
        (damage->Transducer != 0 && damage->Transducer != transducer))
        return record;
    const int size = static_cast<int>(static_cast<const Bytes&>(record).size());
    if (!damage->Spoiled.empty()) {
        if ((damage->Transducer == 0) == (stamp == StampOf::None))
            return record;
        for (const auto& [at, bytes] : damage->Spoiled) {
            for (int i = 0; i < std::ssize(bytes) && at + i < size; ++i)
                record.U8(at + i, bytes[i]);
        }
        return record;
    }
    if (damage->TornFrom) {
        // The calendar entry of the 700 to 900 families holds none of these fields.
        if (stamp == StampOf::Binary)
            return record;
        for (int at = OffsetOf(*damage->TornFrom, stamp); at < size; ++at)
            record.U8(at, 0xFF);
        return record;
    }
    if (damage->Shown) {
        record.Minute(0, *damage->Shown);
        return stamp == StampOf::Bcd ? record.ToBcd(0, 5) : record;
    }
    // The 400 family's record opens with its time, which is all that the calendar entry of the others holds.
    constexpr int kTimeBytes = 9;
    const int kept = !damage->KeepsTime         ? 0
                     : stamp == StampOf::Bcd    ? kTimeBytes
                     : stamp == StampOf::Binary ? size
                                                : 0;
    for (int at = kept; at < size; ++at)
        record.U8(at, 0xFF);
    return record;
}

/// An hour's record with the fields that it lost.
Fields Losing(const Meter& meter, const Period& hour, Fields record, HourBytes kind, int channel = 0)
{
    Bytes bytes = record;
    LoseFields(meter, hour.End.When, kind, channel, bytes);
    return record.Raw(0, bytes);
}

/// The part of a day's record that begins at `from` of it, as the memory kept it: the calendar entry at 0,
/// a transducer's entry at 24.
Fields DayAsKept(const Meter& meter, const Period& day, Fields entry, int from, int transducer = 0)
{
    const auto damage = std::ranges::find(meter.DamagedDays, day.End.When, &DayDamage::Closed);
    if (damage == meter.DamagedDays.end() ||
        (from > 0 && !damage->Spoiled.empty() && damage->Transducer != transducer))
        return entry;
    const int size = static_cast<int>(static_cast<const Bytes&>(entry).size());
    if (damage->Spoiled.empty()) {
        for (int at = 0; at < size; ++at)
            entry.U8(at, 0xFF);
    }
    for (const auto& [at, bytes] : damage->Spoiled) {
        for (int i = 0; i < std::ssize(bytes); ++i) {
            if (at + i >= from && at + i < from + size)
                entry.U8(at + i - from, bytes[i]);
        }
    }
    return entry;
}

Fields HourEntry(const Period& hour, const Figures& pp)
{
    Fields entry(24);
    entry.U32(0, pp.Counter).U32(4, pp.WorkingCounter).F32(8, pp.Pressure).F32(12, pp.Celsius + kZeroCelsius);
    entry.U16(16, pp.Ns1Seconds).U16(18, pp.Ns2Volume).U8(23, pp.Ns2Volume >> 16);
    return entry.U8(20, hour.FlagA).U16(21, pp.FlagB);
}

Fields ConstantsRecord(const Meter& meter, const ContractEntry& change)
{
    const Contract& before = change.Before;
    const Contract& after = change.After;
    const int mask = (after.Celsius != before.Celsius) << 1 | (after.Pressure != before.Pressure) << 2 |
                     (after.Flow != before.Flow) << 3 | (after.Losses != before.Losses) << 4 |
                     (change.ReportHour != change.ReportHourBefore) << 5;
    const int flags = (meter.FlagSet >> 3 & 1) | (meter.FlagSet >> 5 & 1) << 1;
    Fields record = Stamped(32, change.At);
    record.U16(9, mask).U16(11, std::lround(100 * (after.Celsius + kZeroCelsius))).U16(13, after.Pressure);
    record.U32(15, after.Flow).U32(19, after.Losses);
    return record.U8(23, change.ReportHour).U8(24, meter.MonthStartDay).U8(25, flags);
}

Fields GasRecord(const Meter& meter, const GasEntry& change)
{
    constexpr int kSlots = 12;
    constexpr int kSecondHalf = 0x80;
    Fields record = Stamped(88, change.At);
    record.U8(9, change.Gas.Medium | (change.SecondHalf ? kSecondHalf : 0)).F32(70, change.Gas.Density);
    if (IsFamily900(meter.Firmware)) {
        const auto shares = SharesOf(change.Gas);
        for (int i = 0; i < kSlots; ++i)
            record.U8(10 + i, i).F32(22 + 4 * i, shares[change.SecondHalf ? kSlots + i : i]);
    } else {
        const auto components = CodedComponents(change.Gas, kSlots);
        for (int i = 0; i < kSlots; ++i)
            record.U8(10 + i, components[i].Code).F32(22 + 4 * i, components[i].Percent);
    }
    return record;
}

Fields DiagnosticsRecord(const Period& period, int index, int ray)
{
    constexpr int kNoFlowCounter = 12;
    const int counters = ray == 0 ? 32 : 16;
    // An hour's own record is not yet among those that it counts.
    const std::int64_t hours = period.Hours.First + std::max(period.Hours.Count, 1);
    Fields record(2 * counters);
    for (int n = 1; n <= counters; ++n)
        record.U16(2 * (n - 1), hours * (n + 50 * ray + 500 * index));
    if (ray == 0)
        record.U16(2 * (kNoFlowCounter - 1), period.PP[index].NoFlowCounter / 4);
    return record;
}

/// Fourteen bits of mantissa under two of a decimal exponent.
std::int64_t PackVolume(std::int64_t volume)
{
    std::int64_t exponent = 0;
    for (; volume > 0x3FFF; volume /= 10)
        ++exponent;
    return exponent << 14 | volume;
}

Fields Hour400Record(int firmware, const Period& hour)
{
    const Figures& pp = hour.PP[0];
    Fields record = Stamped400(32, hour.End);
    record.U32(9, pp.Counter).U32(13, pp.WorkingCounter);
    if (CountsHeat(firmware))
        record.F32(13, pp.HeatCounter);
    record.F32(17, pp.Pressure).F32(21, pp.Celsius + kZeroCelsius).U8(25, hour.FlagA).U16(26, pp.FlagB);
    return record.U16(28, pp.Ns1Seconds).U16(30, firmware < 400 ? pp.Ns2Seconds : PackVolume(pp.Ns2Volume));
}

/// The 400 family keeps one record for each value that changes, and the gas among them.
std::vector<Fields> Constants400Records(const TransducerBooks& books)
{
    std::multimap<Time, Fields> byTime;
    for (const auto& [at, gas, secondHalf] : books.GasChanges) {
        constexpr int kSlots = 8;
        Fields record = Stamped400(64, at).U8(9, 1).U8(10, gas.Medium).F32(51, gas.Density);
        const auto components = CodedComponents(gas, kSlots);
        for (int i = 0; i < kSlots; ++i)
            record.U8(11 + i, components[i].Code).F32(19 + 4 * i, components[i].Percent);
        byTime.emplace(at.When, record);
    }
    for (const ContractEntry& change : books.ContractChanges) {
        const Contract& before = change.Before;
        const Contract& after = change.After;
        Fields record = Stamped400(64, change.At).U16(10, after.Celsius + 273).U16(12, after.Pressure);
        record.U32(14, after.Flow).U32(18, after.WarmFlow).U16(22, after.BoundaryCelsius + 273);
        const std::pair<int, bool> types[] = {{2, after.BoundaryCelsius != before.BoundaryCelsius},
                                              {3, after.Flow != before.Flow},
                                              {4, after.WarmFlow != before.WarmFlow},
                                              {6, after.Celsius != before.Celsius},
                                              {7, after.Pressure != before.Pressure}};
        for (const auto& [type, changed] : types) {
            if (changed)
                byTime.emplace(change.At.When, record.U8(9, type));
        }
    }
    std::vector<Fields> records;
    for (const auto& [when, record] : byTime)
        records.push_back(record);
    return records;
}

int TimesWritten(const std::vector<Time>& again, const Period& period)
{
    return 1 + static_cast<int>(std::ranges::count(again, period.End.When));
}

/// The hours and days as the recorder wrote them into its rings. A day counts the hours that it wrote.
struct AsWritten {
    std::vector<Period> Hours;
    std::vector<Period> Days;

    /// Empty where the recorder wrote nothing twice: then the books are what it wrote.
    AsWritten(const Meter& meter, const Books& books)
    {
        if (meter.HoursWrittenTwice.empty() && meter.DaysWrittenTwice.empty())
            return;
        std::vector<int> placeOf; // of each hour of the books, and of the one after the last
        for (const Period& hour : books.Hours) {
            placeOf.push_back(static_cast<int>(Hours.size()));
            Hours.insert(Hours.end(), TimesWritten(meter.HoursWrittenTwice, hour), hour);
        }
        placeOf.push_back(static_cast<int>(Hours.size()));
        const auto place = [&placeOf](int hour) {
            return placeOf[std::min<std::size_t>(hour, placeOf.size() - 1)];
        };
        for (Period day : books.Days) {
            const int end = place(day.Hours.First + day.Hours.Count);
            day.Hours.First = place(day.Hours.First);
            day.Hours.Count = end - day.Hours.First;
            Days.insert(Days.end(), TimesWritten(meter.DaysWrittenTwice, day), day);
        }
    }
};

class RingWriter {
public:
    RingWriter(const Meter& meter, const Books& books, const Map& map, Memory& memory)
        : meter_(meter), books_(books), written_(meter, books),
          hours_(written_.Hours.empty() ? books.Hours : written_.Hours),
          days_(written_.Days.empty() ? books.Days : written_.Days), map_(map), memory_(memory)
    {
    }

    RingEnds WriteFamily400()
    {
        const std::vector<Fields> changes = Constants400Records(books_.PP.at(0));
        const Ring hours(kHourRingSize, hours_.size(), meter_.HourRing, Ring::AtLast);
        const Ring events(kEventRingSize, books_.Events.size(), meter_.EventRing, Ring::AtLast);
        const Ring constants(kConstants400RingSize, changes.size(), meter_.PP(1).ConstantsRing, Ring::AtLast);
        Write(hours, map_.Hours, 0, hours_, [&](const Period& hour) {
            return Losing(meter_, hour,
                          AsKept(meter_, hour, Hour400Record(meter_.Firmware, hour), StampOf::Bcd, 1),
                          HourBytes::Record400);
        });
        Write(events, map_.Events, 0, books_.Events, [](const EventEntry& event) {
            return Stamped400(16, event.At).U8(9, event.FlagA).U16(10, event.FlagB[0]);
        });
        Write(constants, map_.Constants, 0, changes, std::identity());
        return {.Hours = hours.End(), .Events = events.End(), .Constants = {constants.End()}};
    }

    RingEnds WriteCalendarFamilies()
    {
        const int dayRingSize = &map_ == &kLargePages ? kDayRingSize : kSmallDayRingSize;
        const Calendars rings{Ring(dayRingSize, days_.size(), meter_.DayRing),
                              Ring(kHourRingSize, hours_.size(), meter_.HourRing),
                              Ring(kEventRingSize, books_.Events.size(), meter_.EventRing)};
        Write(rings.Days, map_.DayCalendar, 0, days_, [&](const Period& day) {
            return DayAsKept(meter_, day,
                             DayCalendarEntry(day, rings.Hours.PlaceOf(day.Hours.First),
                                              rings.Events.PlaceOf(day.Events.First)),
                             0);
        });
        Write(rings.Hours, map_.HourCalendar, 0, hours_, [&](const Period& hour) {
            return Losing(meter_, hour, AsKept(meter_, hour, Stamped(12, hour.End), StampOf::Binary),
                          HourBytes::Calendar);
        });
        Write(rings.Events, map_.EventCalendar, 0, books_.Events,
              [](const EventEntry& event) { return Stamped(12, event.At).U8(9, event.FlagA); });

        RingEnds ends{rings.Days.End(), rings.Hours.End(), rings.Events.End()};
        for (int i = 0; i < ChannelCount(meter_); ++i)
            WriteTransducer(i, rings, ends);
        return ends;
    }

private:
    struct Calendars {
        Ring Days;
        Ring Hours;
        Ring Events;
    };

    void WriteTransducer(int index, const Calendars& rings, RingEnds& ends)
    {
        const Transducer& transducer = meter_.Transducers[index];
        const TransducerBooks& books = books_.PP[index];
        const Ring gas(kGasRingSize, books.GasChanges.size(), transducer.GasRing);
        const Ring constants(kConstantsRingSize, books.ContractChanges.size(), transducer.ConstantsRing);
        ends.Gas[index] = gas.End();
        ends.Constants[index] = constants.End();

        Write(rings.Days, map_.Days, index, days_, [&](const Period& day) {
            const Figures& pp = day.PP[index];
            return DayAsKept(meter_, day,
                             DayEntry(day, pp, gas.PlaceOf(pp.GasChanges.First),
                                      constants.PlaceOf(pp.ContractChanges.First)),
                             kDayCalendarEntrySize, index + 1);
        });
        Write(rings.Hours, map_.Hours, index, hours_, [&](const Period& hour) {
            return Losing(meter_, hour,
                          AsKept(meter_, hour, HourEntry(hour, hour.PP[index]), StampOf::None, index + 1),
                          HourBytes::Entry, index + 1);
        });
        Write(rings.Events, map_.Events, index, books_.Events,
              [&](const EventEntry& event) { return Fields(3).U16(0, event.FlagB[index]); });
        Write(gas, map_.Gas, index, books.GasChanges,
              [&](const GasEntry& change) { return GasRecord(meter_, change); });
        Write(constants, map_.Constants, index, books.ContractChanges,
              [&](const ContractEntry& change) { return ConstantsRecord(meter_, change); });
        if (&map_ == &kLargePages && IsFamily900(meter_.Firmware) && IsMultiRay(transducer)) {
            WriteDiagnostics(index, rings.Days, kDayDiagnostics, days_);
            WriteDiagnostics(index, rings.Hours, kHourDiagnostics, hours_);
        }
    }

    void WriteDiagnostics(int index, const Ring& ring, const DiagnosticsMap& map,
                          const std::vector<Period>& periods)
    {
        for (int ray = 0; ray <= meter_.Transducers[index].Rays; ++ray) {
            Area area = ray == 0 ? map.Records : map.FirstRay;
            area.FirstPage[index] += std::max(ray - 1, 0) * map.RayStride[index];
            Write(ring, area, index, periods,
                  [&](const Period& period) { return DiagnosticsRecord(period, index, ray); });
        }
    }

    template <typename Record, typename Encode>
    void Write(const Ring& ring, const Area& area, int index, const std::vector<Record>& records,
               Encode encode)
    {
        const int shift = memory_.PageLayout() == Layout::Card ? map_.CardShift : 0;
        for (int record = ring.OldestKept(); record < ring.Written(); ++record) {
            const Fields fields = encode(records[record]);
            const Bytes& entry = fields;
            const int position = ring.PlaceOf(record).Position;
            memory_.Poke(area.FirstPage[index] - shift + position / area.EntriesPerPage,
                         position % area.EntriesPerPage * static_cast<int>(entry.size()), entry);
        }
    }

    const Meter& meter_;
    const Books& books_;
    AsWritten written_;
    const std::vector<Period>& hours_;
    const std::vector<Period>& days_;
    const Map& map_;
    Memory& memory_;
};

} // namespace

RingEnds WriteRings(const Meter& meter, const Books& books, Memory& memory)
{
    const Family family = FamilyOf(meter.Firmware);
    if (family == Family::F400)
        return RingWriter(meter, books, kFamily400, memory).WriteFamily400();
    if (family != Family::F700 && family != Family::F800)
        return {};
    const bool large = ChannelRoom(meter) > 1;
    return RingWriter(meter, books, large ? kLargePages : kSmallPages, memory).WriteCalendarFamilies();
}

} // namespace tamiq::sim
