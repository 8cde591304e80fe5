#include "archive/readers/page_stage.h"
#include "archive/readers/readers.h"
#include "archive/tables/layouts.h"
#include "run/archive_file.h"

#include <algorithm>
#include <map>

namespace tamiq {
namespace {

struct DiagnosticsArchive {
    ArchiveName Name;
    const char* Tag;
    const char* RayNotSaved;
    RingArea Calendar;
    RecordStamp (*ReadStamp)(ByteReader);
    DiagnosticsMap Map;
    std::vector<sDiagDayRec> sAnswer::*Records;
    DiagnosticsGrids RunGrids::*Decoded;
    DiagnosticsGrids RunGrids::*Source;
    WorkPage DecodedPage;
    WorkPage SourcePage;
};

constexpr DiagnosticsArchive kDaily = {
    .Name = ArchiveName("посуточного диагностического архива"),
    .Tag = "_Diagnostics_Save_",
    .RayNotSaved = "Процесс сохранения посуточного диагностического архива по лучу не начат!",
    .Calendar = kFlash7Map.DayCalendar,
    .ReadStamp = ReadDayStamp,
    .Map = kDayDiagnosticsMap,
    .Records = &sAnswer::pDiagDayRec,
    .Decoded = &RunGrids::asDiagnosDaysArch,
    .Source = &RunGrids::asDiagnosSourceDaysArch,
    .DecodedPage = WorkPage::DiagnosticsDays,
    .SourcePage = WorkPage::DiagnosticsDaysSource,
};

constexpr DiagnosticsArchive kHourly = {
    .Name = ArchiveName("почасового диагностического архива"),
    .Tag = "_Hours_Diagnostics_Save_",
    .RayNotSaved = "Процесс сохранения почасового диагностического архива по лучу не начат!",
    .Calendar = kFlash7Map.HourCalendar,
    .ReadStamp = ReadRecordStamp,
    .Map = kHourDiagnosticsMap,
    .Records = &sAnswer::pDiagHourRec,
    .Decoded = &RunGrids::asDiagnosHoursArch,
    .Source = &RunGrids::asDiagnosSourceHoursArch,
    .DecodedPage = WorkPage::DiagnosticsHours,
    .SourcePage = WorkPage::DiagnosticsHoursSource,
};

constexpr StageProgress kDatesProgress = {.Log = {0, 10}, .Gauge = {10, 10}};
constexpr StageProgress kCountersProgress = {.Log = {10, 10}, .Gauge = {20, 10}};
constexpr StageProgress kRayProgress = {.Log = {20, 10}, .Gauge = {30, 10}};

QString HeaderOf(const Grid& grid)
{
    QString header;
    for (const GridColumn& column : grid.Columns())
        header += column.Title + '\t';
    return header;
}

/// The counters of the transducer or of one ray: what they gained in each record, in a table and a file, and
/// for service mode their stored values. Record i has row i and number i. The oldest is only the base of the
/// next, which leaves the first row to the check boxes of the charts.
class CounterTable {
public:
    CounterTable(RunContext& run, Grid& decoded, Grid& source, const ArchiveFileKind& file)
        : run_(run), decoded_(decoded), source_(source), file_(run, file, HeaderOf(decoded))
    {
    }

    void ShowHead(int index, const GridRow& head) { Put(index, head, head); }

    void ShowCounters(int index, const GridRow& head, std::span<const std::uint16_t> counters)
    {
        GridRow gains = head;
        GridRow stored = head;
        for (std::size_t i = 0; i < counters.size(); ++i) {
            if (index > 0)
                gains.push_back(QString::number(DiagIncrease(previous_[i], counters[i])));
            if (run_.Options.ServiceMode)
                stored.push_back(QString::number(counters[i]));
        }
        previous_.assign(counters.begin(), counters.end());
        if (index > 0)
            file_.WriteRow(gains);
        Put(index, std::move(gains), std::move(stored));
    }

    void Follow()
    {
        FollowRow(run_, decoded_, std::min(lastRow_, decoded_.RowCount() - 1));
        if (run_.Options.ServiceMode)
            FollowRow(run_, source_, lastRow_);
    }

private:
    void Put(int index, GridRow gains, GridRow stored)
    {
        if (index > 0)
            decoded_.SetRow(index, std::move(gains));
        if (run_.Options.ServiceMode)
            source_.SetRow(index, std::move(stored));
        lastRow_ = index;
    }

