#pragma once

#include "app/choices.h"
#include "run/run_context.h"

#include <map>

namespace tamiq {

/// The settings that no control shows.
struct HiddenSettings {
    int MaxBytesOneReq = 128;
    Ft4222Settings Ft4222;
    int FramDumpAddend = RunOptions{}.FramDumpAddend;
    QString UpdateInfoURL;
    QString DownloadPageURL; ///< for the about box
    QString FtpLogin;        ///< the user of the last successful FTP test
};

/// What the main window remembers, apart from its controls.
struct WindowState {
    WindowState()
    {
        using enum WorkPage;
        for (const WorkPage page : {ReportLog, ArchiveLog, FileLog, CurrentDataLog, AddActionLog})
            SetupActionLog(ActionLogs[page]);
    }

    Grid& Log(WorkPage page) { return ActionLogs.at(page); }

    RunGrids Grids;
    std::map<WorkPage, Grid> ActionLogs;
    Grid ExchangeLog;
    Grid DigitsGrid;

    sRequest Request;
    sAnswer Answer;

    UserChoices Choices;
    HiddenSettings Settings;
    QString SettingsFile;
    QString MainCaption = "Велзо-КХ. Коммерческий отчет (Тамик. Версия ";

    /// While the run that the command line asked for lasts.
    bool Unattended = false;
    bool CancelRequested = false;
    bool CommonBlockMockUpApproved = false;
};

} // namespace tamiq
