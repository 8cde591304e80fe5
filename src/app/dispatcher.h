#pragma once

#include "app/command_line.h"
#include "app/operations.h"
#include "app/window_view.h"

namespace tamiq {

/// Turns the user's choices into an operation and frames its run. It does one thing at a time: whatever is
/// asked while it is busy is refused.
class Dispatcher : public QObject {
    Q_OBJECT

public:
    Dispatcher(Workbench& window, WindowView& view) : window_(window), view_(view) {}

    bool IsBusy() const { return busy_; }

    // The three buttons "Пуск". The first two may only lead to the page of the third.
    void btStartAction1Click();
    void btStartAction3Click();
    void btStartAction2Click();

    /// An operation that has a button of its own, and prepares a link itself if it needs one.
    void Start(Operation operation);
    void StartAutomaticRun(const CommandLine& line);

    void btDialingClick();
    void btCancelDialClick();
    void TimerCheckNotifierConnectTimer();

signals:
    void BecameIdle();

private:
    void Exclusively(const std::function<void()>& work);
    void StartOrShowConnectPage();
    void Dispatch();
    void DispatchAdditional();
    void DispatchArchiveOrReport();
    bool ConfirmPeriod();
    void RunAutomatically(const CommandLine& line);

    /// Returns the report, when the operation succeeded in making one.
    std::shared_ptr<const Report> Run(Operation operation);
    void OpenPages(const OperationPlan& plan);
    void Finish(const OperationPlan& plan, bool succeeded);

    Workbench& window_;
    WindowView& view_;
    bool busy_ = false;
};

} // namespace tamiq
