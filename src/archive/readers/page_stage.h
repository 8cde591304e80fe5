#pragma once

#include "archive/readers/reading_steps.h"
#include "archive/readers/ring.h"

#include <functional>

namespace tamiq {

struct StageProgress {
    ProgressSpan Log;
    ProgressSpan Gauge;
};

constexpr StageProgress kCalendarProgress = {.Log = {0, 50}, .Gauge = {10, 45}};
constexpr StageProgress kTransducerProgress = {.Log = {50, 50}, .Gauge = {65, 45}};
/// A reading without a calendar, such as the hours and the events of the 400 family.
constexpr StageProgress kOnlyStageProgress = {.Log = {0, 100}, .Gauge = {10, 90}};

/// One walk through one area, page by page.
struct PageStage {
    ArchiveName Archive;
    QString Text; ///< of the log rows, before the page's number
    RingArea Area;
    int Channel = 0;
    ErrorCode Fault; ///< for a page that is too short, and for any other surprise
    StageProgress Progress;
};

PageStage CalendarStage(ArchiveName archive, const RingArea& area, ErrorCode fault);
PageStage TransducerStage(ArchiveName archive, const RingArea& area, int transducer, ErrorCode fault);

/// Takes an entry and its place from the oldest, which is 0.
using TakeEntry = std::function<void(int index, ByteReader entry)>;

/// Logs, tests for cancel, reads and hands over each page of the ring; `afterPage` shows what it brought.
bool RunStage(RunContext& run, const Ring& ring, const PageStage& stage, const TakeEntry& take,
              const std::function<void()>& afterPage);

/// How the reading of a ring without entries ends: well, unless its pointer is damaged.
inline bool EndWithoutEntries(RunContext& run, const Ring& ring, ErrorCode fault)
{
    return !ring.Damaged || Fail(run.Answer, fault, "поврежден указатель архива");
}

} // namespace tamiq
