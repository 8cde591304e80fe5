#include "sim/meter/transducer_block.h"

#include "sim/meter/fields.h"
#include "sim/meter/gas.h"

#include <cmath>

namespace tamiq::sim {

namespace {

constexpr double kMinKelvin = 233.15;
constexpr double kMaxKelvin = 333.15;
constexpr double kMinPressure = 100;
constexpr double kMaxPressure = 1000;
constexpr double kRayPath = 0.125; // m

/// Stands in for graduation tables, so that their check sums are not 0: each byte is its own offset.
void Graduate(Fields& block, int first, int last)
{
    for (int at = first; at <= last; ++at)
        block.U8(at, at);
}

Fields Block300(const Transducer& transducer, const Gas& gas)
{
    constexpr int kSlots = 11;
    Fields block(512);
    block.U16(0, transducer.Serial).F24(30, transducer.BluffBodyDiameter / 1000.0);
    block.F24(39, transducer.MinFlow).F24(42, transducer.MaxFlow);
    block.F24(45, kMinKelvin).F24(48, kMaxKelvin).F24(51, kMinPressure).F24(54, kMaxPressure);
    Graduate(block, 72, 255);
    block.U16(276, std::lround(transducer.Diameter * 100)).F24(451, gas.Density).U8(463, gas.Medium);
    const auto components = CodedComponents(gas, kSlots);
    for (int i = 0; i < kSlots; ++i)
        block.U8(464 + 4 * i, components[i].Code).F24(465 + 4 * i, components[i].Percent);
    return block;
}

Fields Block400(const Transducer& transducer, const TransducerBooks& books)
{
    constexpr int kSlots = 12;
    constexpr int kPoints = 6;
    Fields block(512);
    block.U16(0, transducer.Serial).F32(16, transducer.Diameter).F32(32, transducer.BluffBodyDiameter);
    block.U16(112, std::lround(100 * (books.Contract.Celsius + kZeroCelsius)));
    block.F32(114, books.Contract.Pressure).F32(120, transducer.MinFlow).F32(124, transducer.MaxFlow);
    block.F32(128, kMinKelvin).F32(132, kMaxKelvin).F32(136, kMinPressure).F32(140, kMaxPressure);
    Graduate(block, 2, 8); // the long PIN
    Graduate(block, 156, 249);
    for (int i = 0; i < kPoints; ++i) {
        const double share = i / (kPoints - 1.0);
        block.U16(264 + 2 * i, std::lround(100 * std::lerp(kMinKelvin, kMaxKelvin, share)));
        block.F32(276 + 4 * i, std::lerp(kMinPressure, kMaxPressure, share));
    }
    block.F32(252, books.Gas.Density).U8(448, books.Gas.Medium);
    const auto components = CodedComponents(books.Gas, kSlots);
    for (int i = 0; i < kSlots; ++i)
        block.U8(450 + i, components[i].Code).F32(462 + 4 * i, components[i].Percent);
    return block;
}

/// The offsets in which the two layouts of the 900 family differ.
struct Layout900 {
    int Size, PointValues, ContractKinds, ContractValues, Medium, Density, Shares, ShareCount, Diameter;
};

constexpr Layout900 kSingleRay{2048, 80, 280, 340, 388, 392, 412, 16, 1052};
constexpr Layout900 kMultiRay{5356, 64, 600, 640, 672, 676, 696, 24, 1300};

void AddRays(Fields& block, const Transducer& transducer)
{
    constexpr int kTemperaturePoints = 5;
    constexpr int kFlowPoints = 16;
    for (int i = 0; i < kTemperaturePoints; ++i)
        block.F32(2700 + 4 * i, 1000 * (i + 1)).F32(2720 + 4 * i, kMinKelvin + 25 * i);
    for (int i = 0; i < kFlowPoints; ++i)
        block.F32(2740 + 4 * i, transducer.MaxFlow * (i + 1.0) / kFlowPoints);
    for (int ray = 0; ray < transducer.Rays; ++ray) {
        block.F32(1484 + 152 * ray, 1).F32(1488 + 152 * ray, kRayPath).U8(4332 + 32 * ray, 1);
        for (int i = 0; i < kFlowPoints; ++i)
            block.F32(3252 + 64 * ray + 4 * i, 1 + 0.01 * ray + 0.001 * i);
    }
}

Fields Block900(const Transducer& transducer, const TransducerBooks& books)
{
    const Layout900& at = IsMultiRay(transducer) ? kMultiRay : kSingleRay;
    Fields block(at.Size);
    block.U32(0, transducer.Serial);
    const std::pair<int, double> points[] = {
        {-2, kMinPressure}, {2, kMaxPressure}, {-1, kMinKelvin}, {1, kMaxKelvin}};
    for (int i = 0; i < std::ssize(points); ++i)
        block.U8(16 + i, points[i].first).F32(at.PointValues + 4 * i, points[i].second);
    block.U8(at.ContractKinds, 1).F32(at.ContractValues, books.Contract.Celsius + kZeroCelsius);
    block.U8(at.ContractKinds + 1, 2).F32(at.ContractValues + 4, books.Contract.Pressure);
    block.U16(at.Medium, books.Gas.Medium).F32(at.Density, books.Gas.Density);
    const auto shares = SharesOf(books.Gas);
    for (int i = 0; i < at.ShareCount; ++i)
        block.F32(at.Shares + 4 * i, shares[i]);
    // The nominal size, and behind it the bore from which the flow's velocity is worked out.
    block.F32(at.Diameter, transducer.Diameter / 1000.0).F32(at.Diameter + 4, transducer.Diameter / 1000.0);
    if (IsMultiRay(transducer))
        AddRays(block, transducer);
    else
        block.F32(1060, kRayPath);
    return block;
}

void AddMiniArchive(Fields& memory, const Transducer& transducer)
{
    const auto [firstWord, records] = IsMultiRay(transducer)  ? std::pair(19374, 60)
                                      : transducer.Type == 22 ? std::pair(19840, 80)
                                                              : std::pair(18680, 225);
    for (int i = 1; i <= records; ++i) {
        const int at = 2 * (firstWord - kTransducerMemoryWord) + 16 * (i - 1);
        memory.U32(at, 3600 * i).U32(at + 4, 100 * i).U32(at + 8, i).U32(at + 12, 3701 * i);
    }
}

/// A page holds this many bytes of a block; the rest is its tail.
int DataPerPage(const Memory& memory)
{
    return memory.PageSize() / 33 * 32;
}

void Spread(const Bytes& data, int firstPage, int pages, Memory& memory)
{
    const int step = DataPerPage(memory);
    for (int i = 0; i < pages && i * step < std::ssize(data); ++i) {
        const int count = std::min(step, static_cast<int>(data.size()) - i * step);
        memory.Poke(firstPage + i, 0, Fields(memory.PageSize()).Raw(0, Slice(data, i * step, count)));
    }
}

/// The first page's tail holds the check bytes, that of the last of `pages` the flow limits.
void AddTails(const Transducer& transducer, int firstPage, int pages, Memory& memory)
{
    const int tail = DataPerPage(memory);
    memory.Poke(firstPage, tail, {0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F});
    memory.Poke(firstPage + pages - 1, tail, Fields(8).F32(0, transducer.MinFlow).F32(4, transducer.MaxFlow));
}

void WriteFamily900(const Meter& meter, const Books& books, int number, Memory& memory)
{
    const Transducer& transducer = meter.PP(number);
    const Bytes data = TransducerMemory(transducer, books.PP[number - 1]);
    const bool large = HasLargePages(meter);
    const auto write = [&](int firstPage, int pages) {
        Spread(data, firstPage, pages, memory);
        AddTails(transducer, firstPage, pages, memory);
    };
    if (memory.PageLayout() == Layout::Card)
        return large ? write(2 * number + 2, 2) : write(4, 8);

    large ? write(4 * number + 19, 4) : write(60, 16);
    if (IsExtended(meter)) {
        const int copyPage = 32 * number + 1129;
        Spread(data, copyPage, 32, memory);
        AddTails(transducer, copyPage, !large && IsMultiRay(transducer) ? 5 : 4, memory);
        Fields extraRecord(78);
        Graduate(extraRecord, 0, 77);
        memory.Poke(number + 16, 0, extraRecord);
    }
}

int FirstPageBelow900(const Meter& meter, int number, Layout layout)
{
    const Family family = FamilyOf(meter.Firmware);
    if (layout == Layout::Card)
        return number + 3;
    return family == Family::F400 ? 230 : family == Family::F800 ? number + 22 : 60;
}

} // namespace

Bytes TransducerMemory(const Transducer& transducer, const TransducerBooks& books)
{
    constexpr int kBlockOffset = 356;
    const Bytes block = Block900(transducer, books);
    Fields memory(8 * 1024);
    memory.Raw(kBlockOffset, block);
    AddMiniArchive(memory, transducer);
    return memory;
}

void WriteTransducerBlock(const Meter& meter, const Books& books, int number, Memory& memory)
{
    if (IsFamily900(meter.Firmware))
        return WriteFamily900(meter, books, number, memory);

    const TransducerBooks& own = books.PP[number - 1];
    const bool old = Within(meter.Firmware, 300, 399) || Within(meter.Firmware, 500, 599);
    Spread(old ? Block300(meter.PP(number), own.Gas) : Block400(meter.PP(number), own),
           FirstPageBelow900(meter, number, memory.PageLayout()), 2, memory);
}

} // namespace tamiq::sim
