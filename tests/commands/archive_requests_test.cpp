#include "commands/archive_requests.h"

#include "commands/sources.h"

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::ElementsAre;

const Date kDate = *MakeDate(2024, 3, 2);

template <typename Record>
std::vector<int> RunTimesOf(const std::vector<Record>& records)
{
    std::vector<int> seconds;
    for (const Record& record : records)
        seconds.push_back(record.Tnar.TotalSeconds());
    return seconds;
}

std::vector<int> EveryHours(int first, int step, int count)
{
    std::vector<int> seconds;
    for (int i = 0; i < count; ++i)
        seconds.push_back((first + i * step) * 3600);
    return seconds;
}

/// Makes a request, and gives the run times of the records that are there afterwards.
using Transfer = std::function<std::vector<int>(TestRun&)>;

template <typename Record, typename... Arguments>
Transfer TransferOf(bool (*ask)(sRequest&, sAnswer&, Arguments...), std::vector<Record> sAnswer::*array,
                    Arguments... arguments)
{
    return [=](TestRun& run) {
        (run.Answer.*array).clear();
        EXPECT_TRUE(ask(run.Request, run.Answer, arguments...));
        return RunTimesOf(run.Answer.*array);
    };
}

std::vector<int> ControlsOf(const LiveRun& run)
{
    std::vector<int> controls;
    for (const Bytes& request : run.Recorder.Requests)
        controls.push_back(request.at(4));
    return controls;
}

TEST(ArchiveRequests, EveryRecordArrivesOnceWhateverHappensToOneFrame)
{
    sim::Meter meter(850);
    meter.Lasting(std::chrono::days(5));
    for (const int hour : {12, 14, 16})
        meter.Event(sim::At(2024, 3, 2, hour), sim::At(2024, 3, 2, hour + 1), sim::kFlowAboveMax);
    const std::pair<Transfer, std::vector<int>> transfers[] = {
        {TransferOf(RequestDays, &sAnswer::DailyRecords33), EveryHours(24, 24, 5)},
        {TransferOf(RequestDaysExt, &sAnswer::DailyRecords59), EveryHours(24, 24, 5)},
        {TransferOf(RequestDaysByDate, &sAnswer::DailyAvgRecords61, kDate), EveryHours(48, 0, 1)},
        {TransferOf(RequestHours, &sAnswer::HourlyRecords33, kDate), EveryHours(25, 1, 24)},
        {TransferOf(RequestHoursExt, &sAnswer::HourlyRecords52, kDate), EveryHours(25, 1, 24)},
        {TransferOf(RequestEvents, &sAnswer::EventRecords, kDate), EveryHours(26, 1, 6)},
    };
    // The last stands for a request that the recorder never hears.
    const sim::Fault faults[] = {sim::Drop(),
                                 sim::Truncate(2),
                                 sim::Corrupt(1, 0x02),
                                 sim::Repeat(),
                                 sim::Delay(std::chrono::milliseconds(1500)),
                                 nullptr};

    for (const ConnectionCode code : kNativeLinks) {
        LiveRun run(meter, code);
        run.Request.ExchangeLogMemo = nullptr;
        run.Recorder.RecordsPerPortion = 2;
        for (const auto& [transfer, expected] : transfers) {
            for (const sim::Fault& fault : faults) {
                for (std::size_t hit = 0; hit == 0 || hit < run.Wire.Frames.size(); ++hit) {
                    run.Forget();
                    run.Wire.Faults.clear();
                    run.Wire.LostRequests.clear();
                    if (fault)
                        run.Wire.Faults[hit] = fault;
                    else
                        run.Wire.LostRequests = {hit};
                    ASSERT_EQ(transfer(run), expected) << "link " << static_cast<int>(code) << ", fault "
                                                       << &fault - faults << " at " << hit;
                }
            }
        }
    }
}

