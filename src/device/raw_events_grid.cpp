#include "device/raw_events_grid.h"

#include "base/number_format.h"
#include "device/event_flags.h"

namespace tamiq {
namespace {

constexpr int kLeadingColumns = 5;

/// Tens of thousands of rows share these few texts.
const QString& EventNumberText(int number)
{
    static const auto kTexts = [] {
        std::array<QString, static_cast<int>(Event::PowerOff) + 1> texts;
        for (int i = 0; i < std::ssize(texts); ++i)
            texts[i] = QString::number(i);
        return texts;
    }();
    return kTexts[number];
}

} // namespace

void SetupRawEventsGrid(Grid& grid, RawEventsDate dateKind)
{
    const char* const timeTitle =
        dateKind == RawEventsDate::StartOfDay ? "Дата/время начала отчетных суток" : "Дата/время";
    std::vector<GridColumn> columns = {
        {"№ п/п", 40}, {timeTitle, 150}, {"Тнар", 80}, {"Fl_a", 60}, {"Fl_b", 60}};
    for (const EventKind& kind : kEventKinds)
        columns.push_back({QString::number(static_cast<int>(kind.Event)) + ' ' + kind.ColumnTitle});
    grid.Reset(std::move(columns), 1);
}

GridRow RawEventsRow(int number, QString time, QString runTime, std::uint16_t flagA, std::uint16_t flagB,
                     Firmware firmware)
{
    GridRow row;
    row.reserve(kLeadingColumns + kEventKindCount);
    row.push_back(QString::number(number));
    row.push_back(std::move(time));
    row.push_back(std::move(runTime));
    row.push_back(QStringLiteral("0x") + FormatHex(flagA, 2));
    row.push_back(QStringLiteral("0x") + FormatHex(flagB, 4));
    for (const int event : EventNumberColumns(static_cast<std::uint8_t>(flagA), flagB, firmware))
        row.push_back(EventNumberText(event));
    return row;
}

QString EventTitlesText(EventTitles titles)
{
    const QString text =
        "\tFlagA\tFlagB\t26 Откл. пит.\t25 Изм. дат./врем.\t24 Отказ ЧРВ\t23 Q<Qmin\t22 Q>Qmax\t"
        "21 FQ>FQmax\t20 Вода в датчике Q\t19 Отказ датчика Q\t18 Нет расхода\t"
        "17 Плохой сигнал Q\t16 Анализ вх.част.\t15 T вне допуска\t14 P вне допуска\t"
        "13 Нет данных\t12 Запись конст. 1\t";
    return titles == EventTitles::All ? text + "11 Запись конст. 2" : text;
}

} // namespace tamiq
