#pragma once

#include "base/bytes.h"
#include "base/date_time.h"

namespace tamiq {

struct sAnswer;

// What a flash memory holds: the values of `DataType`.
constexpr int kArchivesInCardLayout = 0;
constexpr int kCurrentValueRecords = 1;
constexpr int kCurrentValueRecordsWithDiagnostics = 2;
constexpr int kTelemetryLog = 3;
constexpr int kArchivesInRecorderLayout = 16;

struct TransducerKind {
    int Type = 0;
    int Software = 0;
};

/// The start of a flash memory's last page, which tells whose copy the memory is and when it was made.
/// A view: the bytes must outlive it.
class FlashServiceBlock {
public:
    static constexpr std::size_t kSize = 80;

    explicit FlashServiceBlock(ByteView lastPage) : bytes_(ByteReader(lastPage).Slice(0, kSize)) {}

    /// Every field of the time is in its range. Recorders write hour 24, and zeros in a date.
    bool TimeInRange() const;
    /// The time is written twice, so that a card pulled out too early can be told.
    bool TimeCopiesAgree() const;

    /// Unchecked, with the full year.
    CivilTime Time() const;
    int DataType() const;
    int Firmware() const;
    int ChannelCount() const;
    int Build() const;
    int RecorderModel() const;
    int ModelVariant() const;

    // Of a channel's transducer; see `TransducerOf`.
    std::uint16_t FactoryNumber(int channel) const;
    int DeviceType(int channel) const;
    int DeviceSoftware(int channel) const;

private:
    ByteReader bytes_;
};

/// The last page of an image of a recorder's memory, which has no service block of its own. The first
/// transducer's place names the selected one, and `others` follow it.
Bytes MakeServicePage(const sAnswer& recorder, std::uint16_t deviceNumber, DateTime now,
                      const std::vector<TransducerKind>& others = {});

} // namespace tamiq
