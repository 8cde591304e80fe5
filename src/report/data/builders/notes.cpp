#include "report/data/builders/notes.h"

#include "device/event_flags.h"
#include "report/data/builders/change_notes.h"

namespace tamiq {
namespace {

constexpr double kClearingMarkHours = 0.08333;
constexpr std::uint16_t kConstantsWrittenBit = 0x0200;
/// The notes read the two lowest bits as one field, as the КМ9 recorders do, whatever the firmware.
constexpr Firmware kFlagsAsInKm9 = 800;

constexpr char kBecauseOfEvents[] = " - обусловлено событиями:";
constexpr char kNotRecorded[] = " - не зафиксировано";

struct Cause {
    bool present;
    const char* text;
};

class Notes {
public:
    explicit Notes(s800ReportItog& totals) : totals_(totals) {}

    QStringList Lines;

    bool Had(Event event) const { return HasEvent(event, totals_.FlagAOr, totals_.FlagBOr, kFlagsAsInKm9); }
    bool HadClass(char digit) const { return totals_.HCItog.contains(digit); }
    /// With the composition bit beside it, a bad signal did not stop the accounting.
    bool CountedThroughBadSignal() const
    {
        return Had(Event::BadFlowSignal) && Had(Event::CompositionWritten);
    }

    /// Returns `present`.
    bool AddGroup(const QString& name, bool present, const QString& lead, std::initializer_list<Cause> causes)
    {
        Lines << name + (present ? lead : kNotRecorded);
        for (const Cause& cause : causes) {
            if (present && cause.present)
                Lines << Indented(cause.text);
        }
        return present;
    }

    void AddFirstThreeClasses(bool badSignalStoppedAccounting, bool lowFlowIsClass2)
    {
        using enum Event;
        AddGroup("Типа НС0 - нет заполнения архива", totals_.Tns0Itog != 0, Lasting(totals_.Tns0Itog),
                 {{Had(PowerOff) || !Had(TimeChanged), "Выключение питания"},
                  {Had(TimeChanged), "Перевод часов вперед"}});
        AddGroup("Типа НС1 - учет газа невозможен", HadClass('1'), Lasting(totals_.Tns1Itog),
                 {{Had(FrequencyTooHigh), "FQ выше допуска"},
                  {Had(FlowSensorFailure), "Отказ датчика Q"},
                  {badSignalStoppedAccounting, "Плохой сигнал Q"},
                  {Had(NoData), "Нет данных"}});
        AddGroup("Типа НС2 - учет газа по константам", HadClass('2'), kBecauseOfEvents,
                 {{Had(TemperatureOutOfRange), "T вне допуска"},
                  {Had(PressureOutOfRange), "P вне допуска"},
                  {lowFlowIsClass2 && Had(FlowTooLow), "Q ниже допуска"}});
    }

    /// `place` is where the family's code text keeps the digit 3. Returns whether the class occurred.
    bool AddClass3(const sAnswer& answer, int place, const QString& lead)
    {
        if (ArchiveWasJustCleared(totals_, answer, kClearingMarkHours)) {
            totals_.HCItog = totals_.HCItog.leftJustified(place + 1).replace(place, 1, '3');
            totals_.FlagBOr |= kConstantsWrittenBit;
        }
        return AddGroup("Типа НС3 - изменение констант", HadClass('3'), lead,
                        {{Had(Event::WaterInSensor), "Вода в датчике Q"}});
    }

    void AddHarmlessEvents(const QString& name, bool present, const QString& lead, bool lowFlow,
                           bool badSignal)
    {
        using enum Event;
        AddGroup(name, present, lead,
                 {{lowFlow, "Q ниже допуска"},
                  {Had(FlowTooHigh), "Q выше допуска"},
                  {Had(NoFlow), "Нет расхода"},
                  {Had(FrequencyAnalysis), "Анализ сигнала Q"},
                  {badSignal, "Плохой сигнал Q"},
                  {Had(ClockFailure), "Отказ часов"}});
    }

private:
    /// A day's time that its record could not tell is not available, though the day had the situation.
    static QString Lasting(int minutes)
    {
        return " - длительность " + (minutes == kNotAvailable ? QString("*") : QString::number(minutes)) +
               " мин" + kBecauseOfEvents;
    }

    s800ReportItog& totals_;
};

} // namespace

QStringList BuildAbnormalSituationNotes800(s800ReportItog& totals, const sAnswer& answer,
                                           const Precision& digits)
{
    using enum Event;
    Notes notes(totals);
    notes.AddFirstThreeClasses(
        notes.Had(BadFlowSignal) && (answer.Firmware >= 950 || !notes.CountedThroughBadSignal()), true);
    if (notes.AddClass3(answer, 3, " - зафиксировано:")) {
        if (notes.Had(ConstantsWritten))
            notes.Lines << Indented("Запись в архив констант")
                        << AddConstantsChangeNotes800(totals, answer, digits);
        if (notes.Had(CompositionWritten))
            notes.Lines << Indented("Запись в архив изменения состава газа")
                        << AddGasChangeNotes(totals, answer, digits);
    }
    const bool harmless = notes.Had(FlowTooHigh) || notes.Had(NoFlow) || notes.Had(FrequencyAnalysis) ||
                          notes.Had(ClockFailure) || notes.CountedThroughBadSignal();
    notes.AddHarmlessEvents("События, не препятствующие измерениям", harmless, ":", false,
                            answer.Firmware.In(850, 899) && notes.CountedThroughBadSignal());
    return notes.Lines;
}

QStringList BuildAbnormalSituationNotes400(s800ReportItog& totals, const sAnswer& answer,
                                           const Precision& digits)
{
    using enum Event;
    Notes notes(totals);
    notes.AddFirstThreeClasses(notes.Had(BadFlowSignal) && !notes.CountedThroughBadSignal(), false);
    if (notes.AddClass3(answer, 2, kBecauseOfEvents) && notes.Had(ConstantsWritten))
        notes.Lines << AddConstantsChangeNotes400(totals, answer, digits);
    notes.AddHarmlessEvents("Типа НС4 - события, не препятствующие измерениям", notes.HadClass('4'),
                            kBecauseOfEvents, notes.Had(FlowTooLow), notes.CountedThroughBadSignal());
    return notes.Lines;
}

} // namespace tamiq
