#include "sim/cards/chips.h"

#include <algorithm>
#include <utility>

namespace tamiq::sim {
namespace {

constexpr std::size_t kSmallDataFlash = 2048 * 264;
constexpr std::size_t kNorSize = 8 << 20;

} // namespace

std::vector<SpiChip::Transaction> SpiChip::Heard(int command) const
{
    std::vector<Transaction> found;
    std::ranges::copy_if(transactions_, std::back_inserter(found),
                         [command](const Transaction& t) { return t.Command == command; });
    return found;
}

DataFlash::DataFlash(Bytes dump)
    : Status(dump.size() == kSmallDataFlash ? 0x9C : 0xBC),
      pageSize_(dump.size() == kSmallDataFlash ? 264 : 1056)
{
    Id = {0x1F, pageSize_ == 264 ? std::uint8_t{0x24} : std::uint8_t{0x28}, 0x00};
    Cells = std::move(dump);
}

std::uint8_t DataFlash::Output(std::size_t position)
{
    const int offsetRange = pageSize_ == 264 ? 512 : 2048;
    switch (heard_[0]) {
    case 0x9F: return position <= Id.size() ? Id[position - 1] : 0;
    case 0xD7: return BusyPolls > 0 ? Status & 0x7F : Status;
    case 0x0B: {
        const int address = Address();
        const std::size_t start = address / offsetRange * pageSize_ + address % offsetRange;
        return position < 5 ? kIdle : Cells[(start + position - 5) % Cells.size()];
    }
    default: return kIdle;
    }
}

void DataFlash::Finish()
{
    if (heard_[0] == 0xD7 && BusyPolls > 0)
        --BusyPolls;
}

NorFlash::NorFlash(const Bytes& dump)
{
    Id = {0x5E, 0x40, 0x17};
    Cells.assign(kNorSize, 0xFF);
    if (dump.empty())
        return;
    std::copy_n(dump.begin(), kNorSize - 256, Cells.begin());
    std::copy_n(dump.end() - 1056, 256, Cells.end() - 256);
}

std::uint8_t NorFlash::Output(std::size_t position)
{
    if (PulledOut || (BusyPolls > 0 && heard_[0] != 0x05))
        return kIdle;
    switch (heard_[0]) {
    case 0x9F: return position <= Id.size() ? Id[position - 1] : 0;
    case 0x05: return (BusyPolls > 0 ? 1 : 0) | (writeEnabled_ ? 2 : 0);
    case 0x03: return position < 4 ? kIdle : Cells[(Address() + position - 4) % kNorSize];
    default: return kIdle;
    }
}

void NorFlash::Finish()
{
    const int command = heard_[0];
    if (BusyPolls > 0) {
        BusyPolls -= command == 0x05;
    } else if (command == 0x06) {
        writeEnabled_ = true;
    } else if (command == 0xC7 && std::exchange(writeEnabled_, false)) {
        std::ranges::fill(Cells, 0xFF);
        BusyPolls = PollsPerErase;
    } else if (command == 0x02 && std::exchange(writeEnabled_, false)) {
        const std::size_t address = Address() % kNorSize;
        for (std::size_t i = 4; i < heard_.size(); ++i)
            Cells[address / 256 * 256 + (address + i - 4) % 256] &= heard_[i];
        BusyPolls = PollsPerProgram;
    }
}

} // namespace tamiq::sim
