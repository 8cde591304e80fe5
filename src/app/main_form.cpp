#include "app/main_form.h"

#include "app/formats/rtf_reader.h"
#include "app/link_choice.h"
#include "app/service_mode.h"
#include "app/settings/settings.h"
#include "app/windows/about_form.h"
#include "app/windows/on_screen.h"
#include "base/version.h"
#include "device/raw_events_grid.h"
#include "devicedata/common_block_grid.h"
#include "devicedata/full_block_grid.h"
#include "devicedata/pp_block_grid.h"
#include "platform/ftdi_libraries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace tamiq {
namespace {

constexpr std::chrono::milliseconds kStartUpDelay(500);

Operation OperationOf(CellButton button)
{
    switch (button) {
    case CellButton::GraduationReport: return Operation::GraduationReport;
    case CellButton::SettingsReport: return Operation::SettingsReport;
    default: return Operation::FramDump;
    }
}

} // namespace

TMainForm::TMainForm(Environment environment) : environment_(std::move(environment))
{
    setObjectName("MainForm");
    setWindowTitle(state_.MainCaption);
    setLayout(Column({&pages_}));
    move(0, 0);
    resize(TMainForm::sizeHint());

    state_.SettingsFile = environment_.ProgramFile(".INI");
    state_.Request.Clock = &environment_.Clock;
    state_.Request.Wiring = environment_.Wiring;
    state_.Request.CancelRequested = [this] { return state_.CancelRequested; };

    ConnectStarts();
    ConnectLinkControls();
    ConnectSidePages();
    connect(&StartUpTimer, &QTimer::timeout, this, &TMainForm::StartUpTimerTimer);
}

bool TMainForm::FormCreate()
{
    // Without its libraries the FT4222 adapter is simply not offered.
    LoadFtdiLibraries(QFileInfo(environment_.ProgramPath).path());

    constexpr Firmware kFirstLayout = 301;
    for (const auto prepare : {PrepareCommonBlockGrid, PrepareFullCBGrid, PrepareEEPBlockGrid})
        prepare(state_.Grids, kFirstLayout);
    SetupRawEventsGrid(state_.Grids.asRawEvents, RawEventsDate::Moment);
    commandLine_ = ParseCommandLine(environment_.Arguments, environment_.Clock.Now());
    // A run from the command line is unattended from the start: a settings file that it cannot read is told
    // of on standard error, not in a box that nobody closes.
    const QScopedValueRollback unattended(state_.Unattended, commandLine_.Mode != AutoRunMode::None);
    LoadSettingsFromIni(bench_);
    ApplyColorSchemes();
    // Restyling the window is slow, so it follows the lists only now that both are loaded.
    for (const QComboBox* const scheme : {pages_.Options->cmbColorOfTabs, pages_.Options->cmbColorOfPanels})
        connect(scheme, &QComboBox::currentIndexChanged, this, &TMainForm::ApplyColorSchemes);
    ApplyCommandLine();

    // The link comes first, because it decides which of the stored choices are on offer.
    ConnectionCodeFromChoice(bench_);
    pages_.Action->RestoreChoices();
    pages_.Additional->RestoreChoice();
    rgConnectTypeClick(bench_);
    TellCommandLineComplaints();

    const auto library = ViscosityLibraryCheck(environment_);
    if (!library)
        return false;
    library_ = *library;

    OpenImageDialogsIn(pages_.Options->txAutoSaveArchFilesDir->text());
    OpenImageDialogsIn(pages_.Options->txFL2FilesAutoSaveDir->text());
    // The least size is settled before the window has a native one, which without a display cannot take it.
    layout()->activate();
    StartUpTimer.start(kStartUpDelay);
    return true;
}

