#include "app/dispatcher.h"

#include "app/link_choice.h"
#include "app/link_test.h"
#include "device/channel.h"
#include "platform/standard_error.h"
#include "report/render/report_output.h"
#include "report/render/report_preview.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace tamiq {
namespace {

std::optional<Operation> ArchiveOperation(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Days: return Operation::DaysArchive;
    case ArchiveKind::Hours: return Operation::HoursArchive;
    case ArchiveKind::Events: return Operation::EventsArchive;
    case ArchiveKind::Constants: return Operation::ConstantsArchive;
    case ArchiveKind::GasChanges: return Operation::GasChangeArchive;
    case ArchiveKind::All: return Operation::AllArchives;
    case ArchiveKind::Diagnostics: return Operation::DiagnosticsArchive;
    default: return std::nullopt;
    }
}

std::optional<Operation> ReportOperation(ArchiveKind kind)
{
    switch (kind) {
    case ArchiveKind::Days: return Operation::DaysReport;
    case ArchiveKind::Hours: return Operation::HoursReport;
    default: return std::nullopt;
    }
}

std::optional<Operation> AdditionalOperation(AdditionalActionKind kind, ConnectionCode code)
{
    using Kind = AdditionalActionKind;
    switch (kind) {
    case Kind::Search:
        return code == ConnectionCode::ComAdapter ? Operation::SearchAdapter : Operation::SearchAddress;
    case Kind::ModemTuning: return Operation::ModemTuning;
    case Kind::ChangeGasConsist: return Operation::ChangeGasConsist;
    case Kind::SetReportHour: return Operation::SetReportHour;
    case Kind::SetDateTime: return Operation::SetDateTime;
    case Kind::ConnectPP: return Operation::ConnectPP;
    case Kind::DisconnectPP: return Operation::DisconnectPP;
    case Kind::SetPlantName: return Operation::SetPlantName;
    case Kind::MiniArchive: return Operation::MiniArchive;
    case Kind::DiagnosticsArchive: return Operation::DiagnosticsArchive;
    case Kind::DeviceData: return Operation::DeviceData;
    default: return std::nullopt;
    }
}

struct AutomaticRun {
    AutoRunMode Mode;
    ConnectionCode Code;
    ArchiveKind Archive;
    Operation Starts;
};

constexpr AutomaticRun kAutomaticRuns[] = {
    {AutoRunMode::Fl2Archives, ConnectionCode::ImageFile, ArchiveKind::All, Operation::AllArchives},
    {AutoRunMode::Fl1Archives, ConnectionCode::ImageFile, ArchiveKind::All, Operation::AllArchives},
    {AutoRunMode::DaysReportFromFile, ConnectionCode::ImageFile, ArchiveKind::Days, Operation::DaysReport},
    {AutoRunMode::HoursReportFromFile, ConnectionCode::ImageFile, ArchiveKind::Hours, Operation::HoursReport},
    {AutoRunMode::DaysReportFromDevice, ConnectionCode::Rtu, ArchiveKind::Days, Operation::DaysReport},
    {AutoRunMode::HoursReportFromDevice, ConnectionCode::Rtu, ArchiveKind::Hours, Operation::HoursReport},
};

/// A folder of the settings that is none, told on standard error as a value of the command line is:
/// "AutoSaveReportFilesDir "/x": нет такой папки; ...". The run still falls back as it did.
void TellOfUnusableFolder(const char* key, const QString& folder, const QString& taken)
{
    const QFileInfo found(folder);
    if (found.isDir())
        return;
    const QString why = folder.isEmpty() ? "папка не задана"
                        : found.exists() ? "не папка"
                                         : "нет такой папки";
    ToStandardError("Настройки", QString("%1 \"%2\": %3; %4").arg(key, folder, why, taken));
}

/// A start that came to nothing lets go of the file it opened. A link that the user opened stays.
void ReleasePreparedSource(sRequest& request)
{
    if (IsFlashSource(request.ConnectionCode))
        CloseConnection(request);
}

