#include "report/data/days/kept_hours.h"

#include "report/data/days/billable_time.h"
#include "report/data/days/contract_in_force.h"
#include "report/data/days/day_hours.h"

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

std::optional<HourRun> KeptHours::PeriodRunOf(int index)
{
    const std::optional<PartInPeriod> part =
        PartInPeriodOf(source_.Answer, judge_, index, DateOf(source_.Options.PeriodFrom));
    if (!part)
        return std::nullopt;
    // Where the clock showed the day's hours again, the day's run goes on with the hours of the record after.
    for (HourRun run : RunsOf(part->Day, source_.Answer.pDay800Arch[index].ContractHour)) {
        if (run.FirstIndex <= part->FirstHour && part->FirstHour <= run.LastIndex) {
            run.LastIndex = std::min(run.LastIndex, part->LastHour);
            return run;
        }
    }
    return std::nullopt;
}

RunOptions KeptHours::AtHourOf(RunOptions options, DateTime opens)
{
    options.ReportHour = ToCivil(opens).Hour;
    return options;
}

DayBill KeptHours::BillOf(HourRun run, DateTime opens) const
{
    return BillHours(judge_, run, opens, ContractFlowAt(source_, RuntimeAtEnd(judge_, run)));
}

DayFigures KeptHours::FiguresOf(HourRun run, const DayBill& bill) const
{
    return tamiq::FiguresOf(SumHours800ForDay(judge_, bill, run, sensors_));
}

} // namespace tamiq
