#include "devicedata/fram_dump.h"

#include "base/number_format.h"
#include "devicedata/device_summary.h"
#include "platform/text_file.h"

namespace tamiq {
namespace {

const QString kFailureStage = "Ошибка при сохранении данных FRAM";

/// A Векта's dump starts after the factory number and the word that follows it.
ByteView DumpedBytes(const sAnswer& answer)
{
    const PPDataBlock& pp = ShownPPBlock(answer);
    if (answer.Firmware.In({{400, 499}, {800, 899}}))
        return pp.Image;
    if (!answer.Firmware.IsVekta())
        return {};
    const ByteView image = answer.DeviceType == kDeviceType22 ? pp.PPExtBlockT22 : pp.Image;
    const std::size_t skipped = IsMultiRay(pp.Layout) ? 6 : 4;
    return image.subspan(std::min(skipped, image.size()));
}

QString ProposedName(const sAnswer& answer)
{
    const DeviceSummary summary = SummarizeDevice(answer, {});
    if (answer.Firmware.IsVekta())
        return summary.PPSerialNumber + " - FRAM - " + QString::number(answer.DeviceType) + ".bin";
    return summary.MeterNumber + " - FRAM.bin";
}

bool WriteDump(const QString& path, ByteView bytes, int addend)
{
    QStringList lines;
    for (std::uint32_t at = 0; at < bytes.size(); ++at) {
        const auto scrambled = static_cast<std::uint8_t>(bytes[at] ^ (at + addend));
        lines << FormatHex(at, 4) + ':' + FormatHex(scrambled, 2);
    }
    return SaveTextFile(path, lines.join(u'\n'));
}

} // namespace

bool HasFramDump(const sAnswer& answer)
{
    return !DumpedBytes(answer).empty();
}

bool SaveFramDump(RunContext& run)
{
    if (!HasFramDump(run.Answer))
        return Succeed(run.Answer);

    const std::optional<QString> path =
        run.View.ChooseFile({.For = FileQuestion::Purpose::Save,
                             .Filter = "Текстовые файлы (*.txt);;bin-файлы (*.bin);;Все файлы (*)",
                             .ProposedPath = ProposedName(run.Answer),
                             .DefaultSuffix = "bin"});
    if (!path) {
        Fail(run.Answer, ErrorCode::Cancelled);
        return LogFailure(run, kFailureStage);
    }
    if (!WriteDump(*path, DumpedBytes(run.Answer), run.Options.FramDumpAddend))
        return ReportFailure(run, kFailureStage, ErrorCode::FileSaveFailed);
    return Succeed(run.Answer);
}

} // namespace tamiq
