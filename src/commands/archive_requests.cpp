#include "commands/archive_requests.h"

#include "commands/date_argument.h"
#include "link/transaction.h"

#include <algorithm>

namespace tamiq {
namespace {

// Every answer begins with address, function, sub-function and a spare byte. Then come:
constexpr std::size_t kNumberAt = 4; ///< of the portion, or of the record within its date
constexpr std::size_t kCountAt = 5;
constexpr std::size_t kRecordsAt = 6;

constexpr std::size_t kSubFunctionEcho = 3;

/// No recorder holds this many records, so a transfer that gets here would never end.
constexpr std::size_t kEndlessTransfer = 32'767;

enum class PortionControl { First = 0, Next = 1, Again = 2 };

/// How the sub-functions that answer in portions differ.
struct PortionedArchive {
    std::uint8_t SubFunction;
    std::size_t SerialLimit; ///< records in a portion
    std::size_t TcpLimit;
    /// On a serial line only portion 0 is followed by `Next` at once. After any other the control stays
    /// until it brings a portion twice.
    bool KeepsControl;
    bool GatewayEchoChecked;
};

constexpr PortionedArchive kDays{0, 4, 7, true, false};
constexpr PortionedArchive kHours{1, 4, 7, false, true};
constexpr PortionedArchive kEvents{2, 11, 20, true, true};
constexpr PortionedArchive kDaysExt{7, 3, 4, false, false};
constexpr PortionedArchive kHoursExt{8, 2, 4, true, true};
constexpr std::uint8_t kDayByDate = 9;

Command RecordsCommand(RequestMessage message, std::size_t recordSize)
{
    return {.Message = std::move(message),
            .Length = {.Fixed = kRecordsAt, .CountAt = kCountAt, .Unit = recordSize},
            .Serial = {.Heads = {3, kRecordsAt}, .Echo = 0, .SilentTail = ErrorCode::ShortAnswer},
            .MbTcp = {.Echo = kSubFunctionEcho, .LengthBeforeEcho = kRecordsAt},
            .TcpDirect = {.Echo = kSubFunctionEcho}};
}

Command PortionCommand(const sRequest& request, const PortionedArchive& archive, std::size_t recordSize,
                       ByteView date, PortionControl control)
{
    const auto message = [&](PortionControl asked) {
        ByteWriter arguments;
        arguments.U8(request.PPNumber).U8(static_cast<int>(asked)).Append(date);
        return NativeRequest(request, archive.SubFunction, arguments.View());
    };
    Command command = RecordsCommand(message(control), recordSize);
    command.Length.MaxCount = IsTcpLink(request.ConnectionCode) ? archive.TcpLimit : archive.SerialLimit;
    command.Serial.EmptyTail = {ErrorCode::BadCrc, ErrorCode::BadCrc};
    command.TcpDirect.LengthBeforeEcho = kRecordsAt;
    if (!archive.GatewayEchoChecked)
        command.MbTcp.Echo = 0;
    // The recorder may have moved on although its answer was lost: a second `Next` would skip a portion.
    if (control != PortionControl::First)
        command.Repeat = message(PortionControl::Again);
    return command;
}

template <typename Record>
bool RequestPortions(sRequest& request, sAnswer& answer, const PortionedArchive& archive, ByteView date,
                     std::vector<Record>& records)
{
    const bool keepsControl = archive.KeepsControl && !IsTcpLink(request.ConnectionCode);
    const std::size_t limit = records.size() + kEndlessTransfer;
    PortionControl control = PortionControl::First;
    std::optional<std::uint8_t> stored;
    int repeats = 0;
    while (records.size() < limit && repeats <= std::max(request.RetryCount, 1)) {
        int attempts = 0;
        const auto reply = Transact(request, answer,
                                    PortionCommand(request, archive, Record::kSize, date, control), attempts);
        if (!reply)
            return false;
        const ByteReader portion = *reply;
        if (portion.U8(kCountAt) == 0)
            return true;

        const std::uint8_t number = portion.U8(kNumberAt);
        repeats = number == stored ? repeats + 1 : 0;
        if (repeats == 0)
            AppendRecords(portion.From(kRecordsAt), records);
        if (repeats != 0 || number == 0 || !keepsControl)
            control = PortionControl::Next;
        else if (attempts > 1 && control != PortionControl::First)
            control = PortionControl::Again; // what went out last, and so stays

        stored = number;
        if (request.CancelRequested())
            return Fail(answer, ErrorCode::Cancelled);
    }
    return Fail(answer, ErrorCode::WrongAnswer);
}

Command DayByDateCommand(const sRequest& request, const Bytes& date, std::size_t index, bool recordIsDated)
{
    constexpr std::size_t kDateAt = kRecordsAt + 2;
    constexpr std::uint8_t kFixedArguments[] = {0, 24};

    ByteWriter arguments;
    arguments.U8(request.PPNumber).U8(static_cast<std::uint32_t>(index)).Append(kFixedArguments).Append(date);
    Command command =
        RecordsCommand(NativeRequest(request, kDayByDate, arguments.View()), sDayAvgRec61::kSize);
    command.Length.OneUnitAtMost = true;
    command.Serial.EmptyTail = {ErrorCode::NoAnswer, ErrorCode::ShortAnswer};
    command.Check = [=](ByteReader reply) {
        if (reply.U8(kCountAt) == 0)
            return ErrorCode::Ok;
        const bool sameDate = !recordIsDated || std::ranges::equal(reply.View(kDateAt, date.size()), date);
        return reply.U8(kNumberAt) == index && sameDate ? ErrorCode::Ok : ErrorCode::WrongAnswer;
    };
    return command;
}

} // namespace

bool RequestDays(sRequest& request, sAnswer& answer)
{
    answer.DailyRecords33.clear();
    return RequestPortions(request, answer, kDays, {}, answer.DailyRecords33);
}

bool RequestDaysExt(sRequest& request, sAnswer& answer)
{
    answer.DailyRecords59.clear();
    return RequestPortions(request, answer, kDaysExt, {}, answer.DailyRecords59);
}

bool RequestHours(sRequest& request, sAnswer& answer, Date date)
{
    return RequestPortions(request, answer, kHours, DateArgument(date), answer.HourlyRecords33);
}

bool RequestHoursExt(sRequest& request, sAnswer& answer, Date date)
{
    return RequestPortions(request, answer, kHoursExt, DateArgument(date), answer.HourlyRecords52);
}

bool RequestEvents(sRequest& request, sAnswer& answer, Date date)
{
    return RequestPortions(request, answer, kEvents, DateArgument(date), answer.EventRecords);
}

bool RequestDaysByDate(sRequest& request, sAnswer& answer, Date date)
{
    const Bytes asked = DateArgument(date);
    // The 400 family's record need not carry the date that it was asked for by.
    const bool recordIsDated = !answer.Firmware.Is400Family();
    for (std::size_t index = 0, count = 1; index < count; ++index) {
        const auto reply = Transact(request, answer, DayByDateCommand(request, asked, index, recordIsDated));
        if (!reply)
            return false;
        count = ByteReader(*reply).U8(kCountAt);
        if (count == 0)
            break;

        sDayAvgRec61 record = sDayAvgRec61::From(ByteReader(*reply).From(kRecordsAt));
        record.Stamp = {record.Stamp.Minute, record.Stamp.Hour, asked[0], asked[1], asked[2]};
        answer.DailyAvgRecords61.push_back(record);
    }
    return true;
}

} // namespace tamiq
