#pragma once

#include "report/data/builders/judgement.h"
#include "report/data/builders/report.h"
#include "report/data/builders/what_builders_keep.h"
#include "report/data/judge/report_source.h"

// A builder turns the records that a run has read into report sets, and changes nothing. The builders look
// alike, but each has its own rounding and its own treatment of losses, and issued bills depend on them.
namespace tamiq {

struct BuiltReport {
    enum class Outcome {
        Whole,
        CutShort, ///< at `kMaxReportSets`
        /// The recorder's answers to archive requests mix up minutes and seconds, or miss a day that its
        /// clock set back made it close under an earlier date: its pages must be read.
        RequestsUnfit,
    };

    /// None when there is nothing to report.
    std::vector<ReportSet> Sets;
    Outcome Ended = Outcome::Whole;
};

// Daily reports: one set, unless the period has no record at all.

/// From `pDay800Arch`.
BuiltReport PrepareDays800Report(const Judgement& judged);
/// From `pHour800Arch`.
BuiltReport PrepareDays800ReportUserHour(const Judgement& judged);
/// From `DailyAvgRecords61`, and `HourlyRecords52` of the days whose record is none.
BuiltReport PrepareDays800ExtReport(const Judgement& judged);
/// The dates whose hours `PrepareDays800ExtReport` and `PrepareDays400ExtReport` need: those of a record that
/// is none, and the dates before them.
std::vector<Date> DatesNeedingHoursOfRequestedDays(const ReportSource& source);
/// From `DailyAvgRecords61`, and `HourlyRecords52` of the days whose record is none.
BuiltReport PrepareDays400ExtReport(const Judgement& judged);
/// From `pHour400Arch`.
BuiltReport PrepareDays400Report(const Judgement& judged);
/// From `pDay800Arch` and `pDayVChMember`.
BuiltReport PrepareDays800VChReport(const Judgement& judged);
/// The same of a virtual channel's days, where a member's abnormal situations fall under two contracts.
bool ChannelDaysNeedHours(const Judgement& judged);
/// Whether the days of `pDay800Arch` need their hours too: a day of the period that had begun has no record
/// that is one, or a transducer's day has abnormal situations under two contracts.
bool DaysNeedHours(const Judgement& judged);

// Hourly reports: a set for each day of the period, with data or without.

/// From `pDay800Arch` and `pHour800Arch`.
BuiltReport PrepareHours800Report(const Judgement& judged);
/// From `pHour800Arch`.
BuiltReport PrepareHours800ReportUserHour(const Judgement& judged);
/// From `DailyAvgRecords61` and `HourlyRecords52`.
BuiltReport PrepareHours800ExtReport(const Judgement& judged);
BuiltReport PrepareHours400ExtReport(const Judgement& judged);
/// From `pHour400Arch`.
BuiltReport PrepareHours400Report(const Judgement& judged);
/// From the channel's and its members' days and hours.
BuiltReport PrepareHours800VChReport(const Judgement& judged);
/// From their hours alone.
BuiltReport PrepareHours800VChReportUserHour(const Judgement& judged);

/// The hour at which the hourly records of the 400 family are cut into days.
inline int ReportHour400(const sAnswer& answer, const RunOptions& options)
{
    return options.UseUserReportHourInReport ? options.ReportHour : answer.Common400.ReportHour;
}

inline int ReportHour400(const ReportSource& source)
{
    return ReportHour400(source.Answer, source.Options);
}

} // namespace tamiq
