#include "commands/printout.h"

#include "commands/date_argument.h"
#include "link/transaction.h"

#include <algorithm>

namespace tamiq {

bool CommandPrintReport(sRequest& request, sAnswer& answer, PrintKind kind, Date first, Date last)
{
    constexpr std::uint8_t kPrintReport = 0x80;
    constexpr std::size_t kFirstDayAt = 7;
    constexpr std::size_t kLastDayAt = 10;
    constexpr std::size_t kEchoLength = 13;

    ByteWriter arguments;
    arguments.U8(request.PPNumber).U8(static_cast<int>(kind)).U16(0);
    arguments.Append(DateArgument(first)).Append(DateArgument(last));
    const auto echo = Transact(
        request, answer,
        {.Message = NativeRequest(request, kPrintReport, arguments.View()), .Length = {kEchoLength}});
    if (!echo)
        return false;

    const auto echoes = [&](std::size_t at, Date date) {
        const Bytes sent = DateArgument(date);
        return std::ranges::equal(ByteReader(*echo).View(at, sent.size()), sent);
    };
    if (!echoes(kFirstDayAt, first))
        return Fail(answer, ErrorCode::PrintStartNotFound);
    return echoes(kLastDayAt, last) || Fail(answer, ErrorCode::PrintEndNotFound);
}

} // namespace tamiq
