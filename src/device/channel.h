#pragma once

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

} // namespace tamiq
