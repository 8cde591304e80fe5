// The two ways in which a live link reads bytes of the recorder's memory.

#include "commands/common_block_place.h"
#include "commands/pages.h"
#include "commands/registers.h"

namespace tamiq {
namespace {

constexpr std::uint8_t kServiceMemoryRead = 0xFE;

/// Where the secrets of a page lie in an answer that carries `count` of its bytes from `offset` on.
Secrets HiddenInAnswer(const Secrets& ofPage, std::size_t offset, std::size_t count, std::size_t dataAt,
                       bool asRegisters)
{
    Secrets hidden;
    for (const ByteRange& secret : ofPage) {
        const std::size_t end = std::min(secret.At + secret.Count, offset + count);
        for (std::size_t at = std::max(secret.At, offset); at < end; ++at)
            hidden.push_back({dataAt + (asRegisters ? (at - offset) ^ 1 : at - offset), 1});
    }
    return hidden;
}

Secrets SecretsOfBlock(const sRequest& request, const sAnswer& answer, int block)
{
    const int blocksPerPage = std::max(1, request.PageSize / kMemoryBlockSize);
    if (block % blocksPerPage != 0)
        return {};
    return SecretsOfPage(answer.Firmware, request.MemoryLayoutMode, block / blocksPerPage);
}

bool SelectBlock(sRequest& request, sAnswer& answer, int block)
{
    Command select = SelectCommand(request, kBlockSelectRegister, block);
    select.Serial.Heads.clear();
    if (!Transact(request, answer, select))
        return false;
    request.Clock->Pause(kSelectPause);
    return true;
}

Command BlockReadCommand(const sRequest& request, int firstRegister, int registerCount,
                         const Secrets& secrets)
{
    const std::size_t byteCount = 2 * registerCount;
    const Framing framing = FramingOf(request.ConnectionCode);
    // A serial line is read in one go, for as long as the answer ought to be.
    const AnswerLength whole{.Fixed = kCountedAnswer.Fixed + byteCount};
    return {.Message = ReadRegistersRequest(request.DeviceAddress, firstRegister, registerCount),
            .Length = IsTcpLink(request.ConnectionCode) ? kCountedAnswer : whole,
            .Serial = {.Heads = {}, .Echo = 0},
            .TcpDirect = {.Fragment = ErrorCode::ShortAnswer},
            .Check = [=](ByteReader reply) { return CheckByteCount(framing, reply, byteCount); },
            .HiddenInAnswer =
                HiddenInAnswer(secrets, 2 * firstRegister, byteCount, kCountedAnswer.Fixed, true)};
}

} // namespace

bool ReadBlock(sRequest& request, sAnswer& answer, int block, int offset, int count)
{
    if (!SelectBlock(request, answer, block))
        return false;

    const int skipped = offset % 2;
    const Command read = BlockReadCommand(request, offset / 2, (skipped + count + 1) / 2,
                                          SecretsOfBlock(request, answer, block));
    const auto reply = Transact(request, answer, read);
    if (!reply)
        return false;
    const Bytes registers = RegistersOf(*reply);
    answer.Payload.assign(registers.begin() + skipped, registers.begin() + skipped + count);
    return true;
}

bool ReadMemoryFE(sRequest& request, sAnswer& answer, int memoryType, int page, int offset, int count)
{
    constexpr AnswerLength kLength{.Fixed = 5, .CountAt = 4};
    const bool ownMemory = memoryType == kRecorderMemory;
    const std::size_t byteCount = ownMemory ? count : 2 * count;

    // Unlike the other sub-functions, this one has its password before the arguments.
    Command read{.Message = NativeRequest(request, kServiceMemoryRead, ByteWriter().U8(memoryType).View()),
                 .Length = kLength,
                 .Serial = {.Heads = {kLength.Fixed}, .Echo = 0, .SilentTail = ErrorCode::ShortAnswer},
                 .Check = [&](ByteReader reply) {
                     return reply.U8(kLength.CountAt) == byteCount ? ErrorCode::Ok : ErrorCode::WrongAnswer;
                 }};
    read.Message.Content = ByteWriter().Append(read.Message.Content).U16(page).U16(offset).U8(count).Take();
    if (ownMemory) {
        const Secrets secrets = SecretsOfPage(answer.Firmware, request.MemoryLayoutMode, page);
        read.HiddenInAnswer = HiddenInAnswer(secrets, offset, byteCount, kLength.Fixed, false);
    }

    const auto reply = Transact(request, answer, read);
    if (!reply)
        return false;
    answer.Payload.assign(reply->begin() + kLength.Fixed, reply->end());
    return true;
}

} // namespace tamiq
