#include "device/exchange_log.h"

#include "base/code_page.h"
#include "base/number_format.h"
#include "platform/message_pump.h"

#include <algorithm>

namespace tamiq {
namespace {

bool IsHidden(const Secrets& secrets, std::size_t at)
{
    return std::ranges::any_of(
        secrets, [at](ByteRange range) { return at >= range.At && at - range.At < range.Count; });
}

QString LineStart(DateTime now, Direction direction, std::size_t got, std::size_t expected)
{
    return FormatTime(now) + " (" + QString::number(got) + '/' + QString::number(expected) +
           (got == expected ? ")" : " FAIL!)") + (direction == Direction::Sent ? " (=>) " : " (<=) ");
}

} // namespace

QString FormatFrameLog(DateTime now, Direction direction, ByteView bytes, std::size_t expected,
                       const Secrets& secrets)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    if (expected == 0)
        return {};
    QByteArray text(3 * std::ssize(bytes), ' ');
    char* cell = text.data();
    for (std::size_t at = 0; at < bytes.size(); ++at, cell += 3) {
        const bool hidden = IsHidden(secrets, at);
        cell[0] = hidden ? '*' : kDigits[bytes[at] >> 4];
        cell[1] = hidden ? '*' : kDigits[bytes[at] & 0x0F];
    }
    return LineStart(now, direction, bytes.size(), expected) + QLatin1String(text);
}

QString FormatAsciiFrameLog(DateTime now, Direction direction, ByteView text, std::size_t expected,
                            const Secrets& secrets)
{
    if (expected == 0)
        return {};
    Bytes shown(text.begin(), text.end());
    for (std::size_t at = 0; at < shown.size(); ++at) {
        if (IsHidden(secrets, at))
            shown[at] = '*';
    }
    return LineStart(now, direction, text.size(), expected) +
           FromCp1251(shown).replace('\r', "CR").replace('\n', "LF");
}

void LogFrame(const sRequest& request, Direction direction, ByteView bytes, std::size_t expected,
              const Secrets& secrets)
{
    if (request.ExchangeLogMemo)
        LogExchange(request, FormatFrameLog(request.Clock->Now(), direction, bytes, expected, secrets));
    else
        PumpMessages();
}

void LogAsciiFrame(const sRequest& request, Direction direction, ByteView text, std::size_t expected,
                   const Secrets& secrets)
{
    if (request.ExchangeLogMemo)
        LogExchange(request, FormatAsciiFrameLog(request.Clock->Now(), direction, text, expected, secrets));
    else
        PumpMessages();
}

void LogTimeSince(const sRequest& request, std::chrono::microseconds began)
{
    const std::chrono::duration<double, std::milli> taken = request.Clock->Elapsed() - began;
    if (request.ExchangeLogMemo)
        LogExchange(request, FormatFixed(taken.count(), 2) + " мс");
}

} // namespace tamiq
