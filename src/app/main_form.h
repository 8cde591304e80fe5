#pragma once

#include "app/dispatcher.h"
#include "app/table_tools.h"
#include "app/viscosity_library.h"
#include "app/windows/login_prompt.h"
#include "app/windows/manual_form.h"

namespace tamiq {

/// The main window. It owns the state and the pages, and ties the pages' controls to what serves them.
class TMainForm : public QWidget {
public:
    explicit TMainForm(Environment environment);

    /// Reads the settings and the command line, and restores the last choices. False when the program must
    /// end, which the user has been told.
    bool FormCreate();
    /// The rest of the start, once the window is on the screen: the update check and the automatic run.
    void StartUpTimerTimer();

    Workbench& Bench() { return bench_; }
    bool IsBusy() const { return dispatcher_.IsBusy(); }

    QSize sizeHint() const override { return {1024, 720}; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent*) override { FormResize(); }
    void wheelEvent(QWheelEvent* event) override { FormMouseWheel(*event); }

private:
    void ConnectStarts();
    void ConnectLinkControls();
    void ConnectSidePages();
    void ApplyCommandLine();
    /// On standard error: what the command line asked for and the run does not take.
    void TellCommandLineComplaints() const;
    void ApplyColorSchemes();
    void OpenImageDialogsIn(const QString& folder);
    void FormResize();
    void FormMouseWheel(const QWheelEvent& event);
    void AOPLeftTabClick(LeftPage page);
    void ShowManuals();

    // In this order: what comes later refers to what comes earlier.
    const Environment environment_;
    WindowState state_;
    MainPages pages_{state_, environment_, this};
    Workbench bench_{environment_, state_, pages_};
    WindowView view_{bench_};
    Dispatcher dispatcher_{bench_, view_};
    TableTools tableTools_{bench_};
    TfrmLoginPrompt frmLoginPrompt{this};
    TfrmManual frmManual;
    QTimer StartUpTimer;

    CommandLine commandLine_;
    ViscosityLibrary library_;
    bool closeWhenIdle_ = false;
};

} // namespace tamiq
