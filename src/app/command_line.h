#pragma once

#include "app/periods.h"

#include <QStringList>

namespace tamiq {

enum class AutoRunMode {
    None,
    Fl2Archives,
    DaysReportFromFile,
    HoursReportFromFile,
    Fl1Archives,
    DaysReportFromDevice,
    HoursReportFromDevice,
};

/// What the command line asks for. A value that it does not give stays as the settings file has it.
struct CommandLine {
    AutoRunMode Mode = AutoRunMode::None;
    bool PdfAutoSave = false;
    bool AutoExit = false;
    std::optional<PeriodKind> PeriodChoice;
    std::optional<Period> ReportPeriod; ///< for the four reports

    std::optional<QString> SettingsFile;
    std::optional<QString> ImageFile;
    std::optional<bool> UseReportHour;
    std::optional<int> ReportHour;
    std::optional<int> ConnectType;
    std::optional<int> Port;
    std::optional<int> Address;
    std::optional<int> Speed;
    std::optional<int> PPNumber;
};

/// Whatever is not understood is passed over in silence.
CommandLine ParseCommandLine(const QStringList& arguments, DateTime now);

} // namespace tamiq
