#include "flash/runs/card_runs.h"

#include "base/number_format.h"
#include "commands/common_block_place.h"
#include "commands/pages.h"
#include "device/flash_service_block.h"
#include "flash/media/card_programming.h"
#include "flash/media/usb_adapter.h"
#include "flash/runs/saving_steps.h"
#include "link/connect_device.h"
#include "link/identify_device.h"
#include "link/prepare_connection.h"

namespace tamiq {
namespace {

constexpr int kGaugeImageRead = 50;
const QString kUnfitFlash = "Неподходящий тип флэш памяти";

struct CardImage {
    std::vector<Bytes> Pages;
    std::optional<CommonBlockPlace> CommonBlock; ///< it holds the passwords
};

bool Warn(RunContext& run, const QString& text)
{
    run.View.ShowMessage(MessageIcon::Warning, "Внимание!", text);
    return false;
}

std::optional<ConnectionCode> FindUsbAdapter(RunContext& run, const CardLinks& links)
{
    if (const ConnectionCode code = links.FindAdapter(); IsUsbAdapter(code))
        return code;
    Warn(run, "Подключите Адаптер ПК тип 2/3");
    return std::nullopt;
}

/// Only a large memory in the recorder's own layout may go onto a card.
bool CheckImage(RunContext& run)
{
    const sAnswer& answer = run.Answer;
    OpeningSteps quietSteps(run, SavingPlan(run, {}));
    ConnectDevice(run.Request, run.Answer);
    if (!quietSteps.Identify())
        return false;
    LogStep(run, "Тип флэш-памяти определен", kStepDone, MemoryText(answer));
    if (!IsLargeFlash(answer.FlashType))
        return ReportFailure(run, kUnfitFlash, ErrorCode::CardTypeUnsupported);

    OpeningSteps steps(run, {});
    if (!steps.ReadServiceBlock())
        return false;
    steps.LogRefinedIdentity();
    return answer.DataType == kArchivesInRecorderLayout ||
           ReportFailure(run, "Неподходящий тип записи архивов", ErrorCode::CardTypeUnsupported);
}

bool LoadImage(RunContext& run, CardImage& image)
{
    image.CommonBlock = CommonBlockPlaceOf(run.Answer.Firmware, MemoryLayoutMode::Recorder);
    return RunPageLoop(run, {.Last = run.Request.PageCount - 1,
                             .GaugeTo = kGaugeImageRead,
                             .CancelText = kFileReadingCancelled,
                             .FailureText = "Ошибка при чтении данных из файла",
                             .Move = PageReader(run),
                             .Store = [&image](ByteView page) {
                                 image.Pages.emplace_back(page.begin(), page.end());
                                 return true;
                             }});
}

bool OpenNorCard(RunContext& run)
{
    sAnswer& answer = run.Answer;
    LogStep(run, "Устанавливаем соединение с адаптером ПК", kStepBegun);
    if (!ConnectDevice(run.Request, answer))
        return ReportFailure(run, "Соединение НЕ установлено");
    LogStep(run, "Соединение с адаптером ПК установлено", kStepDone);

    LogQuietly(run, "Определяем производителя и тип флэш-памяти", kStepBegun);
    if (!IdentifyDevice(run.Request, answer))
        return ReportFailure(run, "Производитель и пип флэш-памяти не определен");
    LogStep(run, "Производитель, интерфейс и тип флэш-памяти определен", kStepDone,
            QString("Производитель: 0x%1; Интерфейс: 0x%2; Емкость: 0x%3")
                .arg(FormatHex(answer.JedecId[0], 2), FormatHex(answer.JedecId[1], 2),
                     FormatHex(static_cast<int>(answer.FlashType), 2)));
    return answer.FlashType == FlashType::Nor ||
           ReportFailure(run, kUnfitFlash, ErrorCode::CardTypeUnsupported);
}

bool EraseAndWait(RunContext& run)
{
    constexpr std::chrono::milliseconds kPoll(300);
    constexpr std::uint8_t kNoChipAnswers = 0xFF;

    LogQuietly(run, "Стираем флэш-память", kStepBegun);
    if (!FlashChipErase(run.Request, run.Answer))
        return ReportFailure(run, "Ошибка стирания флэш-памяти");

    LogQuietly(run, "Ожидаем готовности флэш-памяти", kStepBegun);
    for (;; run.Request.Clock->Pause(kPoll)) {
        const auto status = FlashReadStatus(run.Request, run.Answer);
        if (!status)
            return ReportFailure(run, "Ошибка ожидания готовности флэш-памяти");
        if (*status == kNoChipAnswers)
            return ReportFailure(run, "Проверьте флэш-память", ErrorCode{kNoChipAnswers});
        if (Cancelled(run, "Процесс записи файла во внешний флэш-носитель прерван!"))
            return false;
        if (!(*status & kFlashStatusBusy))
            return true;
    }
}

bool ProgramCard(RunContext& run, const CardImage& image)
{
    // The last page goes first, as "page 0" of the log.
    constexpr int kServicePageStep = -1;
    const int lastPage = run.Request.PageCount - 1;
    const auto program = [&](int step) {
        const int page = step == kServicePageStep ? lastPage : step;
        const bool secret = image.CommonBlock && image.CommonBlock->Page == page;
        return FlashWritePage(run.Request, run.Answer, page, image.Pages.at(page),
                              secret ? PageContent::Secret : PageContent::Plain);
    };
    return RunPageLoop(run, {.First = kServicePageStep,
                             .Last = lastPage - 1,
                             .GaugeFrom = kGaugeImageRead,
                             .BeforeText = "Записываем страницу ",
                             .AfterText = "Записали страницу № ",
                             .CancelText = "Процесс записи данных во флэш прерван!",
                             .FailureText = "Ошибка при записи во флэш",
                             .Move = program});
}

} // namespace

bool WriteImageToCard(RunContext& run, const CardLinks& links)
{
    BeginRun(run, WorkPage::FileLog);
    const bool fromFl2 = !run.Options.NewBinFile.isEmpty();
    if (!fromFl2 && run.Options.BinFile.isEmpty())
        return Warn(run, "Выберите fl2- или bin-файл");
    if (!links.Prepare(fromFl2 ? ConnectionCode::Fl2Card : ConnectionCode::CardDump) || !CheckImage(run))
        return false;

    const auto adapter = FindUsbAdapter(run, links);
    CardImage image;
    if (!adapter || !LoadImage(run, image))
        return false;
    CloseConnection(run.Request);

    if (!links.Prepare(*adapter) || !OpenNorCard(run) || !EraseAndWait(run) || !ProgramCard(run, image))
        return false;
    LogStep(run, "Флэш записана");
    return true;
}

bool EraseCard(RunContext& run, const CardLinks& links)
{
    BeginRun(run, WorkPage::FileLog);
    const auto adapter = FindUsbAdapter(run, links);
    if (!adapter || !links.Prepare(*adapter) || !OpenNorCard(run) || !EraseAndWait(run))
        return false;
    LogStep(run, "Флэшка стерта");
    return true;
}

bool TestCardReading(RunContext& run, const CardLinks& links)
{
    const ConnectionCode found = links.FindAdapter();
    // Without any adapter, the preparation asks for one.
    if (!links.Prepare(IsUsbAdapter(found) ? found : ConnectionCode::Ft4222))
        return false;

    OpeningSteps steps(
        run, {.CancelText = "Процесс получения всех архивов прерван!",
              .NamesOnlyMemory = [](ConnectionCode code) { return code == ConnectionCode::Cp2130; }});
    if (!steps.BeginAndConnect() || !steps.Identify())
        return false;
    steps.LogIdentity();

    const int pageCount = run.Request.PageCount;
    const int runLength = PagesPerRun(run.Request);
    for (int page = 0; page + runLength <= pageCount; page += runLength) {
        if (!steps.GoOn())
            return false;
        if (!ReadPage(run.Request, run.Answer, page))
            return ReportFailure(run, kPageNotRead);
        run.View.SetProgress(kStepDone * (page + runLength) / pageCount);
    }
    return true;
}

} // namespace tamiq
