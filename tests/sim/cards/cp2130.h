#pragma once

// A CP2130 on a simulated USB bus. A program that links this gets the bus in place of libusb's, so the
// program's own USB layer runs as it is, and sees no real device.

#include "sim/cards/chips.h"

#include <array>
#include <deque>
#include <functional>
#include <string>

namespace tamiq::sim {

/// Plugged in while it lives. Like the real one it buffers little: it stops taking the bytes of a write-read
/// until its answer is fetched.
class Cp2130 {
public:
    explicit Cp2130(SpiChip& chip, std::string serial = "00A1B2C3");
    Cp2130(const Cp2130&) = delete;
    ~Cp2130();

    enum class Fault {
        None,
        Refused, ///< the command's first packet already fails
        Stalled, ///< the bus times out once after the first packet, and then works again
        Short,   ///< the answer lacks its last byte
    };

    std::string Serial;
    bool MayBeOpened = true;
    /// Asked once for each bulk command, with the SPI command that it carries.
    std::function<Fault(int command)> Faults = [](int) { return Fault::None; };
    int RefusedRequest = -1;

    bool IsOpen = false;
    int ChipSelect = 0;
    int Gpio1 = 1;
    std::array<std::uint8_t, 11> SpiWords{0x0C};

    // The bus's side. They raise `std::logic_error` for what would upset or harm the real device.
    bool Control(int type, int request, std::uint8_t* data, int size);
    enum class Packet { Taken, NotNow, Failed };
    Packet Take(const std::uint8_t* data, int size);
    /// Nothing while no packet is ready. One of under 64 bytes ends the answer.
    std::optional<Bytes> Give();
    void NoteTimeOut() { stalled_ = false; }

private:
    SpiChip& chip_;
    std::size_t awaited_ = 0;
    std::deque<std::uint8_t> answer_;
    Fault fault_ = Fault::None;
    bool stalled_ = false;
};

/// The devices on the bus, in the order in which they were plugged in.
std::vector<Cp2130*>& UsbBus();

} // namespace tamiq::sim
