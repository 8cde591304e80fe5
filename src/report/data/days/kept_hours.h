#pragma once

#include "report/data/days/day_figures.h"
#include "report/data/judge/report_source.h"

#include <map>
#include <optional>

// The hours that the ring kept of a transducer's reporting days, summed into days. A day at the user's hour
// is always cut from them, and so is a day at the recorder's hour whose record was lost or is none.
namespace tamiq {

class KeptHours {
public:
    /// The hours of `source` as `judge` judges them, which the report has judged once for all its builders;
    /// both have to outlast it.
    KeptHours(const ReportSource& source, const HourJudge<sHour800Arch>& judge);
    KeptHours(const KeptHours&) = delete;
    KeptHours& operator=(const KeptHours&) = delete;

    const HourJudge<sHour800Arch>& Judge() const { return judge_; }

    /// Of the day that ends at `hour` after `day`; none where the ring kept none of its hours.
    std::vector<HourRun> RunsOf(Date day, int hour);
    /// Of the day that opens at `opens`, on the hour.
    std::vector<HourRun> RunsFrom(DateTime opens);
    /// The hours of the period that the record `index` of `pDay800Arch`, dated before it, holds by
    /// `PartInPeriodOf`: the run of the day that their stamps tell. None where it holds none.
    std::optional<HourRun> PeriodRunOf(int index);

    /// The options of a day that is cut at the recorder's hour as at a user's: a head built with them reads
    /// the hours that open at `opens`.
    static RunOptions AtHourOf(RunOptions options, DateTime opens);

    /// Each hour of a run at the contract in force in it. The day opens at `opens`.
    DayBill BillOf(HourRun run, DateTime opens) const;
    DayFigures FiguresOf(HourRun run, const DayBill& bill) const;

private:
    const ReportSource& source_;
    const HourJudge<sHour800Arch>& judge_;
    Sensors sensors_;
    std::map<int, ReportDays<HourRun>> daysByHour_;
};

} // namespace tamiq
