#include "archive/runs/mini_archive_readers.h"

#include "archive/readers/page_stage.h"
#include "commands/block_readers.h"
#include "commands/relay.h"
#include "device/flash_service_block.h"
#include "devicedata/open_device.h"
#include "run/archive_file.h"

#include <algorithm>

namespace tamiq {
namespace {

constexpr int kRecordsPerPortion = 3;
constexpr int kWordsPerRecord = sMiniArchRec::kSize / 2;
/// The first transducer type got its mini-archive with this software.
constexpr int kFirstSoftwareWithMiniArchive = 7;

const QString kFactoryNumberStage = "Заводской № ПП";

ArchiveFile CreateFile(RunContext& run, TransducerKind kind)
{
    const QString header = QString("№ прибора: %1\nТип прибора: %2\nВерсия ПО: %3\nВерсия регистратора: %4\n"
                                   "№ п/п\tВремя\tV1\tV2\tCRC")
                               .arg(run.Answer.PPBlock.FactoryNumber)
                               .arg(kind.Type)
                               .arg(kind.Software)
                               .arg(run.Answer.Firmware.Number());
    const ArchiveFileKind fileKind = {.Tag = "_MiniArch_Save_",
                                      .NotSaved = "Процесс сохранения миниархива не начат!",
                                      .NamesTransducer = false,
                                      .StampedNow = true};
    return {run, fileKind, header};
}

/// Puts the answer's records from index `first` on into the table and the file.
void ShowRecords(RunContext& run, ArchiveFile& file, int first)
{
    const std::vector<sMiniArchRec>& records = run.Answer.MiniArchRecords;
    for (int index = first; index < std::ssize(records); ++index) {
        const sMiniArchRec& record = records[index];
        GridRow row = {QString::number(index + 1), QString::number(record.RunSeconds),
                       QString::number(record.ForwardVolume), QString::number(record.ReverseVolume),
                       QString::number(record.CheckSum)};
        file.WriteRow(row);
        run.Grids.asMiniArch.SetRow(index, std::move(row));
    }
}

bool Complete(RunContext& run)
{
    LogStep(run, "Миниархив получен полностью", kStepDone);
    return Succeed(run.Answer);
}

void ShowMiniArchivePage(RunContext& run)
{
    run.View.SetProgress(0);
    run.View.ShowPage(WorkPage::MiniArchive);
}

/// The mini-archive can be read without it.
void GetFactoryNumber(RunContext& run)
{
    sAnswer& answer = run.Answer;
    LogStep(run, "Определяем заводской № ПП", kStepBegun);
    if (!Guarded(answer, ErrorCode::CurrentValuesReadError,
                 [&] { return ReadPPFactoryNumber(run.Request, answer); })) {
        LogFailure(run, "Не вышло определить заводской № ПП!");
        return;
    }

    const QString number = QString::number(answer.PPBlock.FactoryNumber);
    AdoptFactoryNumber(run);
    run.Grids.asEEPBlock.SetRow(0, {"Заводской № Велзо-КМ9М-Векта", number});
    LogStep(run, kFactoryNumberStage, kStepDone, number);
}

bool ReachesTransducer(RunContext& run)
{
    if (run.Answer.Firmware.In({{952, 970}, {972, 999}}) ||
        run.Request.ConnectionCode == ConnectionCode::ServiceFE)
        return true;
    LogStep(run, "Считать миниархив через регистратор невозможно.", kStepDone,
            "Обновите версию регистратора!");
    return Fail(run.Answer, ErrorCode::RecorderLacksFunction);
}

/// Leaves exactly `count` words of the transducer's memory in the answer's payload.
bool ReadWords(RunContext& run, int first, int count)
{
    sAnswer& answer = run.Answer;
    if (!Guarded(answer, ErrorCode::VektaRamReadError,
                 [&] { return ReadPPWords(run.Request, answer, first, count); }))
        return false;
    const std::size_t size = 2 * count;
    if (answer.Payload.size() < size)
        return Fail(answer, ErrorCode::ShortAnswer);
    answer.Payload.resize(size);
    return true;
}

std::optional<TransducerKind> GetTransducerKind(RunContext& run)
{
    constexpr int kHalfDone = 50;
    if (!ReadWords(run, 0, 2)) {
        LogFailure(run, "Не получилось уточнить тип прибора Велзо-КМ9-Векта. Чтение миниархива невозможно!");
        return std::nullopt;
    }
    const ByteReader words = run.Answer.Payload;
    const TransducerKind kind{.Type = words.U8(0), .Software = words.U8(2)};
    LogStep(run, "Тип прибора", kHalfDone, QString::number(kind.Type));
    LogStep(run, "Версия ПО", kStepDone, QString::number(kind.Software));
    return kind;
}

bool ReadPortions(RunContext& run, MiniArchivePlace place, ArchiveFile& file)
{
    Grid& table = run.Grids.asMiniArch;
    const int portions = (place.RecordCount + kRecordsPerPortion - 1) / kRecordsPerPortion;
    table.SetRowCount(place.RecordCount);

    for (int portion = 0; portion < portions; ++portion) {
        const int done = portion * kRecordsPerPortion;
        LogStep(run, QString("Запрос миниарихва, блок %1 из %2").arg(portion + 1).arg(portions),
                kOnlyStageProgress.Log.At(portion, portions));
        if (Cancelled(run, kMiniArchiveCancelText)) {
            table.SetRowCount(done);
            return false;
        }

        const int count = std::min(kRecordsPerPortion, place.RecordCount - done);
        if (!ReadWords(run, place.FirstWord + done * kWordsPerRecord, count * kWordsPerRecord))
            return LogFailure(run, "Не получилось считать порцию миниарихва прибора Велзо-КМ9-Векта!");
        AppendRecords(run.Answer.Payload, run.Answer.MiniArchRecords);
        ShowRecords(run, file, done);
        FollowRow(run, table, done + count - 1);
        run.View.SetProgress(kOnlyStageProgress.Gauge.At(portion, portions));
    }
    return true;
}

} // namespace

bool ReadMiniArchiveViaRecorder(RunContext& run)
{
    GetFactoryNumber(run);
    ShowMiniArchivePage(run);
    LogStep(run, "Уточняем тип прибора и возможности регистратора", kStepBegun);
    if (!ReachesTransducer(run))
        return false;
    const std::optional<TransducerKind> kind = GetTransducerKind(run);
    if (!kind)
        return false;

    const std::optional<MiniArchivePlace> place = MiniArchivePlaceOf(kind->Type);
    if (!place || (kind->Type == kFirstVektaType && kind->Software < kFirstSoftwareWithMiniArchive))
        return Fail(run.Answer, ErrorCode::NotSupported);

    ArchiveFile file = CreateFile(run, *kind);
    return ReadPortions(run, *place, file) && Complete(run);
}

bool ReadMiniArchiveFromFlash(RunContext& run)
{
    sAnswer& answer = run.Answer;
    if (!OpeningSteps(run, {.Gauge = GaugeUse::Logged}).GetPPBlock(ReadConstantsPages))
        return false;
    LogStep(run, kFactoryNumberStage, kStepDone, QString::number(answer.PPBlock.FactoryNumber));
    ShowMiniArchivePage(run);

    ArchiveFile file = CreateFile(run, {.Type = answer.DeviceType, .Software = answer.DeviceSoftware});
    LogStep(run, "Получаем миниархив ПП", kStepBegun);
    if (run.Request.ConnectionCode == ConnectionCode::Fl2Recorder)
        answer.DataType = kArchivesInRecorderLayout;
    if (!ReadPPDataTable(run.Request, answer))
        return LogFailure(run, "Ошибка при чтении миниархива ПП");
    ShowRecords(run, file, 0);
    return Complete(run);
}

} // namespace tamiq
