#pragma once

#include "report/data/builders/report.h"
#include "report/render/document.h"

// The tables of the commercial reports: which columns each form has, and how each value prints.
namespace tamiq {

/// The billed volumes with their check codes; for a virtual channel, its members' volumes.
Table VolumesTable(const Report& report, const ReportSet& set);

/// The counters, and the times and volumes of the abnormal situations.
Table CountersTable(const Report& report, const ReportSet& set);

/// The totals of a virtual channel and of each of its members.
Table MembersTable(const Report& report, const s800ReportItog& totals);

bool IsHourly(ReportForm form);
bool IsOfVirtualChannel(ReportForm form);

} // namespace tamiq
