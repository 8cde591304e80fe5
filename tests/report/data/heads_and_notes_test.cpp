#include "report/data/builders/heads.h"
#include "report/data/builders/notes.h"
#include "report/data/days/day_sums.h"
#include "report/data/judge/values_at_time.h"
#include "report/data/report_run.h"

#include <cmath>

namespace tamiq {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

constexpr RunTime Hours(int hours)
{
    return {.Hours = static_cast<std::uint16_t>(hours)};
}

sConstRec32 Constants(int hours, std::uint32_t flow, std::uint16_t mask = 0x0008)
{
    return {{5, 9, 2, 3, 24}, Hours(hours), mask, 29'300, 300, flow, 7, 10, 1};
}

sGasChangeRec Gas(int hours, std::uint8_t medium, float density)
{
    sGasChangeRec record{{5, 9, 2, 3, 24}, Hours(hours), medium, {2}, {1.25F}};
    record.Values[12] = density;
    return record;
}

sAnswer Km9Meter()
{
    sAnswer answer{.RecorderModel = 5, .RecorderModel2 = 5, .Firmware = 850};
    answer.Common800.Image = {0};
    answer.Common800.Version = 850;
    answer.Common800.Address = 1;
    answer.Common800.SpeedCode = 2;
    answer.Common800.FactoryNumber = 7001;
    answer.Common800.ConstantsRings[0] = answer.Common800.GasChangeRings[0] = {0, 1};
    answer.PPBlock = {.Layout = PPLayout::Block400,
                      .Image = Bytes(512),
                      .FactoryNumber = 1001,
                      .Diameter = 80,
                      .InnerSize = 24,
                      .PPFlowMin = 10,
                      .PPFlowMax = 1600,
                      .PressureRange = {100, 1000},
                      .TemperatureRange = {233, 333},
                      .MediumCode = 2,
                      .Density = 0.7F,
                      .Composition = {{1, 0.5F}},
                      .ContractTemperature = 15,
                      .ContractPressure = 300};
    answer.pConstArch32 = {Constants(10, 150)};
    answer.pGasChangeArch = {Gas(10, 2, 0.68F)};
    answer.pDay800Arch = {
        {{.Ton = 24, .Tnar = Hours(124), .ContractHour = 10},
         {.V = 2000, .Vru = 5000, .Q = 2400, .Qru = 1200, .GasChanges = {1}, .Constants = {1}}}};
    return answer;
}

TEST(ValuesAtTime, TheContractFallsBackByTheStateOfTheRing)
{
    CommonBlock800 block;
    block.ContractFlows[1] = 99;
    block.DailyLosses[1] = 3;
    EXPECT_THAT(GetChannelConstantsAtTime(block, {}, 2, 5), FieldsAre(99, 3));

    const std::vector records{Constants(10, 100), Constants(20, 200), Constants(20, 300)};
    const std::tuple<RingPointer, double, int, int> cases[] = {
        {{0, 3}, 19.9, 100, 7}, {{0, 3}, 19.99999, 300, 7}, {{0, 3}, 5, 100, 0},
        {{1, 3}, 5, -1, -1},    {{1, 0}, 5, -1, -1},        {{1, 3}, NAN, -1, -1},
    };
    for (const auto& [ring, hours, flow, losses] : cases) {
        block.ConstantsRings[1] = ring;
        EXPECT_THAT(GetChannelConstantsAtTime(block, records, 2, hours), FieldsAre(flow, losses)) << hours;
    }
}

TEST(ValuesAtTime, ARingLookupStaysInsideWhatWasRead)
{
    sAnswer answer = Km9Meter();
    answer.pGasChangeArch = {Gas(1, 2, 0.1F), Gas(2, 2, 0.2F)};
    const std::tuple<RingPointer, RingSpan, float> cases[] = {
        {{2, 3}, {5, 1}, 0.2F}, {{2, 5}, {5, 1}, -1},   {{0, 2}, {0, 0}, -1},
        {{0, 9}, {9, 0}, -1},   {{2, 3}, {205, 1}, -1},
    };
    for (const auto& [now, day, density] : cases) {
        answer.Common800.GasChangeRings[0] = now;
        EXPECT_EQ(GetGasCompositionAtTimeRing(answer, 1, day).value_or(GasInForce{.Density = -1}).Density,
                  density)
            << day.First;
    }
}

TEST(ValuesAtTime, ASplitCompositionCountsByItsFirstRecord)
{
    sAnswer answer{.Firmware = 987};
    answer.pGasChangeArch = {Gas(1, 4, 0.9F), Gas(1, 132, 0)};
    EXPECT_THAT(GetGasCompositionAtTime(answer, 2).value(), FieldsAre(4, 0.9F, 1.25F, 0));
}

TEST(Heads, OfATransducer)
{
    const sAnswer answer = Km9Meter();
    const sRequest request;
    const RunOptions options;
    const ReportSource source{request, answer, options};
    const Judgement judged = JudgeReport(source);
    const HourJudge<sHour800Arch>& judge = judged.Hours800();
    EXPECT_THAT(BuildReportHead800(answer, {}, judged.Counters(), 1, 0, 0, 0, judge),
                ElementsAre("Счетчик газа Велзо-КМ9М № 7001; регистратор ВД-5-850; адр. 1, 9600 бит/с",
                            "ПП1 № 1001; диаметр ПП, мм 80; диаметр тела обтекания, мм 24;",
                            "Диапазон расходов, м3/ч Qнаим.ст.усл.= 10 ... Qнаиб.раб.усл.= 1600",
                            "диапазон градуировки датчика абсолютного давления, кПа 100 ... 1000;",
                            "диапазон градуировки датчика температуры, °C -40 ... +60.", testing::_,
                            "Действующие установки констант на начало отчетного периода:",
                            "Измеряемая среда: Природный газ; метод расчета K: NX-19.",
                            "Состав: N2,% 1,25; CO2,% 0,5 ; плотность, кг/м3 0,68.",
                            "Договорные параметры:  P дог., кПа 300; t дог., °C 19;",
                            "Q дог.= 150 м3/ч; Контрактный час 10; Начало месяца 1-е число;",
                            "Отчетный период завершен, Tнар, ч 100,0..124,0",
                            "Показания накопительных счетчиков",
                            "на момент начала отчетного периода: Vсу=9999600 м3; Vру=3800 м3",
                            "на момент конца отчетного периода: Vсу=2000 м3; Vру=5000 м3"));

    EXPECT_EQ(BuildReportHead800(answer, {}, judged.Counters(), 1, 0, {}, {}, judge)[11],
              "Отчетный период НЕ завершен, Tнар, ч 100,0");
    EXPECT_THAT(BuildReportHead800UserHour(answer, {}, judged.Counters(), 1, {}, {}, {}, judge).mid(9, 3),
                ElementsAre("Договорные параметры: P дог., кПа *; t дог., °C *;",
                            "Q дог.= * м3/ч; Контрактный час *; Начало месяца *;",
                            "Отчетный период НЕ завершен, Tнар, 4 *..*"));
    const auto stepsOf = [&judge]() -> const auto&
    {
        return judge;
    };
    EXPECT_EQ(BuildReportHead800Ext(answer, {}, judged.Counters(), 1, {}, {}, stepsOf).size(), 14);
}

TEST(Heads, OfAVirtualChannel)
{
    sAnswer answer = Km9Meter();
    answer.Common800.Formulas[1] = {0x32};
    answer.MemberPPDataBlocks = {answer.PPBlock, {.FactoryNumber = 1003}};
    answer.pDayVChMember = {answer.pDay800Arch, answer.pDay800Arch};
    answer.pConstArch32PP[1] = {Constants(10, 30)};
    const sRequest request{.PPNumber = 6};
    const RunOptions options;
    const ReportSource source{request, answer, options};
    EXPECT_THAT(BuildReportHead800VCh(answer, {}, 6, JudgeReport(source), 0, {}).mid(1),
                ElementsAre("Формула канала: V6=+Q1-Q3", "ПП1 № 1001,ПП3 № 1003", testing::_,
                            "Отчетный период НЕ завершен, Tнар, 4 100,0..*",
                            "ПП1: Q дог.= * м3/ч; Контрактный час *; Начало месяца *;",
                            "ПП1: Vнач=9999600 м3;Vкон=* м3;",
                            "ПП3: Q дог.= 30 м3/ч; Контрактный час 10; Начало месяца 1-е число;",
                            "ПП3: Vнач=9999600 м3;Vкон=* м3;"));
}

TEST(Heads, OfAHeatMeter)
{
    sAnswer answer = Km9Meter();
    answer.Firmware = 655;
    answer.Common400.ContractFlowLow = 150;
    answer.Common400.ContractFlowHigh = 120;
    answer.Common400.BoundaryTemperature = 263;
    // The head opens at the record before the hour that the period's first record closes.
    answer.pHour400Arch = {{{.Stamp = {0, 9, 1, 3, 24}, .Tnar = Hours(4), .V = 400}, 0, 0, 0, 0, 4, 40.4F},
                           {{.Stamp = {0, 10, 1, 3, 24}, .Tnar = Hours(5), .V = 500}, 0, 0, 0, 0, 5, 42.4F}};
    const sRequest request;
    const RunOptions options;
    const ReportSource source{request, answer, options};
    const Judgement judged = JudgeReport(source);
    EXPECT_THAT(BuildReportHead400OfHours(answer, {}, judged.Counters(), 1, {}, judged.Hours400()).mid(7),
                ElementsAre("Состав: N2,% -1,00; CO2,% 0,50; плотность, кг/м3 0,700.",
                            "Договорные параметры:  P дог., кПа 300,0; t дог., °C 15,00;",
                            "Q дог.= 120 кг/ч при t газа более -10°C",
                            "Q дог.= 150 кг/ч при t газа менее -10°C", testing::_,
                            "Отчетный период НЕ завершен, T нар. 4,0..*", testing::_,
                            "на момент начала отчетного периода: М=400 кг; Теплота=40 Гкал",
                            "на момент конца отчетного периода: М=* кг; Теплота=* Гкал"));
}

// Both counters roll over in the first hour of 2 March, at 11:00: the standard one (100 m³/h, or kg/h) from
// 9,999,950 and the working one (50 m³/h, or Gcal/h, or Mcal/h) from 9,999,975. A steam meter's mass
// counter rolls over at 0.75 × 10,000,000 kg, from 7,499,950.
TEST(Heads, OpenThePeriodAtTheReadingsFromWhichTheCountersRolledOver)
{
    using namespace test;
    using enum ConnectionCode;
    const QString volumes = "на момент начала отчетного периода: Vсу=9999950 м3; Vру=9999975 м3";
    const struct {
        int Firmware;
        ConnectionCode Link;
        int Channel;
        QString Start;
    } cases[] = {
        {850, Fl2Recorder, 1, volumes},
        {850, Rtu, 1, volumes},
        {860, TcpDirect, 1, volumes}, // extended records
        {875, Fl2Recorder, 1, "на момент начала отчетного периода: М=7499950 кг; Теплота=9999975 Мкал"},
        {850, Fl2Recorder, 5, "ПП1: Vнач=9999950 м3; Vкон=2350 м3;"},
        {450, RecorderDump, 1, volumes},
        {470, Rtu, 1, volumes},
        {655, RecorderDump, 1, "на момент начала отчетного периода: М=9999950 кг; Теплота=9999975 Гкал"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware * 100 + c.Channel);
        sim::Meter meter(c.Firmware, c.Channel == 5 ? 2 : 1);
        meter.Formulas[0] = 0x0A;
        sim::Transducer& pp = meter.PP(1);
        pp.StartVolume = 10'000'000 - 2400 - 50;
        pp.StartWorkingVolume = 10'000'000 - 1200 - 25;
        if (c.Firmware == 875) {
            pp.Gas = {.Medium = 9, .Density = 0.75F};
            pp.VolumeWrap = 7'500'000;
            pp.StartVolume = 7'500'000 - 2400 - 50;
        }
        EXPECT_THAT(ReportRun(meter, c.Link, c.Channel).Over(March(2), March(2)).Daily().HeadText,
                    testing::Contains(c.Start));
        if (c.Channel < 5) {
            EXPECT_THAT(ReportRun(meter, c.Link, c.Channel).Over(March(2), March(2)).Hourly().at(0).HeadText,
                        testing::Contains(c.Start));
        }
    }
}

// The record of 8 March 0:00 kept its time but lost its counters, of a meter at 100 m³/h (and 200 on its
// second transducer) from 1 March 10:00. A head takes its readings from the records around it: the day that
// begins at 23:00 opens with the record of 23:00, at 15700 m³, and the days that end and begin at 0:00 share
// the step from 23:00 to 1:00 there, at 15800 m³, as their bills do.
TEST(Heads, TakeTheirReadingsFromRecordsWhoseCountersAreReal)
{
    using namespace test;
    const QString opens = "на момент начала отчетного периода: Vсу=15700 м3; Vру=7850 м3";
    const QString opensAtTheEdge = "на момент начала отчетного периода: Vсу=15800 м3; Vру=7900 м3";
    const QString closes = "на момент конца отчетного периода: Vсу=15800 м3; Vру=7900 м3";
    const struct {
        int Firmware;
        ConnectionCode Link;
        int Channel;
        int UserHour;
        QStringList Lines;
    } cases[] = {
        {450, ConnectionCode::RecorderDump, 1, 23, {"Отчетный период завершен, T нар. 157,0..181,0", opens}},
        {450,
         ConnectionCode::RecorderDump,
         1,
         0,
         {"Отчетный период завершен, T нар. 134,0..158,0", closes, opensAtTheEdge}},
        {987, ConnectionCode::Fl2Recorder, 1, 0, {closes, opensAtTheEdge}},
        {850,
         ConnectionCode::Fl2Recorder,
         5,
         0,
         {"ПП1: Vнач=13400 м3; Vкон=15800 м3;", "ПП1: Vнач=15800 м3; Vкон=18200 м3;",
          "ПП2: Vнач=26800 м3; Vкон=31600 м3;", "ПП2: Vнач=31600 м3; Vкон=36400 м3;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware * 100 + c.UserHour);
        sim::Meter meter(c.Firmware, c.Channel == 5 ? 2 : 1);
        meter.Formulas[0] = 0x0A;
        meter.End = March(9, 10);
        meter.DamagedHours = {{.Hour = March(8, 0), .KeepsTime = true}};
        QStringList heads;
        for (const ReportSet& set :
             ReportRun(meter, c.Link, c.Channel).Over(March(6), March(8)).AtUserHour(c.UserHour).Hourly())
            heads += set.HeadText;
        for (const QString& line : c.Lines)
            EXPECT_THAT(heads, testing::Contains(line));
        EXPECT_FALSE(heads.join('\n').contains("4294967295"));
    }
}

TEST(Notes, NameTheCausesAndTheChangesOfThePeriod)
{
    sAnswer answer = Km9Meter();
    answer.pConstArch32 = {Constants(9, 1), Constants(10, 150, 0x0006), Constants(35, 2)};
    s800ReportItog totals{{.Tns0Itog = 35, .Tns1Itog = 2}};
    totals.RuntimeStart = 10.00001;
    totals.RuntimeEnd = 34;
    totals.FlagBOr = 0x0711;
    totals.HCItog = "0123";
    const char* const change = "Изменение от 02.03.2024. В 09:05 при Тнар=10,0 ч введено:";
    EXPECT_THAT(BuildAbnormalSituationNotes800(totals, answer, {}),
                ElementsAre("Типа НС0 - нет заполнения архива - длительность 35 мин - обусловлено событиями:",
                            "           Выключение питания",
                            "Типа НС1 - учет газа невозможен - длительность 2 мин - обусловлено событиями:",
                            "           Нет данных",
                            "Типа НС2 - учет газа по константам - обусловлено событиями:",
                            "           Q ниже допуска", "Типа НС3 - изменение констант - зафиксировано:",
                            "           Запись в архив констант", change, "           Tдог = 20 °C",
                            "           Pдог = 300 кПа", "           Запись в архив изменения состава газа",
                            change, "           Среда: Природный газ (NX-19)",
                            "           Плотность: 0,680 кг/м3", "           N2: 1,25 %",
                            "События, не препятствующие измерениям:", "           Плохой сигнал Q"));
}

TEST(Notes, AClearingJustBeforeTheSetCountsAsAChange)
{
    sAnswer answer{.Firmware = 450};
    answer.pConst400Arch = {{.Stamp = {0, 9, 1, 3, 24}, .Tnar = Hours(10)}};
    s800ReportItog totals;
    totals.HCItog = "   4";
    totals.FlagBOr = 0x0001;
    totals.RuntimeStart = totals.RuntimeEnd = 10.1;
    EXPECT_EQ(BuildAbnormalSituationNotes400(totals, answer, {})[3],
              "Типа НС3 - изменение констант - не зафиксировано");

    totals.RuntimeStart = 10.05;
    EXPECT_THAT(
        BuildAbnormalSituationNotes400(totals, answer, {}).mid(3),
        ElementsAre("Типа НС3 - изменение констант - обусловлено событиями:",
                    "Изменение от 01.03.2024. В 09:00 при Тнар=10,0 ч введено:", "           Очистка архива",
                    "Типа НС4 - события, не препятствующие измерениям - обусловлено событиями:",
                    "           Q ниже допуска"));
    EXPECT_EQ(totals.HCItog, "  34");
}

} // namespace
} // namespace tamiq
