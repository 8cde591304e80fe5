#pragma once

#include "app/workbench.h"
#include "report/data/builders/report.h"

namespace tamiq {

/// Everything that the user can start.
enum class Operation {
    DaysReport,
    HoursReport,
    DaysArchive,
    HoursArchive,
    EventsArchive,
    ConstantsArchive,
    GasChangeArchive,
    AllArchives,
    CurrentValues,
    SaveImage,
    ExportImage,

    SearchAddress,
    SearchAdapter,
    ModemTuning,
    ChangeGasConsist,
    SetReportHour,
    SetDateTime,
    ConnectPP,
    DisconnectPP,
    SetPlantName,
    MiniArchive,
    DiagnosticsArchive,
    DeviceData,

    LinkTest,
    CardRead,
    CardWrite,
    CardErase,
    GraduationReport,
    SettingsReport,
    FramDump,
    FtpTest,
    UpdateCheck,
    StartUpUpdateCheck,
};

/// What a row of the table has at hand to call its worker.
struct Job {
    RunContext& Run;
    Workbench& Window;
    /// Shown when the worker has made one and succeeded.
    std::shared_ptr<Report> MadeReport;

    Report& NewReport() { return *(MadeReport = std::make_shared<Report>()); }
};

/// How the window frames an operation.
enum class RunFrame {
    ResultOrLog, ///< takes the window; ends on the result page, or after a failure on the log
    Result,      ///< takes the window; ends on the result page whatever happened
    KeepsLink,   ///< shows its log beside the left pager, and leaves the link open
    InPlace,     ///< needs no link, and leaves the pages as they are
};

struct OperationPlan {
    Operation Id;
    RunFrame Frame;
    WorkPage LogPage;
    WorkPage ResultPage;
    bool (*Worker)(Job&);
};

const OperationPlan& PlanOf(Operation operation);

} // namespace tamiq
