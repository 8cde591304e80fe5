#pragma once

#include "base/grid.h"
#include "base/number_format.h"
#include "report/data/days/report_records.h"
#include "report/data/judge/hour_checks.h"
#include "run/run_options.h"

#include <QStringList>

namespace tamiq {

/// Which pages a report has.
enum class ReportForm {
    frxKX800Report,           ///< daily, 700 and 800 families
    frxKX800ReducedReport,    ///< the same in short
    frxThreeP400PeriodReport, ///< daily, 400 family
    frx1P800ReportVCh,        ///< daily, virtual channel
    frxKX800HoursReport,
    frx3P400HoursReport,
    frx1P800HoursReportVCh,
    frxPrintReport, ///< the recorder's own printout
    DeviceReport,   ///< graduation or settings of a transducer
};

/// What a meter's two counters count.
enum class ReportUnits {
    Volume,      ///< m3 at standard and at working conditions
    Mass,        ///< kg in both
    MassVolume,  ///< kg, and m3 at working conditions: steam in the 400 family
    MassAndHeat, ///< kg and Mcal: steam in the 800 family
    HeatMeter,   ///< kg, and Gcal in `Heat` and `HeatCounter`
};

/// A counter prints as the number that it holds, or as "*" where it lies beyond its range: that is no
/// reading that the recorder kept.
inline QString CounterText(std::int64_t counter, long double wrap)
{
    return CounterRange::Holds(static_cast<long double>(counter), wrap) ? QString::number(counter)
                                                                        : QStringLiteral("*");
}

/// A heat meter's counter of heat wraps where the volume counters do.
inline QString HeatCounterText(float heat, int decimals)
{
    return CounterRange::Holds(heat, kVolumeCounterWrap) ? FormatFixed(heat, decimals) : QStringLiteral("*");
}

/// A table of a device report. Its column titles are markup.
struct ReportTable {
    QString Caption;
    Grid Cells;
};

/// A daily report is one set for the whole period; an hourly report has one for each day.
struct ReportSet {
    QStringList TitleText; ///< title, provenance, owner; then any lines that repeat the head's first ones
    QStringList HeadText;
    std::vector<sDay800ReportCD> Rows;
    s800ReportItog Totals;
    QStringList NoteText;
    std::vector<ReportTable> Tables; ///< device reports only
};

constexpr std::size_t kMaxReportSets = 1200;

/// All that the pages of a report are painted from. Every text but the tables' titles is plain text.
struct Report {
    ReportForm Form = ReportForm::frxKX800Report;
    QString FileName; ///< of its PDF, without a folder
    ReportUnits Units = ReportUnits::Volume;
    bool PrintsHead = true;
    bool PrintsNotes = true;
    /// Firmware 300 to 399 records the time of НС2; all others record its volume alone.
    bool KeepsTns2 = false;
    /// Whether `NoFlowTime` is measured, and so worth a column.
    bool CountsNoFlowTime = false;
    CounterRange Counters; ///< of the transducer whose counters the rows show
    Precision Digits;

    std::vector<ReportSet> Sets;
    /// The captured printout: the lines of each sheet that the recorder fed.
    std::vector<QStringList> PrintoutPages;
};

} // namespace tamiq
