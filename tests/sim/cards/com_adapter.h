#pragma once

#include "sim/memory.h"
#include "sim/wire.h"

namespace tamiq::sim {

/// The card reader on a serial line. Give it to a simulated port, or to a `Server`.
class ComAdapter : public Peer {
public:
    /// Without a card it answers only the probe.
    explicit ComAdapter(const Memory* card = nullptr);

    Reply Hear(const Bytes& bytes) override;

    std::uint8_t FlashType;
    /// Nothing for an old adapter, which calls the probe an unknown command.
    std::optional<std::uint16_t> ProbeWord = 1;
    Fault EveryAnswer;

    /// Every intact request.
    std::vector<Bytes> Frames;

private:
    std::optional<Bytes> Answer(const Bytes& frame) const;

    const Memory* card_;
    Bytes pending_;
};

} // namespace tamiq::sim
