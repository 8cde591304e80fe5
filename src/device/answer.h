#pragma once

#include "base/bytes.h"
#include "base/date_time.h"
#include "base/error_code.h"
#include "device/archive_records.h"
#include "device/channel.h"
#include "device/common_block.h"
#include "device/current_values.h"
#include "device/firmware.h"
#include "device/flash_geometry.h"
#include "device/pp_block.h"
#include "device/request_records.h"

#include <QFileInfo>

#include <array>

namespace tamiq {

/// The outcome of the last operation, and everything that the current run has read. A run starts with it
/// empty.
struct sAnswer {
    tamiq::ErrorCode ErrorCode = tamiq::ErrorCode::Ok;
    int SubCode = 0;
    QString SystemReason; ///< the system's own words on why a port or a file would not open
    QString FailedOn;     ///< what the failure concerns, where its text does not say: a file's size, a period

    // Identification
    std::uint32_t IdentWord = 0;
    int RecorderModel = 3;  ///< shown as "ВД-3"
    int RecorderModel2 = 3; ///< before the variant rule: model 6 keeps 7 here
    tamiq::Firmware Firmware;
    int Build = 0;
    int DataType = 0;
    int Fl1OneHourImage = 0; ///< the version byte of an FL1 image; 0 for every other source
    int DeviceType = 0;
    int DeviceSoftware = 0;
    bool DeviceTypeGuessed = false; ///< the transducer was asked, and its answer did not come
    std::array<int, 2> JedecId{};
    tamiq::FlashType FlashType = tamiq::FlashType::None;
    int ChannelCount = 0;
    DateTime ImageTime{}; ///< the recorder's clock when its memory was read or copied

    /// The hub's status. Register 0 is not 0 while the notifier is online.
    std::array<std::uint16_t, 12> HubRegisters{};

    /// The page, or the bytes, that the last read asked for.
    Bytes Payload;

    // Names
    QString PlantName;
    QString SupplierName;
    QString ConsumerName;

    // Common and transducer blocks
    CommonBlock400 Common400;
    CommonBlock800 Common800;
    PPDataBlock PPBlock;                         ///< of the transducer that was read last
    std::vector<PPDataBlock> MemberPPDataBlocks; ///< of a virtual channel's transducers, in a report run
    Bytes PPExtraRecord;

    // Current values
    tamiq::CurrentValues CurrentValues;
    tamiq::PPRam PPRam;

    // Records that came by archive requests
    std::vector<sArchRec33> DailyRecords33;
    std::vector<sDayRec59> DailyRecords59;
    std::vector<sDayAvgRec61> DailyAvgRecords61;
    std::vector<sArchRec33> HourlyRecords33;
    std::vector<sHourRec52> HourlyRecords52;
    std::vector<sEventRec> EventRecords;
    std::vector<sMiniArchRec> MiniArchRecords;

    // Records that came from pages, oldest first. The members of a virtual channel stand in the order of
    // their numbers from slot 0, and element i is the same day or hour in the channel and in every member.
    std::vector<sDay800Arch> pDay800Arch;
    std::array<std::vector<sDay800Arch>, kTransducerCount> pDayVChMember;
    std::vector<sHour800Arch> pHour800Arch;
    std::array<std::vector<sHour800Arch>, kTransducerCount> pHourVChMember;
    std::vector<sHour400Arch> pHour400Arch;
    /// The day records that a report cut at a user's hour read for their counters alone, where that hour is
    /// the recorder's own: no bill takes such a day, but its readings tell the counters at the moments at
    /// which the report's days open and close. Of the transducer or the channel, and of each member by slot.
    struct DayReadings {
        std::vector<sDay800Arch> Days;
        std::array<std::vector<sDay800Arch>, kTransducerCount> Members;
    } ReadingDays;
    std::vector<sEventRec> RawEventList; ///< also takes the events that came by requests
    std::vector<sConstRec32> pConstArch32;
    std::array<std::vector<sConstRec32>, kTransducerCount> pConstArch32PP; ///< copies that report runs keep
    std::vector<sConst400Rec> pConst400Arch;
    std::vector<sGasChangeRec> pGasChangeArch;
    /// Firmware 900 to 999 name their user's own medium after the composition that a gas change gave it.
    /// The last such name of the run stands in for that medium's calculation method.
    QString UserMediumName;
    std::vector<sDiagDayRec> pDiagDayRec; ///< parallel to `pDay800Arch` when both are whole
    std::vector<sDiagHourRec> pDiagHourRec;
};

/// `return Fail(answer, ErrorCode::NoAnswer);`
inline bool Fail(sAnswer& answer, ErrorCode code, int subCode = 0)
{
    answer.ErrorCode = code;
    answer.SubCode = subCode;
    answer.SystemReason.clear();
    answer.FailedOn.clear();
    return false;
}

inline bool Fail(sAnswer& answer, ErrorCode code, const QString& systemReason)
{
    Fail(answer, code);
    answer.SystemReason = systemReason;
    return false;
}

/// Fails on a file, and names it by its whole path in `FailedOn`: a job's current folder is seldom where one
/// looks. `more` follows the name: ", размер файла 1000 байт, ожидался 544900 или 8718340".
inline bool FailOnFile(sAnswer& answer, ErrorCode code, int subCode, const QString& path,
                       const QString& more = {})
{
    Fail(answer, code, subCode);
    answer.FailedOn = "файл " + QFileInfo(path).absoluteFilePath() + more;
    return false;
}

inline bool Succeed(sAnswer& answer)
{
    return !Fail(answer, ErrorCode::Ok);
}

/// Runs a step. An exception in it, such as a read beyond a short buffer, becomes the failure `code`.
template <typename Step>
bool Guarded(sAnswer& answer, ErrorCode code, const Step& step)
{
    try {
        return step();
    } catch (const std::exception&) {
        return Fail(answer, code);
    }
}

} // namespace tamiq
