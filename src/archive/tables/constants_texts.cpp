#include "archive/tables/constants_texts.h"

#include "archive/tables/change_row.h"
#include "archive/tables/composition.h"
#include "base/conversions.h"
#include "device/meter_rules.h"

#include <QStringList>

#include <ranges>

namespace tamiq {
namespace {

constexpr const char* kPerHour = " м<sup>3</sup>/ч";

constexpr std::pair<ConstChange, const char*> kChangeTexts[] = {
    {ConstChange::Temperature, "Изменение договорной температуры"},
    {ConstChange::Pressure, "Изменение договорного давления"},
    {ConstChange::Flow, "Измение договорного расхода"},
    {ConstChange::Losses, "Изменение суточных ПТП"},
    {ConstChange::ContractHour, "Изменение контрактного часа"},
    {ConstChange::ContractDay, "Изменение контрактного дня"},
    {ConstChange::BadSignalAccounting, "Измение способа учета газа при плохом сигнале Q"},
    {ConstChange::CompositionLock, "Блокировка изменения состава газа"},
    {ConstChange::ClockSet, "Установка даты/времени"},
    {ConstChange::ArchiveCleared, "Очистка архива"},
    {ConstChange::MediumLock, "Блокировка изменения типа среды"},
    {ConstChange::BatteryReplaced, "Смена элементов питания"},
    {ConstChange::BatteryAlarmAcknowledged,
     "Квитирование события \"Требуется замена батареи!\" оператором с клавиатуры БИП"},
};

/// A record may hold several changes; the table names the last of them.
QString NameOfChange(const sConstRec32& record)
{
    for (const auto& [change, text] : kChangeTexts | std::views::reverse) {
        if (HasChange(record, change))
            return text;
    }
    return {};
}

QString Accounting(bool counted)
{
    return counted ? "учитывать" : "не учитывать";
}

QString DescribeConstants(const sConstRec32& record, bool hourlyLosses)
{
    const auto yesOrNo = [&](ConstFlag flag) { return QString(HasFlag(record, flag) ? "да" : "нет"); };
    const QString losses = hourlyLosses ? FormatFixed(record.Ptp / 100.0, 2) + kPerHour
                                        : QString::number(record.Ptp) + " м<sup>3</sup>/сут";
    const QStringList lines = {
        "Tдог = " + FormatContractCelsius(record) + " °C",
        "Pдог = " + QString::number(record.Pdog) + " кПа",
        "Qдог = " + QString::number(record.Qdog) + kPerHour,
        "Суточные производственно-технологические потери = " + losses,
        "Контрактный час = " + QString::number(record.ContractHour),
        "Дата начала контрактного месяца = " + QString::number(record.ContractDay),
        "Учет газа при плохом Q - " + Accounting(HasFlag(record, ConstFlag::CountsBadSignal)),
        "Запрет изменения состава газа - " + yesOrNo(ConstFlag::CompositionLocked),
        "Запрет изменения типа среды - " + yesOrNo(ConstFlag::MediumLocked),
    };
    // Not CR LF: a record must stay one line of the text file.
    return lines.join(";\n\r");
}

/// The media of the 400 family, by code.
constexpr const char* kMedia400[] = {
    "Среда не определена",
    "Воздух",
    "Природный газ (NX-19).",
    "Попутный газ (ВНИЦ СМВ).",
    "Диоксид углерода",
    "Азот",
    "Нефтяной газ (ГСССД МР113-2003).",
    "Коксовый газ",
    "Аргон",
    "Водяной пар",
    "Вода",
    "Этан",
    "Пропан",
    "Бутан",
    "Ацетилен",
    "Этилен",
    "Пользовательская среда",
    "Природный газ (GERG-91).",
    "Природный газ (ГОСТ 30319.2-2015).",
    "Природный газ (ГОСТ 30319.3-2015).",
};

bool IsListed400(Composition composition, int code)
{
    constexpr int kOxygen = 11;
    constexpr int kHeptane = 13;
    const int lastCode = composition == Composition::Full ? kHeptane : kNitrogenCode;
    return code >= kCarbonDioxideCode && code <= lastCode && code != kOxygen;
}

QString DescribeMedium(const sConst400Rec& record, const Precision& digits)
{
    if (record.Medium >= std::size(kMedia400))
        return {};

    QString text = kMedia400[record.Medium];
    const Composition composition = CompositionOf(record.Medium);
    if (composition == Composition::None)
        return text;

    text += " Плотность: " + FormatDensity(record.Density(), digits) + ';';
    for (std::size_t slot = 0; slot < record.Codes.size(); ++slot) {
        const int code = record.Codes[slot];
        if (IsListed400(composition, code))
            text += ' ' + ComponentName(code) + ": " + FormatPercent(record.Values[slot], digits) + ';';
    }
    return text;
}

ChangeText DescribeChange(const sConst400Rec& record, const Precision& digits)
{
    const auto celsius = [](int kelvins) { return QString::number(WholeCelsius(kelvins)) + " °C"; };
    const auto flow = [](std::uint32_t value) { return QString::number(value) + kPerHour; };

    using enum Const400Change;
    switch (record.Type) {
    case ArchiveReset: return {"Сброс архива"};
    case Medium: return {"Измение свойств среды", DescribeMedium(record, digits)};
    case BoundaryTemperature: return {"Измение граничной температуры", celsius(record.Tgran)};
    case FlowBelowBoundary:
        return {"Измение договорного расхода при t меньше граничной", flow(record.QdogBelow)};
    case FlowAboveBoundary:
        return {"Измение договорного расхода при t больше граничной", flow(record.QdogAbove)};
    case BadSignalAccounting:
        return {"Измение учета газа при плохом сигнале", Accounting(record.CountsBadSignal)};
    case ContractTemperature: return {"Измение договорной температуры", celsius(record.Tdog)};
    case ContractPressure:
        return {"Измение договорного давления", FormatFixed(record.Pdog, digits.PressureDotDigits) + " кПа"};
    }
    return {"Некорректная запись"};
}

} // namespace

QString FormatContractCelsius(const sConstRec32& record)
{
    return FormatFixed((record.Tdog - kZeroCelsiusHundredths) / 100.0, 0);
}

GridRow DecodeConstantsRecord32(const RunContext& run, const sConstRec32& record, int number)
{
    ChangeText text{NameOfChange(record), DescribeConstants(record, LossesAreHourly(run.Answer))};
    return ChangeRow(number, record, std::move(text), run.Options.Digits);
}

GridRow DecodeConstantsRecord64(const RunContext& run, const sConst400Rec& record, int number)
{
    return ChangeRow(number, record, DescribeChange(record, run.Options.Digits), run.Options.Digits);
}

} // namespace tamiq
