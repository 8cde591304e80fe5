#pragma once

#include "app/workbench.h"
#include "report/data/builders/report.h"

namespace tamiq {

class ReportPreview;

/// The main window as runs see it.
class WindowView : public RunView {
public:
    explicit WindowView(Workbench& window) : window_(window) {}

    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override;
    void NoteFault(const QString& caption, const QString& text) override;
    bool Ask(const QString& caption, const QString& text) override;
    std::optional<QString> ChooseFile(const FileQuestion& question) override;

    void SetProgress(int percent) override;
    void ShowTab(WorkPage page) override { window_.Ui.AOPAll->ShowTab(page); }
    void ShowPage(WorkPage page) override { window_.Ui.AOPAll->ShowPage(page); }
    void ShowRayTabs(RaySet rays) override { window_.Ui.AOPAll->ShowRayTabs(rays); }
    bool CancelRequested() const override { return window_.State.CancelRequested; }
    std::chrono::seconds CurrentDataPeriod() const override;
    void MarkConnected(bool notifierOnline) override;

    void ShowMeterCaption(const QString& text) override;
    void ShowPriborNumber(const QString& number) override;
    void SaveDeviceConnectParams(int priborNumber) override;
    void ShowPlantNames(const QString& plant, const QString& supplier, const QString& customer) override;
    bool AwaitMockUpApproval() override;

    /// On the report page, or in a window of its own when the options say so.
    void ShowReport(std::shared_ptr<const Report> report);
    /// Scrolls the report page, if there has been a report on it.
    void ScrollReport(int wheelDelta);

private:
    ReportPreview* MakePreview(QWidget* parent);

    Workbench& window_;
    ReportPreview* embeddedPreview_ = nullptr;
    ReportPreview* externalPreview_ = nullptr;
};

/// A box; in an unattended run its text goes to standard error alone.
void ShowMessage(Workbench& window, MessageIcon icon, const QString& caption, const QString& text);

/// The controls' values at this moment.
RunOptions ReadRunOptions(const Workbench& window);

} // namespace tamiq
