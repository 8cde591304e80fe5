#include "link/identify_device.h"

#include "base/action_log.h"
#include "device/meter_rules.h"
#include "device/recorder_model.h"
#include "flash/media/com_adapter.h"
#include "flash/media/dump_file.h"
#include "flash/media/fl_file.h"
#include "flash/media/usb_adapter.h"
#include "link/transaction.h"

namespace tamiq {
namespace {

int DecimalAt(ByteReader bytes, std::size_t at, std::size_t digits)
{
    int number = 0;
    for (const std::uint8_t digit : bytes.View(at, digits))
        number = number * 10 + (digit - '0');
    return number;
}

void SetFlashType(sRequest& request, sAnswer& answer, FlashType type)
{
    // NOR is a kind of card: no recorder has its geometry.
    const FlashGeometry geometry = type == FlashType::Nor ? FlashGeometry() : GeometryOf(type);
    request.FlashType = answer.FlashType = type;
    request.PageCount = geometry.PageCount;
    request.PageSize = geometry.PageSize;
}

/// The standard identification, which is a text.
bool ReadSlaveId(sRequest& request, sAnswer& answer)
{
    constexpr std::uint8_t kReportSlaveId = 0x11;
    enum : std::size_t { kModelAt = 2, kFirmwareAt = 4, kFlashTypeAt = 8, kChannelsAt = 11, kVariantAt = 12 };

    const auto checkLength = [](ByteReader reply) {
        return reply.Size() > kCountedAnswer.Fixed + kVariantAt ? ErrorCode::Ok : ErrorCode::ShortAnswer;
    };
    const auto reply = Transact(request, answer,
                                {.Message = {{request.DeviceAddress, kReportSlaveId}},
                                 .Length = kCountedAnswer,
                                 .Ascii = SerialRules{.Echo = 1},
                                 .TcpDirect = {.Fragment = ErrorCode::ShortAnswer},
                                 .Check = checkLength});
    if (!reply)
        return false;

    const ByteReader text = ByteReader(*reply).From(kCountedAnswer.Fixed);
    SetModel(answer, text.U8(kModelAt) == 'A' ? 7 : DecimalAt(text, kModelAt, 1),
             DecimalAt(text, kVariantAt, 1));
    answer.Firmware = DecimalAt(text, kFirmwareAt, 3);
    answer.ChannelCount = DecimalAt(text, kChannelsAt, 1);
    SetFlashType(request, answer, static_cast<FlashType>(DecimalAt(text, kFlashTypeAt, 2)));
    return true;
}

int ModelOf(Firmware firmware)
{
    if (firmware.In({{350, 399}, {450, 499}, 655}))
        return 4;
    return firmware.In({{609, 629}, {800, 999}}) ? 5 : kOldestModel;
}

bool HasModelRegisters(Firmware firmware, Framing framing)
{
    return firmware.In(870, 899) || (firmware.IsVekta() && framing == Framing::Rtu);
}

/// Four registers, of which the first two tell the exact firmware and its build.
bool ReadModelRegs(sRequest& request, sAnswer& answer)
{
    constexpr int kFirstRegister = 0x0300;
    constexpr int kRegisterCount = 4;
    constexpr std::size_t kDataAt = kCountedAnswer.Fixed;
    constexpr std::size_t kLength = kDataAt + 2 * kRegisterCount;

    const Framing framing = FramingOf(request.ConnectionCode);
    const auto check = [&](ByteReader reply) {
        const bool echoed = reply.U8(0) == request.DeviceAddress && reply.U8(1) == kReadRegisters;
        switch (framing) {
        case Framing::Ascii:
            return echoed && reply.Size() == kLength ? ErrorCode::Ok : ErrorCode::WrongAnswer;
        case Framing::MbTcp: return reply.Size() == kLength ? ErrorCode::Ok : ErrorCode::ShortAnswer;
        default: return reply.Size() >= kLength ? ErrorCode::Ok : ErrorCode::WrongAnswer;
        }
    };
    const auto reply =
        Transact(request, answer,
                 {.Message = ReadRegistersRequest(request.DeviceAddress, kFirstRegister, kRegisterCount),
                  .Length = framing == Framing::Rtu ? AnswerLength{.Fixed = kLength} : kCountedAnswer,
                  .Serial = {.Heads = {}, .Echo = 0},
                  .Ascii = SerialRules{.Echo = 0},
                  .Check = check});
    if (!reply)
        return false;

    const ByteReader registers = ByteReader(*reply).From(kDataAt);
    if (const Firmware exact = registers.U16Be(0);
        exact.In({{475, 499}, {609, 629}, {870, 899}, {950, 999}})) {
        answer.Firmware = exact;
        answer.Build = registers.U16Be(2);
    }
    return true;
}

void MarkStepHalfDone(const sRequest& request)
{
    if (Grid* const log = request.ActionLogGrid; log && log->RowCount() > 0)
        log->SetCell(log->RowCount() - 1, kLogProgress, "50");
}

bool IdentifyRecorder(sRequest& request, sAnswer& answer)
{
    request.MemoryLayoutMode = MemoryLayoutMode::Recorder;
    if (!ReadSlaveId(request, answer)) {
        if (!RefusedWith(request, answer, kIllegalFunction))
            return false;
        MarkStepHalfDone(request);
        if (!ReadIdent(request, answer))
            return false;
    }
    if (!HasModelRegisters(answer.Firmware, FramingOf(request.ConnectionCode))) {
        // Without its build such a recorder is billed wrongly, so it is worth a try in any framing. One that
        // refuses is billed as it identified itself; a link that fails here would bill by a guess.
        if (LacksDecisiveBuild(answer) && !ReadModelRegs(request, answer) &&
            answer.ErrorCode != ErrorCode::ModBusException)
            return false;
        return Succeed(answer);
    }
    if (ReadModelRegs(request, answer))
        return true;
    // Not every recorder of these families has the registers.
    return RefusedWith(request, answer, kIllegalDataAddress) && Succeed(answer);
}

bool IdentifyImage(sRequest& request, sAnswer& answer)
{
    if (!request.ImageFile)
        return Fail(answer, ErrorCode::FlOpenFailed);
    FlFileResult& image = request.ImageFile->Result;
    if (const ErrorCode code = _fl_DetectFlFileType(request.ImageFile->Context, image);
        code != ErrorCode::Ok) {
        // The text of this code speaks of the memory's type, which the file's size tells.
        const bool ofSize = code == ErrorCode::FileUnknownFlash;
        return FailOnFile(answer, code, image.SystemError, request.ImageFile->Context.FileName,
                          ofSize ? ", " + FileSizeText(image.FileSize, image.KnownSizes) : QString());
    }

    request.ConnectionCode = image.FileType;
    request.FlashType = answer.FlashType = image.FlashType;
    request.PageCount = image.PageCount;
    request.PageSize = image.PageSize;
    request.MemoryLayoutMode = image.Origin;
    answer.ChannelCount = image.ChannelCount;
    answer.Fl1OneHourImage = image.Fl1Version;
    return Succeed(answer);
}

bool IdentifyDump(sRequest& request, sAnswer& answer)
{
    const bool ofCard = request.ConnectionCode == ConnectionCode::CardDump;
    request.MemoryLayoutMode = ofCard ? MemoryLayoutMode::Card : MemoryLayoutMode::Recorder;
    return IdentifyBinFile(request, answer);
}

bool IdentifyCard(sRequest& request, sAnswer& answer)
{
    request.MemoryLayoutMode = MemoryLayoutMode::Card;
    if (IsUsbAdapter(request.ConnectionCode))
        return UsbAdapterIdentify(request, answer);
    // The port stays at its working rate. This is the rate at which a lost port is opened again.
    request.BaudRate = kComAdapterBaudRate;
    return ComAdapterIdentify(request, answer);
}

} // namespace

bool ReadIdent(sRequest& request, sAnswer& answer)
{
    constexpr std::uint8_t kIdentify = 4;
    enum : std::size_t { kIdentWordAt = 4, kFirmwareAt = 6, kLength = 9 };

    const auto reply = Transact(request, answer,
                                {.Message = NativeRequest(request, kIdentify),
                                 .Length = {.Fixed = kLength},
                                 .MbTcp = {.Echo = 3},
                                 .TcpDirect = {.Gathered = false}});
    if (!reply)
        return false;

    answer.IdentWord = ByteReader(*reply).U16(kIdentWordAt);
    answer.Firmware = DecimalAt(*reply, kFirmwareAt, 3);
    answer.Build = 0;
    SetModel(answer, ModelOf(answer.Firmware));
    SetFlashType(request, answer, answer.Firmware.Is800Family() ? FlashType::Type7 : FlashType::Type3);
    answer.ChannelCount = ChannelCountOf(answer.FlashType);
    return true;
}

bool IdentifyDevice(sRequest& request, sAnswer& answer)
{
    SetModel(answer, kOldestModel);
    answer.Build = 0;
    SetFlashType(request, answer, FlashType::None);

    const ConnectionCode code = request.ConnectionCode;
    if (IsLiveLink(code))
        return IdentifyRecorder(request, answer);
    if (IsImageFile(code))
        return IdentifyImage(request, answer);
    if (IsDumpFile(code))
        return IdentifyDump(request, answer);
    return IsCardAdapter(code) ? IdentifyCard(request, answer)
                               : Fail(answer, ErrorCode::ConnectionUnsupported);
}

} // namespace tamiq
