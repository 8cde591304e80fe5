#pragma once

#include "report/data/builders/builders.h"
#include "report/data/builders/heads.h"
#include "report/data/days/billable_time.h"
#include "report/data/days/day_sums.h"
#include "report/data/days/report_days.h"
#include "report/data/judge/values_at_time.h"

namespace tamiq {

/// Puts one report set together. What differs between a transducer of the 400 family, one of the 700 and 800
/// families and a virtual channel in codes, marks and notes is settled here; the figures are the caller's.
class SetBuilder {
public:
    /// The one set of a daily report.
    static SetBuilder ForPeriod(const ReportSource& source, int startHour, int endHour, QStringList head);
    /// A set of an hourly report.
    static SetBuilder ForDay(const ReportSource& source, Date day, int startHour, int endHour,
                             QStringList head);

    s800ReportItog& Totals() { return set_.Totals; }
    const s800ReportItog& Totals() const { return set_.Totals; }
    void RepeatHeadInTitle(int entries);
    /// For a set whose records turn out other than its head was built for.
    void ReplaceHead(QStringList head) { set_.HeadText = std::move(head); }

    /// Gives a row the abnormal situations of its record, and notes them for the totals.
    void TakeFlags(sDay800ReportCD& row, std::uint8_t flagA, std::uint16_t flagB);
    /// `TakeFlags` does this by itself for a transducer of the 700 and 800 families.
    void CountFlagB13(sDay800ReportCD& row, std::uint16_t flagB);

    /// Numbers a finished row and marks it with its check code.
    void AddRow(sDay800ReportCD row);
    /// The rows added so far. Only a virtual channel's, which carry no check code, may still change.
    std::vector<sDay800ReportCD>& Rows() { return set_.Rows; }
    /// Leaves a gap in the numbers for an hour that the ring no longer holds.
    void SkipRow() { ++rowNumber_; }

    /// Call one of these last, when the totals' figures are final.
    ReportSet Close(std::uint32_t pinNumber);
    ReportSet CloseWithoutData();

private:
    enum class Subject { Transducer400, Transducer800, VirtualChannel };

    SetBuilder(const ReportSource& source, bool hourly, DateTime start, DateTime end, QStringList head);

    QString NsCodes(std::uint8_t flagA, std::uint16_t flagB) const;
    QString NotesHeading() const;

    ReportSource source_;
    Subject subject_;
    bool hourly_;
    ReportSet set_;
    int rowNumber_ = 0;
};

/// Puts НС0 before a row's codes: the flags of a record do not always tell that the recorder was off.
inline void MarkDowntime(sDay800ReportCD& row)
{
    if (!row.HC.contains('0'))
        row.HC.prepend('0');
    row.NsMark = true;
}

/// The 400 family's codes have no place for НС0, so its rows always get one more.
inline void MarkDowntime400(sDay800ReportCD& row, bool wasDown)
{
    if (wasDown)
        MarkDowntime(row);
    else
        row.HC.prepend(' ');
}

/// The run's first record, when it is stamped with the reporting hour itself.
inline RecordIndex BoundaryIndex(const HourJudge<sHour800Arch>& judge, HourRun run, int reportHour)
{
    return IndexIf(IsAtReportHour(*judge.TimeOf(run.FirstIndex), reportHour), run.FirstIndex);
}

/// The present "ПТП" value of the source's transducer.
inline std::uint32_t PresentLosses(const ReportSource& source)
{
    return source.Answer.Common800.DailyLosses[TransducerIndex(source.Channel())];
}

} // namespace tamiq
