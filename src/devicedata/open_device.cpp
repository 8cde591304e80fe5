#include "devicedata/open_device.h"

#include "base/number_format.h"
#include "commands/block_readers.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "devicedata/common_block_grid.h"
#include "devicedata/full_block_grid.h"
#include "devicedata/pp_block_grid.h"
#include "link/connect_device.h"
#include "link/identify_device.h"
#include "link/waits.h"

#include <algorithm>

namespace tamiq {
namespace {

constexpr int kGaugeConnected = 2;
constexpr int kGaugeIdentified = 4;
constexpr int kGaugeCommonBlock = 6;
constexpr int kGaugePlantNames = 8;
constexpr int kGaugePPBlock = 10;

QString RecorderText(const sAnswer& answer)
{
    return QString("Тип регистратора: ВД-%1; Прошивка: %2")
        .arg(answer.RecorderModel)
        .arg(answer.Firmware.Number());
}

QString BuildText(const sAnswer& answer, QChar separator)
{
    return answer.Build != 0 ? separator + QString::number(answer.Build) : QString();
}

QString DeviceTypeText(const sAnswer& answer)
{
    if (!answer.Firmware.In(951, 999))
        return {};
    return QString("; Тип прибора: %1; Тип данных: 0x%2")
        .arg(answer.DeviceType)
        .arg(FormatHex(answer.DataType, 2));
}

bool Passes(const OpeningPlan::Hook& gate, RunContext& run)
{
    return !gate || gate(run);
}

/// The type tells how the transducer's block is laid out, and whether its losses are hourly.
void WarnOfGuessedType(RunContext& run)
{
    Caution(run, QString("ПП не ответил, его тип принят равным %1: данные ПП и потери могут быть неверны!")
                     .arg(run.Answer.DeviceType));
}

bool CapturesPrintout(const RunContext& run)
{
    return run.Options.ChosenConnectionCode == ConnectionCode::Printout;
}

} // namespace

bool IsMultiChannel(const RunContext& run)
{
    return run.Answer.Firmware.In({{800, 899}, {609, 629}, {970, 1000}});
}

bool IsMultiChannelWithLargeFlash(const RunContext& run)
{
    return IsMultiChannel(run) && IsLargeFlash(run.Request.FlashType);
}

bool IsOneHourImage(const RunContext& run)
{
    return run.Request.ConnectionCode == ConnectionCode::Fl1 && run.Answer.Fl1OneHourImage == 1;
}

std::vector<int> VirtualChannelMembers(const RunContext& run)
{
    return IsMultiChannel(run) ? run.Answer.Common800.FormulaOf(run.Request.PPNumber).Members()
                               : std::vector<int>();
}

QString MemoryText(const sAnswer& answer)
{
    return QString("Тип флэш-памяти: %1; Число каналов: %2")
        .arg(static_cast<int>(answer.FlashType))
        .arg(answer.ChannelCount);
}

bool RefuseMissingArchive(RunContext& run, const QString& text, WorkPage logPage)
{
    LogStep(run, text);
    run.View.ShowPage(logPage);
    return Fail(run.Answer, ErrorCode::NoSuchArchive);
}

bool RefuseVirtualChannel(RunContext& run, const QString& refusal)
{
    run.View.ShowMessage(MessageIcon::Information, kAttention, refusal);
    LogStep(run, kBadInput, kStepDone, refusal);
    return false;
}

bool AskToReadUnconnected(RunContext& run)
{
    return Ask(run, kAttention, "ПП не подключена! Все равно читать?");
}

bool ToleratesCommonBlockFailure(const RunContext& run)
{
    return run.Answer.ErrorCode == ErrorCode::CommonBlockCrc &&
           (!run.Request.PhoneNumber.isEmpty() || run.Options.IgnoreCRCCommonBlock);
}

bool OpenDevice(RunContext& run, const OpeningPlan& plan)
{
    OpeningSteps steps(run, plan);
    return steps.BeginAndConnect() && steps.IdentifyAndReadBlocks();
}

bool OpeningSteps::BeginAndConnect()
{
    Begin();
    return Connect() && GoOn();
}

bool OpeningSteps::IdentifyAndReadBlocks()
{
    if (!Identify())
        return false;
    LogIdentity();
    const bool printout = CapturesPrintout(run_);
    const bool fit = Passes(plan_.AfterIdentification, run_) && GoOn() && CheckChannel() &&
                     (printout || CheckFlashType()) && GoOn() &&
                     (!IsFlashSource(run_.Request.ConnectionCode) || CheckCopy()) && GoOn();
    if (!fit)
        return false;

    if (!SkipsBlocks()) {
        if (!GetCommonBlock())
            return false;
        if (IsFlashSource(run_.Request.ConnectionCode))
            LogRecorderType();
    }
    if (!GoOn())
        return false;
    if (!printout)
        GetPlantNames();
    if (!Passes(plan_.AfterPlantNames, run_) || !GoOn() || !(SkipsBlocks() || GetChannelBlocks()))
        return false;
    NameMeterAfterItsNumbers(run_);
    return GoOn() && Succeed(run_.Answer);
}

bool OpeningSteps::GoOn()
{
    return !Cancelled(run_, plan_.CancelText);
}

void OpeningSteps::Begin()
{
    BeginRun(run_, plan_.LogPage);
    // A run that skips a block must not show the last meter's in its place.
    PrepareCommonBlockGrid(run_.Grids, {});
    PrepareFullCBGrid(run_.Grids, {});
    PrepareEEPBlockGrid(run_.Grids, {});
}

bool OpeningSteps::Connect()
{
    Log("Устанавливаем соединение", kStepBegun);
    if (!ConnectDevice(run_.Request, run_.Answer))
        return ReportFailure(run_, "Соединение НЕ установлено");
    if (plan_.AwaitNotifier && run_.Answer.ErrorCode == ErrorCode::NotifierOffline)
        return plan_.AwaitNotifier(run_);
    MoveGauge(kGaugeConnected);
    Log("Соединение установлено", kStepDone);
    return true;
}

bool OpeningSteps::Identify()
{
    Log("Определяем тип флэш-памяти", kStepBegun);
    return IdentifyDevice(run_.Request, run_.Answer) || ReportFailure(run_, "Тип флэш-памяти не определен");
}

void OpeningSteps::LogIdentity()
{
    const sAnswer& answer = run_.Answer;
    QString detail;
    if (!plan_.NamesOnlyMemory(run_.Request.ConnectionCode))
        detail = RecorderText(answer) + (plan_.NamesBuild ? BuildText(answer, '/') : QString()) + "; ";
    detail += MemoryText(answer);
    MoveGauge(kGaugeIdentified);
    Log("Определен тип установленной в регистраторе флэш-памяти", kStepDone, detail);
}

bool OpeningSteps::CheckChannel()
{
    if (IsVirtualChannel(run_.Request.PPNumber) && run_.Answer.ChannelCount < kTransducerCount)
        return ReportFailure(run_, kBadInput, ErrorCode::NotMultiChannel);
    return true;
}

bool OpeningSteps::CheckFlashType()
{
    const FlashType type = run_.Request.FlashType;
    if (type == FlashType::None)
        return ReportFailure(run_, kBadSource, ErrorCode::CardNotPlugged);
    return CanHoldArchives(type) || ReportFailure(run_, kBadSource, ErrorCode::FlashUnfitForArchives);
}

bool OpeningSteps::CheckCopy()
{
    if (!ReadServiceBlock())
        return false;
    LogRefinedIdentity();
    if (!CheckHoldsArchives())
        return false;
    if (plan_.TakesOneHourImages && run_.Answer.Fl1OneHourImage == 1)
        ShowDeviceNumbersFromImage(run_);
    return true;
}

bool OpeningSteps::ReadServiceBlock()
{
    // The block has a number and a type for each transducer, but none for a virtual channel.
    const int channel = run_.Request.PPNumber;
    const BorrowedChannel first(run_.Request, IsVirtualChannel(channel) ? 1 : channel);
    if (ReadFlashHeader(run_.Request, run_.Answer))
        return true;
    LogFailure(run_, "Ошибка записи флэш");
    return run_.Options.IgnoreFlashCorrect || ShowFailure(run_);
}

void OpeningSteps::LogRefinedIdentity()
{
    const sAnswer& answer = run_.Answer;
    if (!plan_.LogsOnlyErrors) {
        LogStep(run_, "Уточнены тип и версия прошивки регистратора", kStepDone,
                RecorderText(answer) + BuildText(answer, '-') + DeviceTypeText(answer));
    }
}

bool OpeningSteps::CheckHoldsArchives()
{
    const sAnswer& answer = run_.Answer;
    if (answer.DataType == kArchivesInCardLayout ||
        (answer.DataType == kArchivesInRecorderLayout && WritesCardsInRecorderLayout(answer)))
        return true;
    return ReportFailure(run_, kBadSource, ErrorCode::FlashHoldsNoArchives);
}

bool OpeningSteps::SkipsBlocks() const
{
    const int imageVersion = run_.Answer.Fl1OneHourImage;
    const bool oneHourImage = plan_.TakesOneHourImages && (imageVersion == 1 || imageVersion == 255);
    return CapturesPrintout(run_) || run_.Options.DontReadCommonBlock || oneHourImage;
}

bool OpeningSteps::GetCommonBlock()
{
    Log("Получаем блок общих данных", kStepBegun);
    const bool sound = ReadCommonBlock(run_.Request, run_.Answer);
    if (!sound) {
        LogFailure(run_, "Ошибка в блоке общих данных");
        if (!ToleratesCommonBlockFailure(run_))
            return ShowFailure(run_);
    }

    // Outside service mode neither the editor nor its button can be seen.
    if (plan_.OffersMockUp && run_.Options.MockUpCommonBlock && run_.Options.ServiceMode && !EditMockUp())
        return false;
    ShowFullCommonBlock(run_);
    ShowCommonBlock(run_);
    if (!ConfirmTransducers())
        return false;
    if (run_.Answer.DeviceTypeGuessed)
        WarnOfGuessedType(run_);

    MoveGauge(kGaugeCommonBlock);
    if (sound)
        Log("Блок общих данных получен", kStepDone);
    run_.View.ShowTab(WorkPage::DeviceData);
    return true;
}

bool OpeningSteps::EditMockUp()
{
    PrepareCommonBlockGrid(run_.Grids, run_.Answer.Firmware);
    ShowFullCommonBlock(run_);
    run_.View.ShowPage(WorkPage::DeviceData);
    while (run_.View.AwaitMockUpApproval()) {
        const QStringList invalid = ApplyEditedCommonBlock(run_);
        if (invalid.isEmpty())
            return true;
        run_.View.ShowMessage(MessageIcon::Warning, kAttention, "Неверные значения: " + invalid.join("; "));
    }
    LogStep(run_, plan_.CancelText);
    return Fail(run_.Answer, ErrorCode::Cancelled);
}

bool OpeningSteps::ConfirmTransducers()
{
    const int channel = run_.Request.PPNumber;
    const CommonBlock800& block = run_.Answer.Common800;
    if (!IsVirtualChannel(channel)) {
        const bool asks =
            plan_.AsksAboutUnconnected && plan_.AsksAboutUnconnected(run_) && !block.IsConnected(channel);
        return !asks || AskToReadUnconnected(run_) || RefuseUnconnected();
    }

    if (const QString& refusal = plan_.VirtualChannelRefusal; !refusal.isEmpty() && IsMultiChannel(run_))
        return RefuseVirtualChannel(run_, refusal);
    const QString question =
        "ПП № %1, участвующая в суммарно-разностном канале, не подключена! Все равно читать?";
    return !plan_.ReadsMembers || std::ranges::all_of(VirtualChannelMembers(run_), [&](int member) {
        return block.IsConnected(member) || Ask(run_, kAttention, question.arg(member)) ||
               RefuseUnconnected();
    });
}

bool OpeningSteps::RefuseUnconnected()
{
    // The user who said No knows why the run ended; a scheduled job learns it from the failure that it tells.
    if (run_.Options.Unattended) {
        Fail(run_.Answer, ErrorCode::NoPPData);
        LogFailure(run_, kBadInput);
    }
    return false;
}

void OpeningSteps::LogRecorderType(bool withDeviceType)
{
    Log("Определен тип регистратора", kStepDone,
        RecorderText(run_.Answer) + (withDeviceType ? DeviceTypeText(run_.Answer) : QString()));
}

void OpeningSteps::GetPlantNames()
{
    Log("Получаем название предприятия", kStepBegun);
    const bool read = ReadPlantNames(run_.Request, run_.Answer);
    MoveGauge(kGaugePlantNames);
    if (read) {
        Log("Название предприятия получено", kStepDone);
    } else {
        LogFailure(run_, "Ошибка при чтении названия предприятия");
        LetLateAnswersPass(run_.Request, run_.Request.RetryCount, run_.Request.Timeout);
    }
    ShowPlantAndRepresentatives(run_);
    run_.View.ShowTab(WorkPage::DeviceData);
}

bool OpeningSteps::GetChannelBlocks()
{
    if (!IsVirtualChannel(run_.Request.PPNumber))
        return GetPPBlock(ReadConstantsPages);
    // The first member's number names the meter of a virtual channel, in every run as in its report.
    std::vector<int> members = VirtualChannelMembers(run_);
    if (!plan_.ReadsMembers && !members.empty())
        members.resize(1);
    return GetMemberBlocks(members);
}

bool OpeningSteps::GetPPBlock(BlockReader read)
{
    Log("Получаем блок данных ПП", kStepBegun);
    const bool sound = read(run_.Request, run_.Answer);
    if (!sound && !TolerateBlockFailure("Ошибка при чтении блока данных ПП"))
        return false;
    ShowPPBlock();
    MoveGauge(kGaugePPBlock);
    if (sound)
        Log("Блок данных ПП получен", kStepDone);
    return true;
}

bool OpeningSteps::GetMemberBlocks(const std::vector<int>& members)
{
    sAnswer& answer = run_.Answer;
    for (const int member : members) {
        const QString number = QString::number(member);
        Log("Получаем блок данных ПП " + number, kStepBegun);
        answer.PPBlock = {}; // a failed read must not leave this member with the block of the one before
        const BorrowedChannel channel(run_.Request, member);
        const bool sound = ReadConstantsPages(run_.Request, answer);
        if (!sound && !TolerateBlockFailure("Ошибка при чтении блока данных ПП " + number))
            return false;
        if (answer.MemberPPDataBlocks.empty())
            ShowPPBlock();
        // What an erased block decodes to is no member's, and its number would go into the report.
        answer.MemberPPDataBlocks.push_back(sound ? answer.PPBlock : PPDataBlock{});
        MoveGauge(gauge_ + 1);
        if (sound)
            Log("Блок данных ПП №" + number + "получен. ПП № " +
                    QString::number(answer.PPBlock.FactoryNumber),
                kStepDone);
        else
            Log("Блок данных ПП " + number + " не прочитан", kStepDone);
    }
    return true;
}

bool OpeningSteps::TolerateBlockFailure(const QString& stage)
{
    LogFailure(run_, stage);
    return run_.Options.IgnoreCorrectEEP || ShowFailure(run_);
}

void OpeningSteps::ShowPPBlock()
{
    constexpr int kHalfDone = 50;
    try {
        ShowPPDataBlock(run_);
    } catch (const std::exception&) {
        LogStep(run_, "Ошибка при декодировании блока ПП!!!", kHalfDone);
    }
    run_.View.ShowTab(WorkPage::DeviceData);
}

void OpeningSteps::Log(const QString& stage, int progress, const QString& detail)
{
    if (!plan_.LogsOnlyErrors)
        LogStep(run_, stage, plan_.Gauge == GaugeUse::Logged ? gauge_ : progress, detail);
}

void OpeningSteps::MoveGauge(int value)
{
    gauge_ = value;
    if (plan_.Gauge != GaugeUse::None)
        run_.View.SetProgress(value);
}

} // namespace tamiq
