#include "report/render/report_tables.h"

#include "base/number_format.h"
#include "report/data/days/billing.h"

#include <cmath>
#include <functional>

namespace tamiq {
namespace {

using Row = sDay800ReportCD;
using Totals = s800ReportItog;

constexpr char kNoValue[] = "*";
constexpr int kHeatDecimals = 3;
constexpr int kRunTimeDigits = 10;

/// A column's heading, and its cell in each kind of row. A function that is missing leaves the cell empty.
struct Column {
    TableColumn heading;
    std::function<QString(const Row&)> cell;
    std::function<QString(const Totals&)> total;
    bool printsWithoutData = false;
};

using Columns = std::vector<Column>;

/// The symbols and units of a meter's two counters.
struct Quantities {
    QString symbol;
    QString unit;
    QString workingFlow;
    QString workingCounter;
    QString workingUnit;
};

Quantities QuantitiesOf(ReportUnits units)
{
    const QString cubicMetres = "м<sup>3</sup>";
    switch (units) {
    case ReportUnits::Mass: return {"M", "кг", "Q<sub>ру</sub>", "M<sub>ру</sub>", "кг"};
    case ReportUnits::MassVolume: return {"M", "кг", "Q<sub>ру</sub>", "V<sub>ру</sub>", cubicMetres};
    case ReportUnits::MassAndHeat: return {"M", "кг", "Q", "Теплота", "Мкал"};
    case ReportUnits::HeatMeter: return {"M", "кг", "Теплота", "Теплота", "Гкал"};
    default: return {"V", cubicMetres, "Q<sub>ру</sub>", "V<sub>ру</sub>", cubicMetres};
    }
}

QString Count(std::int64_t value)
{
    return value == kNotAvailable ? kNoValue : QString::number(value);
}

QString Hours(double hours, int decimals)
{
    return hours == kNotAvailable ? kNoValue : FormatFixed(hours, decimals, kRunTimeDigits);
}

QString HoursOfSeconds(int seconds, int decimals)
{
    return seconds == kNotAvailable ? kNoValue : FormatFixed(SecondsToHours(seconds), decimals);
}

/// A value that no sensor gives, or a mean without one, is not available.
QString Fixed(float value, int decimals)
{
    return std::isfinite(value) ? FormatFixed(value, decimals) : kNoValue;
}

/// A difference of two members may be negative, so -1 is a number here.
QString ChannelVolume(const Totals& totals)
{
    return totals.NoData ? kNoValue : QString::number(totals.VnuItog);
}

QString SignOf(const MemberTotals& member)
{
    return member.Subtracted ? "-" : "+";
}

bool Is400Family(ReportForm form)
{
    return form == ReportForm::frxThreeP400PeriodReport || form == ReportForm::frx3P400HoursReport;
}

/// Makes the columns of one report, in its units and with its decimals.
class ColumnSet {
public:
    explicit ColumnSet(const Report& report)
        : report_(report), digits_(report.Digits), quantities_(QuantitiesOf(report.Units)),
          hourly_(IsHourly(report.Form))
    {
    }

    /// What names a row. The label of the totals covers these columns.
    Columns Labels() const
    {
        Columns columns{Label("№<br>п/п", 8, [](const Row& row) { return QString::number(row.RowNumber); })};
        if (hourly_) {
            columns.push_back(Label("Дата и время", 25, &Row::ReportDateText));
        } else {
            columns.push_back(
                Label("Сутки", 11, [](const Row& row) { return FormatDate(row.DateBegin).left(5); }));
            columns.push_back(Label("Конец<br>отчетных суток", 26, [](const Row& row) {
                const CivilTime end = ToCivil(row.ReportDate);
                return FormatDate(row.ReportDate) + ' ' + FormatHourMinute(end.Hour, end.Minute);
            }));
        }
        return columns;
    }

    Column Situations() const
    {
        return Label("НС", 11,
                     [](const Row& row) { return QString(row.HC).remove(' ') + (row.NsMark ? "!" : ""); });
    }

    Columns Volumes() const
    {
        const bool full = report_.Form != ReportForm::frxKX800ReducedReport;
        Columns columns{
            Real("t<sub>ср</sub>,<br>°C", 12, &Row::Temperature, &Totals::Taverage,
                 digits_.TemperatureDotDigits),
            Real("P<sub>ср</sub>,<br>кПа", 14, &Row::Pressure, &Totals::Paverage, digits_.PressureDotDigits),
            Whole(StandardFlow(), 19, &Row::Qnorm, &Totals::VnuItog),
        };
        if (full)
            columns.push_back(AtContractFlow(Whole(Volume("нс"), 16, &Row::Vns, &Totals::VnsItog)));
        if (full && !Is400Family(report_.Form))
            columns.push_back(AtContractFlow(Losses()));
        columns.push_back(AtContractFlow(Whole(Volume("итог"), 19, &Row::Vitog, &Totals::VitogItog)));
        if (full)
            columns.push_back(TimeOn());
        columns.push_back({{"CRC<br>строки", 19, Align::Center}, &Row::CRC});
        return columns;
    }

