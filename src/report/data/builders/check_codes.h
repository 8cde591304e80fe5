#pragma once

#include "report/data/days/report_records.h"

// The marks by which a printed figure can be told from an altered one. Old printouts depend on every detail
// here: see docs/check-codes.md.
namespace tamiq {

/// Both give eight hexadecimal digits, and are called once every other field is final.
QString ComputeRowCheckCode(const sDay800ReportCD& row);
QString ComputeTotalsCheckCode(const s800ReportItog& totals);

} // namespace tamiq
