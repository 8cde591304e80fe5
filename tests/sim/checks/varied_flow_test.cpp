#include "sim/meter/books.h"
#include "sim/varied_flow.h"

#include <gmock/gmock.h>

#include <cmath>

namespace tamiq::sim {
namespace {

using namespace std::chrono_literals;

Meter VariedMeter(int firmware, int transducers = 1)
{
    Meter meter(firmware, transducers);
    meter.Start = At(2024, 3, 10, 10);
    meter.End = At(2024, 3, 15, 10);
    Vary(meter);
    return meter;
}

TEST(VariedFlow, SwingsFromHourToHourAboutADaysCycle)
{
    const VariedFlow flow;
    int swings = 0;
    double night = 0;
    double morning = 0;
    for (int day = 10; day < 20; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            const Conditions now = flow.At(At(2024, 3, day, hour));
            const Conditions before = flow.At(At(2024, 3, day, hour) - 1h);
            swings += std::abs(now.WorkingFlow / before.WorkingFlow - 1) >= 0.3;
            (hour >= 20 ? night : morning) += hour >= 20 || (hour >= 8 && hour < 12) ? now.WorkingFlow : 0;
            EXPECT_GE(now.Pressure, 340);
            EXPECT_LE(now.Pressure, 580);
            EXPECT_GE(now.Celsius, -2);
            EXPECT_LE(now.Celsius, 22);
            // The standard flow is the working flow at the hour's conditions, as the recorder counts it.
            const double standard = now.WorkingFlow * now.Pressure / 101.325 * 293.15 /
                                    (now.Celsius + 273.15) * flow.Compressibility;
            EXPECT_NEAR(now.Flow, standard, 1.0);
            EXPECT_EQ(std::fmod(now.Flow, 2), 0);
            EXPECT_EQ(std::fmod(now.WorkingFlow, 2), 0);
        }
    }
    // Of 240 hours, many lie 30 % or more off the hour before; the mornings draw more than the nights.
    EXPECT_GT(swings, 60);
    EXPECT_GT(morning, 1.3 * night);
    EXPECT_EQ(flow.At(At(2024, 3, 12, 14)).Flow, VariedFlow{}.At(At(2024, 3, 12, 14)).Flow);
    EXPECT_NE(flow.At(At(2024, 3, 12, 14)).Flow, VariedFlow{.Seed = 41}.At(At(2024, 3, 12, 14)).Flow);
}

TEST(VariedFlow, GivesTheBlockARangeOfTenTimesTheMeanFlow)
{
    const Meter meter = VariedMeter(860, 2);
    EXPECT_EQ(meter.PP(1).MaxFlow, 9500);
    EXPECT_EQ(meter.PP(2).MaxFlow, 19'000);
    const double week = WorkingFlowBetween(meter, 1, At(2024, 3, 10), At(2024, 3, 17));
    EXPECT_NEAR(week / (7 * 24), 950, 950 * 0.05);
}

// The recorder's counters step by its hours' volumes, and each day's record holds the sums of its hours.
TEST(VariedFlow, KeepsDaysThatAreTheSumsOfTheirHours)
{
    for (const int firmware : {470, 860, 987, 655}) {
        SCOPED_TRACE(firmware);
        Meter meter = VariedMeter(firmware);
        meter.PP(1).StartVolume = 100'000;
        const Books books = KeepBooks(meter);
        ASSERT_EQ(books.Hours.size(), 120U);
        ASSERT_EQ(books.Days.size(), 5U);
        std::int64_t counter = 100'000;
        for (const Period& hour : books.Hours) {
            const Time from = hour.End.When - 1h;
            EXPECT_EQ(hour.PP[0].Volume, FlowBetween(meter, 1, from, hour.End.When));
            counter += hour.PP[0].Volume;
            EXPECT_EQ(hour.PP[0].Counter, counter);
        }
        for (const Period& day : books.Days) {
            std::int64_t volume = 0;
            std::int64_t working = 0;
            for (int i = day.Hours.First; i < day.Hours.First + day.Hours.Count; ++i) {
                volume += books.Hours[static_cast<std::size_t>(i)].PP[0].Volume;
                working += books.Hours[static_cast<std::size_t>(i)].PP[0].WorkingVolume;
            }
            EXPECT_EQ(day.PP[0].Volume, volume);
            EXPECT_EQ(day.PP[0].WorkingVolume, working);
            EXPECT_EQ(day.OnSeconds, 24 * 3600);
        }
        // A heat meter's heat is its mass at the medium's enthalpy.
        if (firmware == 655) {
            const Period& last = books.Hours.back();
            EXPECT_NEAR(last.PP[0].HeatCounter, FlowBetween(meter, 1, meter.Start, meter.End) * 660 / 1e6,
                        1e-6);
        }
    }
}

} // namespace
} // namespace tamiq::sim
