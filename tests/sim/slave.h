#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tamiq::sim {

using Bytes = std::vector<std::uint8_t>;

/// Whatever answers on a ModBus line. Both frames are address, function and data, without any check bytes.
class Slave {
public:
    virtual ~Slave() = default;

    /// Nothing when the slave stays silent.
    virtual std::optional<Bytes> Answer(const Bytes& request) = 0;

    /// Text that follows the last answer on a serial line, outside any frame. It is given only once.
    virtual Bytes TakePrintout() { return {}; }
};

} // namespace tamiq::sim
