#pragma once

#include "device/request.h"

namespace tamiq {

enum class Direction { Sent, Received };

struct ByteRange {
    std::size_t At = 0;
    std::size_t Count = 0;
};

/// The places of a frame that the log shows as asterisks.
using Secrets = std::vector<ByteRange>;

/// "9:05:00 (2/3 FAIL!) (<=) 01 03 ". Empty when nothing was expected.
QString FormatFrameLog(DateTime now, Direction direction, ByteView bytes, std::size_t expected,
                       const Secrets& secrets = {});
/// The same for text: "9:05:00 (9/9) (=>) :0103FCCRLF".
QString FormatAsciiFrameLog(DateTime now, Direction direction, ByteView text, std::size_t expected,
                            const Secrets& secrets = {});

// Both write the line when the request has an exchange log, and keep the window alive.
void LogFrame(const sRequest& request, Direction direction, ByteView bytes, std::size_t expected,
              const Secrets& secrets = {});
void LogAsciiFrame(const sRequest& request, Direction direction, ByteView text, std::size_t expected,
                   const Secrets& secrets = {});

/// "12,50 мс": how long a transfer took, from a reading of the request's clock.
void LogTimeSince(const sRequest& request, std::chrono::microseconds began);

} // namespace tamiq
