#include "report/data/judge/counter_line.h"

#include <gmock/gmock.h>

#include <cctype>
#include <ostream>
#include <string>

// A counter read every hour at 100 m³/h by a meter that can pass as much as 10,000 m³/h.
namespace tamiq {
namespace {

struct LineCase {
    const char* Name;
    /// How far each reading lies off the counter's true reading; a counter set for good keeps its offset.
    std::vector<long> Offsets;
    /// The readings on the line, as '+' on and '.' off.
    const char* OnLine;
    long Flow = 100; ///< m³/h
};

void PrintTo(const LineCase& line, std::ostream* out)
{
    *out << line.Name;
}

std::vector<long> Readings(const std::vector<long>& offsets, long flow = 100)
{
    std::vector<long> readings;
    for (std::size_t hour = 0; hour < offsets.size(); ++hour)
        readings.push_back(100'000 + flow * static_cast<long>(hour) + offsets[hour]);
    return readings;
}

std::string LineOf(const std::vector<long>& readings, const std::vector<bool>& present)
{
    const CounterReadings line{
        .Count = static_cast<int>(readings.size()),
        .IsReading = [&](int index) { return present[index]; },
        .CanPass =
            [&](int from, int to) {
                const long gain = readings[to] - readings[from];
                return gain >= 0 && gain <= 10'000 * (to - from);
            },
        .Gain = [&](int from, int to) { return static_cast<double>(readings[to] - readings[from]); },
        .Seconds = [](int from, int to) { return 3600.0 * (to - from); },
    };
    std::string marks;
    for (const bool on : CounterLine::Find(line))
        marks += on ? '+' : '.';
    return marks;
}

/// `count` readings, those from `first` on `offset` off, back on the line after `length` of them.
std::vector<long> OffRun(int count, int first, int length, long offset)
{
    std::vector<long> offsets(count, 0);
    for (int hour = first; hour < first + length && hour < count; ++hour)
        offsets[hour] = offset;
    return offsets;
}

std::string Marks(int count, int first, int length)
{
    std::string marks(count, '+');
    for (int hour = first; hour < first + length && hour < count; ++hour)
        marks[hour] = '.';
    return marks;
}

class CounterLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CounterLineTest, KeepsTheReadingsOfTheLongestChain)
{
    const std::vector<long> readings = Readings(GetParam().Offsets, GetParam().Flow);
    EXPECT_EQ(LineOf(readings, std::vector<bool>(readings.size(), true)), GetParam().OnLine);
}

const std::string kTwelveLow = Marks(40, 14, 12);
const std::string kDayLow = Marks(60, 10, 24);
const std::string kSetAtTen = std::string(40, '+');

INSTANTIATE_TEST_SUITE_P(
    Damage, CounterLineTest,
    testing::Values(
        LineCase{"sound", std::vector<long>(30, 0), "++++++++++++++++++++++++++++++"},
        LineCase{"twelve readings 20,000 low", OffRun(40, 14, 12, -20'000), kTwelveLow.c_str()},
        // The step back from them is one that the meter can pass.
        LineCase{"twelve readings 5,000 low", OffRun(40, 14, 12, -5'000), kTwelveLow.c_str()},
        LineCase{"twelve readings 5,000 high", OffRun(40, 14, 12, 5'000), kTwelveLow.c_str()},
        LineCase{"a day of readings 20,000 low", OffRun(60, 10, 24, -20'000), kDayLow.c_str()},
        LineCase{"readings of different sizes",
                 {0, 0, 0, 0, 400'000, -300'000, 0, 0, 0, 0, 5'000, -70'000, 1'000'000, 0, 0, 0},
                 "++++..++++...+++"},
        LineCase{"one reading 5,000 high, the next on the line", OffRun(20, 6, 1, 5'000),
                 "++++++.+++++++++++++"},
        LineCase{"three readings 500 high in a row", OffRun(12, 6, 3, 500), "++++++...+++"},
        LineCase{"one reading 500 high, within what an hour can pass", OffRun(12, 6, 1, 500), "++++++.+++++"},
        // From the reading that opens the set on, none comes back within a day: the line starts anew.
        LineCase{"set back 20,000 for good", OffRun(40, 10, 30, -20'000), kSetAtTen.c_str()},
        // A few hours on, the readings could follow those before the set, but they lie far off their line.
        LineCase{"set back 20,000 at 7,000 m³/h", OffRun(40, 10, 30, -20'000), kSetAtTen.c_str(), 7'000},
        LineCase{"set ahead 5,000,000 for good", OffRun(40, 10, 30, 5'000'000), kSetAtTen.c_str()},
        LineCase{"the first reading torn", {-99'999, 0, 0, 0, 0, 0}, ".+++++"},
        LineCase{"the last reading torn", {0, 0, 0, 0, 0, 7'777'777}, "+++++."},
        LineCase{"the first two readings off, then a set", {50'000, 50'000, 0, 0, 0, 0}, "++++++"},
        LineCase{"a torn reading before a set", {0, 0, 0, 0, -99'999, 9'000, 9'000, 9'000}, "++++.+++"}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.Name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CounterLine, LeavesOutRecordsThatHoldNoReading)
{
    const std::vector<long> readings = Readings(OffRun(8, 3, 2, -20'000));
    EXPECT_EQ(LineOf(readings, {true, true, false, true, true, true, false, true}), "++...+.+");
    EXPECT_EQ(LineOf({}, {}), "");
}

} // namespace
} // namespace tamiq
