#include "base/version.h"
#include "commands/block_readers.h"
#include "commands/pages.h"
#include "device/flash_service_block.h"
#include "flash/media/fl2_writer.h"
#include "flash/runs/image_runs.h"
#include "flash/runs/saving_steps.h"
#include "flash/runs/used_pages.h"

#include <QDir>
#include <QFileInfo>

namespace tamiq {
namespace {

const QString kFindingNumber = "Определяем № прибора";
const QString kNumberNotFound = "№ прибора не определен";
const QString kRefiningFirmware = "Уточняем версию прошивки";
const QString kFirmwareNotRefined = "Не вышло уточнить версию прошивки";

class Fl2Saving {
public:
    explicit Fl2Saving(RunContext& run)
        : run_(run), request_(run.Request), answer_(run.Answer),
          steps_(run, SavingPlan(run, kSavingCancelled))
    {
    }

    bool Run()
    {
        steps_.Begin();
        if (!Fl2Writer::Accepts(request_.ConnectionCode))
            return ReportFailure(run_, kFileNotSaved, ErrorCode::ConnectionUnsupported);
        if (!steps_.Connect() || !steps_.GoOn() || !IdentifyMemory(run_, steps_))
            return false;
        steps_.LogIdentity();
        if (!steps_.GoOn() || !(IsCopy() ? ExamineCopy() : ExamineRecorder()) || !steps_.GoOn())
            return false;
        const auto path = ChoosePath();
        return path && WriteImage(*path);
    }

private:
    /// A card or a dump, which has a service page of its own.
    bool IsCopy() const { return IsFlashSource(request_.ConnectionCode); }

    bool ExamineRecorder()
    {
        LogQuietly(run_, kFindingNumber, kStepBegun);
        if (!Guarded(answer_, ErrorCode::CurrentValuesReadError,
                     [this] { return ReadPPFactoryNumber(request_, answer_); }))
            return ReportFailure(run_, kNumberNotFound);
        TakeDeviceNumber(answer_.PPBlock.FactoryNumber);

        LogQuietly(run_, kRefiningFirmware, kStepBegun);
        if (!ReadCommonBlock(request_, answer_)) {
            LogFailure(run_, kFirmwareNotRefined);
            if (!ToleratesCommonBlockFailure(run_))
                return ShowFailure(run_);
        }
        AskOtherTransducers();
        LogFirmware();
        return true;
    }

    /// A transducer's type tells how its block is laid out and whether its losses are hourly.
    void AskOtherTransducers()
    {
        if (!answer_.Firmware.Is800Family())
            return;
        for (int transducer = 2; transducer <= kTransducerCount; ++transducer) {
            const BorrowedChannel channel(request_, transducer);
            const auto kind = answer_.Common800.IsConnected(transducer) ? AskTransducerKind(request_, answer_)
                                                                        : std::nullopt;
            otherKinds_.push_back(kind.value_or(TransducerKind{}));
        }
    }

    bool ExamineCopy()
    {
        CheckServiceBlock();
        answer_.Firmware = kFirmwareUnknown;
        if (!Guarded(answer_, ErrorCode::CardReadError,
                     [this] { return ReadPage(request_, answer_, request_.PageCount - 1); }))
            return ReportFailure(run_, "Ошибка при чтении данных из флэшки/регистратора");
        servicePage_ = answer_.Payload;

        const FlashServiceBlock block(servicePage_);
        answer_.RecorderModel = block.RecorderModel();
        answer_.DeviceType = block.DeviceType(request_.PPNumber);

        LogQuietly(run_, kFindingNumber, kStepBegun);
        if (block.DataType() >= kCurrentValueRecords && block.DataType() <= kTelemetryLog) {
            TakeDeviceNumber(block.FactoryNumber(1));
            return true;
        }
        if (Firmware(block.Firmware()).In({{500, 599}, {609, 629}, {700, 999}}))
            answer_.Firmware = block.Firmware();
        if (block.DataType() != kArchivesInRecorderLayout)
            return ExamineBlocksOfCopy();

        // A failed check has not told these, and they say where the archives end and the passwords lie.
        answer_.DataType = kArchivesInRecorderLayout;
        answer_.Build = block.Build();
        request_.MemoryLayoutMode = MemoryLayoutMode::Recorder;

        TakeDeviceNumber(block.FactoryNumber(1));
        LogQuietly(run_, kRefiningFirmware, kStepBegun);
        LogFirmware();
        return true;
    }

