#include "sim/meter/device.h"

#include "sim/meter/fields.h"
#include "sim/meter/flash.h"
#include "sim/meter/transducer_block.h"

#include <bit>

namespace tamiq::sim {

Device::Device(Meter meter)
    : meter_(std::move(meter)), books_(KeepBooks(meter_)),
      flash_(LayOutFlash(meter_, books_, Layout::Recorder))
{
}

void Device::Change(const std::function<void(Meter&)>& change)
{
    change(meter_);
    books_ = KeepBooks(meter_);
    flash_ = LayOutFlash(meter_, books_, Layout::Recorder);
    for (const Written& piece : written_)
        flash_.Poke(piece.Page, piece.Offset, piece.Data);
}

void Device::ChangeGas(int number, const Gas& gas)
{
    RequireTransducer(number);
    Change([&](Meter& meter) { meter.PP(number).GasChanges.push_back({meter.End, gas}); });
}

const Gas& Device::GasOf(int number) const
{
    RequireTransducer(number);
    return books_.PP[number - 1].Gas;
}

int Device::Channel(int number) const
{
    const int channel = std::max(number, 1);
    if (!Within(channel, 5, 9))
        RequireTransducer(channel);
    return channel;
}

Bytes Device::ReadPage(int page, int offset, int count) const
{
    Require(page < flash_.PageCount() && offset + count <= flash_.PageSize(), Recorder::kIllegalAddress);
    return flash_.Peek(page, offset, count);
}

Bytes Device::ReadBlock(int block, int offset, int count) const
{
    const auto [page, at] = PlaceOf(block, offset, count);
    return flash_.Peek(page, at, count);
}

void Device::WriteBlock(int block, int offset, const Bytes& bytes)
{
    const auto [page, at] = PlaceOf(block, offset, static_cast<int>(bytes.size()));
    flash_.Poke(page, at, bytes);
    written_.push_back({page, at, bytes});
}

Bytes Device::ReadTransducer(int number, int firstWord, int words) const
{
    RequireTransducer(number);
    const Transducer& transducer = meter_.PP(number);
    const TransducerBooks& books = books_.PP[number - 1];
    const Bytes memory = firstWord >= kTransducerMemoryWord ? TransducerMemory(transducer, books) : Bytes();
    const int flowWord = IsMultiRay(transducer) ? 912 : 278;
    const int flow = std::bit_cast<int>(static_cast<float>(books.Now.WorkingFlow));

    std::map<int, int> known(transducer.Registers.begin(), transducer.Registers.end());
    known.insert(
        {{0, transducer.Type}, {1, transducer.Software}, {flowWord, flow}, {flowWord + 1, flow >> 16}});
    Fields values(2 * words);
    for (int i = 0; i < words; ++i) {
        const int word = firstWord + i;
        const int at = 2 * (word - kTransducerMemoryWord);
        if (known.contains(word))
            values.U16(2 * i, known[word]);
        else if (at >= 0 && at < std::ssize(memory))
            values.Raw(2 * i, Slice(memory, at, 2));
        else
            values.U16(2 * i, word);
    }
    return values;
}

void Device::RequireTransducer(int number) const
{
    Require(Within(number, 1, ChannelCount(meter_)), Recorder::kIllegalAddress);
}

std::pair<int, int> Device::PlaceOf(int block, int offset, int count) const
{
    const int blocksPerPage = flash_.PageSize() / kBlockSize;
    Require(block / blocksPerPage < flash_.PageCount() && offset + count <= kBlockSize,
            Recorder::kIllegalAddress);
    return {block / blocksPerPage, block % blocksPerPage * kBlockSize + offset};
}

Gas GasFromFloats(int medium, std::span<const std::uint8_t> density, std::span<const std::uint8_t> shares)
{
    Gas gas{.Medium = medium,
            .Density = FloatOf(density),
            .CarbonDioxide = FloatOf(shares.subspan(4)),
            .Nitrogen = FloatOf(shares)};
    for (int position = 2; position < std::ssize(shares) / 4; ++position) {
        if (const float percent = FloatOf(shares.subspan(4 * position)); percent != 0)
            gas.Others.push_back({position, percent});
    }
    return gas;
}

float FloatOf(std::span<const std::uint8_t> bytes)
{
    return std::bit_cast<float>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24);
}

} // namespace tamiq::sim
