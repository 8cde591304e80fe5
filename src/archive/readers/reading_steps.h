#pragma once

#include "run/run_context.h"

#include <cmath>

// What the steps of all readers have in common, whether they take pages or send requests.
namespace tamiq {

/// An archive's name in the genitive case, which is how the log speaks of it.
class ArchiveName {
public:
    constexpr explicit ArchiveName(const char* genitive) : genitive_(genitive) {}

    QString Request() const { return QString("Запрос ") + genitive_; }
    QString CalendarRequest() const { return QString("Запрос календаря ") + genitive_; }
    QString Interrupted() const { return QString("Процесс получения ") + genitive_ + " прерван!"; }
    QString NotSaved() const { return QString("Процесс сохранения ") + genitive_ + " не начат!"; }

private:
    const char* genitive_;
};

/// The part of the range 0 to 100 that one stage passes through.
struct ProgressSpan {
    double From = 0;
    double Length = 0;
    bool CountsCurrentStep = false;

    /// Steps count from 0.
    int At(int step, int stepCount) const
    {
        return static_cast<int>(std::lround(From + Length * (step + CountsCurrentStep) / stepCount));
    }
};

/// Opening the meter takes the gauge to 10.
constexpr ProgressSpan kRequestsGauge = {.From = 10, .Length = 90, .CountsCurrentStep = true};

/// Runs a step that talks to the source; an exception in it becomes the failure `fault`. Success does not
/// wipe out the code of an earlier mishap, such as a text file that was not saved.
template <typename Step>
bool Fetch(RunContext& run, ErrorCode fault, const Step& step)
{
    const ErrorCode earlier = run.Answer.ErrorCode;
    if (!Guarded(run.Answer, fault, step))
        return false;
    run.Answer.ErrorCode = earlier;
    return true;
}

/// Keeps a row in sight, if there is one and the user follows the reading.
inline void FollowRow(const RunContext& run, Grid& grid, int row)
{
    if (run.Options.FollowReading && row >= 0)
        grid.Follow(row);
}

/// Makes the tab of a growing table visible, and follows the table.
inline void ShowTable(RunContext& run, WorkPage page, Grid& grid, int lastRow)
{
    run.View.ShowTab(page);
    FollowRow(run, grid, lastRow);
}

} // namespace tamiq
