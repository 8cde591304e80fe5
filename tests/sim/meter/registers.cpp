#include "sim/meter/registers.h"

#include "sim/meter/answer_records.h"
#include "sim/meter/fields.h"
#include "sim/meter/gas.h"

namespace tamiq::sim {

namespace {

constexpr int kBlockSelect = 0x84;
constexpr int kTransducerSelect = 0x85;
constexpr int kCurrentValues = 0x86;
constexpr int kGasStatus = 0x200;
constexpr int kGasType = 0x201;
constexpr int kModel = 0x300;
constexpr int kGasShares = 16;

/// The values of `count` registers from `first`, out of a bank that begins at register `base`.
Bytes Window(const Bytes& bank, int base, int first, int count)
{
    Require(first >= base && 2 * (first - base + count) <= std::ssize(bank), Recorder::kIllegalAddress);
    const auto values = Slice(bank, 2 * (first - base), 2 * count);
    return {values.begin(), values.end()};
}

} // namespace

Bytes Registers::Read(int first, int count) const
{
    const Meter& meter = device_.State();
    if (first < kBlockSelect)
        return device_.ReadBlock(block_, 2 * first, 2 * count);
    if (first < kGasStatus) {
        const Bytes values = StandardCurrentValues(meter, device_.Kept(), device_.Channel(transducer_));
        return Window(values, kCurrentValues, first, count);
    }
    if (first < kModel)
        return Window(GasRegisters(), kGasStatus, first, count);
    Require(habits_.KnowsModelRegisters, Recorder::kIllegalAddress);
    return Window(Fields(8).U16(0, meter.Firmware).U16(2, meter.Build), kModel, first, count);
}

void Registers::Write(int first, const Bytes& values)
{
    if (first < kBlockSelect)
        device_.WriteBlock(block_, 2 * first, values);
    else if (first == kBlockSelect)
        block_ = values[0] | values[1] << 8;
    else if (first == kTransducerSelect)
        transducer_ = values[0] + 1;
    else
        WriteGas(first, values);
}

Bytes Registers::GasRegisters() const
{
    const Gas& gas = device_.GasOf(transducer_);
    const auto shares = SharesOf(gas);
    Fields bank(8 + 4 * kGasShares);
    bank.U16(0, habits_.GasStatus).U16(2, gas.Medium).F32(4, gas.Density);
    for (int i = 0; i < kGasShares; ++i)
        bank.F32(8 + 4 * i, shares[i]);
    return bank;
}

void Registers::WriteGas(int first, const Bytes& values)
{
    if (newGas_.empty())
        newGas_ = GasRegisters();
    const int at = 2 * (first - kGasStatus);
    Require(first >= kGasType && at + values.size() <= newGas_.size(), Recorder::kIllegalAddress);
    std::ranges::copy(values, newGas_.begin() + at);
    if (first != kGasType)
        return;
    const Gas gas = GasFromFloats(newGas_[2], Slice(newGas_, 4, 4), Slice(newGas_, 8, 4 * kGasShares));
    newGas_.clear();
    if (habits_.GasStatus == 0)
        device_.ChangeGas(transducer_, gas);
}

} // namespace tamiq::sim
