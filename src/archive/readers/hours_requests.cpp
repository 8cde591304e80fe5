#include "archive/readers/increments.h"
#include "archive/readers/readers.h"
#include "archive/readers/record_headers.h"
#include "archive/readers/records_by_dates.h"
#include "archive/readers/request_rows.h"
#include "archive/readers/transducer_question.h"
#include "commands/archive_requests.h"
#include "device/meter_rules.h"
#include "devicedata/open_device.h"
#include "flash/media/fl_file.h"

namespace tamiq {
namespace {

constexpr DateLoop HoursLoop(decltype(DateLoop::Request) request, bool gaugeSkipsEmptyDates)
{
    return {.Request = request,
            .Fault = ErrorCode::HoursRequestError,
            .Asking = "Запрос почасового архива за %1",
            .Received = "Почасовой архив за %1 получен",
            .Missing = "Отсутствуют почасовые данные за %1",
            .Interrupted = "Процесс получения почасового архива прерван!",
            .LogsGauge = true,
            .GaugeSkipsEmptyDates = gaugeSkipsEmptyDates};
}

enum class IdleHour { Shown, Blank };

/// The step of the run time is the hour's powered time, unless it spans a gap in the archive. The file
/// also leaves out a step of 0 and one across the counter's wrap.
template <typename Hour>
void AddPoweredTime(RecordRow& row, const std::vector<Hour>& hours, int index, IdleHour idleHour)
{
    constexpr int kShortestGap = 2 * kSecondsPerHour;
    if (index > 0) {
        const RunTime before = hours[index - 1].Tnar;
        const RunTime after = hours[index].Tnar;
        const int step = after.TotalSeconds() - before.TotalSeconds();
        if (step < kShortestGap && (step != 0 || idleHour == IdleHour::Shown))
            row.SetPoweredTime(SecondsToHours(SecondsBetween(before, after)));
        if (step > 0 && step < kShortestGap)
            return;
    }
    row.SetInFile(kTonColumn, kNoValue);
}

RecordRow HourRow(const RunContext& run, const std::vector<sArchRec33>& hours, int index)
{
    RecordRow row = ShortRecordRow(run, index, hours[index]);
    AddPoweredTime(row, hours, index, IdleHour::Blank);
    return row;
}

RecordRow HourRow(const RunContext& run, const std::vector<sHourRec52>& hours, int index)
{
    RecordRow row = MeasuredRow(run, index, hours[index]);
    AddPoweredTime(row, hours, index, IdleHour::Shown);
    AddSituations(row, hours[index]);
    return row;
}

QString ShortHeader(const sAnswer& answer)
{
    return HoursHeader(ShortRecordCounters(answer));
}

QString LongHeader(const sAnswer& answer)
{
    if (HasMassAndHeatLayout(answer))
        return MassAndHeatHoursHeader();
    if (answer.Firmware.In(400, 500) && answer.PPBlock.MediumCode == kSteamMedium)
        return HoursHeader(hour_titles::kMass, "\tНС\tTнс0, сек\tTнс1, сек\tQнс2, кг/ч");
    return VolumeHoursHeader();
}

/// Of the period's dates, unless `dates` names others.
template <typename Hour>
bool ReadHours(RunContext& run, std::vector<Hour>& hours, const DateLoop& loop, const RecordFile& file,
               RecordTable::Records records, const std::vector<Date>* dates = nullptr)
{
    const auto rowOf = [](const RunContext& run, const std::vector<Hour>& hours, int index) {
        return HourRow(run, hours, index);
    };
    return ReadRecordsByDates(run, hours, kHours, loop, file, records, rowOf, dates);
}

/// The image holds a mask of the connected transducers, and an hour for each of the four.
bool TakeImageHour(RunContext& run, int transducer)
{
    constexpr std::size_t kFirstRecordAt = 20;
    constexpr std::size_t kRecordStride = 64;

    FlFile& image = *run.Request.ImageFile;
    if (_fl1_ReadAllSignificantDataForm0x01Fl1File(image.Context, image.Result) != ErrorCode::Ok)
        return Fail(run.Answer, image.Result.ErrorCode, image.Result.SystemError);

    const ByteReader payload = image.Result.Data;
    const sHourRec52 hour =
        sHourRec52::From(payload.Slice(kFirstRecordAt + kRecordStride * (transducer - 1), sHourRec52::kSize));
    const bool connected = payload.U8(0) >> (transducer - 1) & 1;
    if (IsMultiChannel(run) && !connected && !AgreesToReadUnconnected(run))
        return false;
    run.Answer.HourlyRecords52 = {hour};
    return true;
}

} // namespace

bool ReadHoursArchiveByDates(RunContext& run)
{
    return ReadHours(run, run.Answer.HourlyRecords33, HoursLoop(RequestHours, false),
                     {"_HoursRS_Save_", ShortHeader(run.Answer)}, RecordTable::kWithoutFlags);
}

bool ReadHoursArchiveByDates52(RunContext& run)
{
    return ReadHours(run, run.Answer.HourlyRecords52, HoursLoop(RequestHoursExt, true),
                     {"_HoursRS8_Save_", LongHeader(run.Answer)}, RecordTable::kWithFlags);
}

bool ReadHoursArchiveOfDates52(RunContext& run, const std::vector<Date>& dates)
{
    return ReadHours(run, run.Answer.HourlyRecords52, HoursLoop(RequestHoursExt, true),
                     {"_HoursRS8_Save_", LongHeader(run.Answer)}, RecordTable::kWithFlags, &dates);
}

bool ReadHoursOneRecordFl1(RunContext& run)
{
    const int transducer = run.Request.PPNumber;
    std::vector<sHourRec52>& hours = run.Answer.HourlyRecords52;
    hours.clear();
    if (!IsTransducer(transducer) || !run.Request.ImageFile)
        return Fail(run.Answer, ErrorCode::NotSupported);
    if (!Fetch(run, ErrorCode::FlBadSize, [&] { return TakeImageHour(run, transducer); }))
        return false;

    RecordTable table(run, kHours);
    table.SaveTo({.Tag = "_HoursOneRecordFl1_Save_", .Header = VolumeHoursHeader(), .StampedNow = true});
    RecordRow row = HourRow(run, hours, 0);
    row.SetRunTime(hours[0].Tnar, kFloatDigits);
    table.Complete(std::move(row));
    table.Show();
    return true;
}

} // namespace tamiq
