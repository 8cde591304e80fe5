#include "archive/tables/composition.h"
#include "base/conversions.h"
#include "base/number_format.h"
#include "device/meter_rules.h"
#include "device/name_table.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/period_ends.h"
#include "report/data/days/day_sums.h"
#include "report/data/days/hours_without_records.h"
#include "report/data/judge/hour_checks.h"
#include "report/data/judge/values_at_time.h"

namespace tamiq {
namespace {

constexpr char kConstantsHeading[] = "Действующие установки констант на начало отчетного периода:";

/// What a head says of its period.
struct Period {
    PeriodEnds ends;
    std::optional<GasInForce> gas;
    std::optional<sConstRec32> constants;
    int contractHour = 0;
};

/// How a head words the run time of a period that is not over.
enum class Unfinished { Stated, StatedWithFour, LeftOut };

QString ModelSuffix(const sAnswer& answer)
{
    if (answer.Firmware.In({986, 990}))
        return {};
    if (!answer.Firmware.In({{967, 970}, {985, 990}, 997, 998}))
        return "-КМ9М";
    switch (answer.Common800.Certificate) {
    case 1:
    case 2: return "-КМ9М";
    case 3: return {};
    default: return "-КМ9";
    }
}

QString MeterText(const sAnswer& answer, const DeviceSummary& summary)
{
    return "Счетчик газа Велзо" + ModelSuffix(answer) + (answer.Firmware.IsVekta() ? "-Векта № " : " № ") +
           summary.MeterNumber + RecorderText(answer, answer.Common800);
}

QStringList TransducerText(const sAnswer& answer, const DeviceSummary& summary, int transducer)
{
    const QString name = "ПП" + QString::number(transducer) + " № " + summary.PPSerialNumber + "; ";
    if (answer.Firmware.IsVekta()) {
        return QStringList(name + "типоразмер ПП, мм " + summary.Diameter + "; путь луча, мм " +
                           summary.InnerSize + ';') +
               GraduationText(summary, "Диапазон расходов, м3/ч Qнаим.раб.усл.= ");
    }
    return QStringList(name + "диаметр ПП, мм " + summary.Diameter + "; диаметр тела обтекания, мм " +
                       summary.InnerSize + ';') +
           GraduationText(summary, HasMassAndHeatLayout(answer) ? "Диапазон расходов, кг/ч Qнаим.ст.усл.= "
                                                                : "Диапазон расходов, м3/ч Qнаим.ст.усл.= ");
}

QString CompositionInForceText(const GasInForce& gas, bool vekta)
{
    const bool vektaMixture = (gas.Medium >= kNx19 && gas.Medium <= kMr113) ||
                              (gas.Medium >= kUserMedium && gas.Medium <= kGost30319_3);
    if (vekta && gas.Medium == kMr118)
        return "Состав: N2,% " + FormatGeneral(gas.N2, 6) + " ; CO2,% " + FormatGeneral(gas.Co2, 5) + '.';
    if (vekta && vektaMixture)
        return CompositionText(FormatGeneral(gas.N2, 6) + ' ', FormatGeneral(gas.Co2, 5) + ' ',
                               FormatGeneral(gas.Density, 5));
    if (!vekta && StatesComposition(gas.Medium))
        return CompositionText(FormatGeneral(gas.N2, 5), FormatGeneral(gas.Co2, 5) + ' ',
                               FormatGeneral(gas.Density, 4));
    return CompositionText(kUnknown, kUnknown, FormatGeneral(gas.Density, 5));
}

QStringList GasText(const std::optional<GasInForce>& gas, const sAnswer& answer)
{
    const bool vekta = answer.Firmware.IsVekta();
    if (!gas)
        return {MediumText(kUnknown, kUnknown), CompositionText(kUnknown, kUnknown, kUnknown)};
    return {MediumText(NameTable(vekta ? NameGroup::VektaMedium : NameGroup::Medium, gas->Medium),
                       MethodName(vekta, gas->Medium, answer.UserMediumName)),
            CompositionInForceText(*gas, vekta)};
}

QString ConditionsText(const std::optional<sConstRec32>& constants)
{
    if (!constants)
        return "Договорные параметры: P дог., кПа *; t дог., °C *;";
    return ContractConditionsText(QString::number(static_cast<std::int16_t>(constants->Pdog)),
                                  QString::number((constants->Tdog - kZeroCelsiusHundredths) / 100));
}

QString ContractFlowAndHourText(const std::optional<sConstRec32>& constants, int contractHour, bool steam)
{
    const QString unit = steam ? " кг/ч" : " м3/ч";
    if (!constants)
        return "Q дог.= *" + unit + "; Контрактный час *; Начало месяца *;";
    return "Q дог.= " + ContractFlowText(constants->Qdog) + unit + "; Контрактный час " +
           QString::number(contractHour) + "; Начало месяца " + QString::number(constants->ContractDay) +
           "-е число;";
}

QString RunTimeLabel(const PeriodEnds& ends, Unfinished wording)
{
    return CompletionText(ends) +
           (!ends.End && wording == Unfinished::StatedWithFour ? "Tнар, 4 " : "Tнар, ч ");
}

QStringList TransducerHead(const sAnswer& answer, const Precision& digits, int transducer,
                           const Period& period, Unfinished wording)
{
    const DeviceSummary summary = SummarizeDevice(answer, digits);
    const bool steam = HasMassAndHeatLayout(answer);
    const PeriodEnds& ends = period.ends;

    QStringList head;
    head << MeterText(answer, summary) << TransducerText(answer, summary, transducer) << kConstantsHeading;
    head << GasText(period.gas, answer) << ConditionsText(period.constants);
    head << ContractFlowAndHourText(period.constants, period.contractHour, steam);
    if (ends.End || wording != Unfinished::LeftOut) {
        const bool statesEnd = ends.End || !ends.Start;
        head << RunTimeLabel(ends, wording) + RunHoursText(ends.Start, digits) +
                    (statesEnd ? ".." + RunHoursText(ends.End, digits) : "");
    }
    const ReportUnits units = steam ? ReportUnits::MassAndHeat : ReportUnits::Volume;
    return head << kReadingsHeading << StartReadingsText(ends, units) << EndReadingsText(ends, units);
}

void LookUpByTime(Period& period, const sAnswer& answer, const std::optional<Readings>& start)
{
    if (!start)
        return;
    period.gas = GetGasCompositionAtTime(answer, start->RunHours);
    period.constants = GetConstantsAtTime(answer.pConstArch32, start->RunHours);
}

/// The 800 and 900 families open a period with the readings of the valid record before its first one. A
/// channel's members share a step across an edge as a transducer does; the channel's own records keep
/// volumes of the hour.
HoursEnds<sHour800Arch> Family800(const HourJudge<sHour800Arch>& judge, const CounterRange& range,
                                  std::optional<int> reportHour = std::nullopt)
{
    return {.Judge = judge, .Range = range, .ReportHour = reportHour};
}

QString MemberReadingsText(const PeriodEnds& ends, bool steam)
{
    const QString symbol = steam ? "М" : "V";
    const auto counter = [&](const std::optional<Readings>& readings) {
        return (readings ? CounterText(readings->Standard, ends.Range.Standard) : kUnknown) +
               (steam ? " кг;" : " м3;");
    };
    return symbol + "нач=" + counter(ends.Start) + (ends.End ? " " : "") + symbol +
           "кон=" + counter(ends.End);
}

/// A period that opens and closes at the readings that the counters `stood` at.
PeriodEnds EndsStoodAt(const sHour800Arch& stood, const CounterRange& range)
{
    const Readings readings = ReadingsOf(stood);
    return {.Start = readings, .End = readings, .Range = range};
}

/// The judge of the channel's own hours, or of a member's.
const HourJudge<sHour800Arch>& JudgeOf(const Judgement& judged, std::optional<std::size_t> slot)
{
    return slot ? judged.Member(*slot) : judged.Hours800();
}

/// `endsOf` gives the ends of the period in an archive, the channel's own or one of `members`, whose
/// transducer's block and slot it is given; none for the channel's own.
template <typename Archive, typename EndsOf>
QStringList ChannelHead(const sAnswer& answer, const Precision& digits, int channel, int contractHour,
                        const Archive& own, const PerTransducer<Archive>& members, const EndsOf& endsOf)
{
    const ChannelFormula formula = answer.Common800.FormulaOf(channel);
    const PeriodEnds ends = endsOf(own, nullptr, std::nullopt);
    QString terms;
    QStringList serials;
    QStringList memberText;
    std::size_t position = 0;
    for (const int transducer : formula.Members()) {
        const PPDataBlock none;
        const PPDataBlock& block =
            position < answer.MemberPPDataBlocks.size() ? answer.MemberPPDataBlocks[position] : none;
        const bool steam = HasMassAndHeatLayout(answer, block);
        const std::optional<sConstRec32> constants =
            ends.Start ? GetConstantsAtTime(answer.pConstArch32PP[position], ends.Start->RunHours)
                       : std::nullopt;
        const QString name = "ПП" + QString::number(transducer);

        terms += formula.TermOf(transducer);
        serials << name + " № " + MemberNumberText(block.KnownFactoryNumber());
        memberText << name + ": " + ContractFlowAndHourText(constants, contractHour, steam);
        memberText << name + ": " + MemberReadingsText(endsOf(members[position], &block, position), steam);
        ++position;
    }
    return QStringList{MeterText(answer, SummarizeDevice(answer, digits)),
                       "Формула канала: V" + QString::number(channel) + '=' + terms, serials.join(','),
                       kConstantsHeading,
                       RunTimeLabel(ends, Unfinished::StatedWithFour) + RunHoursText(ends.Start, digits) +
                           ".." + RunHoursText(ends.End, digits)} +
           memberText;
}

} // namespace

QStringList BuildReportHead800(const sAnswer& answer, const RunOptions& options, const CounterRange& range,
                               int transducer, RecordIndex firstDay, RecordIndex lastDay,
                               RecordIndex lookupDay, const HourJudge<sHour800Arch>& judge, CutEnds cut)
{
    Period period{EndsOfJudgedDays(
        answer.pDay800Arch, [&judge]() -> const auto& { return judge; }, firstDay, lastDay, range)};
    TakeCutEnds(period.ends, Family800(judge, range), cut);
    if (const RecordIndex chosen = firstDay ? firstDay : lookupDay) {
        const sDay800Arch& day = answer.pDay800Arch.at(*chosen);
        period.gas = GetGasCompositionAtTimeRing(answer, transducer, day.GasChanges);
        period.constants = GetConstantsAtTimeRing(answer, transducer, day.Constants);
        period.contractHour = day.ContractHour;
    }
    return TransducerHead(answer, options.Digits, transducer, period, Unfinished::Stated);
}

QStringList BuildReportHead800Ext(const sAnswer& answer, const RunOptions& options, const CounterRange& range,
                                  int transducer, RecordIndex firstDay, RecordIndex lastDay,
                                  const AskForJudge<sHour800Arch>& judge, CutEnds cut)
{
    Period period{.ends = EndsOfJudgedDays(answer.DailyAvgRecords61, judge, firstDay, lastDay, range),
                  .contractHour =
                      firstDay ? answer.DailyAvgRecords61.at(*firstDay).ReportHour : cut.OpeningHour};
    if (cut.FirstHour || cut.LastHour)
        TakeCutEnds(period.ends, Family800(judge(), range), cut);
    LookUpByTime(period, answer, period.ends.Start);
    return TransducerHead(answer, options.Digits, transducer, period, Unfinished::LeftOut);
}

QStringList BuildReportHead800UserHour(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& range, int transducer, RecordIndex firstHour,
                                       RecordIndex lastHour, RecordIndex lookupHour,
                                       const HourJudge<sHour800Arch>& judge)
{
    Period period{.ends = EndsOfHours(Family800(judge, range, options.ReportHour), firstHour, lastHour),
                  .contractHour = options.ReportHour};
    LookUpByTime(period, answer,
                 EndsOfHours(Family800(judge, range), firstHour ? firstHour : lookupHour, {}).Start);
    return TransducerHead(answer, options.Digits, transducer, period, Unfinished::StatedWithFour);
}

QStringList BuildReportHead800StoodDay(const sAnswer& answer, const RunOptions& options,
                                       const CounterRange& counters, int transducer, int contractHour,
                                       const sHour800Arch& stood)
{
    Period period{.ends = EndsStoodAt(stood, counters), .contractHour = contractHour};
    LookUpByTime(period, answer, period.ends.Start);
    return TransducerHead(answer, options.Digits, transducer, period, Unfinished::StatedWithFour);
}

QStringList BuildReportHead800VCh(const sAnswer& answer, const RunOptions& options, int channel,
                                  const Judgement& judged, RecordIndex firstDay, RecordIndex lastDay,
                                  CutEnds cut)
{
    const int contractHour = firstDay        ? answer.pDay800Arch.at(*firstDay).ContractHour
                             : cut.FirstHour ? cut.OpeningHour
                                             : 0;
    return ChannelHead(answer, options.Digits, channel, contractHour, answer.pDay800Arch,
                       answer.pDayVChMember,
                       [&](const auto& days, const PPDataBlock* block, std::optional<std::size_t> slot) {
                           const CounterRange range = judged.CountersOf(slot);
                           const auto judge = [&]() -> const auto&
                           {
                               return JudgeOf(judged, slot);
                           };
                           // The channel's own records keep volumes of the day, which no hour reads.
                           PeriodEnds ends = block ? EndsOfJudgedDays(days, judge, firstDay, lastDay, range)
                                                   : EndsOfDays(days, firstDay, lastDay, range);
                           if (cut.FirstHour || cut.LastHour)
                               TakeCutEnds(ends, Family800(judge(), range), cut);
                           return ends;
                       });
}

QStringList BuildReportHead800VChUserHour(const sAnswer& answer, const RunOptions& options, int channel,
                                          const Judgement& judged, RecordIndex firstHour,
                                          RecordIndex lastHour)
{
    return ChannelHead(
        answer, options.Digits, channel, options.ReportHour, answer.pHour800Arch, answer.pHourVChMember,
        [&](const auto& /*hours*/, const PPDataBlock* block, std::optional<std::size_t> slot) {
            return EndsOfHours(Family800(JudgeOf(judged, slot), judged.CountersOf(slot),
                                         block ? std::optional(options.ReportHour) : std::nullopt),
                               firstHour, lastHour);
        });
}

QStringList BuildReportHead800VChStoodDay(const sAnswer& answer, const RunOptions& options, int channel,
                                          const Judgement& judged, int contractHour, int stood)
{
    return ChannelHead(
        answer, options.Digits, channel, contractHour, answer.pHour800Arch, answer.pHourVChMember,
        [&](const auto& /*hours*/, const PPDataBlock* /*block*/, std::optional<std::size_t> slot) {
            const HourJudge<sHour800Arch>& judge = JudgeOf(judged, slot);
            const std::optional<int> own = LastValidOf(judge, stood);
            const CounterRange range = judged.CountersOf(slot);
            return own ? EndsStoodAt(StoodReadings(judge, *own), range) : PeriodEnds{.Range = range};
        });
}

} // namespace tamiq
