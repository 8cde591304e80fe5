#include "service/recorder_settings.h"

#include "commands/block_writes.h"
#include "commands/settings.h"
#include "service/service_run.h"

namespace tamiq {
namespace {

struct Wording {
    QString Step;
    QString Failure;
    QString Cancel;
};

/// Connects and runs the command, unless there is an `objection` to the input.
bool ChangeSetting(RunContext& run, const Wording& wording, const QString& objection,
                   const std::function<bool()>& command)
{
    OpeningSteps steps(run, ServicePlan(wording.Cancel));
    steps.Begin();
    if (!objection.isEmpty())
        return RefuseInput(run, objection);
    if (!steps.Connect() || !steps.GoOn())
        return false;
    LogStep(run, wording.Step, kStepBegun);
    return Perform(run, wording.Failure, command);
}

/// The objection to a value outside its range.
QString UnlessWithin(const QString& what, int value, int least, int most)
{
    if (value >= least && value <= most)
        return {};
    return QString("%1 должен быть в пределах от %2 до %3!").arg(what).arg(least).arg(most);
}

QString ObjectionToNumber(int transducer)
{
    return UnlessWithin("Номер ПП", transducer, 1, kTransducerCount);
}

} // namespace

bool SetDeviceDateTime(RunContext& run, std::optional<DateTime> time)
{
    // The year travels as one byte.
    constexpr int kLastYear = kBaseYear + 255;
    const Wording wording{"Устанавливаем дату/время", "Ошибка при установке даты/времени",
                          "Процесс установки даты/времени прерван!"};
    const auto wanted = [&] { return time.value_or(run.Request.Clock->Now()); };
    CivilTime sent;
    const auto command = [&] {
        const DateTime now = wanted();
        sent = ToCivil(now);
        return SetDateTime(run.Request, run.Answer, now);
    };
    return ChangeSetting(run, wording, UnlessWithin("Год", ToCivil(wanted()).Year, kBaseYear, kLastYear),
                         command) &&
           ReportSuccess(run, "Дата/время в регистраторе изменены!",
                         FormatDate2000(sent.Year - kBaseYear, sent.Month, sent.Day) + ' ' +
                             FormatTimeHMS(sent.Hour, sent.Minute, sent.Second));
}

bool SetReportHour(RunContext& run, int hour)
{
    constexpr int kLastHour = 24;
    const Wording wording{"Устанавливаем отчетный час", "Ошибка при установке отчетного часа",
                          "Процесс установки отчетного часа прерван!"};
    const auto command = [&] { return SetReportHour(run.Request, run.Answer, hour); };
    return ChangeSetting(run, wording, UnlessWithin("Отчетный час", hour, 0, kLastHour), command) &&
           ReportSuccess(run, QString("Новый отчетный час = %1 установлен.").arg(hour));
}

bool ConnectPP(RunContext& run, const PPPlug& plug)
{
    constexpr int kLastAddress = 254;
    const Wording wording{"Подключаем ПП", "Ошибка при подключении ПП", "Процесс подключения ПП прерван!"};
    const QString objection = IsTransducer(plug.Number)
                                  ? UnlessWithin("Адрес ПП", plug.Address, 0, kLastAddress)
                                  : ObjectionToNumber(plug.Number);
    std::optional<int> factoryNumber;
    const auto command = [&] {
        factoryNumber = ConnectPP(run.Request, run.Answer, plug.Number, plug.Address);
        return factoryNumber.has_value();
    };
    return ChangeSetting(run, wording, objection, command) &&
           ReportSuccess(run, QString("ПП %1 с адресом %2 подключена!").arg(plug.Number).arg(plug.Address),
                         QString("Зав. № %1").arg(*factoryNumber));
}

bool DisconnectPP(RunContext& run, int number)
{
    const Wording wording{"Отключаем ПП", "Ошибка при отключении ПП", "Процесс отключения ПП прерван!"};
    const auto command = [&] { return DisconnectPP(run.Request, run.Answer, number); };
    return ChangeSetting(run, wording, ObjectionToNumber(number), command) &&
           ReportSuccess(run, QString("ПП %1 отключена!").arg(number));
}

bool WritePlantNames(RunContext& run, const PlantNames& names)
{
    const Wording wording{"Записываем название предприятия", "Ошибка при записи названия предприятия",
                          "Процесс записи названия предприятия прерван!"};
    const QString unstorable = UnstorableCharacters(names);
    const QString objection =
        unstorable.isEmpty() ? QString() : "Регистратор не может хранить знаки: " + unstorable;
    const auto command = [&] { return WritePlantNamesBlock(run.Request, run.Answer, names); };
    return ChangeSetting(run, wording, objection, command) &&
           ReportSuccess(run, "Название предприятия записано!");
}

} // namespace tamiq
