#include "report/data/days/kept_hours.h"

#include "report/data/days/billable_time.h"
#include "report/data/days/contract_in_force.h"

namespace tamiq {
KeptHours::KeptHours(const ReportSource& source, const HourJudge<sHour800Arch>& judge)
    : source_(source), judge_(judge), sensors_(Sensors::Of(source.Answer.PPBlock))
{
}

std::vector<HourRun> KeptHours::RunsOf(Date day, int hour)
{
    auto [days, isNew] = daysByHour_.try_emplace(hour);
    if (isNew)
        days->second = CutHours(source_.Options, judge_, hour, BillableUntil(source_.Answer));
    const std::vector<HourRun>* const runs = FoundOn(days->second, day);
    return runs ? *runs : std::vector<HourRun>{};
}

std::vector<HourRun> KeptHours::RunsFrom(DateTime opens)
{
    return RunsOf(DateOf(opens), ToCivil(opens).Hour);
}

RunOptions KeptHours::AtHourOf(RunOptions options, DateTime opens)
{
    options.ReportHour = ToCivil(opens).Hour;
    return options;
}

DayBill KeptHours::BillOf(HourRun run, DateTime opens) const
{
    return BillHours(judge_, run, opens, ContractFlowAt(source_, RuntimeAtEnd(judge_.Hours(), run)));
}

DayFigures KeptHours::FiguresOf(HourRun run, const DayBill& bill) const
{
    return tamiq::FiguresOf(SumHours800ForDay(judge_, bill, run, sensors_));
}

} // namespace tamiq