TEST(ArchiveRequests, TheControlFollowsTheHabitOfEachSubFunction)
{
    const auto controls = [](ConnectionCode code, auto ask, std::uint8_t firstPortion,
                             std::size_t lost = 99) {
        LiveRun run(sim::Meter(850), code);
        run.Recorder.RecordsPerPortion = 1;
        run.Recorder.FirstPortion = firstPortion;
        run.Wire.Faults[lost] = sim::Drop();
        run.Request.RetryCount = lost == 99 ? 1 : 2;
        EXPECT_TRUE(ask(run.Request, run.Answer));
        EXPECT_EQ(run.Answer.DailyRecords33.size() + run.Answer.DailyRecords59.size(), 3);
        return ControlsOf(run);
    };
    EXPECT_THAT(controls(Rtu, RequestDays, 0), ElementsAre(0, 1, 1, 1));
    EXPECT_THAT(controls(Ascii, RequestDays, 255), ElementsAre(0, 0, 1, 1, 1));
    EXPECT_THAT(controls(MbTcp, RequestDays, 5), ElementsAre(0, 1, 1, 1));
    EXPECT_THAT(controls(Rtu, RequestDaysExt, 5), ElementsAre(0, 1, 1, 1));
    EXPECT_THAT(controls(Rtu, RequestDaysExt, 0, 0), ElementsAre(0, 0, 1, 1, 1));
    // A portion other than the first, asked for again, is asked for once more, and then comes twice.
    EXPECT_THAT(controls(Rtu, RequestDays, 0, 1), ElementsAre(0, 1, 2, 2, 1, 1));
    EXPECT_THAT(controls(Ascii, RequestDaysExt, 0, 1), ElementsAre(0, 1, 2, 1, 1));
    EXPECT_THAT(controls(TcpDirect, RequestDays, 0, 1), ElementsAre(0, 1, 2, 1, 1));
}

TEST(ArchiveRequests, DatesAccumulateWhileTheDailyArchiveStartsAnew)
{
    LiveRun run(sim::Meter(850, 2), Rtu);
    run.Request.PPNumber = 2;
    for (const int day : {1, 20, 2})
        ASSERT_TRUE(RequestHours(run.Request, run.Answer, *MakeDate(2024, 3, day)));
    EXPECT_EQ(run.Recorder.Requests.front(), Hex("01 46 01 02 00 01 03 18 34 12"));
    EXPECT_EQ(RunTimesOf(run.Answer.HourlyRecords33), EveryHours(1, 1, 48));

    ASSERT_TRUE(RequestDays(run.Request, run.Answer) && RequestDays(run.Request, run.Answer));
    EXPECT_EQ(run.Answer.DailyRecords33.size(), 3);
}

TEST(ArchiveRequests, FailWithTheCodesOfTheirFraming)
{
    const auto days = [](ScriptedRun& run) { return RequestDays(run.Request, run.Answer); };
    const auto hours = [](ScriptedRun& run) { return RequestHours(run.Request, run.Answer, kDate); };
    EXPECT_EQ(EndingsOf(Hex("01 C6 03"), days),
              (Endings{{-4, 1, 3}, {-4, 1, 3}, {-4, 1, 103}, {-4, 3, 103}}));
    const Bytes foreignEnd = Hex("01 46 55 00 00 00");
    EXPECT_EQ(EndingsOf(foreignEnd, days), (Endings{{0}, {0}, {0}, {-12, 3}}));
    EXPECT_EQ(EndingsOf(foreignEnd, hours), (Endings{{0}, {0}, {-12, 3}, {-12, 3}}));
    // Five records are too many for a serial line. Over TCP they are taken, and then repeated without end.
    EXPECT_EQ(EndingsOf(Padded("01 46 00 00 00 05", 6 + 5 * 33), days),
              (Endings{{-5, 3}, {-5, 3}, {-12, 5}, {-12, 5}}));
    // Eight make the high byte of the gateway's length differ from the request's.
    EXPECT_EQ(EndingsOf(Padded("01 46 00 00 00 08", 6 + 8 * 33), days),
              (Endings{{-5, 3}, {-5, 3}, {-65, 3}, {-5, 3}}));
}

TEST(ArchiveRequests, AnEmptyAnswerNeedsItsCrc)
{
    const struct {
        ConnectionCode Code;
        sim::Fault Fault;
        int ByDate;
        int InPortions;
    } cases[] = {{TcpDirect, sim::Corrupt(-1), -6, -6},
                 {TcpDirect, sim::Truncate(6), -5, -5},
                 {Rtu, sim::Truncate(6), -3, -6},
                 {Rtu, sim::Truncate(7), -5, -6}};
    for (const auto& [code, fault, byDate, inPortions] : cases) {
        LiveRun run(sim::Meter(850), code);
        run.Wire.EveryAnswer = fault;
        EXPECT_FALSE(RequestDaysByDate(run.Request, run.Answer, *MakeDate(2020, 1, 1)));
        EXPECT_EQ(EndingOf(run), (Ending{byDate, 3}));
        EXPECT_FALSE(RequestEvents(run.Request, run.Answer, *MakeDate(2020, 1, 1)));
        EXPECT_EQ(EndingOf(run), (Ending{inPortions, 6}));
    }
}

