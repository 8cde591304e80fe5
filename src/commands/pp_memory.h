#pragma once

#include "base/action_log.h"
#include "device/answer.h"
#include "device/request.h"

// Where a recorder keeps what it knows of its transducers.
namespace tamiq {

// The newest recorders keep a copy of the upper half of each transducer's memory.
constexpr int kPPCopyFirstByte = 0x8000;

constexpr int PPCopyFirstPage(int transducer)
{
    return 32 * transducer + 1129;
}

/// The bytes of a page before its tail.
constexpr int PageDataSize(bool largeFlash)
{
    return largeFlash ? 1024 : 256;
}

/// Ends the read of something whose place this firmware does not tell. The run can go on without it.
inline bool SkipUnplaced(const sRequest& request, sAnswer& answer, const QString& stage)
{
    const QString detail = "Для прошивки %1 его место в памяти неизвестно";
    LogAction(request, stage, detail.arg(answer.Firmware.Number()), kNoProgress);
    return Succeed(answer);
}

} // namespace tamiq
