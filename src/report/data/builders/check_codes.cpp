#include "report/data/builders/check_codes.h"

#include "base/conversions.h"
#include "base/crc.h"
#include "base/number_format.h"
#include "flash/media/twofish.h"

#include <cmath>

namespace tamiq {
namespace {

constexpr std::uint8_t kSituationPresent = 0xA5;
constexpr std::uint8_t kSituationAbsent = 0x5A;
constexpr int kKeyBits = 256;
constexpr int kCodeBytes = 4;

std::uint32_t LowBitsOfFloor(double value)
{
    return static_cast<std::uint32_t>(Truncate(std::floor(value)));
}

Bytes CheckBlock(const sDay800ReportCD& row)
{
    ByteWriter block;
    block.U8(row.RowNumber).U8(row.StampDay).U8(row.StampMonth).U8(row.StampYear).U8(row.StampHour);
    block.U32(row.Vitog).U32(row.Qnorm).U32(row.Vns2).U8(LowBitsOfFloor(row.TimeOn)).U8(row.Vitog);
    for (const char situation : {'0', '1', '2', '3'})
        block.U8(row.HC.contains(situation) ? kSituationPresent : kSituationAbsent);
    block.U32(row.Vnorm).U16(LowBitsOfFloor(row.TimeRuntime)).U8(row.Vnorm);
    return block.U16(Crc16ModBus(block.View())).Take();
}

/// The block, and the block backwards, under the block as the key.
Bytes Encipher(const Bytes& block)
{
    const QByteArray keyText = QByteArrayView(block).toByteArray().toHex().toUpper();
    TwofishKeyInstance key;
    TwofishMakeKey(key, kKeyBits, keyText.toStdString());

    Bytes text = block;
    text.insert(text.end(), block.rbegin(), block.rend());
    TwofishCipherInstance cipher;
    TwofishCipherInit(cipher, TwofishMode::Ecb);
    TwofishBlockEncrypt(cipher, key, text, text.size() * 8, text);
    return text;
}

} // namespace

QString ComputeRowCheckCode(const sDay800ReportCD& row)
{
    const Bytes enciphered = Encipher(CheckBlock(row));
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < kCodeBytes; ++i)
        code = code << 8 | enciphered[(row.StampDay + i * row.RowNumber) % enciphered.size()];
    return FormatHex(code, 2 * kCodeBytes);
}

QString ComputeTotalsCheckCode(const s800ReportItog& totals)
{
    // The totals are marked like a row that is numbered by the period's first day and stamped with its end.
    const CivilTime end = ToCivil(totals.EndDateTime);
    return ComputeRowCheckCode({.RowNumber = ToCivil(totals.StartDateTime).Day,
                                .StampYear = static_cast<std::uint8_t>(end.Year - kBaseYear),
                                .StampMonth = static_cast<std::uint8_t>(end.Month),
                                .StampDay = static_cast<std::uint8_t>(end.Day),
                                .StampHour = static_cast<std::uint8_t>(end.Hour),
                                .HC = "0",
                                .Qnorm = totals.VnuItog,
                                .TimeOn = totals.TimeOnItog,
                                .Vitog = totals.VitogItog,
                                .Vns2 = totals.Vns2Itog});
}

} // namespace tamiq