TEST(ArchiveRequests, CancelKeepsThePortionsSoFar)
{
    LiveRun run(sim::Meter(850), Rtu);
    run.View.Cancels = [&] { return run.Recorder.Requests.size() == 2; };
    EXPECT_FALSE(RequestHours(run.Request, run.Answer, kDate));
    EXPECT_EQ(EndingOf(run), (Ending{-23, 2}));
    EXPECT_EQ(run.Answer.HourlyRecords33.size(), 8);
}

TEST(ArchiveRequests, ARecorderThatNeverEndsIsGivenUp)
{
    const auto endless = [number = std::uint8_t()](const Bytes&) mutable {
        Bytes portion = Padded("01 46 02 00 00 14", 6 + 20 * 12);
        portion[4] = number++;
        return portion;
    };
    ScriptedRun run(endless, MbTcp);
    run.Request.ExchangeLogMemo = nullptr;
    EXPECT_FALSE(RequestEvents(run.Request, run.Answer, kDate));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::WrongAnswer);
}

TEST(ArchiveRequests, ADayMustEchoItsIndexAndDate)
{
    const struct {
        int Firmware;
        std::vector<const char*> Answers; ///< by the index asked
        Ending Expected;
        std::size_t Records;
    } cases[] = {
        {850, {"01 46 09 00 00 02 00 0A 02 03 18", "01 46 09 00 01 02 00 0C 02 03 18"}, {0, 2}, 2},
        {850, {"01 46 09 00 00 03 00 0A 02 03 18", "01 46 09 00 01 01 00 0C 02 03 18"}, {0, 2}, 2},
        {850, {"01 46 09 00 00 02 00 0A 02 03 18", "01 46 09 00 00 02 00 0A 02 03 18"}, {-12, 4}, 1},
        {850, {"01 46 09 00 00 01 00 0A 03 03 18"}, {-12, 3}, 0},
        {450, {"01 46 09 00 00 01 00 0A 03 04 19"}, {0, 1}, 1},
    };
    for (const auto& [firmware, answers, expected, records] : cases) {
        const auto script = [&](const Bytes& request) {
            EXPECT_EQ(Bytes(request.begin() + 5, request.end()), Hex("00 18 02 03 18 34 12"));
            return Padded(answers.at(request[4]), 67);
        };
        const Endings endings = EndingsOf(script, [&](ScriptedRun& run) {
            run.Answer.Firmware = firmware;
            const bool read = RequestDaysByDate(run.Request, run.Answer, kDate);
            EXPECT_EQ(run.Answer.DailyAvgRecords61.size(), records);
            for (const sDayAvgRec61& record : run.Answer.DailyAvgRecords61)
                EXPECT_THAT(record.Stamp, testing::FieldsAre(0, testing::_, 2, 3, 24));
            return read;
        });
        EXPECT_EQ(endings, Endings(4, expected));
    }
}

TEST(RequestRecords, TakeEachFieldFromItsPlace)
{
    const auto day =
        sDayAvgRec61::From(Hex("1E 0A 02 03 18  01 02 0301  0000C041  01000000 02000000 03000000 04000000"
                               "00004843 0000A0C1  0500 0600 0700 EEEE  08000000 09000000  0A 0B01"
                               "0C FEFFFFFF"));
    EXPECT_THAT(static_cast<const sDayRec59&>(day),
                testing::FieldsAre(RecordStamp{30, 10, 2, 3, 24}, RunTime{1, 2, 259}, 24.F, 1, 2, 3, 4, 200.F,
                                   -20.F, 5, 6, 7, 8, 9, 10, 267));
    EXPECT_EQ(std::pair(+day.ReportHour, day.NoFlowSeconds), std::pair(12, -2));

    const auto hour =
        sHourRec52::From(Hex("1E 0A 02 03 18  01 02 0301  01000000 02000000 03000000 04000000"
                             "00004843 0000A0C1  0500 0600 0700 EEEE  08000000  0A 0B01 EEEEEEEE"));
    EXPECT_THAT(
        static_cast<const sArchRec33&>(hour),
        testing::FieldsAre(RecordStamp{30, 10, 2, 3, 24}, RunTime{1, 2, 259}, 1, 2, 3, 4, 200.F, -20.F));
    EXPECT_THAT(std::tuple(hour.Tns0, hour.Tns1, hour.Tns2, hour.Qns2, hour.FlagA, hour.FlagB),
                testing::FieldsAre(5, 6, 7, 8, 10, 267));

    EXPECT_EQ(sEventRec::From(Hex("1E 0A 02 03 18  01 02 0301  0A 0B01")),
              (sEventRec{{30, 10, 2, 3, 24}, {1, 2, 259}, 10, 267}));
}

} // namespace
} // namespace tamiq::test