    Columns Counters() const
    {
        const QString counter = quantities_.workingCounter + ",<br>" + quantities_.workingUnit;
        const QString flow = quantities_.workingFlow + ",<br>" + quantities_.workingUnit + PerInterval();
        const bool heat = report_.Units == ReportUnits::HeatMeter;
        // The daily builders of the 700 and 800 families total the volume of НС0 and НС1 only together.
        const bool totalsEach = report_.Form != ReportForm::frxKX800Report;

        const CounterRange& range = report_.Counters;
        Columns columns{
            RunTime(),
            Counter(Volume(CountsWorkingAlike() ? "су" : ""), 18, &Row::Vnorm, range.Standard),
            heat ? Column{{counter, 19},
                          [](const Row& row) { return HeatCounterText(row.HeatCounter, kHeatDecimals); }}
                 : Counter(counter, 18, &Row::Vrab, range.Working),
            heat ? Real(flow, 17, &Row::Heat, &Totals::HeatItog, kHeatDecimals)
                 : Whole(flow, 17, &Row::Qrab, &Totals::VrabItog),
            Duration("нс0", &Row::Tns0, &Totals::Tns0Itog),
            AtContractFlow(Whole(Volume("нс0"), 13, &Row::Vns0, totalsEach ? &Totals::Vns0Itog : nullptr)),
            Duration("нс1", &Row::Tns1, &Totals::Tns1Itog),
            Whole(Volume("нс1"), 13, &Row::Vns1, totalsEach ? &Totals::Vns1Itog : nullptr),
        };
        if (report_.KeepsTns2)
            columns.push_back(Duration("нс2", &Row::Tns2, &Totals::Tns2Itog));
        columns.push_back(Whole(Volume("нс2"), 13, &Row::Vns2, &Totals::Vns2Itog));
        if (report_.CountsNoFlowTime)
            columns.push_back(NoFlowTime());
        return columns;
    }

    Columns ChannelVolumes(const std::vector<MemberTotals>& members) const
    {
        const auto volume = [](const Row& row) {
            return row.NoData || row.QnormUnknown ? kNoValue : QString::number(row.Qnorm);
        };
        Columns columns{RunTime(), TimeOn(), {{Volume("су") + PerInterval(), 22}, volume, ChannelVolume}};
        for (const MemberTotals& member : members) {
            columns.push_back(
                {{SignOf(member) + StandardFlow(QString::number(member.Transducer)), 20},
                 [&member](const Row& row) { return Count(row.PPQnu.at(member.Transducer - 1)); },
                 [&member](const Totals& totals) {
                     return Count(totals.NoData ? kNotAvailable : member.VnuItog);
                 }});
        }
        for (Column& column : columns)
            column.printsWithoutData = true;
        return columns;
    }

    QString Volume(const QString& index) const
    {
        return quantities_.symbol + "<sub>" + index + "</sub>,<br>" + quantities_.unit;
    }

    static QString Time(const QString& index, const QString& unit)
    {
        return "T<sub>" + index + "</sub>,<br>" + unit;
    }

private:
    bool CountsWorkingAlike() const
    {
        return report_.Units == ReportUnits::Volume || report_.Units == ReportUnits::Mass;
    }
    QString PerInterval() const { return hourly_ ? "/ч" : "/сут"; }

    QString StandardFlow(const QString& transducer = {}) const
    {
        return "Q" + transducer + (CountsWorkingAlike() ? "<sub>су</sub>" : "") + ",<br>" + quantities_.unit +
               PerInterval();
    }

    static Column Label(const QString& title, double weight, std::function<QString(const Row&)> cell)
    {
        return {{title, weight, Align::Center}, std::move(cell), {}, true};
    }

    /// A day without a record is still billed, and shows for how much.
    static Column AtContractFlow(Column column)
    {
        column.printsWithoutData = true;
        return column;
    }

    static Column Whole(const QString& title, double weight, std::int32_t Row::*field,
                        std::int32_t Totals::*total)
    {
        return {{title, weight},
                [field](const Row& row) { return Count(row.*field); },
                [total](const Totals& totals) { return total ? Count(totals.*total) : ""; }};
    }

    /// The rows keep a counter's 32 bits.
    static Column Counter(const QString& title, double weight, std::int32_t Row::*field, long double wrap)
    {
        return {{title, weight}, [field, wrap](const Row& row) {
                    return CounterText(static_cast<std::uint32_t>(row.*field), wrap);
                }};
    }

    static Column Real(const QString& title, double weight, float Row::*field, float Totals::*total,
                       int decimals)
    {
        Column column{{title, weight}, [=](const Row& row) { return Fixed(row.*field, decimals); }};
        if (total)
            column.total = [=](const Totals& totals) {
                return totals.NoData ? kNoValue : Fixed(totals.*total, decimals);
            };
        return column;
    }

    /// Hourly rows count seconds, but their totals count minutes.
    Column Duration(const QString& index, std::int32_t Row::*field, std::int32_t Totals::*total) const
    {
        Column column = Whole(Time(index, hourly_ ? "сек" : "мин"), hourly_ ? 16 : 12, field, total);
        if (hourly_) {
            column.total = [total](const Totals& totals) {
                return Count(totals.*total) + (totals.*total == kNotAvailable ? "" : " мин");
            };
        }
        return column;
    }