    RunContext& run_;
    Grid& decoded_;
    Grid& source_;
    ArchiveFile file_;
    std::vector<std::uint16_t> previous_;
    int lastRow_ = -1;
};

class DiagnosticsReading {
public:
    DiagnosticsReading(RunContext& run, const DiagnosticsArchive& archive, const Ring& ring, RaySet rays)
        : run_(run), archive_(archive), ring_(ring),
          transducer_(run, (run.Grids.*archive.Decoded).PP, (run.Grids.*archive.Source).PP,
                      {archive.Tag, archive.Name.NotSaved()})
    {
        for (int ray = 0; ray < kRayCount; ++ray) {
            if (!rays[ray])
                continue;
            const ArchiveFileKind file = {archive.Tag + ("Ray_" + QString::number(ray + 1)),
                                          archive.RayNotSaved};
            rays_.try_emplace(ray, run, (run.Grids.*archive.Decoded).Rays[ray],
                              (run.Grids.*archive.Source).Rays[ray], file);
        }
    }

    bool Read()
    {
        return ReadCalendar() && ReadTransducer() &&
               std::ranges::all_of(rays_, [&](auto& ray) { return ReadRay(ray.first, ray.second); });
    }

private:
    bool ReadCalendar()
    {
        PageStage stage = CalendarStage(archive_.Name, archive_.Calendar, ErrorCode::DaysCalendarError);
        stage.Progress = kDatesProgress;
        const auto take = [&](int index, ByteReader entry) {
            heads_.push_back({QString::number(index), FormatStamp(archive_.ReadStamp(entry))});
            transducer_.ShowHead(index, heads_.back());
            for (auto& [ray, table] : rays_)
                table.ShowHead(index, heads_.back());
        };
        return RunStage(run_, ring_, stage, take, [&] {
            transducer_.Follow();
            run_.View.ShowTab(archive_.DecodedPage);
            if (run_.Options.ServiceMode)
                run_.View.ShowTab(archive_.SourcePage);
        });
    }

    bool ReadTransducer()
    {
        std::vector<sDiagDayRec>& records = run_.Answer.*archive_.Records;
        const auto take = [&](int index, ByteReader entry) {
            records.push_back(ReadDiagRec(entry));
            transducer_.ShowCounters(index, heads_[index], records.back());
        };
        return RunStage(run_, ring_, CountersStage({}, archive_.Map.Transducer, kCountersProgress), take,
                        [&] { transducer_.Follow(); });
    }

    bool ReadRay(int ray, CounterTable& table)
    {
        const PageStage stage =
            CountersStage(" луча " + QString::number(ray + 1), archive_.Map.Ray(ray), kRayProgress);
        const auto take = [&](int index, ByteReader entry) {
            table.ShowCounters(index, heads_[index], ReadDiagRayRec(entry));
        };
        return RunStage(run_, ring_, stage, take, [&] { table.Follow(); });
    }

    PageStage CountersStage(const QString& part, const RingArea& area, StageProgress progress) const
    {
        const int transducer = run_.Request.PPNumber;
        const QString text = archive_.Name.Request() + part + " из ПП " + QString::number(transducer);
        return {archive_.Name, text, area, transducer, ErrorCode::DaysEntriesError, progress};
    }

    RunContext& run_;
    const DiagnosticsArchive& archive_;
    Ring ring_;
    CounterTable transducer_;
    std::map<int, CounterTable> rays_; ///< ray 1 has key 0
    std::vector<GridRow> heads_;       ///< the number and the time of each record
};

/// A reading for no transducer changes nothing.
bool TakesChannel(RunContext& run)
{
    return IsTransducer(run.Request.PPNumber) || Fail(run.Answer, ErrorCode::NotSupported);
}

bool ReadDiagnostics(RunContext& run, const DiagnosticsArchive& archive, const Ring& ring, RaySet rays)
{
    (run.Answer.*archive.Records).clear();
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, ErrorCode::DaysCalendarError);
    return DiagnosticsReading(run, archive, ring, rays).Read();
}

Ring DayRing(const RunContext& run)
{
    return RingBefore(run.Answer.Common800.DaysRing, kFlash7Map.DayRingSize);
}

} // namespace

bool ReadDiagDaysArchive(RunContext& run, RaySet rays)
{
    if (!TakesChannel(run))
        return false;
    SetupDiagnosticsGrids(run, rays);
    return ReadDiagnostics(run, kDaily, DayRing(run), rays);
}

bool ReadDiagDaysArchiveForReport(RunContext& run)
{
    if (!TakesChannel(run))
        return false;
    SetupDiagnosticsPPGrids(run);
    return ReadDiagnostics(run, kDaily, DayRing(run), {});
}

bool ReadDiagHoursArchive(RunContext& run, RaySet rays)
{
    return TakesChannel(run) &&
           ReadDiagnostics(run, kHourly, RingBefore(run.Answer.Common800.HoursRing, kHourRingSize), rays);
}

} // namespace tamiq
