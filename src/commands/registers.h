#pragma once

#include "link/transaction.h"

// What the commands on holding registers share.
namespace tamiq {

/// The time that a recorder takes to put what was selected behind its registers.
constexpr std::chrono::milliseconds kSelectPause{10};

/// Writes one register. Only a gateway's answer is compared with the whole request.
Command SelectCommand(const sRequest& request, int selectRegister, int value);

/// Registers travel high byte first, while the recorder's memory has the low byte first.
Bytes SwapRegisterBytes(ByteView registers);

/// The registers of an answer to function 3, in the order of the recorder's memory.
Bytes RegistersOf(ByteReader countedAnswer);

/// The verdict on the byte count of an answer to function 3.
ErrorCode CheckByteCount(Framing framing, ByteReader countedAnswer, std::size_t expected);

bool RepeatsStartOf(ByteView request, ByteReader answer, std::size_t count);

} // namespace tamiq