    /// A row without losses of its own, as every hour is, leaves its cell empty.
    Column Losses() const
    {
        return {{Volume("птп"), 14},
                [](const Row& row) { return row.Vptp == kNotAvailable ? "" : QString::number(row.Vptp); },
                [](const Totals& totals) { return Count(totals.VptpItog); }};
    }

    Column RunTime() const
    {
        return {{Time("нар", "ч"), 15},
                [this](const Row& row) { return Hours(row.TimeRuntime, digits_.TimeRuntimeDotDigits); }};
    }

    Column TimeOn() const
    {
        const double toHours = hourly_ || IsOfVirtualChannel(report_.Form) ? 1 : kHoursPerDay;
        return {{Time("вкл", "ч"), 12},
                [this](const Row& row) { return Hours(row.TimeOn, digits_.TimeOnDotDigits); },
                [this, toHours](const Totals& totals) {
                    return Hours(totals.TimeOnItog * toHours, digits_.TimeOnDotDigits);
                }};
    }

    /// The recorder counts it by the day alone.
    Column NoFlowTime() const
    {
        Column column{{"Нет<br>расх., ч", 14}, {}, [](const Totals& totals) {
                          return HoursOfSeconds(totals.NoFlowTime, 0);
                      }};
        if (!hourly_)
            column.cell = [this](const Row& row) {
                return HoursOfSeconds(row.NoFlowTime, digits_.TnsDotDigits);
            };
        return column;
    }

    const Report& report_;
    const Precision& digits_;
    Quantities quantities_;
    bool hourly_;
};

Table Fill(const ReportSet& set, Columns columns, const Columns& values)
{
    const int labelCount = static_cast<int>(columns.size());
    columns.insert(columns.end(), values.begin(), values.end());

    Table table;
    TableRow totals{.Total = true, .LabelSpan = labelCount};
    for (const Column& column : columns) {
        table.Columns.push_back(column.heading);
        totals.Cells.push_back(column.total ? column.total(set.Totals) : "");
    }
    totals.Cells.front() = "Итого за " + set.Totals.PeriodName;

    for (const Row& row : set.Rows) {
        TableRow& line = table.Rows.emplace_back(TableRow{.Marked = row.NsMark});
        for (const Column& column : columns)
            line.Cells.push_back(column.cell && (!row.NoData || column.printsWithoutData) ? column.cell(row)
                                                                                          : "");
    }
    table.Rows.push_back(std::move(totals));
    return table;
}

} // namespace

bool IsHourly(ReportForm form)
{
    using enum ReportForm;
    return form == frxKX800HoursReport || form == frx3P400HoursReport || form == frx1P800HoursReportVCh;
}

bool IsOfVirtualChannel(ReportForm form)
{
    return form == ReportForm::frx1P800ReportVCh || form == ReportForm::frx1P800HoursReportVCh;
}

Table VolumesTable(const Report& report, const ReportSet& set)
{
    const ColumnSet columns(report);
    Columns labels = columns.Labels();
    labels.push_back(columns.Situations());
    return Fill(set, labels,
                IsOfVirtualChannel(report.Form) ? columns.ChannelVolumes(set.Totals.Members)
                                                : columns.Volumes());
}

Table CountersTable(const Report& report, const ReportSet& set)
{
    const ColumnSet columns(report);
    return Fill(set, columns.Labels(), columns.Counters());
}

Table MembersTable(const Report& report, const s800ReportItog& totals)
{
    const ColumnSet columns(report);
    Table table{{{"Итоги", 30, Align::Left},
                 {columns.Volume("су"), 19},
                 {ColumnSet::Time("нс0", "мин"), 13},
                 {columns.Volume("нс0"), 15},
                 {ColumnSet::Time("нс1", "мин"), 13},
                 {columns.Volume("нс1"), 15},
                 {columns.Volume("нс2"), 15},
                 {columns.Volume("нс"), 16},
                 {columns.Volume("птп"), 15},
                 {columns.Volume("итог"), 19}}};
    // A day without records measured nothing, but each member bills it as downtime.
    for (const MemberTotals& member : totals.Members) {
        table.Rows.push_back(
            {{QString("%1 ПП%2 № %3")
                  .arg(SignOf(member))
                  .arg(member.Transducer)
                  .arg(MemberNumberText(member.MemberPP)),
              Count(totals.NoData ? kNotAvailable : member.VnuItog), Count(member.Tns0Itog),
              Count(member.Vns0Itog), Count(member.Tns1Itog), Count(member.Vns1Itog), Count(member.Vns2Itog),
              Count(member.VnsItog), Count(member.VptpItog), Count(member.VitogItog)}});
    }
    table.Rows.push_back({.Cells = {"Канал", ChannelVolume(totals), "", "", "", "", Count(totals.Vns2Itog),
                                    Count(totals.VnsItog), Count(totals.VptpItog), Count(totals.VitogItog)},
                          .Total = true});
    return table;
}

} // namespace tamiq