    /// A badly written card is saved all the same.
    void CheckServiceBlock()
    {
        constexpr int kGaugeChecked = 4;
        LogQuietly(run_, "Проверяем корректность записи флэш/файла", kStepBegun);
        if (!ReadFlashHeader(request_, answer_)) {
            LogFailure(run_, "Ошибка записи флэш");
            if (answer_.ErrorCode == ErrorCode::ServiceBlockInvalid)
                run_.View.ShowMessage(MessageIcon::Warning, "Внимание!", ErrorText(answer_.ErrorCode));
        }
        if (answer_.Firmware.IsVekta()) {
            steps_.LogRefinedIdentity();
            run_.View.SetProgress(kGaugeChecked);
        }
    }

    bool ExamineBlocksOfCopy()
    {
        LogQuietly(run_, kRefiningFirmware, kStepBegun);
        if (!ReadCommonBlock(request_, answer_))
            return ReportFailure(run_, kFirmwareNotRefined);
        LogFirmware();

        if (IsLargeFlash(request_.FlashType) && IsVirtualChannel(request_.PPNumber))
            request_.PPNumber = 1;
        if (!ReadConstantsPages(request_, answer_))
            ReportFailure(run_, kNumberNotFound);
        TakeDeviceNumber(answer_.PPBlock.FactoryNumber);
        return true;
    }

    /// The service page has room for 16 bits of it.
    void TakeDeviceNumber(std::uint32_t number)
    {
        deviceNumber_ = static_cast<std::uint16_t>(number);
        LogQuietly(run_, "Определен № прибора", kStepDone, QString("№ прибора: %1").arg(deviceNumber_));
    }

    void LogFirmware()
    {
        constexpr int kProgress = 1;
        LogQuietly(run_, "Уточнена версия прошивки регистратора", kProgress,
                   QString("Прошивка: %1").arg(answer_.Firmware.Number()));
    }

    /// "10431 (2024.03.07) (14-05-09 v.1.0.0.7).fl2": a copy is named after the day on which it was made.
    QString FileName() const
    {
        const CivilTime now = ToCivil(request_.Clock->Now());
        const CivilTime made = IsCopy() ? FlashServiceBlock(servicePage_).Time() : now;
        const int width = MakeDate(made.Year, made.Month, made.Day) ? 2 : 0;
        return QString::asprintf("%d (%d.%0*d.%0*d) (%02d-%02d-%02d v.", deviceNumber_, made.Year, width,
                                 made.Month, width, made.Day, now.Hour, now.Minute, now.Second) +
               ProgramVersion() + ").fl2";
    }

    std::optional<QString> ChoosePath()
    {
        const QString& folder = run_.Options.FL2FilesAutoSaveDir;
        const bool automatic = run_.Options.FL2andReportAutoSaveToDir;
        if (automatic && !folder.isEmpty())
            QDir().mkpath(folder);
        const bool hasFolder = QFileInfo(folder).isDir();
        const QString path = hasFolder ? QDir(folder).filePath(FileName()) : FileName();
        if (automatic && hasFolder)
            return path;
        return AskWhereToSave(run_,
                              {.Filter = "Файлы fl2 (*.fl2)", .ProposedPath = path, .DefaultSuffix = "fl2"});
    }

    bool WriteImage(const QString& path)
    {
        Fl2Writer writer;
        if (!CheckOutput(run_, writer, writer.Create(path, request_.ConnectionCode)))
            return false;

        const int lastPage = request_.PageCount - 1;
        const PageLoop read{
            .Last = run_.Options.ReadAllFlashToFile ? lastPage - 1 : LastUsedPage(request_, answer_),
            .CancelText = kSavingCancelled,
            .FailureText = kPageNotRead,
            .Move = PageReader(run_),
            .Store = [&](ByteView page) { return CheckOutput(run_, writer, writer.WritePage(page)); }};

        // Readers know an image by its size, so the pages that were not read are written as zeros.
        PageLoop rest = read;
        rest.First = read.Last + 1;
        rest.Last = lastPage;
        rest.AfterText = "Прочитали страницу ";
        rest.Move = [&](int page) {
            answer_.Payload = page == lastPage ? ServicePage() : Bytes(request_.PageSize);
            return true;
        };
        return RunPageLoop(run_, read) && RunPageLoop(run_, rest) && FinishFile(run_, writer);
    }

    Bytes ServicePage() const
    {
        return IsCopy() ? servicePage_
                        : MakeServicePage(answer_, deviceNumber_, request_.Clock->Now(), otherKinds_);
    }

    RunContext& run_;
    sRequest& request_;
    sAnswer& answer_;
    OpeningSteps steps_;
    std::uint16_t deviceNumber_ = 0;
    std::vector<TransducerKind> otherKinds_; ///< of a recorder
    Bytes servicePage_;                      ///< of a copy
};

} // namespace

bool ReadMemoryToFl2File(RunContext& run)
{
    return Fl2Saving(run).Run();
}

} // namespace tamiq
