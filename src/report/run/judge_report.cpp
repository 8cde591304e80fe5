#include "report/run/judge_report.h"

namespace tamiq {

Judgement JudgeReport(const ReportSource& source)
{
    return Judgement(source, JudgeKey());
}

} // namespace tamiq
