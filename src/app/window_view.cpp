#include "app/window_view.h"

#include "app/settings/settings.h"
#include "platform/message_pump.h"
#include "platform/standard_error.h"
#include "report/render/report_preview.h"

namespace tamiq {

void ShowMessage(Workbench& window, MessageIcon icon, const QString& caption, const QString& text)
{
    // Nobody closes the box of an unattended run, which would wait for that even under a display.
    if (window.State.Unattended)
        ToStandardError(caption, text);
    else
        window.Env.Dialogs.ShowMessage(icon, caption, text);
}

void WindowView::ShowMessage(MessageIcon icon, const QString& caption, const QString& text)
{
    tamiq::ShowMessage(window_, icon, caption, text);
}

void WindowView::NoteFault(const QString& caption, const QString& text)
{
    ToStandardError(caption, text);
}

bool WindowView::Ask(const QString& caption, const QString& text)
{
    return window_.Env.Dialogs.Ask(QuestionKind::YesNo, caption, text);
}

std::optional<QString> WindowView::ChooseFile(const FileQuestion& question)
{
    const auto file = window_.Env.Dialogs.ChooseFile(question);
    return file ? std::optional(file->Path) : std::nullopt;
}

void WindowView::SetProgress(int percent)
{
    // Left alone, the gauge would paint every step at once instead of waiting for the pump.
    QProgressBar& gauge = *window_.Ui.AOPAll->apbAnyProgress;
    gauge.setUpdatesEnabled(false);
    gauge.setValue(std::clamp(percent, kStepBegun, kStepDone));
    gauge.setUpdatesEnabled(true);
}

std::chrono::seconds WindowView::CurrentDataPeriod() const
{
    return std::chrono::seconds(window_.Ui.Action->txCurrentDataPeriod->value());
}

void WindowView::MarkConnected(bool notifierOnline)
{
    window_.Ui.Connect->MarkConnected(window_.State.Request.ConnectionCode, notifierOnline);
}

void WindowView::ShowMeterCaption(const QString& text)
{
    window_.Ui.window()->setWindowTitle(window_.State.MainCaption + text);
}

void WindowView::ShowPriborNumber(const QString& number)
{
    window_.Ui.Connect->cmbPriborNumber->setEditText(number);
}

void WindowView::SaveDeviceConnectParams(int priborNumber)
{
    tamiq::SaveDeviceConnectParams(window_, priborNumber);
}

void WindowView::ShowPlantNames(const QString& plant, const QString& supplier, const QString& customer)
{
    window_.Ui.Additional->ShowPlantNames(plant, supplier, customer);
}

bool WindowView::AwaitMockUpApproval()
{
    constexpr std::chrono::milliseconds kPoll(50);
    WindowState& state = window_.State;
    state.CommonBlockMockUpApproved = false;
    ShowPage(WorkPage::DeviceData);
    window_.Ui.AOPPeriodChoice->Open(PeriodPage::Service);
    while (!state.CommonBlockMockUpApproved && !state.CancelRequested) {
        window_.Env.Clock.Pause(kPoll);
        PumpMessages();
    }
    window_.Ui.AOPPeriodChoice->hide();
    return !state.CancelRequested;
}

void WindowView::ShowReport(std::shared_ptr<const Report> report)
{
    MainPages& ui = window_.Ui;
    if (!ui.Options->chbReportPreviewExtern->isChecked()) {
        if (!embeddedPreview_) {
            embeddedPreview_ = MakePreview(ui.AOPAll->aopReport);
            ui.AOPAll->aopReport->layout()->addWidget(embeddedPreview_);
        }
        ShowPage(WorkPage::Report);
        embeddedPreview_->ShowReport(std::move(report));
        embeddedPreview_->setFocus();
        return;
    }

    if (!externalPreview_) {
        externalPreview_ = Named("frmReportPreview", MakePreview(&ui));
        externalPreview_->setWindowFlag(Qt::Window);
        externalPreview_->setWindowTitle("Отчет");
        externalPreview_->resize(ui.window()->size());
    }
    externalPreview_->show();
    externalPreview_->ShowReport(std::move(report));
    externalPreview_->raise();
    externalPreview_->activateWindow();
}

void WindowView::ScrollReport(int wheelDelta)
{
    if (embeddedPreview_)
        embeddedPreview_->ScrollByWheel(wheelDelta);
}

ReportPreview* WindowView::MakePreview(QWidget* parent)
{
    return new ReportPreview(
        *this, [this] { return window_.Ui.Options->txAutoSaveReportFilesDir->text(); }, parent);
}

RunOptions ReadRunOptions(const Workbench& window)
{
    const MainPages& ui = window.Ui;
    const UserChoices& choices = window.State.Choices;
    const OptionsPage& options = *ui.Options;
    const ServicePage& service = *ui.Service;

    RunOptions run;
    run.ChosenConnectionCode = choices.ChosenConnectionCode;
    run.TypeArchChoice = choices.TypeArchChoice;
    run.PeriodChoice = choices.PeriodChoice;
    run.PeriodFrom = choices.PeriodFrom;
    run.PeriodTo = choices.PeriodTo;
    run.PriborNumber = ui.Connect->cmbPriborNumber->currentText();
    run.PPNumber = ui.Connect->txPPNumber->value();
    run.Digits = service.Digits();
    run.FramDumpAddend = window.State.Settings.FramDumpAddend;
    run.ShowEmptyAnyProcess = options.chbShowEmptyAnyProcess->isChecked();
    run.SaveConnectParamForPribor = options.chbSaveConnectParamForPribor->isChecked();

    run.ShowRawEvents = options.chbShowRawEvents->isChecked();
    run.FollowReading = options.chbFollowReading->isChecked();
    run.AutoSaveArchFiles = options.chbAutoSaveArchFiles->isChecked();
    run.AutoSaveArchFilesDir = options.txAutoSaveArchFilesDir->text();
    run.ReadDiagnosArchAllRay = ui.Additional->chbReadDiagnosArchAllRay->isChecked();
    run.DiagRayCount = ui.Additional->txDiagRayCount->value();

    run.BuildReportHead = options.chbBuildReportHead->isChecked();
    run.Build3PagesReport = options.chbBuild3PagesReport->isChecked();
    run.BuildReducedReport = options.chbBuildReducedReport->isChecked();
    run.UseUserReportHourInReport = options.chbUseUserReportHourInReport->isChecked();
    run.ReportHour = ui.Action->txReportHour->value();

    run.ReadRAMoverRS = options.chbReadRAMoverRS->isChecked();
    run.VektaQFenRAM = options.chbVektaQFenRAM->isChecked();

    run.ReadAllFlashToFile = options.chbReadAllFlashToFile->isChecked();
    run.FL2andReportAutoSaveToDir = options.chbFL2andReportAutoSaveToDir->isChecked();
    run.FL2FilesAutoSaveDir = options.txFL2FilesAutoSaveDir->text();
    run.NewBinFile = ui.Connect->txNewBinFile->text();
    run.BinFile = ui.Service->txBinFile->text();

    run.ServiceMode = ui.InServiceMode();
    run.IgnoreFlashCorrect = service.chbIgnoreFlashCorrect->isChecked();
    run.DontReadCommonBlock = service.chbDontReadCommonBlock->isChecked();
    run.IgnoreCRCCommonBlock = service.chbIgnoreCRCCommonBlock->isChecked();
    run.IgnoreCorrectEEP = service.chbIgnoreCorrectEEP->isChecked();
    // Outside service mode the run would wait for a button that nobody can see.
    run.MockUpCommonBlock = run.ServiceMode && service.chbMockUpCommonBlock->isChecked();
    run.ShowEmptyRawEvents = service.chbShowEmptyRawEvents->isChecked();
    run.ShowEvents = service.chbShowEvents->isChecked();
    run.ShowErrorOnlyInProcess = service.chbShowErrorOnlyInProcess->isChecked();
    return run;
}

} // namespace tamiq
