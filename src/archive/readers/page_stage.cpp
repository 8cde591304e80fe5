#include "archive/readers/page_stage.h"

#include "commands/pages.h"

namespace tamiq {

PageStage CalendarStage(ArchiveName archive, const RingArea& area, ErrorCode fault)
{
    return {archive, archive.CalendarRequest(), area, 0, fault, kCalendarProgress};
}

PageStage TransducerStage(ArchiveName archive, const RingArea& area, int transducer, ErrorCode fault)
{
    const QString text = archive.Request() + " из ПП " + QString::number(transducer);
    return {archive, text, area, transducer, fault, kTransducerProgress};
}

bool RunStage(RunContext& run, const Ring& ring, const PageStage& stage, const TakeEntry& take,
              const std::function<void()>& afterPage)
{
    const std::vector<PageVisit> visits =
        WalkRing(ring, stage.Area, stage.Channel, run.Request.MemoryLayoutMode);
    const int visitCount = static_cast<int>(visits.size());
    const QString logText = stage.Text + ", страница %1 из " + QString::number(visitCount);
    const QString interrupted = stage.Archive.Interrupted();
    const std::size_t entrySize = stage.Area.EntrySize;

    int index = 0;
    for (int step = 0; step < visitCount; ++step) {
        LogStep(run, logText.arg(step + 1), stage.Progress.Log.At(step, visitCount));
        if (Cancelled(run, interrupted))
            return false;

        const PageVisit& visit = visits[step];
        ByteReader entries;
        const auto readEntries = [&] {
            if (!ReadPage(run.Request, run.Answer, visit.Page))
                return false;
            entries = ByteReader(run.Answer.Payload)
                          .Slice(visit.FirstSlot * entrySize, visit.SlotCount * entrySize);
            return true;
        };
        if (!Fetch(run, stage.Fault, readEntries))
            return false;

        for (std::size_t at = 0; at < entries.Size(); at += entrySize)
            take(index++, entries.Slice(at, entrySize));
        afterPage();
        run.View.SetProgress(stage.Progress.Gauge.At(step, visitCount));
    }
    return true;
}

} // namespace tamiq
