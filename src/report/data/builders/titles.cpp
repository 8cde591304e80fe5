#include "report/data/builders/titles.h"

#include "base/version.h"
#include "device/name_table.h"
#include "report/data/builders/pin.h"

namespace tamiq {
namespace {

struct Title {
    QString line;
    QString periodName;
};

QString VersionText()
{
    return "Версия ПО Tamiq - " + ProgramVersion();
}

QString Moment(DateTime time)
{
    const CivilTime civil = ToCivil(time);
    return QString::asprintf("%02d.%02d.%02d %02d:%02d", civil.Day, civil.Month, civil.Year % 100, civil.Hour,
                             civil.Minute);
}

Title TitleOf(TitleKind kind, const s800ReportItog& totals)
{
    const QString span = " (" + Moment(totals.StartDateTime) + " - " + Moment(totals.EndDateTime) + ")";
    const CivilTime start = ToCivil(totals.StartDateTime);
    const QString month =
        NameTable(NameGroup::Month, start.Month) + ' ' + QString::number(start.Year) + " г.";
    const QString day = QString::number(start.Day) + ' ' + month;
    switch (kind) {
    case TitleKind::Whole: return {"Полный отчет" + span, "полный период"};
    case TitleKind::Month: return {"Отчет за " + month + span, month};
    case TitleKind::Period: return {"Отчет за период" + span, "период"};
    case TitleKind::OneDay: return {"Отчет за " + day + span, day};
    case TitleKind::Graduation: return {"Отчет по градуировкам", "—"};
    case TitleKind::Settings: return {"Отчет по настройкам", "—"};
    default: return {"Суточный отчет" + span, "сутки"};
    }
}

QString SourceText(const sRequest& request)
{
    using enum ConnectionCode;
    const ConnectionCode code = request.ConnectionCode;
    if (IsCardAdapter(code) || IsOneOf(code, {CardDump, Fl2Card}))
        return " (ПК-Флэш";
    if (IsOneOf(code, {None, Printout, ImageFile}))
        return {};
    return " (ПК-RS-" + QString::number(static_cast<int>(code)) +
           (request.PhoneNumber.isEmpty() ? "" : "(M)");
}

QString Provenance(const sRequest& request, const sAnswer& answer)
{
    const bool copy = IsFlashSource(request.ConnectionCode);
    const DateTime time = copy ? answer.ImageTime : request.Clock->Now();
    const CivilTime civil = ToCivil(time);
    return (copy ? "Сформирован " : "Сохранен ") + FormatDate(time) + " в " +
           FormatTimeHMS(civil.Hour, civil.Minute, civil.Second) + SourceText(request) + " | " +
           VersionText() + ")";
}

} // namespace

void BuildReportTitleLines(TitleKind kind, ReportSet& set, const sRequest& request, const sAnswer& answer)
{
    const Title title = TitleOf(kind, set.Totals);
    set.TitleText = {title.line, Provenance(request, answer), "Предприятие-владелец: " + answer.PlantName};
    set.Totals.PeriodName = title.periodName;
}

void FillSignatures(s800ReportItog& totals, const sAnswer& answer)
{
    totals.PINlong = BuildDevicePinText(answer.PPBlock, answer.Firmware);
    totals.VersionText = VersionText();
    totals.Customer = answer.ConsumerName;
    totals.Supplier = answer.SupplierName;
}

} // namespace tamiq
