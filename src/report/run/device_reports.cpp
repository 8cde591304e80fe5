#include "report/run/device_reports.h"

#include "base/code_page.h"
#include "base/crc.h"
#include "base/number_format.h"
#include "base/units.h"
#include "devicedata/device_summary.h"
#include "report/data/builders/check_codes.h"
#include "report/data/builders/titles.h"
#include "report/run/report_file_name.h"

namespace tamiq {
namespace {

ReportTable NamedValues(const QString& caption, std::vector<GridRow> rows)
{
    ReportTable table{caption};
    table.Cells.Reset({{.Markup = true}, {}});
    for (GridRow& row : rows)
        table.Cells.AppendRow(std::move(row));
    return table;
}

ReportTable SettingsTable(const QString& caption, const Grid& grid)
{
    std::vector<GridRow> rows;
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (grid.Traits(row, 1).Button != CellButton::SettingsReport)
            rows.push_back({grid.Cell(row, 0), grid.PublicText(row, 1).simplified()});
    }
    return NamedValues(caption, std::move(rows));
}

ReportTable RangesTable(const DeviceSummary& summary)
{
    return NamedValues("Преобразователь",
                       {{"Типоразмер ПП, мм", summary.Diameter},
                        {"Диапазон расходов, м<sup>3</sup>/ч", summary.FlowMin + " ... " + summary.FlowMax},
                        {"Диапазон град. P, " + summary.PressureUnit, summary.PressureRange},
                        {"Диапазон град. t, °С", summary.TemperatureRange},
                        {"КС град. таблиц (Q T P)", summary.CheckSums}});
}

ReportTable TemperatureTable(const RayGraduation& graduation)
{
    ReportTable table{"Градуировка по температуре"};
    table.Cells.Reset({{"Точка"}, {"Показание преобразователя"}, {"Температура"}});
    for (std::size_t point = 0; point < RayGraduation::kTemperaturePoints; ++point) {
        table.Cells.AppendRow({QString::number(point + 1), FormatGeneral(graduation.ConverterReadings[point]),
                               FormatGeneral(graduation.Temperatures[point])});
    }
    return table;
}

ReportTable FlowTable(const RayGraduation& graduation)
{
    std::vector<GridColumn> columns{{"Точка"}, {"Эталонный<br>расход"}};
    std::vector<GridRow> rows{{"Путь луча, мм", ""}};
    for (std::size_t point = 0; point < RayGraduation::kFlowPoints; ++point)
        rows.push_back({QString::number(point + 1), FormatGeneral(graduation.ReferenceFlows[point])});

    for (std::size_t index = 0; index < graduation.Rays.size(); ++index) {
        const RayGraduation::Ray& ray = graduation.Rays[index];
        if (!ray.Graduated)
            continue;
        columns.push_back({"Луч " + QString::number(index + 1)});
        rows[0].push_back(FormatGeneral(ray.PathLength * kMmInMetre));
        for (std::size_t point = 0; point < RayGraduation::kFlowPoints; ++point)
            rows[point + 1].push_back(FormatGeneral(ray.Coefficients[point]));
    }

    ReportTable table{"Градуировка по расходу: коэффициенты лучей"};
    table.Cells.Reset(std::move(columns));
    for (GridRow& row : rows)
        table.Cells.AppendRow(std::move(row));
    return table;
}

QString CheckCodeOf(const std::vector<ReportTable>& tables, std::uint32_t factoryNumber)
{
    QString cells;
    for (const ReportTable& table : tables) {
        for (int row = 0; row < table.Cells.RowCount(); ++row) {
            for (int column = 0; column < table.Cells.ColumnCount(); ++column)
                cells += table.Cells.Cell(row, column) + '\t';
        }
    }
    return ComputeRowCheckCode({.RowNumber = 1,
                                .Vnorm = static_cast<std::int32_t>(factoryNumber),
                                .Vitog = static_cast<std::int32_t>(Crc32(ToCp1251(cells)))});
}

Report DeviceReport(const RunContext& run, TitleKind kind, std::vector<ReportTable> tables)
{
    const sAnswer& answer = run.Answer;
    const PPDataBlock& pp = ShownPPBlock(answer);
    const DeviceSummary summary = SummarizeDevice(answer, run.Options.Digits);

    ReportSet set;
    BuildReportTitleLines(kind, set, run.Request, answer);
    set.HeadText << QString("Счетчик газа %1 № %2; ПП № %3")
                        .arg(summary.MeterName, summary.MeterNumber, summary.PPSerialNumber);
    set.Totals.ItogCRC = CheckCodeOf(tables, pp.FactoryNumber);
    FillSignatures(set.Totals, answer);
    set.Tables = std::move(tables);
    return {.Form = ReportForm::DeviceReport,
            .FileName = ReportFileName(run, "_(GradReport)_"),
            .Sets = {std::move(set)}};
}

} // namespace

Report BuildGraduationReport(const RunContext& run)
{
    const RayGraduation& graduation = ShownPPBlock(run.Answer).Graduation;
    return DeviceReport(run, TitleKind::Graduation,
                        {RangesTable(SummarizeDevice(run.Answer, run.Options.Digits)),
                         TemperatureTable(graduation), FlowTable(graduation)});
}

Report BuildSettingsReport(const RunContext& run)
{
    return DeviceReport(run, TitleKind::Settings,
                        {SettingsTable("Регистратор", run.Grids.asCommonBlock),
                         SettingsTable("Преобразователь", run.Grids.asEEPBlock)});
}

} // namespace tamiq
