#include "device/pp_block.h"

#include "base/conversions.h"
#include "base/units.h"

#include <algorithm>

namespace tamiq {
namespace {

/// A Векта block keeps its range ends and contract values in tables, each value tagged with its kind.
struct TaggedTable {
    std::size_t KindsAt;
    std::size_t ValuesAt;
    std::size_t Count;

    static constexpr int kTemperature = 1; ///< a range's lower end has the negative kind
    static constexpr int kPressure = 2;

    std::optional<float> First(ByteReader block, int kind) const
    {
        for (std::size_t i = 0; i < Count; ++i) {
            if (block.I8(KindsAt + i) == kind)
                return block.F32(ValuesAt + 4 * i);
        }
        return {};
    }

    GraduationRange Range(ByteReader block, int kind) const
    {
        return {First(block, -kind), First(block, kind)};
    }
};

template <std::size_t Count>
void ReadFloats(ByteReader block, std::size_t at, std::array<float, Count>& values)
{
    for (std::size_t i = 0; i < Count; ++i)
        values[i] = block.F32(at + 4 * i);
}

void Decode300(ByteReader block, PPDataBlock& pp)
{
    constexpr std::size_t kMaxComponents = 11;
    pp.FactoryNumber = block.U16(0);
    pp.InnerSize = block.F24(30) * kMmInMetre;
    pp.PPFlowMin = block.F24(39);
    pp.PPFlowMax = block.F24(42);
    pp.TemperatureRange = {block.F24(45), block.F24(48)};
    pp.PressureRange = {block.F24(51), block.F24(54)};
    pp.CountsAtBadSignal = block.U8(256) & 0x10;
    pp.Diameter = block.U16(276) / 100.0;
    pp.Density = block.F24(451);
    pp.MediumCode = block.U8(463);
    for (std::size_t i = 0; i < kMaxComponents && block.U8(464 + 4 * i) != 0; ++i)
        pp.Composition.push_back({block.U8(464 + 4 * i), block.F24(465 + 4 * i)});
}

void Decode400(ByteReader block, PPDataBlock& pp)
{
    constexpr std::size_t kMaxComponents = 12;
    pp.FactoryNumber = block.U16(0);
    pp.Diameter = block.F32(16);
    pp.InnerSize = block.F32(32);
    pp.ContractTemperature = (block.U16(112) - kZeroCelsiusHundredths) / 100.0;
    pp.ContractPressure = block.F32(114);
    pp.PPFlowMin = block.F32(120);
    pp.PPFlowMax = block.F32(124);
    pp.TemperatureRange = {block.F32(128), block.F32(132)};
    pp.PressureRange = {block.F32(136), block.F32(140)};
    pp.CountsAtBadSignal = block.U8(145) & 0x01;
    pp.Density = block.F32(252);
    pp.MediumCode = block.U8(448);
    for (std::size_t i = 0; i < kMaxComponents && block.U8(450 + i) != 0; ++i)
        pp.Composition.push_back({block.U8(450 + i), block.F32(462 + 4 * i)});
}

void DecodeTaggedValues(ByteReader block, TaggedTable points, TaggedTable contract, PPDataBlock& pp)
{
    pp.PressureRange = points.Range(block, TaggedTable::kPressure);
    pp.TemperatureRange = points.Range(block, TaggedTable::kTemperature);
    pp.ContractPressure = contract.First(block, TaggedTable::kPressure);
    if (const std::optional<float> kelvin = contract.First(block, TaggedTable::kTemperature))
        pp.ContractTemperature = *kelvin - kZeroCelsius;
}

std::vector<GasShare> FixedOrderShares(ByteReader block, std::size_t at, std::size_t count)
{
    std::vector<GasShare> shares;
    for (std::size_t i = 0; i < count; ++i)
        shares.push_back({static_cast<int>(i), block.F32(at + 4 * i)});
    return shares;
}

void Decode950(ByteReader block, PPDataBlock& pp)
{
    pp.FactoryNumber = block.U16(0);
    DecodeTaggedValues(block, {16, 80, 32}, {280, 340, 12}, pp);
    pp.MediumCode = block.U16(388);
    pp.Density = block.F32(392);
    pp.Composition = FixedOrderShares(block, 412, 16);
    pp.VerificationMode = block.U16(976);
    pp.AdjustmentMode = block.U16(1010);
    pp.Diameter = block.F32(1052) * kMmInMetre;
    pp.InnerSize = block.F32(1060) * kMmInMetre;
}

void DecodeMultiRay(ByteReader block, PPDataBlock& pp)
{
    const bool type26 = pp.Layout == PPLayout::BlockT26;
    pp.FactoryNumber = block.U32(0);
    DecodeTaggedValues(block, {16, 64, 24}, {600, 640, 8}, pp);
    pp.MediumCode = type26 ? block.U8(672) : block.U16(672);
    pp.Density = block.F32(676);
    pp.Composition = FixedOrderShares(block, 696, 24);
    pp.VerificationMode = block.U8(1240);
    pp.AdjustmentMode = block.U8(type26 ? 1268 : 1269);
    pp.Diameter = block.F32(1300) * kMmInMetre;

    RayGraduation& tables = pp.Graduation;
    ReadFloats(block, 2700, tables.ConverterReadings);
    ReadFloats(block, 2720, tables.Temperatures);
    ReadFloats(block, 2740, tables.ReferenceFlows);
    for (std::size_t i = 0; i < tables.Rays.size(); ++i) {
        tables.Rays[i].Graduated = block.F32(1484 + 152 * i) > 0;
        tables.Rays[i].PathLength = block.F32(1488 + 152 * i);
        ReadFloats(block, 3252 + 64 * i, tables.Rays[i].Coefficients);
        pp.RayFlags[i] = block.U8(4332 + 32 * i) != 0;
    }
    pp.InnerSize = tables.Rays[0].PathLength * kMmInMetre;
}

float ShareOf(const PPDataBlock& pp, int code)
{
    constexpr double kLeastOldShare = 0.01;
    const auto share = std::ranges::find(pp.Composition, code, &GasShare::Code);
    if (share == pp.Composition.end() || (pp.Layout == PPLayout::Block300 && share->Percent < kLeastOldShare))
        return 0;
    return share->Percent;
}

} // namespace

PPLayout PPLayoutOf(Firmware firmware, int deviceType)
{
    using enum PPLayout;
    if (firmware.In({{300, 399}, {500, 599}}))
        return Block300;
    if (firmware.In({{400, 499}, 605, {609, 629}, 655, {700, 899}}))
        return Block400;
    if (!firmware.Is900Family())
        return None;
    return deviceType == kDeviceType23 ? BlockT23 : deviceType == kDeviceType26 ? BlockT26 : Block950;
}

std::size_t PPBlockSize(PPLayout layout)
{
    switch (layout) {
    case PPLayout::Block300:
    case PPLayout::Block400: return 512;
    case PPLayout::Block950: return 2048;
    case PPLayout::BlockT23:
    case PPLayout::BlockT26: return 5356;
    case PPLayout::None: break;
    }
    return 0;
}

float PPDataBlock::Co2() const
{
    constexpr int kCo2Code = 1;
    return ShareOf(*this, kCo2Code);
}

float PPDataBlock::N2() const
{
    constexpr int kVektaN2Code = 0;
    constexpr int kListedN2Code = 2;
    return ShareOf(*this, IsVektaLayout(Layout) ? kVektaN2Code : kListedN2Code);
}

PPDataBlock DecodePPBlock(PPLayout layout, ByteView image)
{
    PPDataBlock pp;
    pp.Layout = layout;
    pp.Image.assign(image.begin(), image.end());
    pp.Image.resize(PPBlockSize(layout));
    switch (layout) {
    case PPLayout::Block300: Decode300(pp.Image, pp); break;
    case PPLayout::Block400: Decode400(pp.Image, pp); break;
    case PPLayout::Block950: Decode950(pp.Image, pp); break;
    case PPLayout::BlockT23:
    case PPLayout::BlockT26: DecodeMultiRay(pp.Image, pp); break;
    case PPLayout::None: break;
    }
    return pp;
}

} // namespace tamiq
