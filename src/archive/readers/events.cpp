#include "archive/readers/date_loop.h"
#include "archive/readers/events_output.h"
#include "archive/readers/page_readers.h"
#include "archive/readers/page_stage.h"
#include "archive/readers/readers.h"
#include "commands/archive_requests.h"

namespace tamiq {
namespace {

constexpr ArchiveName kEvents("архива событий");
constexpr const char* kPagesTag = "_Events_Save_";

constexpr DateLoop kEventDates = {
    .Request = RequestEvents,
    .Fault = ErrorCode::EventsRequestError,
    .Asking = "Запрос архива событий за %1",
    .Received = "Архив событий за %1 получен",
    .Missing = "Отсутствуют данные архива событий за %1",
    .Interrupted = "Процесс получения архива событтий прерван!",
};

/// `leftOutRows`: the table of event codes has fewer rows than the ring has entries.
bool EndPageReading(RunContext& run, EventsOutput& output, bool whole, bool leftOutRows)
{
    if (whole)
        output.Finish();
    else
        output.Abandon();
    if (leftOutRows)
        LogStep(run, "Удаление лишних строк из таблицы");
    return whole;
}

bool ReadEvents(RunContext& run, const MemoryMap& map, ErrorCode calendarFault, ErrorCode flagsFault)
{
    const int channel = run.Request.PPNumber;
    if (!HasAreasFor(map, channel))
        return Fail(run.Answer, ErrorCode::NotSupported);
    const Ring ring = RingBefore(run.Answer.Common800.EventsRing, kEventRingSize);
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, calendarFault);

    std::vector<sEventRec>& entries = run.Answer.RawEventList;
    EventsOutput output(run, kPagesTag, EventsOutput::kEveryFlag);
    const auto takeTime = [&](int index, ByteReader entry) {
        entries.push_back(ReadEventCalEntry(entry));
        output.Draft(index);
    };
    const auto takeFlags = [&](int index, ByteReader entry) {
        entries[index].FlagB = ReadEventPPEntry(entry);
        output.Complete(index);
    };
    const auto show = [&] { output.Show(); };

    if (!RunStage(run, ring, CalendarStage(kEvents, map.EventCalendar, calendarFault), takeTime, show))
        return EndPageReading(run, output, false, output.ShowsCodes());
    const bool whole =
        RunStage(run, ring, TransducerStage(kEvents, map.EventFlags, channel, flagsFault), takeFlags, show);
    return EndPageReading(run, output, whole, output.HidesEmptyCodes());
}

} // namespace

bool ReadEventsArchiveFlash7(RunContext& run)
{
    return ReadEvents(run, kFlash7Map, ErrorCode::EventsCalendarError, ErrorCode::EventsFlagsError);
}

bool ReadEventsArchiveFlash3(RunContext& run)
{
    return ReadEvents(run, kFlash3Map, ErrorCode::EventsCalendarFlash3Error,
                      ErrorCode::EventsFlagsFlash3Error);
}

bool ReadEventsArchive400(RunContext& run)
{
    const PageStage stage = {.Archive = kEvents,
                             .Text = kEvents.Request(),
                             .Area = kEvents400Area,
                             .Fault = ErrorCode::Events400Error,
                             .Progress = kOnlyStageProgress};
    const Ring ring = RingThrough(run.Answer.Common400.EventsRing, kEventRingSize);
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, stage.Fault);

    EventsOutput output(run, kPagesTag, EventsOutput::kAllButGasChange);
    const auto take = [&](int index, ByteReader entry) {
        run.Answer.RawEventList.push_back(ReadEvent400Rec(entry));
        output.Complete(index);
    };
    if (RunStage(run, ring, stage, take, [&] { output.Show(); }))
        return EndPageReading(run, output, true, output.HidesEmptyCodes());
    return EndPageReading(run, output, false,
                          output.ShowsCodes() && run.Answer.ErrorCode == ErrorCode::Cancelled);
}

bool ReadEventsArchiveByDates(RunContext& run)
{
    sAnswer& answer = run.Answer;
    answer.EventRecords.clear();
    answer.RawEventList.clear();
    if (!CanSendRequests(run))
        return false;

    EventsOutput output(run, "_EventsRS_Save_", EventsOutput::kAllButGasChange);
    const auto take = [&](int index) {
        answer.RawEventList.push_back(answer.EventRecords[index]);
        output.Complete(index);
    };
    const auto stored = [&] { return answer.EventRecords.size(); };
    if (RunDateLoop(run, kEventDates, stored, take, [&] { output.Show(); })) {
        output.Finish();
        return true;
    }
    if (output.SavesWhenAbandoned())
        LogStep(run, "Записываем файл!");
    output.Abandon();
    return false;
}

} // namespace tamiq
