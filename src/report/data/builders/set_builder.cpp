#include "report/data/builders/set_builder.h"

#include "device/event_flags.h"
#include "devicedata/device_summary.h"
#include "report/data/builders/check_codes.h"
#include "report/data/builders/notes.h"
#include "report/data/builders/pin.h"
#include "report/data/builders/titles.h"

namespace tamiq {
namespace {

constexpr std::uint16_t kFlagB13 = 0x2000;
constexpr int kHeadingIndent = 24;

} // namespace

SetBuilder SetBuilder::ForPeriod(const ReportSource& source, int startHour, int endHour, QStringList head)
{
    return {source, false, AtHour(DateOf(source.Options.PeriodFrom), startHour),
            NextDayAt(DateOf(source.Options.PeriodTo), endHour), std::move(head)};
}

SetBuilder SetBuilder::ForDay(const ReportSource& source, Date day, int startHour, int endHour,
                              QStringList head)
{
    return {source, true, AtHour(day, startHour), NextDayAt(day, endHour), std::move(head)};
}

SetBuilder::SetBuilder(const ReportSource& source, bool hourly, DateTime start, DateTime end,
                       QStringList head)
    : source_(source), subject_(IsVirtualChannel(source.Channel())     ? Subject::VirtualChannel
                                : source.Answer.Firmware.Is400Family() ? Subject::Transducer400
                                                                       : Subject::Transducer800),
      hourly_(hourly)
{
    set_.HeadText = std::move(head);
    set_.Totals.StartDateTime = start;
    set_.Totals.EndDateTime = end;
    BuildReportTitleLines(hourly ? TitleKind::HourlyDay : TitleKindOf(source.Options), set_, source.Request,
                          source.Answer);
    FillSignatures(set_.Totals, source.Answer);
}

void SetBuilder::RepeatHeadInTitle(int entries)
{
    set_.TitleText << set_.HeadText.mid(0, entries);
}

void SetBuilder::TakeFlags(sDay800ReportCD& row, std::uint8_t flagA, std::uint16_t flagB)
{
    row.HC = NsCodes(flagA, flagB);
    row.NsMark = row.HC.contains('0') || row.HC.contains('1') || row.HC.contains('2');
    set_.Totals.FlagAOr |= flagA;
    set_.Totals.FlagBOr |= flagB;
    if (subject_ == Subject::Transducer800)
        CountFlagB13(row, flagB);
}

void SetBuilder::CountFlagB13(sDay800ReportCD& row, std::uint16_t flagB)
{
    row.FlagB13 = flagB & kFlagB13;
    set_.Totals.FlagB13Days += row.FlagB13;
}

void SetBuilder::AddRow(sDay800ReportCD row)
{
    row.RowNumber = ++rowNumber_;
    if (!row.NoData && subject_ != Subject::VirtualChannel)
        row.CRC = ComputeRowCheckCode(row);
    set_.Rows.push_back(std::move(row));
}

ReportSet SetBuilder::Close(std::uint32_t pinNumber)
{
    s800ReportItog& totals = set_.Totals;
    totals.PeriodLength = static_cast<int>(set_.Rows.size());
    totals.PinDigits = PinDigitsOf(pinNumber);
    if (subject_ == Subject::Transducer800)
        totals.PinLetters = DrawPinLetters(totals.FlagB13Days);
    totals.ItogCRC = ComputeTotalsCheckCode(totals);

    if (subject_ != Subject::VirtualChannel) {
        const auto notes = subject_ == Subject::Transducer400 ? BuildAbnormalSituationNotes400
                                                              : BuildAbnormalSituationNotes800;
        totals.HCItog = NsCodes(totals.FlagAOr, totals.FlagBOr);
        set_.NoteText << NotesHeading() << notes(totals, source_.Answer, source_.Options.Digits);
    }
    return std::move(set_);
}

ReportSet SetBuilder::CloseWithoutData()
{
    s800ReportItog& totals = set_.Totals;
    totals.NoData = true;
    totals.Taverage = totals.Paverage = kNotAvailable;
    totals.VnuItog = totals.VrabItog = totals.Vns1Itog = totals.Vns2Itog = kNotAvailable;
    totals.Tns1Itog = totals.Tns2Itog = kNotAvailable;

    if (subject_ == Subject::VirtualChannel) {
        // Its members bill the day as downtime, each by its own contract; the caller has summed them.
        totals.Vns0Itog = totals.TnsItog = totals.Tns0Itog = kNotAvailable;
    } else {
        // The day is billed as downtime; the caller has set its time and volume.
        totals.VitogItog = totals.VnsItog = totals.Vns0Itog;
        totals.TnsItog = totals.Tns0Itog;
    }
    if (subject_ == Subject::Transducer400) {
        totals.HeatItog = kNotAvailable;
        totals.HCItog = "0";
        set_.NoteText << NotesHeading();
    }
    // A channel's losses are its members', and an empty day leaves them at 0.
    if (subject_ != Subject::VirtualChannel)
        totals.VptpItog = kNotAvailable;
    if (subject_ == Subject::Transducer800)
        totals.NoFlowTime = kNotAvailable;
    return std::move(set_);
}

QString SetBuilder::NsCodes(std::uint8_t flagA, std::uint16_t flagB) const
{
    const sAnswer& answer = source_.Answer;
    return subject_ == Subject::Transducer400
               ? BuildNsCodes400(flagA, flagB, answer.Firmware)
               : BuildNsCodes800(flagA, flagB, answer.Common800.FLAGset, answer.Firmware);
}

QString SetBuilder::NotesHeading() const
{
    const DeviceSummary device = SummarizeDevice(source_.Answer, source_.Options.Digits);
    const bool namesTransducer = source_.Answer.Firmware.In({{850, 899}, {970, 999}, {609, 629}});
    const bool namesChannel = subject_ == Subject::Transducer800 && !hourly_;
    return QString(kHeadingIndent, ' ') + "Нештатные ситуации ПП " +
           (namesChannel ? QString::number(source_.Channel()) + ' ' : "") + "№ " +
           (namesTransducer ? device.PPSerialNumber : device.MeterNumber);
}

} // namespace tamiq
