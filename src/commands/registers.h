#pragma once

#include "link/transaction.h"

// What the commands on holding registers share.
namespace tamiq {

/// The time that a recorder takes to put what was selected behind its registers.
constexpr std::chrono::milliseconds kSelectPause{10};

/// Its value is the number of the memory block that the lowest registers show.
constexpr int kBlockSelectRegister = 0x84;

/// Function 16. `values` are in the order of the recorder's memory. Only a gateway's answer is compared with
/// the whole head of the request.
Command WriteRegistersCommand(const sRequest& request, int firstRegister, ByteView values);

/// Writes one register.
Command SelectCommand(const sRequest& request, int selectRegister, int value);

/// The recorders whose registers show one of several transducers, which must be selected first.
constexpr bool SelectsTransducer(Firmware firmware)
{
    return firmware.In({{609, 629}, {850, 899}, {970, 999}});
}

Command SelectTransducerCommand(const sRequest& request, int transducer);

/// Registers travel high byte first, while the recorder's memory has the low byte first.
Bytes SwapRegisterBytes(ByteView registers);

/// The registers of an answer to function 3, in the order of the recorder's memory.
Bytes RegistersOf(ByteReader countedAnswer);

/// The verdict on the byte count of an answer to function 3.
ErrorCode CheckByteCount(Framing framing, ByteReader countedAnswer, std::size_t expected);

bool RepeatsStartOf(ByteView request, ByteReader answer, std::size_t count);

} // namespace tamiq
