#include "sim/cards/cp2130.h"

#include <algorithm>
#include <stdexcept>

namespace tamiq::sim {
namespace {

constexpr std::size_t kPacketSize = 64;
constexpr std::size_t kBufferSize = 320;

void Require(bool condition, const char* rule)
{
    if (!condition)
        throw std::logic_error(rule);
}

} // namespace

Cp2130::Cp2130(SpiChip& chip, std::string serial) : Serial(std::move(serial)), chip_(chip)
{
    UsbBus().push_back(this);
}

Cp2130::~Cp2130()
{
    std::erase(UsbBus(), this);
}

bool Cp2130::Control(int type, int request, std::uint8_t* data, int size)
{
    Require(awaited_ == 0 && answer_.empty(), "no control request during a transfer");
    if (request == RefusedRequest)
        return false;

    if (type == 0xC0 && request == 0x30 && size == 11)
        std::ranges::copy(SpiWords, data);
    else if (type == 0x40 && request == 0x31 && size == 2)
        SpiWords.at(data[0]) = data[1];
    else if (type == 0x40 && request == 0x25 && size == 2 && data[0] == 0)
        ChipSelect = data[1];
    else if (type == 0x40 && request == 0x23 && size == 3 && data[0] == 1 && data[1] == 2)
        Gpio1 = data[2];
    else
        Require(false, "a control request that the adapter has no use for");
    return true;
}

Cp2130::Packet Cp2130::Take(const std::uint8_t* data, int size)
{
    if (stalled_ || answer_.size() + size > kBufferSize)
        return Packet::NotNow;

    int at = 0;
    if (awaited_ == 0) {
        Require(size > 8 && data[0] == 0 && data[1] == 0 && data[2] == 2 && data[3] == 0,
                "a write-read command");
        fault_ = Faults(data[8]);
        if (fault_ == Fault::Refused)
            return Packet::Failed;
        stalled_ = fault_ == Fault::Stalled;
        awaited_ = data[4] | data[5] << 8 | data[6] << 16 | data[7] << 24;
        at = 8;
    }
    Require(static_cast<std::size_t>(size - at) <= awaited_, "no more bytes than announced");
    for (; at < size; ++at, --awaited_)
        answer_.push_back(ChipSelect != 0 ? chip_.Shift(data[at]) : 0xFF);

    if (awaited_ == 0) {
        chip_.Release();
        if (fault_ == Fault::Short)
            answer_.pop_back();
    }
    return Packet::Taken;
}

std::optional<Bytes> Cp2130::Give()
{
    if (stalled_ || answer_.empty() || (answer_.size() < kPacketSize && awaited_ > 0))
        return std::nullopt;
    const auto end = answer_.begin() + std::min(answer_.size(), kPacketSize);
    Bytes packet(answer_.begin(), end);
    answer_.erase(answer_.begin(), end);
    return packet;
}

} // namespace tamiq::sim
