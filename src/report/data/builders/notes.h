#pragma once

#include "device/answer.h"
#include "report/data/days/report_records.h"
#include "run/run_options.h"

#include <QStringList>

// The lines of a set's third page, below its heading: each class of abnormal situation with its causes, and
// the changes of constants and gas. Call them after the totals have their check code: a clearing of the
// archive just before the set adds НС3 to `HCItog` and `FlagBOr`.
namespace tamiq {

QStringList BuildAbnormalSituationNotes800(s800ReportItog& totals, const sAnswer& answer,
                                           const Precision& digits);
QStringList BuildAbnormalSituationNotes400(s800ReportItog& totals, const sAnswer& answer,
                                           const Precision& digits);

} // namespace tamiq
