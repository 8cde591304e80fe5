#include "sim/meter/flash.h"

#include "sim/meter/fields.h"
#include "sim/meter/rings.h"
#include "sim/meter/transducer_block.h"

namespace tamiq::sim {

namespace {

constexpr int kSpeed9600 = 2;
constexpr int kSpeed19200 = 4;

struct CommonBlockPlace {
    int Page;
    int Size;
};

CommonBlockPlace PlaceOfCommonBlock(const Meter& meter, Layout layout)
{
    const bool card = layout == Layout::Card;
    switch (FamilyOf(meter.Firmware)) {
    case Family::F400: return {card ? 6 : 226, 72};
    case Family::F500: return {card ? 12 : 56, 126};
    case Family::F700: return {card ? 12 : 56, 133};
    default: return {card ? 12 : 21, 133};
    }
}

void PutRing(Fields& block, int lapAt, int positionAt, RingPosition ring)
{
    block.U8(lapAt, ring.Lap).U16(positionAt, ring.Position);
}

Fields CommonBlock400(const Meter& meter, const Books& books, const RingEnds& rings)
{
    const Contract& contract = books.PP.at(0).Contract;
    Fields block(72);
    block.U16(0, meter.Firmware).U8(2, meter.Address).U8(3, meter.PP(1).Address);
    block.U8(4, kSpeed9600).U8(5, kSpeed19200).U8(6, 20).U8(7, 5).U8(8, meter.FlagSet);
    block.U16(9, contract.Celsius + 273).U16(11, contract.Pressure);
    block.U32(13, contract.Flow).U32(17, contract.WarmFlow).U16(21, contract.BoundaryCelsius + 273);
    block.Text(23, 6, "654321").Raw(29, ToCp866(meter.ConstantsPassword.left(6))).U16(35, meter.Password);
    block.U8(37, Bcd(books.ReportHour)).U8(38, Bcd(meter.MonthStartDay));
    block.Clock(42, ClockOf(meter)).ToBcd(42, 7).RunTime(52, books.Now.At.RunTime);
    PutRing(block, 56, 57, rings.Events);
    PutRing(block, 59, 60, rings.Hours);
    PutRing(block, 62, 63, rings.Constants[0]);
    return block;
}

Fields CommonBlock800(const Meter& meter, const Books& books, const RingEnds& rings)
{
    Fields block(133);
    block.U16(0, meter.Firmware).U8(2, meter.Address).U8(7, kSpeed9600).U8(8, kSpeed19200);
    block.U16(9, meter.Password).U16(11, meter.FlagSet).U8(14, ConnectedMask(meter));
    block.U8(15, books.ReportHour).U8(16, meter.MonthStartDay);
    block.Raw(54, ToCp866(meter.ConstantsPassword.left(6))).U8(67, meter.FlagSet1);
    block.Clock(72, ClockOf(meter)).RunTime(81, books.Now.At.RunTime);
    PutRing(block, 85, 86, rings.Events);
    PutRing(block, 88, 89, rings.Hours);
    PutRing(block, 91, 92, rings.Days);
    for (int i = 0; i < ChannelCount(meter); ++i) {
        const Contract& contract = books.PP[i].Contract;
        block.U8(3 + i, meter.Transducers[i].Address);
        block.U32(17 + 4 * i, contract.Flow).U32(33 + 4 * i, contract.Losses);
        PutRing(block, 94 + i, 98 + 2 * i, rings.Gas[i]);
        PutRing(block, 106 + i, 110 + 2 * i, rings.Constants[i]);
    }
    block.U8(120, books.ReportHour).U8(121, Stamp(ClockOf(meter)).Day).Raw(122, meter.Formulas);
    return block.U16(127, meter.Serial).U8(130, meter.Certificate);
}

void WriteCommonBlock(const Meter& meter, const Bytes& block, Memory& memory)
{
    const auto [page, size] = PlaceOfCommonBlock(meter, memory.PageLayout());
    memory.Poke(page, 0, Fields(size).Raw(0, Slice(block, 0, size)).Seal());
}

int NamesPage(const Meter& meter, Layout layout)
{
    const bool keepsPage = Within(meter.Firmware, 985, 990) || Within(meter.Firmware, 997, 998) ||
                           (meter.Firmware == 970 && meter.Build >= 20);
    return layout == Layout::Recorder || (layout == Layout::CardCopy && keepsPage) ? 0 : 2;
}

} // namespace

int ConnectedMask(const Meter& meter)
{
    int mask = 0;
    for (int i = 0; i < ChannelCount(meter); ++i)
        mask |= meter.Transducers[i].Connected << i;
    return mask;
}

Bytes ServiceBlock(const Meter& meter, Layout layout)
{
    constexpr int kRecorderLayoutType = 16;
    const bool marked = layout == Layout::CardCopy || (layout == Layout::Recorder && IsExtended(meter));
    Fields block(96);
    block.Clock(0, ClockOf(meter)).ToBcd(0, 7).Clock(16, ClockOf(meter)).ToBcd(16, 7);
    block.U16(32, marked ? kRecorderLayoutType : 0).U16(42, meter.Firmware);
    block.U8(44, meter.FlashType).U8(45, ChannelRoom(meter));
    block.U8(51, '0' + meter.Build / 10).U8(52, '0' + meter.Build % 10).U8(53, meter.Model);
    for (int k = 1; k <= ChannelCount(meter); ++k) {
        block.U16(32 + 2 * k, meter.PP(k).Serial);
        if (IsFamily900(meter.Firmware))
            block.U8(52 + 4 * k, meter.PP(k).Type).U8(54 + 4 * k, meter.PP(k).Software);
    }
    return block;
}

Memory LayOutFlash(const Meter& meter, const Books& books, Layout layout)
{
    Memory memory(meter.FlashType, layout);
    memory.Poke(memory.PageCount() - 1, 0, ServiceBlock(meter, layout));
    const Family family = FamilyOf(meter.Firmware);
    if (family == Family::None)
        return memory;

    memory.Poke(
        NamesPage(meter, layout), 0,
        Fields(184).Text(0, 136, meter.Plant).Text(136, 24, meter.Supplier).Text(160, 24, meter.Customer));
    for (int k = 1; k <= ChannelCount(meter); ++k)
        WriteTransducerBlock(meter, books, k, memory);
    const RingEnds rings = WriteRings(meter, books, memory);
    WriteCommonBlock(meter, (family == Family::F400 ? CommonBlock400 : CommonBlock800)(meter, books, rings),
                     memory);
    return memory;
}

Memory MemoryOf(const Meter& meter, Layout layout)
{
    return LayOutFlash(meter, KeepBooks(meter), layout);
}

void PokeCommonBlock(Memory& memory, const Meter& meter, int offset, const Bytes& bytes)
{
    const int page = PlaceOfCommonBlock(meter, memory.PageLayout()).Page;
    memory.Poke(page, offset, bytes);
    WriteCommonBlock(meter, memory.Page(page), memory);
}

} // namespace tamiq::sim
