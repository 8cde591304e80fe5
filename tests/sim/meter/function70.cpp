#include "sim/meter/function70.h"

#include "sim/meter/answer_records.h"
#include "sim/meter/fields.h"
#include "sim/meter/gas.h"
#include "sim/meter/lost_fields.h"
#include "sim/meter/rings.h"

namespace tamiq::sim {

namespace {

enum SubFunction {
    kDays = 0x00,
    kHours = 0x01,
    kEvents = 0x02,
    kCurrentValues = 0x03,
    kIdentify = 0x04,
    kSetMedium = 0x05,
    kDaysExtended = 0x07,
    kHoursExtended = 0x08,
    kDayOfDate = 0x09,
    kComposition = 0x0A,
    kSetClock = 0x0B,
    kSetReportHour = 0x0C,
    kConnect = 0x0D,
    kDisconnect = 0x0E,
    kPrint = 0x80,
    kMemory = 0xFE,
};

constexpr int kTransducerAt = 3;

int Word(const Bytes& request, std::size_t at)
{
    return request[at] | request[at + 1] << 8;
}

/// Day, month and year, which must form a real date.
Time DateAt(const Bytes& request, int at)
{
    const std::chrono::year_month_day date =
        std::chrono::year(2000 + request[at + 2]) / request[at + 1] / request[at];
    Require(date.ok());
    return std::chrono::local_days(date);
}

const Moment& MomentOf(const Period& period)
{
    return period.End;
}

const Moment& MomentOf(const EventEntry& event)
{
    return event.At;
}

/// The records that a ring still holds of the reporting days from `first` to `last`.
template <typename Record>
std::vector<const Record*> Select(const std::vector<Record>& records, int ringSize, Time first, Time last)
{
    std::vector<const Record*> chosen;
    for (const Record& record : std::span(records).last(std::min<std::size_t>(ringSize, records.size()))) {
        if (const Time date = MomentOf(record).ReportingDate; date >= first && date <= last)
            chosen.push_back(&record);
    }
    return chosen;
}

std::vector<const Period*> SelectDays(const Device& device, Time first, Time last)
{
    return Select(device.Kept().Days, HasLargePages(device.State()) ? kDayRingSize : kSmallDayRingSize, first,
                  last);
}

/// Lays the bytes that a record's answer was spoiled with over it, as far as the record reaches.
void LayOver(Bytes& record, const std::map<Time, std::map<int, Bytes>>& spoiled, Time closed)
{
    const auto found = spoiled.find(closed);
    if (found == spoiled.end())
        return;
    for (const auto& [at, bytes] : found->second) {
        const auto from = static_cast<std::size_t>(at);
        for (std::size_t i = 0; i < bytes.size() && from + i < record.size(); ++i)
            record[from + i] = bytes[i];
    }
}

std::vector<Bytes> ArchiveRecords(const Device& device, const Bytes& request)
{
    const int subFunction = request[2];
    const int channel = device.Channel(request[kTransducerAt]);
    const auto encodeAll = [&](const auto& chosen, auto encode) {
        std::vector<Bytes> records;
        for (const auto* record : chosen)
            records.push_back(encode(device.State(), *record, channel));
        return records;
    };
    if (subFunction == kDays || subFunction == kDaysExtended) {
        return encodeAll(SelectDays(device, Time::min(), Time::max()),
                         subFunction == kDays ? DayRecord33 : DayRecord59);
    }
    const Time date = DateAt(request, 5);
    if (subFunction == kEvents)
        return encodeAll(Select(device.Kept().Events, kEventRingSize, date, date), EventRecord);
    std::vector<Bytes> hours;
    for (const Period* hour : Select(device.Kept().Hours, kHourRingSize, date, date)) {
        hours.push_back(
            (subFunction == kHours ? HourRecord33 : HourRecord52)(device.State(), *hour, channel));
        LoseFields(device.State(), hour->End.When, HourBytes::Answer, channel, hours.back());
        LayOver(hours.back(), device.State().SpoiledHourAnswers, hour->End.When);
    }
    return hours;
}

/// The most records that the program takes in one portion on a serial line.
int SerialPortionSize(int subFunction)
{
    switch (subFunction) {
    case kEvents: return 11;
    case kDaysExtended: return 3;
    case kHoursExtended: return 2;
    default: return 4;
    }
}

Bytes PrintoutOf(const Meter& meter, const std::vector<const Period*>& periods, int channel, bool daily)
{
    QString text = QString("%1 отчет. ПП %2\r\n").arg(daily ? "Посуточный" : "Почасовой").arg(channel);
    for (const Period* period : periods) {
        const Stamp stamp(daily ? period->End.ReportingDate : period->End.When);
        text += QString::asprintf("%02d.%02d.%02d %02d:00 %10lld\r\n", stamp.Day, stamp.Month, stamp.Year,
                                  daily ? period->OpeningHour : stamp.Hour,
                                  static_cast<long long>(FiguresOf(meter, *period, channel).Volume));
    }
    return ToCp866(text + u'\x1A');
}

} // namespace

Bytes Function70::Answer(const Bytes& request)
{
    struct Command {
        int SubFunction;
        std::size_t Length;
        Bytes (Function70::*Handle)(const Bytes&);
    };
    static constexpr Command kCommands[] = {
        {kDays, 7, &Function70::SendPortion},
        {kDaysExtended, 7, &Function70::SendPortion},
        {kHours, 10, &Function70::SendPortion},
        {kHoursExtended, 10, &Function70::SendPortion},
        {kEvents, 10, &Function70::SendPortion},
        {kDayOfDate, 12, &Function70::SendDayOfDate},
        {kCurrentValues, 6, &Function70::SendCurrentValues},
        {kIdentify, 5, &Function70::Identify},
        {kMemory, 11, &Function70::SendMemory},
        {kPrint, 15, &Function70::Print},
        {kSetMedium, 19, &Function70::SetMedium},
        {kComposition, 95, &Function70::ExchangeComposition},
        {kSetClock, 11, &Function70::SetClock},
        {kSetReportHour, 6, &Function70::SetReportHour},
        {kConnect, 7, &Function70::Connect},
        {kDisconnect, 6, &Function70::Disconnect},
    };
    Require(request.size() > 2);
    const Command* command = std::ranges::find(kCommands, request[2], &Command::SubFunction);
    Require(command != std::end(kCommands), Recorder::kIllegalFunction);

    // Through a ModBus/TCP gateway a disconnect comes without its password.
    if (command->SubFunction != kDisconnect || request.size() != command->Length - 2) {
        Require(request.size() == command->Length);
        const std::size_t passwordAt = command->SubFunction == kMemory ? 4 : request.size() - 2;
        Require(Word(request, passwordAt) == device_.State().Password, Recorder::kWrongPassword);
    }
    return (this->*command->Handle)(request);
}

Bytes Function70::Identify(const Bytes&)
{
    const Meter& meter = device_.State();
    return Fields(6).U16(1, meter.Serial).Text(3, 3, QString::number(meter.Firmware));
}

Bytes Function70::SendPortion(const Bytes& request)
{
    enum Control { kOpen, kNext, kRepeat };
    constexpr int kControlAt = 4;
    const int control = request[kControlAt];
    Bytes opening = request;
    opening[kControlAt] = kOpen;
    if (control == kOpen) {
        transfer_ = {opening, ArchiveRecords(device_, request)};
    } else {
        Require(control <= kRepeat && opening == transfer_.Request);
        transfer_.Portion += control == kNext;
    }

    const int size =
        habits_.RecordsPerPortion != 0 ? habits_.RecordsPerPortion : SerialPortionSize(request[2]);
    const int first = transfer_.Portion * size;
    const int count = std::clamp(static_cast<int>(transfer_.Records.size()) - first, 0, size);
    Bytes answer =
        Fields(3).U8(0, request[kTransducerAt]).U8(1, habits_.FirstPortion + transfer_.Portion).U8(2, count);
    for (int i = first; i < first + count; ++i)
        Append(answer, transfer_.Records[i]);
    return answer;
}

Bytes Function70::SendDayOfDate(const Bytes& request)
{
    const Meter& meter = device_.State();
    const int channel = device_.Channel(request[kTransducerAt]);
    const std::size_t index = request[4];
    const Time date = DateAt(request, 7);
    // Every copy of a day that the recorder wrote again is one of the date's records.
    std::vector<const Period*> days;
    for (const Period* day : SelectDays(device_, date, date))
        days.insert(days.end(), 1 + std::ranges::count(meter.DaysWrittenTwice, day->End.When), day);
    Bytes answer = {request[kTransducerAt], request[4], static_cast<std::uint8_t>(days.size())};
    if (!days.empty()) {
        Require(index < days.size());
        Bytes record = DayRecord61(meter, *days[index], channel);
        if (index + 1 == days.size() || days[index + 1] != days[index])
            LayOver(record, meter.SpoiledDayAnswers, days[index]->End.When);
        Append(answer, record);
    }
    return answer;
}

Bytes Function70::SendCurrentValues(const Bytes& request)
{
    const int channel = device_.Channel(request[kTransducerAt]);
    Bytes answer = {request[kTransducerAt]};
    Append(answer, NativeCurrentValues(device_.State(), device_.Kept(), channel));
    return answer;
}

Bytes Function70::SendMemory(const Bytes& request)
{
    const int number = request[kTransducerAt];
    const int offset = Word(request, 8);
    const int count = request[10];
    const Bytes data = number == 0 ? device_.ReadPage(Word(request, 6), offset, count)
                                   : device_.ReadTransducer(number, offset, count);
    Require(data.size() <= 0xFF);
    Bytes answer = {request[kTransducerAt], static_cast<std::uint8_t>(data.size())};
    Append(answer, data);
    return answer;
}

Bytes Function70::Print(const Bytes& request)
{
    constexpr int kDailyKind = 3;
    const int channel = device_.Channel(request[kTransducerAt]);
    const bool daily = request[4] == kDailyKind;
    const Time first = DateAt(request, 7);
    const Time last = DateAt(request, 10);
    const auto periods =
        daily ? SelectDays(device_, first, last) : Select(device_.Kept().Hours, kHourRingSize, first, last);
    printout_ =
        habits_.Printout.empty() ? PrintoutOf(device_.State(), periods, channel, daily) : habits_.Printout;

    // The echo names the days that were found.
    const Stamp from(periods.empty() ? first : periods.front()->End.ReportingDate);
    const Stamp to(periods.empty() ? last : periods.back()->End.ReportingDate);
    Fields echo(10);
    echo.Raw(0, Slice(request, kTransducerAt, 4)).U8(4, from.Day).U8(5, from.Month).U8(6, from.Year);
    return echo.U8(7, to.Day).U8(8, to.Month).U8(9, to.Year);
}

Bytes Function70::SetMedium(const Bytes& request)
{
    if (habits_.GasStatus == 0) {
        device_.ChangeGas(request[kTransducerAt], {.Medium = request[4],
                                                   .Density = FloatOf(Slice(request, 13, 4)),
                                                   .CarbonDioxide = FloatOf(Slice(request, 5, 4)),
                                                   .Nitrogen = FloatOf(Slice(request, 9, 4))});
    }
    return Fields(1).U8(0, habits_.GasStatus);
}

Bytes Function70::ExchangeComposition(const Bytes& request)
{
    enum Mode { kRead, kWrite };
    constexpr int kShares = 16;
    constexpr int kRecordSize = 93;
    const int number = request[kTransducerAt];
    if (request[4] == kWrite && habits_.GasStatus == 0) {
        device_.ChangeGas(number,
                          GasFromFloats(request[5], Slice(request, 9, 4), Slice(request, 29, 4 * kShares)));
        compositions_[number] = request;
    }

    const Gas& gas = device_.GasOf(number);
    const auto shares = SharesOf(gas);
    Fields record(kRecordSize);
    if (compositions_.contains(number))
        record.Raw(0, Slice(compositions_[number], 0, kRecordSize));
    record.U8(kTransducerAt, number).U8(4, request[4] == kRead ? 0 : habits_.GasStatus);
    record.U8(5, gas.Medium).F32(9, gas.Density);
    for (int i = 0; i < kShares; ++i)
        record.F32(29 + 4 * i, shares[i]);
    return Fields(kRecordSize - kTransducerAt)
        .Raw(0, Slice(record, kTransducerAt, kRecordSize - kTransducerAt));
}

Bytes Function70::SetClock(const Bytes& request)
{
    const std::chrono::seconds second(request[3]);
    const std::chrono::minutes minute(request[4]);
    const std::chrono::hours hour(request[5]);
    Require(second.count() < 60 && minute.count() < 60 && hour.count() < 24);
    const Time time = DateAt(request, 6) + hour + minute + second;
    device_.Change([&](Meter& meter) { meter.Clock = time; });
    return {};
}

Bytes Function70::SetReportHour(const Bytes& request)
{
    Require(request[3] <= 24);
    device_.Change([&](Meter& meter) { meter.ReportHourChanges.push_back({meter.End, request[3]}); });
    return {};
}

Bytes Function70::Connect(const Bytes& request)
{
    const int number = request[kTransducerAt];
    Require(Within(number, 1, ChannelRoom(device_.State())), Recorder::kIllegalAddress);
    device_.Change([&](Meter& meter) {
        const Meter usual(meter.Firmware, number);
        for (std::size_t i = meter.Transducers.size(); i < usual.Transducers.size(); ++i)
            meter.Transducers.emplace_back(usual.Transducers[i]).Connected = false;
        meter.PP(number).Connected = true;
        meter.PP(number).Address = request[4];
    });
    return Fields(3).U8(0, number).U16(1, device_.State().PP(number).Serial);
}

Bytes Function70::Disconnect(const Bytes& request)
{
    const int number = request[kTransducerAt];
    Require(Within(number, 1, ChannelRoom(device_.State())), Recorder::kIllegalAddress);
    if (number <= ChannelCount(device_.State()))
        device_.Change([&](Meter& meter) { meter.PP(number).Connected = false; });
    return {};
}

} // namespace tamiq::sim