/// These pages come to the front even when their run fails at once, and must not show the last meter then.
void ClearResult(RunGrids& grids, WorkPage page)
{
    if (page == WorkPage::CurrentData) {
        grids.asCurrentData.ClearRows();
    } else if (page == WorkPage::MiniArchive) {
        grids.asMiniArch.ClearRows();
    } else if (page == WorkPage::DiagnosticsDays) {
        for (DiagnosticsGrids* const tables : {&grids.asDiagnosDaysArch, &grids.asDiagnosHoursArch}) {
            tables->PP.ClearRows();
            std::ranges::for_each(tables->Rays, &Grid::ClearRows);
        }
    }
}

/// An exception that escapes a worker is a failure like any other.
bool CallWorker(const OperationPlan& plan, Job& job)
{
    try {
        return plan.Worker(job);
    } catch (const std::exception&) {
        return ReportFailure(job.Run, "Операция не выполнена", ErrorCode::Unexpected);
    }
}

} // namespace

void Dispatcher::btStartAction1Click()
{
    Exclusively([this] {
        window_.Ui.AOPPeriodChoice->hide();
        window_.State.Choices.TypeAddActionChoice = AdditionalActionKind::None;
        window_.Ui.Action->ReadPressedAction();
        StartOrShowConnectPage();
    });
}

void Dispatcher::btStartAction3Click()
{
    Exclusively([this] {
        window_.State.Choices.TypeActionChoice = ActionKind::Additional;
        window_.Ui.Additional->ReadPressed();
        StartOrShowConnectPage();
    });
}

void Dispatcher::btStartAction2Click()
{
    Exclusively([this] { Dispatch(); });
}

void Dispatcher::Start(Operation operation)
{
    Exclusively([&] { Run(operation); });
}

void Dispatcher::StartAutomaticRun(const CommandLine& line)
{
    Exclusively([&] {
        const QScopedValueRollback unattended(window_.State.Unattended, true);
        RunAutomatically(line);
    });
}

void Dispatcher::btDialingClick()
{
    Exclusively([this] {
        const ConnectionCode code = ConnectionCodeFromChoice(window_);
        if (!IsFlashSource(code) && PrepareLink(window_, code))
            Run(Operation::LinkTest);
    });
}

void Dispatcher::btCancelDialClick()
{
    Exclusively([this] { HangUpLink(window_); });
}

// A tick that falls into a run is skipped, so it never comes between a request and its answer.
void Dispatcher::TimerCheckNotifierConnectTimer()
{
    Exclusively([this] {
        if (!WatchNotifier(window_))
            window_.Ui.Connect->TimerCheckNotifierConnect->stop();
    });
}

void Dispatcher::Exclusively(const std::function<void()>& work)
{
    if (busy_)
        return;
    {
        const QScopedValueRollback busy(busy_, true);
        window_.State.CancelRequested = false;
        work();
        window_.State.CancelRequested = false;
    }
    emit BecameIdle();
}

void Dispatcher::StartOrShowConnectPage()
{
    if (window_.Ui.Options->chbShowConnectTabBeforeAction->isChecked()) {
        window_.Ui.AOPLeft->ShowPage(LeftPage::Connect);
        window_.Ui.Connect->btStartAction2->setFocus();
    } else {
        Dispatch();
    }
}

void Dispatcher::Dispatch()
{
    if (!PrepareLink(window_, ConnectionCodeFromChoice(window_)))
        return;

    switch (window_.State.Choices.TypeActionChoice) {
    case ActionKind::Additional: DispatchAdditional(); break;
    case ActionKind::CurrentValues: Run(Operation::CurrentValues); break;
    case ActionKind::SaveImage: {
        using enum ConnectionCode;
        const bool fromImage =
            IsOneOf(window_.State.Request.ConnectionCode, {ImageFile, Fl2Recorder, Fl2Card});
        Run(fromImage ? Operation::ExportImage : Operation::SaveImage);
        break;
    }
    default: DispatchArchiveOrReport();
    }
}

