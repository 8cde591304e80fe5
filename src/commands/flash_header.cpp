#include "commands/block_readers.h"
#include "commands/pages.h"
#include "device/flash_service_block.h"
#include "device/recorder_model.h"
#include "flash/media/fl_file.h"

namespace tamiq {
namespace {

/// The models that a memory can name. Any other number means an older recorder.
bool IsNamedModel(int model)
{
    return model >= 4 && model <= 7;
}

void TakeTransducerKind(const sRequest& request, sAnswer& answer, const FlashServiceBlock& block)
{
    answer.DeviceType = block.DeviceType(request.PPNumber);
    answer.DeviceSoftware = block.DeviceSoftware(request.PPNumber);
}

/// The build tells whether a recorder's losses are daily or hourly, so its copy is billed wrongly without it.
int BuildOf(const FlashServiceBlock& block)
{
    return IsNamedModel(block.RecorderModel()) ? block.Build() : 0;
}

Firmware KnownOr300(Firmware firmware, std::initializer_list<FirmwareRange> known)
{
    return firmware.In(known) ? firmware : kFirmwareUnknown;
}

/// The block is a view of `Payload`.
std::optional<FlashServiceBlock> ReadServiceBlock(sRequest& request, sAnswer& answer)
{
    if (!ReadPage(request, answer, request.PageCount - 1))
        return std::nullopt;
    return FlashServiceBlock(answer.Payload);
}

/// A card with current values or a telemetry log. No common block is read from it, so its firmware is the
/// one that the service block names: the diagnostic columns and the events depend on it.
void TakeRecordsCard(sRequest& request, sAnswer& answer, const FlashServiceBlock& block)
{
    answer.DataType = block.DataType();
    request.MemoryLayoutMode = MemoryLayoutMode::Card;
    answer.ImageTime = MakeDateTime(block.Time()).value_or(request.Clock->Now());
    answer.Firmware = KnownOr300(block.Firmware(), {{300, 599}, 605, {609, 629}, 655, {700, 999}});
    answer.PPBlock.FactoryNumber = block.FactoryNumber(answer.Firmware.Is800Family() ? request.PPNumber : 1);
}

void TakeCardModel(const sRequest& request, sAnswer& answer, const FlashServiceBlock& block)
{
    answer.Build = 0;
    if (!answer.Firmware.In({{451, 499}, {609, 629}, {801, 899}, {951, 999}}))
        return;

    const bool vekta = answer.Firmware.IsVekta();
    if (!IsNamedModel(block.RecorderModel())) {
        SetModel(answer, vekta ? 5 : 4);
        if (vekta) {
            answer.DeviceType = kFirstVektaType;
            answer.DeviceSoftware = kFirstVektaSoftware;
        }
        return;
    }

    answer.Build = block.Build();
    SetModel(answer, block.RecorderModel(), block.ModelVariant());
    if (vekta) {
        if (block.RecorderModel() == 6)
            answer.RecorderModel2 = 7;
        TakeTransducerKind(request, answer, block);
    }
}

bool ReadCardHeader(sRequest& request, sAnswer& answer)
{
    const auto block = ReadServiceBlock(request, answer);
    if (!block)
        return false;
    if (!block->TimeInRange())
        Fail(answer, ErrorCode::ServiceBlockInvalid);

    // Records carry their own time, so a bad one here does not stop their reading.
    if (block->DataType() >= kCurrentValueRecords && block->DataType() <= kTelemetryLog) {
        TakeRecordsCard(request, answer, *block);
        return true;
    }

    if (CanHoldArchives(request.FlashType) && !block->TimeCopiesAgree()) {
        answer.Firmware = kFirmwareUnknown;
        return Fail(answer, ErrorCode::ServiceBlockInvalid);
    }

    answer.Firmware = KnownOr300(block->Firmware(), {{300, 599}, {609, 629}, {700, 999}});
    answer.DataType = kArchivesInCardLayout;
    if (block->DataType() == kArchivesInCardLayout) {
        request.MemoryLayoutMode = MemoryLayoutMode::Card;
    } else if (block->DataType() == kArchivesInRecorderLayout) {
        request.MemoryLayoutMode = MemoryLayoutMode::Recorder;
        answer.DataType = kArchivesInRecorderLayout;
    }
    TakeCardModel(request, answer, *block);
    return block->TimeInRange();
}

bool ReadRecorderDumpHeader(sRequest& request, sAnswer& answer)
{
    const auto block = ReadServiceBlock(request, answer);
    if (!block)
        return false;
    request.MemoryLayoutMode = MemoryLayoutMode::Recorder;
    answer.DataType = 0;
    answer.PPBlock.FactoryNumber = block->FactoryNumber(request.PPNumber);
    answer.Firmware = block->Firmware();
    answer.Build = BuildOf(*block);
    if (answer.Firmware.IsVekta())
        TakeTransducerKind(request, answer, *block);
    SetModel(answer,
             IsNamedModel(block->RecorderModel()) && block->RecorderModel() != 6 ? block->RecorderModel()
                                                                                 : kOldestModel,
             block->ModelVariant());
    // An exported image names model 6 outright, and a Векта's losses depend on its model.
    if (answer.Firmware.IsVekta() && block->RecorderModel() == 6)
        SetModel(answer, 7, 6);
    return true;
}

bool CheckImage(sRequest& request, sAnswer& answer)
{
    if (!request.ImageFile)
        return Fail(answer, ErrorCode::FlOpenFailed);
    auto& [context, result] = *request.ImageFile;
    const ErrorCode code = _fl_CheckCorrectFile(context, result);
    return code == ErrorCode::Ok ? Succeed(answer)
                                 : FailOnFile(answer, code, result.SystemError, context.FileName);
}

bool ReadRecorderImageHeader(sRequest& request, sAnswer& answer)
{
    if (!CheckImage(request, answer))
        return false;

    const FlFileResult& image = request.ImageFile->Result;
    answer.IdentWord = static_cast<std::uint32_t>(image.Firmware);
    answer.Firmware = image.Firmware;
    answer.Build = 0;
    answer.ChannelCount = image.ChannelCount;
    answer.FlashType = request.FlashType = image.FlashType;
    answer.DataType = image.DataType;
    request.MemoryLayoutMode = MemoryLayoutMode::Recorder;

    const FlashServiceBlock block(image.ServiceBlock);
    answer.PPBlock.FactoryNumber = block.FactoryNumber(request.PPNumber);
    TakeTransducerKind(request, answer, block);

    SetModel(answer, IsNamedModel(image.RecorderModel) ? image.RecorderModel : kOldestModel);
    if (request.ConnectionCode == ConnectionCode::Fl2Recorder) {
        answer.Build = BuildOf(block);
        const bool unnamedSix = answer.RecorderModel == kOldestModel && answer.Firmware.In(985, 999) &&
                                image.FlashType == FlashType::Type7;
        if (unnamedSix || answer.RecorderModel == 6)
            SetModel(answer, 7, 6);
    }
    return true;
}

} // namespace

bool ReadFlashHeader(sRequest& request, sAnswer& answer)
{
    using enum ConnectionCode;
    const ConnectionCode code = request.ConnectionCode;
    return Guarded(answer, IsCardAdapter(code) ? ErrorCode::CardReadError : ErrorCode::FileReadError, [&] {
        if (code == RecorderDump)
            return ReadRecorderDumpHeader(request, answer);
        if (code == Fl2Recorder || code == Fl1)
            return ReadRecorderImageHeader(request, answer);
        if (!IsCardSource(code))
            return Fail(answer, ErrorCode::ConnectionUnsupported);
        return (code != Fl2Card || CheckImage(request, answer)) && ReadCardHeader(request, answer);
    });
}

} // namespace tamiq
