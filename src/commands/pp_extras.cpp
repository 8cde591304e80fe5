// What the recorder keeps of a transducer beside its parameter block.

#include "commands/block_readers.h"
#include "commands/pages.h"
#include "commands/pp_memory.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "device/recorder_model.h"

namespace tamiq {
namespace {

constexpr std::size_t kPPExtraRecordSize = 78;

bool KeepsExtraRecord(const sAnswer& answer)
{
    if (!IsModel6Or7(answer))
        return false;
    const int firstBuild = answer.RecorderModel == 6 ? 25 : 26;
    return answer.Firmware.In(986, 999) || (answer.Firmware == 985 && answer.Build >= firstBuild);
}

bool KeepsMiniArchive(const sAnswer& answer)
{
    return answer.DataType == kArchivesInRecorderLayout && CopiesMiniArchive(answer);
}

bool ReadMiniArchiveCopy(sRequest& request, sAnswer& answer, MiniArchivePlace place)
{
    constexpr int kDataSize = PageDataSize(true);
    const int start = 2 * place.FirstWord - kPPCopyFirstByte;
    const std::size_t offset = start % kDataSize;
    const std::size_t size = place.RecordCount * sMiniArchRec::kSize;

    ByteWriter data;
    for (int page = PPCopyFirstPage(TransducerOf(request.PPNumber)) + start / kDataSize;
         data.View().size() < offset + size; ++page) {
        if (!ReadPage(request, answer, page))
            return false;
        data.Append(ByteReader(answer.Payload).View(0, kDataSize));
    }
    AppendRecords(data.View().subspan(offset, size), answer.MiniArchRecords);
    return true;
}

struct NumberPlace {
    int Block = 0;
    int Offset = 0;
};

std::optional<NumberPlace> FactoryNumberPlace(Firmware firmware, int transducer)
{
    if (firmware.Is400Family())
        return NumberPlace{230, 0};
    if (firmware.In({{609, 629}, {800, 899}}))
        return NumberPlace{4 * (transducer + 22), 0};
    if (firmware.In(950, 969))
        return NumberPlace{61, 100};
    if (firmware.In(970, 999))
        return NumberPlace{16 * transducer + 77, 92};
    return std::nullopt;
}

} // namespace

bool ReadExtraParamRecord(sRequest& request, sAnswer& answer)
{
    answer.PPExtraRecord.assign(kPPExtraRecordSize, 0);
    if (!IsLargeFlash(request.FlashType) || !KeepsExtraRecord(answer))
        return Fail(answer, ErrorCode::FlashTypeUnsupported);
    return Guarded(answer, ErrorCode::Unexpected, [&] {
        if (!ReadPage(request, answer, TransducerOf(request.PPNumber) + 16))
            return false;
        CopyBytes(ByteReader(answer.Payload).View(0, kPPExtraRecordSize), answer.PPExtraRecord);
        return true;
    });
}

std::optional<MiniArchivePlace> MiniArchivePlaceOf(int deviceType)
{
    switch (deviceType) {
    case kFirstVektaType:
    case kDeviceType21: return MiniArchivePlace{18680, 225};
    case kDeviceType22: return MiniArchivePlace{19840, 80};
    case kDeviceType23:
    case kDeviceType26: return MiniArchivePlace{19374, 60};
    default: return std::nullopt;
    }
}

bool ReadPPDataTable(sRequest& request, sAnswer& answer)
{
    answer.MiniArchRecords.clear();
    if (answer.Firmware.KeepsNoBlocks())
        return Succeed(answer);
    if (!IsLargeFlash(request.FlashType) || !KeepsMiniArchive(answer))
        return Fail(answer, ErrorCode::FlashTypeUnsupported);
    const auto place = MiniArchivePlaceOf(answer.DeviceType);
    if (!place)
        return Fail(answer, ErrorCode::NotSupported);
    return Guarded(answer, ErrorCode::Unexpected,
                   [&] { return ReadMiniArchiveCopy(request, answer, *place); });
}

bool ReadPPFactoryNumber(sRequest& request, sAnswer& answer)
{
    if (answer.Firmware.KeepsNoBlocks())
        return Succeed(answer);
    const auto place = FactoryNumberPlace(answer.Firmware, TransducerOf(request.PPNumber));
    if (!place) {
        answer.PPBlock.FactoryNumber = 0;
        return SkipUnplaced(request, answer, "Заводской № ПП не прочитан");
    }

    return Guarded(answer, ErrorCode::Unexpected, [&] {
        if (!ReadBlock(request, answer, place->Block, place->Offset, sizeof(std::uint32_t)))
            return false;
        // In the other layouts the upper two bytes are another field.
        const ByteReader number = answer.Payload;
        const bool wide = IsMultiRay(PPLayoutOf(answer.Firmware, answer.DeviceType));
        answer.PPBlock.FactoryNumber = wide ? number.U32(0) : number.U16(0);
        return true;
    });
}

} // namespace tamiq
