#pragma once

#include "base/date_time.h"
#include "base/grid.h"

namespace tamiq {

// The progress of a log row. Anything outside 0 to 100 leaves the cell empty.
constexpr int kStepBegun = 0;
constexpr int kStepDone = 100;
constexpr int kNoProgress = -1;

enum ActionLogColumn { kLogTime, kLogStage, kLogProgress, kLogDetail };

/// Gives a grid the columns of an action log and empties it.
void SetupActionLog(Grid& log);

void AddActionLogRow(Grid& log, DateTime now, const QString& stage, const QString& detail, int progress);

} // namespace tamiq