void Dispatcher::DispatchAdditional()
{
    const UserChoices& choices = window_.State.Choices;
    const auto operation = AdditionalOperation(choices.TypeAddActionChoice, choices.ChosenConnectionCode);
    if (operation && window_.Ui.Additional->IsOffered(choices.TypeAddActionChoice))
        Run(*operation);
    else
        ReleasePreparedSource(window_.State.Request);
}

void Dispatcher::DispatchArchiveOrReport()
{
    window_.Ui.Action->ReadPressedArchiveChoices();
    const UserChoices& choices = window_.State.Choices;
    const bool views = choices.TypeActionChoice == ActionKind::ViewArchives;
    const bool reports = choices.TypeActionChoice == ActionKind::BuildReport;

    if (views && IsVirtualChannel(window_.State.Request.PPNumber) &&
        choices.TypeArchChoice > ArchiveKind::Hours) {
        view_.ShowMessage(MessageIcon::Information, "Неверные исходные данные",
                          "У виртуальных каналов нет архива событий/констант/изенения состава.");
        Finish(PlanOf(Operation::AllArchives), false);
        return;
    }

    const auto operation =
        views ? ArchiveOperation(choices.TypeArchChoice) : ReportOperation(choices.TypeArchChoice);
    if ((views || reports) && operation && ConfirmPeriod())
        Run(*operation);
    else
        ReleasePreparedSource(window_.State.Request);
}

bool Dispatcher::ConfirmPeriod()
{
    UserChoices& choices = window_.State.Choices;
    const auto period = window_.Ui.AOPPeriodChoice->Selected(choices.PeriodChoice);
    if (!period)
        return true;
    choices.PeriodFrom = period->From;
    choices.PeriodTo = period->To;
    return std::ranges::all_of(
        PeriodWarnings(choices.PeriodChoice, *period, window_.Env.Clock.Now()), [this](ErrorCode warning) {
            return window_.Env.Dialogs.Ask(QuestionKind::OkCancel, "Внимание!", ErrorText(warning));
        });
}

void Dispatcher::RunAutomatically(const CommandLine& line)
{
    const auto run = std::ranges::find(kAutomaticRuns, line.Mode, &AutomaticRun::Mode);
    if (run == std::end(kAutomaticRuns))
        return;
    MainPages& ui = window_.Ui;
    if (line.Mode == AutoRunMode::Fl2Archives) {
        ui.Connect->rgConnectType->SetItemIndex(ConnectPage::kFileProtocol);
        rgConnectTypeClick(window_);
    }

    UserChoices& choices = window_.State.Choices;
    choices.ChosenConnectionCode = run->Code;
    if (!PrepareLink(window_, run->Code))
        return;
    choices.TypeActionChoice = line.ReportPeriod ? ActionKind::BuildReport : ActionKind::ViewArchives;
    choices.TypeArchChoice = run->Archive;
    choices.PeriodChoice = line.ReportPeriod ? *line.PeriodChoice : PeriodKind::Whole;
    if (line.ReportPeriod) {
        choices.PeriodFrom = line.ReportPeriod->From;
        choices.PeriodTo = line.ReportPeriod->To;
    }
    if (run->Code == ConnectionCode::Rtu)
        ui.Options->chbReportPreviewExtern->setChecked(false);
    if (ui.Options->chbAutoSaveArchFiles->isChecked()) {
        TellOfUnusableFolder("AutoSaveArchFilesDir", ui.Options->txAutoSaveArchFilesDir->text(),
                             "текстовые файлы архивов не пишутся");
    }

    const auto report = Run(run->Starts);
    if (!report)
        return;
    if (line.PdfAutoSave) {
        const QString folder = ui.Options->txAutoSaveReportFilesDir->text();
        const QString path = ReportPdfPath(*report, folder);
        TellOfUnusableFolder("AutoSaveReportFilesDir", folder,
                             "отчет пишется в текущую папку " + QFileInfo(path).absolutePath());
        const std::optional<QString> saved = SaveNewReportPdf(*report, path, view_);
        if (!saved)
            return;
        // Where the name was taken, the file has another: only this line tells a job which.
        ToStandardOutput(*saved);
    }
    if (line.AutoExit)
        window_.Env.Terminate();
}

