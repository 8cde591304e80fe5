#pragma once

#include "device/answer.h"
#include "device/request.h"
#include "report/data/builders/report.h"

namespace tamiq {

/// The first four are the daily reports, in the order of `PeriodKind`.
enum class TitleKind { Whole, Month, Period, OneDay, HourlyDay, Graduation, Settings };

/// A daily report's title: one of more than one day is titled by its period, whatever the choice called it.
inline TitleKind TitleKindOf(const RunOptions& options)
{
    return StretchesPastOneDay(options) ? TitleKind::Period : static_cast<TitleKind>(options.PeriodChoice);
}

/// Gives a set, whose totals already have their dates, its three titles and its period name.
void BuildReportTitleLines(TitleKind kind, ReportSet& set, const sRequest& request, const sAnswer& answer);

/// What closes every set, with data or without: the long PIN, the version line and the two representatives.
void FillSignatures(s800ReportItog& totals, const sAnswer& answer);

} // namespace tamiq
