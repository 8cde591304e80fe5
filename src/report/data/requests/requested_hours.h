#pragma once

#include "report/data/days/report_days.h"
#include "report/data/judge/report_source.h"

#include <memory>

// The hours that came by request, laid out as those of the pages, so that a day asked for by its date whose
// record is none is cut from them as a stored day is cut from the ring.
namespace tamiq {

class RequestedHours {
public:
    /// `source` has to outlast it.
    explicit RequestedHours(const ReportSource& source);
    ~RequestedHours();

    /// The run's records, with the hours in `pHour800Arch` as well, or in `pHour400Arch` for the 400 family.
    /// They are laid out when first asked for.
    const ReportSource& Source() const;
    /// The records for the head of a period that opens and closes with the records `first` and `last` of
    /// `DailyAvgRecords61`: with the hours laid out where the counters of either disagree with the days
    /// beside it, for the hours then judge them.
    const sAnswer& ForHead(RecordIndex first, RecordIndex last) const;

    /// A day asked for by date whose readings are none is billed from its hours. So is one whose fields of
    /// abnormal situations are no readings, where the hours hold the whole day; else it keeps its readings,
    /// and the field alone is not available, as it always does in the 400 family.
    bool IsNone(int index) const;
    /// The days of the period by the records of `DailyAvgRecords61` that are sound.
    ReportDays<int> SoundDays() const;
    /// A record came for the date, whether or not it is one. A day without any is billed as before the hours
    /// came, which were asked for only beside days whose record is none.
    bool HadRecord(Date day) const;
    /// The hour at which the records of the date agree that its day opened, whether or not they are records.
    std::optional<int> OpeningHourOf(Date day) const;

private:
    struct Stored;

    const Stored& Laid() const;

    const ReportSource& source_;
    FlowLimit limit_;
    mutable std::unique_ptr<Stored> stored_;
};

/// The runs of hours of `day` cut at `hour`, of the 400 family's hours that came by request, as
/// `RequestedHours::Source` lays them out.
std::vector<HourRun> HoursOfDay400(const ReportSource& laid, Date day, int hour, DateTime until);

} // namespace tamiq
