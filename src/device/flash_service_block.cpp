#include "device/flash_service_block.h"

#include "base/conversions.h"
#include "device/meter_rules.h"

#include <algorithm>
#include <array>

namespace tamiq {
namespace {

constexpr std::size_t kTimeAt = 0;
constexpr std::size_t kTimeCopyAt = 16;
constexpr std::size_t kDataTypeAt = 32;
constexpr std::size_t kDeviceNumberAt = 34;
constexpr std::size_t kFirmwareAt = 42;
constexpr std::size_t kFlashTypeAt = 44;
constexpr std::size_t kChannelCountAt = 45;
constexpr std::size_t kBuildDigitsAt = 51;
constexpr std::size_t kModelAt = 53;
constexpr std::size_t kModelVariantAt = 55;
constexpr std::size_t kDeviceTypeAt = 56;
constexpr std::size_t kDeviceSoftwareAt = 58;
constexpr std::size_t kDeviceEntrySize = 4;

/// Second, minute, hour, day of the week, day, month, year.
constexpr std::array kTimeLimits{59, 59, 24, 7, 31, 12, 99};

Bytes EncodeTime(DateTime now)
{
    const CivilTime time = ToCivil(now);
    const int daysFromSunday = static_cast<int>(std::chrono::weekday(DateOf(now)).c_encoding());
    Bytes bytes;
    for (const int field : {time.Second, time.Minute, time.Hour, daysFromSunday + 1, time.Day, time.Month,
                            time.Year - kBaseYear})
        bytes.push_back(ByteToBcd(static_cast<std::uint8_t>(field)));
    return bytes;
}

bool MarksRecorderLayout(const sAnswer& recorder)
{
    return (recorder.Firmware.In(985, 999) || IsLate970(recorder)) &&
           (recorder.RecorderModel == 6 || recorder.RecorderModel == 7);
}

} // namespace

bool FlashServiceBlock::TimeInRange() const
{
    return std::ranges::equal(bytes_.View(kTimeAt, kTimeLimits.size()), kTimeLimits,
                              [](std::uint8_t field, int limit) { return BcdToByte(field) <= limit; });
}

bool FlashServiceBlock::TimeCopiesAgree() const
{
    return std::ranges::equal(bytes_.View(kTimeAt, kTimeLimits.size()),
                              bytes_.View(kTimeCopyAt, kTimeLimits.size()));
}

CivilTime FlashServiceBlock::Time() const
{
    const ByteReader time = bytes_.From(kTimeAt);
    return {kBaseYear + time.Bcd(6), time.Bcd(5), time.Bcd(4), time.Bcd(2), time.Bcd(1), time.Bcd(0)};
}

int FlashServiceBlock::DataType() const
{
    return bytes_.U16(kDataTypeAt);
}

int FlashServiceBlock::Firmware() const
{
    return bytes_.U16(kFirmwareAt);
}

int FlashServiceBlock::ChannelCount() const
{
    return bytes_.U8(kChannelCountAt);
}

int FlashServiceBlock::RecorderModel() const
{
    return bytes_.U8(kModelAt);
}

int FlashServiceBlock::ModelVariant() const
{
    return bytes_.U8(kModelVariantAt);
}

int FlashServiceBlock::Build() const
{
    const auto digit = [this](std::size_t at) {
        const int value = bytes_.U8(at) - '0';
        return value >= 0 && value <= 9 ? value : 0;
    };
    return 10 * digit(kBuildDigitsAt) + digit(kBuildDigitsAt + 1);
}

std::uint16_t FlashServiceBlock::FactoryNumber(int channel) const
{
    return bytes_.U16(kDeviceNumberAt + sizeof(std::uint16_t) * TransducerIndex(channel));
}

int FlashServiceBlock::DeviceType(int channel) const
{
    return bytes_.U8(kDeviceTypeAt + kDeviceEntrySize * TransducerIndex(channel));
}

int FlashServiceBlock::DeviceSoftware(int channel) const
{
    return bytes_.U8(kDeviceSoftwareAt + kDeviceEntrySize * TransducerIndex(channel));
}

Bytes MakeServicePage(const sAnswer& recorder, std::uint16_t deviceNumber, DateTime now,
                      const std::vector<TransducerKind>& others)
{
    Bytes page(GeometryOf(recorder.FlashType).PageSize);
    const auto putByte = [&](std::size_t at, int value) {
        CopyBytes(ByteWriter().U8(value).View(), page, at);
    };
    const auto putWord = [&](std::size_t at, int value) {
        CopyBytes(ByteWriter().U16(value).View(), page, at);
    };

    const Bytes time = EncodeTime(now);
    CopyBytes(time, page, kTimeAt);
    CopyBytes(time, page, kTimeCopyAt);
    putWord(kDataTypeAt, MarksRecorderLayout(recorder) ? kArchivesInRecorderLayout : kArchivesInCardLayout);
    putWord(kDeviceNumberAt, deviceNumber);
    putWord(kFirmwareAt, recorder.Firmware.Number());
    putByte(kFlashTypeAt, static_cast<int>(recorder.FlashType));
    putByte(kChannelCountAt, recorder.ChannelCount);
    putByte(kBuildDigitsAt, '0' + recorder.Build / 10 % 10);
    putByte(kBuildDigitsAt + 1, '0' + recorder.Build % 10);
    putByte(kModelAt,
            recorder.RecorderModel >= 3 && recorder.RecorderModel <= 7 ? recorder.RecorderModel : 0);
    putByte(kDeviceTypeAt, recorder.DeviceType);
    putByte(kDeviceSoftwareAt, recorder.DeviceSoftware);
    for (std::size_t entry = 0; const TransducerKind& kind : others) {
        entry += kDeviceEntrySize;
        putByte(kDeviceTypeAt + entry, kind.Type);
        putByte(kDeviceSoftwareAt + entry, kind.Software);
    }
    return page;
}

} // namespace tamiq
