#pragma once

#include "base/action_log.h"
#include "device/answer.h"
#include "device/request.h"
#include "run/run_grids.h"
#include "run/run_options.h"
#include "run/run_view.h"

namespace tamiq {

/// Everything a worker has. The request comes prepared, and whoever started the run closes the link
/// afterwards.
struct RunContext {
    sRequest& Request;
    sAnswer& Answer;
    RunOptions Options;
    RunGrids& Grids;
    RunView& View;
};

/// Every worker's first step: empties the answer and both logs, and shows the page of the action log.
void BeginRun(RunContext& run, WorkPage logPage);

void LogStep(RunContext& run, const QString& stage, int progress = kNoProgress, const QString& detail = {});

/// Writes the error row for the answer's code. Returns false, as does `ReportFailure`.
bool LogFailure(RunContext& run, const QString& stage);

/// Writes the error row and shows the error box.
bool ReportFailure(RunContext& run, const QString& stage);
bool ReportFailure(RunContext& run, const QString& stage, ErrorCode code);

/// The error box alone, for a failure that is already logged.
bool ShowFailure(RunContext& run);

/// The caption of a warning box.
inline constexpr const char* kAttention = "Внимание!";

/// A warning of a case that the user should check, which asks for no answer: it goes to the action log and
/// into a box. An unattended run must not wait for a click, so there it goes to standard error instead.
void Caution(RunContext& run, const QString& text);

/// A Yes or No question. Nobody answers an unattended run, so there it takes No, the safe answer to every
/// question that a run asks, and tells the question with its answer on the way that `Caution` takes.
bool Ask(RunContext& run, const QString& caption, const QString& text);

/// Tells an unattended run's failure as its last log row reads, on the way that `Caution` takes there: else a
/// failure without a box would leave a scheduled job without a word on why it made nothing.
void NoteFailure(RunContext& run);

/// True once the user has asked to stop; then the answer holds `Cancelled` and the log the row `stage`.
bool Cancelled(RunContext& run, const QString& stage);

/// Makes `number` the meter's number for this run's file names, and for the window.
void SetPriborNumber(RunContext& run, const QString& number);

/// The same for the factory number that was just read, under which the link is saved if the options say so.
/// A number of 0 is none, and changes nothing.
void AdoptFactoryNumber(RunContext& run);

} // namespace tamiq