std::shared_ptr<const Report> Dispatcher::Run(Operation operation)
{
    const OperationPlan& plan = PlanOf(operation);
    WindowState& state = window_.State;
    state.Request.ActionLogGrid = &state.Log(plan.LogPage);
    state.Request.ExchangeLogMemo =
        window_.Ui.Service->chbDontLogCOMPort->isChecked() ? nullptr : &state.ExchangeLog;
    RunContext context{state.Request, state.Answer, ReadRunOptions(window_), state.Grids, view_};
    context.Options.Unattended = state.Unattended;
    Job job{context, window_};

    const bool framed = plan.Frame != RunFrame::InPlace;
    if (framed)
        OpenPages(plan);
    const bool succeeded = CallWorker(plan, job);
    if (!succeeded && context.Options.Unattended)
        NoteFailure(context);
    if (framed)
        Finish(plan, succeeded);

    if (!succeeded || !job.MadeReport)
        return nullptr;
    view_.ShowReport(job.MadeReport);
    return job.MadeReport;
}

void Dispatcher::OpenPages(const OperationPlan& plan)
{
    MainPages& ui = window_.Ui;
    WorkArea& pages = *ui.AOPAll;
    window_.State.Log(plan.LogPage).ClearRows();
    window_.State.ExchangeLog.ClearRows();
    ClearResult(window_.State.Grids, plan.ResultPage);
    if (plan.ResultPage == WorkPage::DiagnosticsDays)
        pages.ShowRayTabs({}); // the run shows the rays that it reads
    pages.ShowOnly(plan.LogPage);
    pages.ShowTab(WorkPage::ExchangeLog);

    if (plan.Frame == RunFrame::KeepsLink) {
        ui.ShowWorkArea();
    } else {
        ui.Collapse();
        pages.ShowTab(WorkPage::Progress);
        pages.ShowStagesOf(window_.State.Log(plan.LogPage));
        view_.SetProgress(kStepBegun);
        if (ui.Options->chbShowEmptyAnyProcess->isChecked())
            pages.ShowPage(WorkPage::Progress);
    }
    ui.btCancelArchieveAction->show();
    QApplication::processEvents();
}

void Dispatcher::Finish(const OperationPlan& plan, bool succeeded)
{
    MainPages& ui = window_.Ui;
    WorkArea& pages = *ui.AOPAll;
    if (plan.Frame != RunFrame::KeepsLink) {
        CloseConnection(window_.State.Request);
        if (!window_.State.Request.Port.IsOpen() && !window_.State.Request.TcpClient.Connected())
            ui.Connect->MarkDisconnected();
        // The calendars stay closed, which leaves their room to the result. The card's read test leaves the
        // service panel that started it in sight.
        const bool backToLink = plan.LogPage == WorkPage::AddActionLog || plan.Id == Operation::CardRead;
        ui.ArrangeFor(backToLink ? LeftPage::Connect : LeftPage::Additional);
    }
    ui.btCancelArchieveAction->hide();

    const WorkPage front = succeeded || plan.Frame != RunFrame::ResultOrLog ? plan.ResultPage : plan.LogPage;
    if (pages.isHidden())
        pages.ShowOnly(front);
    ui.ShowWorkArea();
    if (plan.Frame == RunFrame::ResultOrLog)
        pages.ShowTab(WorkPage::Progress, false);
    if (plan.ResultPage == WorkPage::DiagnosticsDays)
        pages.ShowTab(WorkPage::DiagnosticsHours);
    pages.setCurrentIndex(0); // scrolls the tabs back from the progress page, which is the last one
    pages.ShowPage(front);
}

} // namespace tamiq
