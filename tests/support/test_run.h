#pragma once

#include "run/run_context.h"
#include "support/fake_clock.h"

#include <set>

namespace tamiq::test {

/// Stands in for the window: notes what a run shows, and answers as the test tells it.
class RecordingView : public RunView {
public:
    QStringList Messages; ///< "caption: text"
    QStringList Faults;   ///< "caption: text"
    QStringList Questions;
    std::vector<int> Progress;
    std::set<WorkPage> Tabs;
    std::optional<WorkPage> FrontPage;
    RaySet Rays;
    QString MeterCaption;
    QString PriborNumber;
    std::vector<int> SavedLinks;
    std::vector<bool> LinkMarks; ///< whether the notifier was online
    QStringList PlantNames;
    std::vector<FileQuestion> FileQuestions;

    std::chrono::seconds Period{3};
    bool Agrees = true;
    std::optional<QString> ChosenFile;
    std::function<bool()> Cancels = [] { return false; };
    std::function<bool()> EditsMockUp = [] { return true; };

    void ShowMessage(MessageIcon, const QString& caption, const QString& text) override
    {
        Messages << caption + ": " + text;
    }

    void NoteFault(const QString& caption, const QString& text) override { Faults << caption + ": " + text; }

    bool Ask(const QString&, const QString& text) override
    {
        Questions << text;
        return Agrees;
    }

    std::optional<QString> ChooseFile(const FileQuestion& question) override
    {
        FileQuestions.push_back(question);
        return ChosenFile;
    }

    void ShowPage(WorkPage page) override
    {
        ShowTab(page);
        FrontPage = page;
    }

    void ShowPlantNames(const QString& plant, const QString& supplier, const QString& customer) override
    {
        PlantNames = {plant, supplier, customer};
    }

    void SetProgress(int percent) override { Progress.push_back(percent); }
    void ShowTab(WorkPage page) override { Tabs.insert(page); }
    void ShowRayTabs(RaySet rays) override { Rays = rays; }
    bool CancelRequested() const override { return Cancels(); }
    std::chrono::seconds CurrentDataPeriod() const override { return Period; }
    void MarkConnected(bool notifierOnline) override { LinkMarks.push_back(notifierOnline); }
    void ShowMeterCaption(const QString& text) override { MeterCaption = text; }
    void ShowPriborNumber(const QString& number) override { PriborNumber = number; }
    void SaveDeviceConnectParams(int priborNumber) override { SavedLinks.push_back(priborNumber); }
    bool AwaitMockUpApproval() override { return EditsMockUp(); }
};

inline QStringList ColumnOf(const Grid& grid, int column)
{
    QStringList cells;
    for (int row = 0; row < grid.RowCount(); ++row)
        cells << grid.Cell(row, column);
    return cells;
}

inline QStringList RowOf(const Grid& grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid.ColumnCount(); ++column)
        cells << grid.Cell(row, column);
    return cells;
}

/// A run context with everything that it refers to, and no window.
struct TestRun {
    FakeClock Clock;
    RecordingView View;
    Grid ActionLog;
    Grid ExchangeLog;
    RunGrids Grids;
    sRequest Request;
    sAnswer Answer;
    RunContext Context{Request, Answer, {}, Grids, View};
    RunOptions& Options = Context.Options;

    TestRun()
    {
        SetupActionLog(ActionLog);
        Request.Clock = &Clock;
        Request.ActionLogGrid = &ActionLog;
        Request.ExchangeLogMemo = &ExchangeLog;
        Request.CancelRequested = [this] { return View.CancelRequested(); };
    }

    TestRun(const TestRun&) = delete;

    QStringList Stages() const { return ColumnOf(ActionLog, kLogStage); }
};

} // namespace tamiq::test
