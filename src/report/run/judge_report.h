#pragma once

#include "report/data/builders/judgement.h"

namespace tamiq {

/// The judgement of the records that a report is built from, made once the run has read all of them: the one
/// place that holds the key to a judge of readings.
Judgement JudgeReport(const ReportSource& source);

} // namespace tamiq
