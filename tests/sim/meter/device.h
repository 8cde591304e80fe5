#pragma once

#include "sim/meter/books.h"
#include "sim/recorder.h"

#include <span>

namespace tamiq::sim {

/// Raised to answer a request with a ModBus exception.
struct Refusal {
    std::uint8_t Code;
};

inline void Require(bool condition, std::uint8_t code = Recorder::kIllegalValue)
{
    if (!condition)
        throw Refusal{code};
}

/// The state of a recorder on the line, which its two protocols read and change.
class Device {
public:
    static constexpr int kBlockSize = 264;

    explicit Device(Meter meter);

    const Meter& State() const { return meter_; }
    const Books& Kept() const { return books_; }
    Memory& Flash() { return flash_; }

    void Change(const std::function<void(Meter&)>& change);
    void ChangeGas(int number, const Gas& gas);

    // All of these refuse what the recorder does not have.
    const Gas& GasOf(int number) const;
    /// A request's transducer byte as a channel, 1 to 9: the recorder itself stands for transducer 1.
    int Channel(int number) const;
    Bytes ReadPage(int page, int offset, int count) const;
    Bytes ReadBlock(int block, int offset, int count) const;
    void WriteBlock(int block, int offset, const Bytes& bytes);
    /// Words of a transducer's RAM or memory, each low byte first.
    Bytes ReadTransducer(int number, int firstWord, int words) const;

private:
    struct Written {
        int Page;
        int Offset;
        Bytes Data;
    };

    void RequireTransducer(int number) const;
    std::pair<int, int> PlaceOf(int block, int offset, int count) const;

    Meter meter_;
    Books books_;
    Memory flash_;
    std::vector<Written> written_;
};

/// Takes density and the 16 shares of firmware 900 to 999 from the bytes of a request.
Gas GasFromFloats(int medium, std::span<const std::uint8_t> density, std::span<const std::uint8_t> shares);
float FloatOf(std::span<const std::uint8_t> bytes);

} // namespace tamiq::sim
