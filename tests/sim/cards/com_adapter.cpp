#include "sim/cards/com_adapter.h"

#include "sim/meter/fields.h"

#include <utility>

namespace tamiq::sim {
namespace {

Bytes Sealed(std::uint8_t command, Bytes data)
{
    data.insert(data.begin(), {'f', command});
    const std::uint16_t crc = LineCrc(data);
    data.push_back(crc & 0xFF);
    data.push_back(crc >> 8);
    return data;
}

} // namespace

ComAdapter::ComAdapter(const Memory* card) : FlashType(card && card->PageSize() == 264 ? 3 : 7), card_(card)
{
}

Reply ComAdapter::Hear(const Bytes& bytes)
{
    // On a real line a request may come in pieces, or right behind one that has no answer.
    Reply reply;
    for (const std::uint8_t byte : bytes) {
        pending_.push_back(byte);
        const int command = pending_.size() > 1 ? pending_[1] : 0;
        if (pending_.size() < (command == 'r' ? 6U : command == 'd' ? 5U : 4U))
            continue;
        const Bytes frame = std::exchange(pending_, {});
        if (frame[0] != 'f' || LineCrc(frame) != 0)
            continue;
        Frames.push_back(frame);
        if (const auto answer = Answer(frame))
            reply = EveryAnswer ? EveryAnswer(*answer) : Reply{{*answer}};
    }
    return reply;
}

std::optional<Bytes> ComAdapter::Answer(const Bytes& frame) const
{
    if (frame[1] == '`' && !ProbeWord)
        return Bytes{'f', 'e'};
    if (frame[1] == '`')
        return Sealed('`',
                      {static_cast<std::uint8_t>(*ProbeWord), static_cast<std::uint8_t>(*ProbeWord >> 8)});
    if (frame[1] == 'f' && card_)
        return Sealed('f', {FlashType});
    if (frame[1] == 'r' && card_)
        return Sealed('r', card_->Page(frame[2] | frame[3] << 8));
    return std::nullopt;
}

} // namespace tamiq::sim
