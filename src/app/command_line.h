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

    /// A line for each parameter that matched no option and each value that an option could not use, with
    /// what the run took instead: a scheduled job must not bill another period than it asked for unawares.
    QStringList Complaints;
};

/// What is not understood falls back as the options say, and is told in `Complaints`.
CommandLine ParseCommandLine(const QStringList& arguments, DateTime now);

/// Each on a line of standard error, under "Командная строка".
void TellComplaints(const QStringList& complaints);

/// The complaint about an option's value that its field could not hold: "-rsport "70000": взят 512".
QString RefusedValue(const QString& option, int value, const QString& taken);

} // namespace tamiq
