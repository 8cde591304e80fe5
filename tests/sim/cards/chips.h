#pragma once

// The flash chips of the cards, at the level of their SPI pins.

#include "sim/slave.h"

namespace tamiq::sim {

class SpiChip {
public:
    virtual ~SpiChip() = default;

    /// Clocks one byte in and one out. The first after a release is a command.
    std::uint8_t Shift(std::uint8_t in)
    {
        if (heard_.size() < kLongestCommand)
            heard_.push_back(in);
        const std::size_t position = clocked_++;
        return position == 0 ? kIdle : Output(position);
    }

    /// Ends the transaction.
    void Release()
    {
        if (clocked_ == 0)
            return;
        transactions_.push_back({heard_[0], Address(), clocked_});
        Finish();
        heard_.clear();
        clocked_ = 0;
    }

    struct Transaction {
        int Command = 0;
        int Address = 0; ///< as sent, where the command has one
        std::size_t Size = 0;

        bool operator==(const Transaction&) const = default;
    };

    /// Those that began with a command, oldest first.
    std::vector<Transaction> Heard(int command) const;

    Bytes Id;
    Bytes Cells;
    /// How many more readings of the status say "busy".
    int BusyPolls = 0;

protected:
    static constexpr std::uint8_t kIdle = 0xFF;
    static constexpr std::size_t kLongestCommand = 1024;

    virtual std::uint8_t Output(std::size_t position) = 0;
    virtual void Finish() = 0;
    int Address() const { return heard_.size() < 4 ? 0 : heard_[1] << 16 | heard_[2] << 8 | heard_[3]; }

    Bytes heard_;

private:
    std::size_t clocked_ = 0;
    std::vector<Transaction> transactions_;
};

/// Holds a raw dump of flash type 3 or 7. Reading runs on across pages, and wraps at the end.
class DataFlash : public SpiChip {
public:
    explicit DataFlash(Bytes dump);

    std::uint8_t Status;

private:
    std::uint8_t Output(std::size_t position) override;
    void Finish() override;

    std::size_t pageSize_;
};

/// 8 MiB. Programming only clears bits and wraps within 256 bytes; addresses wrap at the end. It changes
/// nothing without a write enable, and while busy hears nothing but the status command.
class NorFlash : public SpiChip {
public:
    /// The card as a recorder leaves it after copying the memory in `dump`; erased for an empty one.
    explicit NorFlash(const Bytes& dump = {});

    int PollsPerErase = 3;
    int PollsPerProgram = 0;
    /// The card has left its socket: every byte reads 0xFF.
    bool PulledOut = false;

private:
    std::uint8_t Output(std::size_t position) override;
    void Finish() override;

    bool writeEnabled_ = false;
};

} // namespace tamiq::sim
