#include "report/data/judge/counter_line.h"

#include <gmock/gmock.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

// A counter read every hour on a meter whose gas varies from hour to hour as a real one's does: 6,000 m³/h
// on a day's cycle of ±30 %, and as much again as 25 % either way from one hour to the next, where the
// meter can pass 60,000 m³/h. Its second counter, where it has one, tells each hour's true gain.
namespace tamiq {
namespace {

constexpr double kMostPerHour = 60'000;

/// The true gain of each hour, the same for every run of the test.
std::vector<long> HourlyGas(int count)
{
    std::vector<long> gas;
    unsigned state = 12345;
    for (int hour = 0; hour < count; ++hour) {
        state = state * 1'103'515'245U + 12'345U;
        const double noise = static_cast<double>(state >> 16 & 0x7FFF) / 0x7FFF * 0.5 - 0.25;
        const double cycle = 0.3 * std::sin(2 * 3.14159265358979 * hour / 24);
        gas.push_back(std::lround(6'000 * (1 + cycle + noise)));
    }
    return gas;
}

struct LineCase {
    const char* Name;
    /// How far each reading lies off the counter's true reading; a counter set for good keeps its offset.
    std::vector<long> Offsets;
    /// Each reading as '+' on the line, '.' none, and 's' on it after a set.
    std::string Marks;
    bool Vouched = true; ///< a second counter tells each step
};

void PrintTo(const LineCase& line, std::ostream* out)
{
    *out << line.Name;
}

/// The true readings of a counter that reads `first` at the first hour.
std::vector<long> Truth(int count, long first = 1'000'000)
{
    const std::vector<long> gas = HourlyGas(count);
    std::vector<long> truth{first};
    for (int hour = 1; hour < count; ++hour)
        truth.push_back(truth.back() + gas[static_cast<std::size_t>(hour)]);
    return truth;
}

std::string MarksOf(const std::vector<long>& offsets, bool vouched, const std::vector<bool>& present = {},
                    long first = 1'000'000)
{
    const std::vector<long> truth = Truth(static_cast<int>(offsets.size()), first);
    CounterReadings readings{
        .Count = static_cast<int>(offsets.size()),
        .IsReading = [&](int index) { return present.empty() || present[index]; },
        .Rise =
            [&](int from, int to) {
                return static_cast<double>(truth[to] + offsets[to] - truth[from] - offsets[from]);
            },
        .Most = [](int from, int to) { return kMostPerHour * (to - from); },
        .Wrap = 10'000'000,
    };
    if (vouched)
        readings.Vouch = [&](int from, int to) {
            const double gain = static_cast<double>(truth[to] - truth[from]);
            return std::optional(Vouched{.Gain = gain, .Tolerance = 0.01 * gain + 10});
        };
    const CounterLine line = CounterLine::Find(readings);
    std::string marks;
    for (std::size_t index = 0; index < offsets.size(); ++index)
        marks += !line.OnLine[index] ? '.' : line.SetBefore[index] ? 's' : '+';
    return marks;
}

/// `count` readings, `length` of them from `first` on `offset` off.
std::vector<long> OffRun(int count, int first, int length, long offset)
{
    std::vector<long> offsets(count, 0);
    for (int hour = first; hour < first + length && hour < count; ++hour)
        offsets[hour] = offset;
    return offsets;
}

/// Runs of readings off the line, as '.', among readings on it.
std::string Off(int count, std::initializer_list<std::pair<int, int>> runs)
{
    std::string marks(count, '+');
    for (const auto& [first, length] : runs)
        marks.replace(first, length, length, '.');
    return marks;
}

/// Sets, as 's', before the readings at `at`.
std::string Sets(int count, std::initializer_list<int> at)
{
    std::string marks(count, '+');
    for (const int hour : at)
        marks[hour] = 's';
    return marks;
}

/// A counter set by `offset` before each reading at `at`, for good.
std::vector<long> SetAt(int count, std::initializer_list<std::pair<int, long>> at)
{
    std::vector<long> offsets(count, 0);
    for (const auto& [hour, offset] : at) {
        for (int later = hour; later < count; ++later)
            offsets[later] += offset;
    }
    return offsets;
}

class CounterLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CounterLineTest, TakesBadReadingsAcrossAndKeepsSets)
{
    EXPECT_EQ(MarksOf(GetParam().Offsets, GetParam().Vouched), GetParam().Marks);
}

const std::string kTwelve = Off(40, {{14, 12}});
const std::string kThirty = Off(80, {{20, 30}});
const std::string kSetAtTen = Sets(40, {10});

INSTANTIATE_TEST_SUITE_P(
    Damage, CounterLineTest,
    testing::Values(
        LineCase{"sound", std::vector<long>(30, 0), "++++++++++++++++++++++++++++++"},
        LineCase{"sound, one counter", std::vector<long>(30, 0), "++++++++++++++++++++++++++++++", false},
        LineCase{"twelve readings 20,000 low", OffRun(40, 14, 12, -20'000), kTwelve},
        // Longer than a day: the offsets into and out of the run still cancel.
        LineCase{"thirty readings 20,000 low", OffRun(80, 20, 30, -20'000), kThirty},
        LineCase{"twelve readings 5,000 high", OffRun(40, 14, 12, 5'000), kTwelve},
        // Each step lies within what the meter passes in an hour; only the second counter tells them.
        LineCase{"one reading 3,000 high", OffRun(20, 6, 1, 3'000), "++++++.+++++++++++++"},
        LineCase{"two readings 20,000 high", OffRun(20, 6, 2, 20'000), "++++++..++++++++++++"},
        LineCase{"readings 400,000 high, then 300,000 low",
                 {0, 0, 0, 0, 400'000, -300'000, 0, 0, 0, 0, 0, 0},
                 "++++..++++++"},
        LineCase{
            "readings 25,000 high, then 9,000 low", {0, 0, 0, 0, 25'000, -9'000, 0, 0, 0, 0}, "++++..++++"},
        LineCase{"readings low, then high, then garbled",
                 {0, 0, 0, -20'000, -20'000, 30'000, 30'000, 4'000'000, 0, 0, 0, 0},
                 "+++.....++++"},
        LineCase{"set back 20,000 for good", SetAt(40, {{10, -20'000}}), kSetAtTen},
        // A few hours on, the counter passes the readings before the set again: those readings stay.
        LineCase{"set back 20,000 for good, one counter", SetAt(40, {{10, -20'000}}), kSetAtTen, false},
        LineCase{"set back 1,000 for good", SetAt(40, {{10, -1'000}}), kSetAtTen},
        LineCase{"set ahead 5,000,000 for good", SetAt(40, {{10, 5'000'000}}), kSetAtTen},
        LineCase{"two sets 3 h apart", SetAt(40, {{10, -20'000}, {13, -20'000}}), Sets(40, {10, 13})},
        LineCase{"a set, then readings lower still", SetAt(40, {{10, -20'000}, {14, -5'000}}),
                 Sets(40, {10, 14})},
        LineCase{"a set, and a reading off its new line",
                 [] {
                     std::vector<long> offsets = SetAt(40, {{10, -20'000}});
                     offsets[20] += 9'000;
                     return offsets;
                 }(),
                 "++++++++++s+++++++++.+++++++++++++++++++"},
        // Where one counter alone tells the steps, a step back from readings far below the line is one that
        // no hour can pass, and so tells the run.
        LineCase{"twelve readings 200,000 low, one counter", OffRun(40, 14, 12, -200'000), kTwelve, false},
        LineCase{"the first reading torn", {-99'999, 0, 0, 0, 0, 0}, ".+++++"},
        LineCase{"the first two readings off, then a set", {50'000, 50'000, 0, 0, 0, 0}, "++s+++"},
        // A set leaves steps after it that agree again; the newest reading has none.
        LineCase{"the newest reading off", {0, 0, 0, 0, 0, -30'000}, "+++++."},
        // Readings that have not come back by the newest one, and agree with each other, follow a set.
        LineCase{"the two newest readings off", {0, 0, 0, 0, -30'000, -30'000}, "++++s+"}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.Name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CounterLine, LeavesOutRecordsThatHoldNoReading)
{
    const std::vector<long> offsets = OffRun(8, 3, 2, -20'000);
    EXPECT_EQ(MarksOf(offsets, true, {true, true, false, true, true, true, false, true}), "++...+.+");
    EXPECT_EQ(MarksOf({}, true), "");
}

TEST(CounterLine, TakesAWrapForAStepThatTheMeterCanPass)
{
    // A counter less than an hour's gas below its range starts again from 0.
    constexpr long kFirst = 9'980'000;
    const std::vector<long> truth = Truth(10, kFirst);
    std::vector<long> offsets;
    for (const long reading : truth)
        offsets.push_back(reading >= 10'000'000 ? -10'000'000 : 0);
    ASSERT_EQ(offsets.back(), -10'000'000);
    EXPECT_EQ(MarksOf(offsets, true, {}, kFirst), "++++++++++");
    EXPECT_EQ(MarksOf(offsets, false, {}, kFirst), "++++++++++");
}

} // namespace
} // namespace tamiq