void TMainForm::StartUpTimerTimer()
{
    StartUpTimer.stop();
    KeepOnScreen(*this); // only now is the size of the frame known
    state_.MainCaption += ProgramVersion() + ')';
    setWindowTitle(state_.MainCaption);
    if (pages_.Options->chbCheckUpdate->isChecked() && !state_.Settings.UpdateInfoURL.isEmpty())
        dispatcher_.Start(Operation::StartUpUpdateCheck);
    if (!closeWhenIdle_)
        dispatcher_.StartAutomaticRun(commandLine_);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (dispatcher_.IsBusy()) {
        state_.CancelRequested = true;
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    SaveSettingsToIni(bench_);
    frmManual.close();
    // Here rather than in a destructor, because a modem takes seconds to hang up and events go on meanwhile.
    closeWhenIdle_ = false;
    dispatcher_.btCancelDialClick();
}

// The title bar counts too: else it pushes "Пуск" off the bottom of a small screen.
void TMainForm::FormResize()
{
    BoundToScreen(*this);
}

void TMainForm::ConnectStarts()
{
    connect(pages_.Action->btStartAction1, &QPushButton::clicked, &dispatcher_,
            &Dispatcher::btStartAction1Click);
    connect(pages_.Connect->btStartAction2, &QPushButton::clicked, &dispatcher_,
            &Dispatcher::btStartAction2Click);
    connect(pages_.Additional->btStartAction3, &QPushButton::clicked, &dispatcher_,
            &Dispatcher::btStartAction3Click);
    Named("Start2Action",
          addAction("Пуск", Qt::CTRL | Qt::Key_R, &dispatcher_, &Dispatcher::btStartAction2Click));

    const std::pair<QPushButton*, Operation> buttons[] = {
        {pages_.Service->btReadOpt, Operation::CardRead},
        {pages_.Service->btWriteFl2toFlash, Operation::CardWrite},
        {pages_.Service->btEraseFlash, Operation::CardErase},
        {pages_.Ftp->btAccessToFTP, Operation::FtpTest},
        {pages_.Options->btCheckUpdate, Operation::UpdateCheck},
    };
    for (const auto& [button, operation] : buttons)
        connect(button, &QPushButton::clicked, this, [this, id = operation] { dispatcher_.Start(id); });
    for (const GridView* const table : pages_.AOPAll->findChildren<GridView*>())
        connect(table, &GridView::ButtonClicked, this,
                [this](CellButton id) { dispatcher_.Start(OperationOf(id)); });

    connect(pages_.btCancelArchieveAction, &QPushButton::clicked, this,
            [this] { state_.CancelRequested = true; });
    connect(pages_.Service->btMockUpCommonBlock, &QPushButton::clicked, this,
            [this] { state_.CommonBlockMockUpApproved = true; });
    connect(&dispatcher_, &Dispatcher::BecameIdle, this, [this] {
        if (closeWhenIdle_)
            close();
    });
}

void TMainForm::ConnectLinkControls()
{
    const ConnectPage* const page = pages_.Connect;
    const auto whenIdle = [this](void (*handler)(Workbench&)) {
        return [this, handler] {
            if (!dispatcher_.IsBusy())
                handler(bench_);
        };
    };
    connect(page->rgConnectType, &RadioGroup::Clicked, this, whenIdle(rgConnectTypeClick));
    connect(pages_.Service->rgSecretConnectType, &RadioGroup::Clicked, this, whenIdle(rgConnectTypeClick));
    connect(page->cmbPriborNumber, &QComboBox::activated, this, whenIdle(cmbPriborNumberChange));
    connect(page->cmbPriborNumber->lineEdit(), &QLineEdit::textEdited, this, whenIdle(cmbPriborNumberChange));
    connect(page->apConnectLink, &Panel::CaptionDoubleClicked, this, whenIdle(ToggleServiceModeByCaption));
    connect(page, &ConnectPage::ServiceChordPressed, this, whenIdle(ToggleServiceModeByChord));
    connect(page, &ConnectPage::PortHintWanted, this, whenIdle(ShowPortHint));

    connect(page->btDialing, &QPushButton::clicked, &dispatcher_, &Dispatcher::btDialingClick);
    connect(page->btCancelDial, &QPushButton::clicked, &dispatcher_, &Dispatcher::btCancelDialClick);
    connect(page->TimerCheckNotifierConnect, &QTimer::timeout, &dispatcher_,
            &Dispatcher::TimerCheckNotifierConnectTimer);
}

void TMainForm::ConnectSidePages()
{
    // A click on the tab that is in front already brings back its calendar or its manual too.
    const Pager<LeftPage>* const left = pages_.AOPLeft;
    connect(left, &QTabWidget::currentChanged, this, [this, left] { AOPLeftTabClick(left->ActivePage()); });
    connect(left, &QTabWidget::tabBarClicked, this, [this, left](int index) {
        if (index == left->currentIndex())
            AOPLeftTabClick(left->ActivePage());
    });

    const OptionsPage& options = *pages_.Options;
    for (const PathEdit* const folder :
         {options.txAutoSaveArchFilesDir, options.txAutoSaveReportFilesDir, options.txFL2FilesAutoSaveDir})
        connect(folder, &PathEdit::Picked, this, [this] { OpenImageDialogsIn(QDir::currentPath()); });

    connect(pages_.Help->btAboutProgram, &QPushButton::clicked, this, [this] {
        TAboutForm about(library_, state_.Settings.DownloadPageURL, this);
        environment_.Dialogs.ShowModal(about);
    });
}

void TMainForm::ApplyCommandLine()
{
    const CommandLine& line = commandLine_;
    ConnectPage& link = *pages_.Connect;
    const auto put = [](QSpinBox* field, std::optional<int> value) {
        field->setValue(value.value_or(field->value()));
    };

    if (line.SettingsFile) {
        state_.SettingsFile = *line.SettingsFile;
        CheckSettingsFile(bench_);
    }
    state_.Choices.PeriodChoice = line.PeriodChoice.value_or(state_.Choices.PeriodChoice);
    put(link.txCOMPortNumber, line.Port);
    put(link.txReqCode, line.Address);
    put(link.txPPNumber, line.PPNumber);
    put(pages_.Action->txReportHour, line.ReportHour);
    if (line.ImageFile)
        link.txNewBinFile->setText(*line.ImageFile);
    if (line.Speed)
        link.SelectSpeed(*line.Speed, ConnectPage::kUnlistedSpeed);
    if (line.ConnectType)
        link.rgConnectType->SetItemIndex(link.rgConnectType->Item(*line.ConnectType) ? *line.ConnectType : 0);
    if (line.UseReportHour)
        pages_.Options->chbUseUserReportHourInReport->setChecked(*line.UseReportHour);
    if (line.ReportPeriod)
        pages_.AOPPeriodChoice->Select(*line.PeriodChoice, *line.ReportPeriod);
}

void TMainForm::TellCommandLineComplaints() const
{
    const CommandLine& line = commandLine_;
    const ConnectPage& link = *pages_.Connect;
    QStringList complaints = line.Complaints;
    // The fields hold only what their range allows, and the link fields may come from the meter's section.
    const auto compare = [&](const char* option, std::optional<int> asked, const QSpinBox* field) {
        if (asked && field->value() != *asked)
            complaints << RefusedValue(option, *asked, QString("взято %1").arg(field->value()));
    };
    compare("-rsport", line.Port, link.txCOMPortNumber);
    compare("-rsaddr", line.Address, link.txReqCode);
    if (line.Speed && link.cmbCOMPortSpeed->currentText() != QString::number(*line.Speed))
        complaints << RefusedValue("-rsspeed", *line.Speed, "взята " + link.cmbCOMPortSpeed->currentText());
    if (line.ConnectType && !link.rgConnectType->Item(*line.ConnectType)) {
        complaints << RefusedValue("-connecttype", *line.ConnectType,
                                   QString("взят пункт 0 \"%1\"").arg(link.rgConnectType->Item(0)->text()));
    }
    TellComplaints(complaints);
}

void TMainForm::ApplyColorSchemes()
{
    setStyleSheet(WindowStyleSheet(pages_.Options->cmbColorOfTabs->currentText(),
                                   pages_.Options->cmbColorOfPanels->currentText()));
}

void TMainForm::OpenImageDialogsIn(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        pages_.Connect->txNewBinFile->InitialDir = pages_.Service->txBinFile->InitialDir = folder;
}

// A turn of the wheel that no control has used scrolls the report.
void TMainForm::FormMouseWheel(const QWheelEvent& event)
{
    view_.ScrollReport(event.angleDelta().y());
}

void TMainForm::AOPLeftTabClick(LeftPage page)
{
    pages_.ArrangeFor(page);
    if (page == LeftPage::Help)
        ShowManuals();
}

void TMainForm::ShowManuals()
{
    if (frmManual.ShowManualsOf(QDir::currentPath()))
        return;

    WorkArea& area = *pages_.AOPAll;
    QFile guide(environment_.ProgramFile(".rtf"));
    if (!guide.open(QIODevice::ReadOnly) || !ReadRtf(guide.readAll(), *area.RichEdit1->document())) {
        area.ShowTab(WorkPage::Manual, false);
        return;
    }
    area.RichEdit1->moveCursor(QTextCursor::Start);
    if (area.isHidden())
        area.ShowOnly(WorkPage::Manual);
    area.ShowPage(WorkPage::Manual);
    pages_.ShowWorkArea();
}

} // namespace tamiq
