#include "link/attempt.h"

#include <algorithm>

namespace tamiq {
namespace {

std::size_t CountOf(const AnswerLength& length, ByteView head)
{
    return length.CountAt != 0 && length.CountAt < head.size() ? head[length.CountAt] : 0;
}

} // namespace

std::size_t LengthOf(const AnswerLength& length, ByteView head)
{
    const std::size_t count = CountOf(length, head);
    return length.Fixed + length.Unit * (length.OneUnitAtMost ? std::min<std::size_t>(count, 1) : count);
}

bool CountTooLarge(const AnswerLength& length, ByteView head)
{
    return CountOf(length, head) > length.MaxCount;
}

bool EchoDiffers(ByteView request, ByteView head, std::size_t echo)
{
    const std::size_t count = std::min({echo, request.size(), head.size()});
    return !std::ranges::equal(request.first(count), head.first(count));
}

bool IsException(ByteView request, ByteView head, int level)
{
    constexpr std::uint8_t kExceptionBit = 0x80;
    const std::size_t function = kHopSize * level + 1;
    return function < std::min(request.size(), head.size()) &&
           head[function] == (request[function] | kExceptionBit);
}

Secrets FrameLayout::Locate(const Secrets& hidden, std::size_t messageSize, std::size_t pieceStart) const
{
    Secrets places;
    const auto add = [&](std::size_t at, std::size_t count) {
        const std::size_t start = std::max(at, pieceStart);
        if (at + count > start)
            places.push_back({start - pieceStart, at + count - start});
    };
    for (const ByteRange& range : hidden)
        add(Position(range.At), ByteWidth * range.Count);
    if (!hidden.empty())
        add(Position(messageSize), CheckSize);
    return places;
}

} // namespace tamiq
