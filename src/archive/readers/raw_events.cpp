#include "archive/readers/raw_events.h"

#include "device/event_flags.h"
#include "device/raw_events_grid.h"

namespace tamiq {

QString EventTitlesText(EventTitles titles)
{
    const QString text =
        "\tFlagA\tFlagB\t26 Откл. пит.\t25 Изм. дат./врем.\t24 Отказ ЧРВ\t23 Q<Qmin\t22 Q>Qmax\t"
        "21 FQ>FQmax\t20 Вода в датчике Q\t19 Отказ датчика Q\t18 Нет расхода\t"
        "17 Плохой сигнал Q\t16 Анализ вх.част.\t15 T вне допуска\t14 P вне допуска\t"
        "13 Нет данных\t12 Запись конст. 1\t";
    return titles == EventTitles::All ? text + "11 Запись конст. 2" : text;
}

GridRow ArchiveEventsRow(Firmware firmware, int number, QString time, QString runTime, std::uint8_t flagA,
                         std::uint16_t flagB)
{
    GridRow row = RawEventsRow(number, std::move(time), std::move(runTime), flagA, flagB, firmware);
    if (!ShowsCompositionEvent(firmware))
        row.back().clear();
    return row;
}

} // namespace tamiq
