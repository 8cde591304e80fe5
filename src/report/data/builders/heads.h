#pragma once

#include "device/answer.h"
#include "report/data/builders/judgement.h"
#include "report/data/days/report_days.h"
#include "report/data/judge/hour_checks.h"
#include "run/run_options.h"

#include <QStringList>

#include <functional>

// The lines above a report's table: the meter, what was in force at the period's start, and the counters at
// both of its ends.
namespace tamiq {

/// The records of `pHour800Arch` that open and close a period whose first or last day has no sound record
/// of its own, and is cut from its hours: none where the day has a record, or no hours.
struct CutEnds {
    RecordIndex FirstHour;
    RecordIndex LastHour;
    int OpeningHour = 0; ///< at which the first day is cut
    int ClosingHour = 0; ///< and the last one
};

/// Hands out the steps of the hours that came by request, as the report judged them, when a head first asks
/// for them: where a day is doubted or an end is cut from the hours.
template <typename Hour>
using AskForJudge = std::function<const HourJudge<Hour>&()>;

/// From `pDay800Arch`. `lookupDay` gives the constants and the gas when the first day is missing. Where
/// `cut` names an hour, that end's readings are those of the hours, whose records `judge` judges.
QStringList BuildReportHead800(const sAnswer& answer, const RunOptions& options, const CounterRange& counters,
                               int transducer, RecordIndex firstDay, RecordIndex lastDay,
                               RecordIndex lookupDay, const HourJudge<sHour800Arch>& judge, CutEnds cut = {});

/// From `DailyAvgRecords61`, the counters of a record that disagree with the days beside it are judged by the
/// hours of `pHour800Arch`, as `judge` judges them. Where `cut` names an hour, that end's readings are those
/// of the hours.
QStringList BuildReportHead800Ext(const sAnswer& answer, const RunOptions& options,
                                  const CounterRange& counters, int transducer, RecordIndex firstDay,
                                  RecordIndex lastDay, const AskForJudge<sHour800Arch>& judge,
                                  CutEnds cut = {});

/// From `pHour800Arch`, for days that are cut at the user's reporting hour, whose records `judge` judges.
QStringList BuildReportHead800UserHour(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& counters, int transducer, RecordIndex firstHour,
                                       RecordIndex lastHour, RecordIndex lookupHour,
                                       const HourJudge<sHour800Arch>& judge);

/// Of a day that the recorder stood through without records, cut at `contractHour`: it opens and closes at
/// the readings that the counters `stood` at.
QStringList BuildReportHead800StoodDay(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& counters, int transducer, int contractHour,
                                       const sHour800Arch& stood);

// Both take each member's block from `MemberPPDataBlocks` and its constants from `pConstArch32PP`, by its
// position among the members: the first from the daily archives, the second from the hourly ones. `judged`
// judges the hours of the channel and of each member.
QStringList BuildReportHead800VCh(const sAnswer& answer, const RunOptions& options, int channel,
                                  const Judgement& judged, RecordIndex firstDay, RecordIndex lastDay,
                                  CutEnds cut = {});
QStringList BuildReportHead800VChUserHour(const sAnswer& answer, const RunOptions& options, int channel,
                                          const Judgement& judged, RecordIndex firstHour,
                                          RecordIndex lastHour);

/// Of a day that the recorder stood through without records: each member opens and closes it at the
/// readings of its own record `stood`, or of its valid one before, as the channel's run time does.
QStringList BuildReportHead800VChStoodDay(const sAnswer& answer, const RunOptions& options, int channel,
                                          const Judgement& judged, int contractHour, int stood);

/// From `DailyAvgRecords61`, the counters of a record that disagree with the days beside it are judged by the
/// hours of `pHour400Arch`, where those that came by request are laid out, as `judge` judges them. Where
/// `cut` names an hour, that end's readings are those of the hours.
QStringList BuildReportHead400OfDays(const sAnswer& answer, const RunOptions& options,
                                     const CounterRange& counters, RecordIndex firstRecord,
                                     RecordIndex lastRecord, const AskForJudge<sHour400Arch>& judge,
                                     CutEnds cut = {});
/// From `pHour400Arch`, whose records `judge` judges.
QStringList BuildReportHead400OfHours(const sAnswer& answer, const RunOptions& options,
                                      const CounterRange& counters, RecordIndex firstRecord,
                                      RecordIndex lastRecord, const HourJudge<sHour400Arch>& judge);

/// Of a day that the recorder stood through without records: it opens and closes at the readings that the
/// counters `stood` at.
QStringList BuildReportHead400StoodDay(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& counters, const sHour400Arch& stood);

} // namespace tamiq
