#include "report/data/builders/change_notes.h"

#include "archive/tables/composition.h"
#include "archive/tables/constants_texts.h"
#include "archive/tables/gas_change_texts.h"
#include "base/conversions.h"
#include "base/number_format.h"
#include "device/meter_rules.h"
#include "device/name_table.h"
#include "report/data/builders/head_text.h"
#include "report/data/days/billing.h"
#include "report/data/judge/values_at_time.h"

namespace tamiq {
namespace {

constexpr double kClearingNoteHours = 0.0833;
constexpr char kArchiveCleared[] = "Очистка архива";
constexpr char kBadRecord[] = "Некорректная запись";

template <typename Record>
QStringList Note(const Record& record, const QStringList& values, const Precision& digits)
{
    const RecordStamp& stamp = record.Stamp;
    QStringList entries("Изменение от " + FormatDate2000(stamp.Year, stamp.Month, stamp.Day) + ". В " +
                        FormatHourMinute(stamp.Hour, stamp.Minute) + " при Тнар=" +
                        FormatFixed(TimeToHours(record.Tnar), digits.TimeRuntimeDotDigits) + " ч введено:");
    for (const QString& value : values)
        entries << Indented(value);
    return entries;
}

bool IsWithin(const s800ReportItog& totals, RunTime time)
{
    return time.TotalSeconds() >= WholeSeconds(totals.RuntimeStart) &&
           time.TotalSeconds() <= WholeSeconds(totals.RuntimeEnd);
}

QString BadSignalText(bool counted)
{
    return QString("Объем газа при \"плохом сигнале Q\" - ") +
           (counted ? "учитывать" : "вычислять по Тнс, Qдог");
}

/// Losses of all ones are not available.
QString LossesText(std::uint32_t losses, const QString& text)
{
    return SetLosses(losses) == kNotAvailable ? kUnknown : text;
}

QStringList ChangedValues(const sConstRec32& record, const sAnswer& answer, const Precision&)
{
    using enum ConstChange;
    const std::pair<ConstChange, QString> changes[] = {
        {Temperature, "Tдог = " + FormatContractCelsius(record) + " °C"},
        {Pressure, "Pдог = " + QString::number(record.Pdog) + " кПа"},
        {Flow, "Qдог = " + ContractFlowText(record.Qdog) + " м3/ч"},
        {Losses,
         LossesAreHourly(answer)
             ? "Часовые Vптп = " + LossesText(record.Ptp, FormatFixed(record.Ptp / 100.0, 2)) + " м3/ч"
             : "Суточные Vптп = " + LossesText(record.Ptp, QString::number(record.Ptp)) + " м3/сут"},
        {ContractHour, "Контрактный час = " + QString::number(record.ContractHour)},
        {ContractDay, "Дата начала контрактного месяца = " + QString::number(record.ContractDay)},
        {BadSignalAccounting, BadSignalText(HasFlag(record, ConstFlag::CountsBadSignal))},
        {CompositionLock, QString("Блокировка изменения состава газа - ") +
                              (HasFlag(record, ConstFlag::CompositionLocked) ? "да" : "нет")},
        {ClockSet, "Установка даты/времени"},
        {ArchiveCleared, kArchiveCleared},
        {MediumLock, kBadRecord},
        {BatteryReplaced, kBadRecord},
    };
    QStringList entries;
    for (const auto& [change, entry] : changes) {
        if (HasChange(record, change))
            entries << entry;
    }
    return entries;
}

QString DensityText(float density, const Precision& digits)
{
    return "Плотность: " + FormatFixed(density, digits.DensityDotDigits) + " кг/м3";
}

QString ShareText(const QString& name, float percent, const Precision& digits)
{
    return name + ": " + FormatFixed(percent, digits.GasPercentDotDigits) + " %";
}

/// A medium whose components are listed by their codes. `endsList` tells the slot that ends a full list.
template <typename Record, typename EndsList>
QStringList AddMediumNotes(const Record& record, const Precision& digits, const EndsList& endsList)
{
    QStringList entries("Среда: " + MediumWithMethod(record.Medium));
    const Composition composition = CompositionOf(record.Medium);
    if (composition == Composition::None)
        return entries;
    const bool listedInFull = composition == Composition::Full;
    entries << DensityText(record.Density(), digits);
    for (std::size_t slot = 0; slot < record.Codes.size() && !(listedInFull && endsList(slot)); ++slot) {
        const int code = record.Codes[slot];
        if (listedInFull || code == kCarbonDioxideCode || code == kNitrogenCode)
            entries << ShareText(ComponentName(code), record.Values[slot], digits);
    }
    return entries;
}

QStringList ChangedValues(const sConst400Rec& record, const sAnswer&, const Precision& digits)
{
    const auto celsius = [](int kelvins) { return QString::number(WholeCelsius(kelvins)) + " °C"; };
    const auto flow = [](std::uint32_t value) {
        return (IsAvailableFlow(value) ? QString::number(static_cast<std::int32_t>(value))
                                       : QString(kUnknown)) +
               " м3/ч";
    };

    using enum Const400Change;
    switch (record.Type) {
    case ArchiveReset: return {kArchiveCleared};
    case Medium:
        return AddMediumNotes(record, digits, [&](std::size_t slot) { return record.Codes[slot] == 0; });
    case BoundaryTemperature: return {"Tгран = " + celsius(record.Tgran)};
    case FlowBelowBoundary: return {"Qдог при t<Tгран = " + flow(record.QdogBelow)};
    case FlowAboveBoundary: return {"Qдог при t>Tгран = " + flow(record.QdogAbove)};
    case BadSignalAccounting: return {BadSignalText(record.CountsBadSignal)};
    case ContractTemperature: return {"Tдог = " + celsius(record.Tdog)};
    case ContractPressure: return {"Pдог = " + FormatFixed(record.Pdog, digits.PressureDotDigits) + " кПа"};
    }
    return {kBadRecord};
}

QStringList VektaMediumText(const sGasChangeRec& record, const sAnswer& answer, const Precision& digits)
{
    const Firmware firmware = answer.Firmware;
    constexpr int kExtraComponents = 2;
    const int medium = record.Medium;
    QStringList entries("Среда: " + NameTable(NameGroup::VektaMedium, medium) + " (" +
                        VektaMethodName(medium, answer.UserMediumName) + ')');
    if (medium == kNx19 || medium == kGerg91 || medium == kGost30319_2) {
        entries << DensityText(record.Density(), digits)
                << ShareText("CO2", record.Values[kCarbonDioxidePlace], digits)
                << ShareText("N2", record.Values[kNitrogenPlace], digits);
    } else if (medium == kVnicSmv || medium == kMr113 || medium == kUserMedium) {
        entries << DensityText(record.Density(), digits);
        for (const auto& components :
             {MainComponents(record), ExtraComponents(record, firmware, kExtraComponents)}) {
            for (const GasComponent& component : components)
                entries << ShareText(component.Name, component.Percent, digits);
        }
    }
    return entries;
}

QStringList ChangedValues(const sGasChangeRec& record, const sAnswer& answer, const Precision& digits)
{
    if (answer.Firmware.Is900Family())
        return VektaMediumText(record, answer, digits);
    if (answer.Firmware.In({{700, 899}, {609, 628}}))
        return AddMediumNotes(record, digits, [&](std::size_t slot) { return record.Values[slot] == 0; });
    return {};
}

template <typename Record>
QStringList ConstantsNotes(const std::vector<Record>& records, const s800ReportItog& totals,
                           const sAnswer& answer, const Precision& digits)
{
    QStringList entries;
    if (!records.empty() && ArchiveWasJustCleared(totals, answer, kClearingNoteHours))
        entries << Note(records.front(), {kArchiveCleared}, digits);
    for (const Record& record : records) {
        if (IsWithin(totals, record.Tnar))
            entries << Note(record, ChangedValues(record, answer, digits), digits);
    }
    return entries;
}

std::optional<RunTime> TimeOfClearing(const sAnswer& answer)
{
    if (!answer.pConstArch32.empty() && HasChange(answer.pConstArch32.front(), ConstChange::ArchiveCleared))
        return answer.pConstArch32.front().Tnar;
    if (!answer.pConst400Arch.empty() && answer.pConst400Arch.front().Type == Const400Change::ArchiveReset)
        return answer.pConst400Arch.front().Tnar;
    return std::nullopt;
}

} // namespace

QString Indented(const QString& text)
{
    constexpr int kIndent = 11;
    return QString(kIndent, ' ') + text;
}

QStringList AddGasChangeNotes(const s800ReportItog& totals, const sAnswer& answer, const Precision& digits)
{
    QStringList entries;
    for (const sGasChangeRec& record : answer.pGasChangeArch) {
        if (IsWithin(totals, record.Tnar) && !IsSecondHalf(record, answer))
            entries << Note(record, ChangedValues(record, answer, digits), digits);
    }
    return entries;
}

QStringList AddConstantsChangeNotes800(const s800ReportItog& totals, const sAnswer& answer,
                                       const Precision& digits)
{
    return ConstantsNotes(answer.pConstArch32, totals, answer, digits);
}

QStringList AddConstantsChangeNotes400(const s800ReportItog& totals, const sAnswer& answer,
                                       const Precision& digits)
{
    return ConstantsNotes(answer.pConst400Arch, totals, answer, digits);
}

bool ArchiveWasJustCleared(const s800ReportItog& totals, const sAnswer& answer, double hours)
{
    const std::optional<RunTime> cleared = TimeOfClearing(answer);
    return cleared && cleared->TotalSeconds() < WholeSeconds(totals.RuntimeStart) &&
           totals.RuntimeStart - TimeToHours(*cleared) <= hours;
}

} // namespace tamiq
