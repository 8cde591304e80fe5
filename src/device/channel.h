#pragma once

#include <cstddef>

namespace tamiq {

// A channel number (`PPNumber`) is 0 for the recorder itself, 1 to 4 for a transducer and 5 to 9 for a
// virtual channel, which adds or subtracts transducers.
constexpr int kTransducerCount = 4;
constexpr int kLastChannel = 9;

constexpr bool IsTransducer(int channel)
{
    return channel >= 1 && channel <= kTransducerCount;
}

constexpr bool IsVirtualChannel(int channel)
{
    return channel > kTransducerCount;
}

/// The transducer whose data stand for a channel: the first one where the channel is none itself.
constexpr int TransducerOf(int channel)
{
    return IsTransducer(channel) ? channel : 1;
}

constexpr std::size_t TransducerIndex(int channel)
{
    return static_cast<std::size_t>(TransducerOf(channel) - 1);
}

} // namespace tamiq
