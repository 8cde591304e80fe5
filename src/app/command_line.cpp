#include "app/command_line.h"

#include "device/channel.h"
#include "platform/save_file.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tamiq {
namespace {

using std::chrono::days;
using Value = std::optional<QString>;

struct Parsed : CommandLine {
    PeriodKind Kind = PeriodKind::Month;
    std::optional<Date> Start;
    std::optional<Date> End;
};

std::optional<int> NumberOf(const Value& value)
{
    bool isNumber = false;
    const int number = value.value_or("").toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

/// "5.3.2024" or "05.03.24".
std::optional<Date> DateIn(const Value& value)
{
    static const QRegularExpression kDate(R"(^(\d\d?)\.(\d\d?)\.(\d\d|[12]\d\d\d)$)");
    const QRegularExpressionMatch match = kDate.match(value.value_or("").trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int year = match.captured(3).toInt() + (match.capturedLength(3) == 2 ? kBaseYear : 0);
    const auto date = MakeDate(year, match.captured(2).toInt(), match.captured(1).toInt());
    return date > kNoDate ? date : std::nullopt;
}

void TakeSettingsFile(Parsed& line, const Value& path)
{
    // A folder, a device, a pipe or a link that loops is taken too, so that the settings file's check
    // refuses it in so many words, and nothing is written in its stead.
    if (path && NameIsTaken(*path))
        line.SettingsFile = QFileInfo(*path).absoluteFilePath();
}

void TakeImageFile(Parsed& line, const Value& path)
{
    if (path)
        line.ImageFile = path;
}

template <AutoRunMode Mode>
void TakeReport(Parsed& line, const Value& word)
{
    line.Mode = Mode;
    const QString kind = word.value_or("month").toLower();
    if (kind == "month")
        line.Kind = PeriodKind::Month;
    else if (kind == "period")
        line.Kind = PeriodKind::Period;
    else if (kind == "day")
        line.Kind = PeriodKind::OneDay;
}

void TakeReportHour(Parsed& line, const Value& value)
{
    const int hour = NumberOf(value).value_or(-1);
    line.UseReportHour = hour >= 0 && hour <= 24;
    if (*line.UseReportHour)
        line.ReportHour = hour;
}

void TakeChannel(Parsed& line, const Value& value)
{
    const int channel = static_cast<std::uint8_t>(NumberOf(value).value_or(1));
    line.PPNumber = channel >= 1 && channel <= kLastChannel ? channel : 1;
}

template <std::optional<int> CommandLine::*Member, int Fallback>
void TakeNumber(Parsed& line, const Value& value)
{
    line.*Member = NumberOf(value).value_or(Fallback);
}

template <std::optional<Date> Parsed::*Member>
void TakeDate(Parsed& line, const Value& value)
{
    if (const auto date = DateIn(value))
        line.*Member = date;
}

/// An argument is the first option that it begins with, in any case.
constexpr struct {
    const char* Prefix;
    void (*Take)(Parsed&, const Value&);
} kOptions[] = {
    {"-i", TakeSettingsFile},
    {"-fl2file", TakeImageFile},
    {"-fl1file", TakeImageFile},
    {"-fl2readarch", [](Parsed& line, const Value&) { line.Mode = AutoRunMode::Fl2Archives; }},
    {"-fl2repday", TakeReport<AutoRunMode::DaysReportFromFile>},
    {"-rsrepday", TakeReport<AutoRunMode::DaysReportFromDevice>},
    {"-fl2rephour", TakeReport<AutoRunMode::HoursReportFromFile>},
    {"-rsrephour", TakeReport<AutoRunMode::HoursReportFromDevice>},
    {"-selfrephour", TakeReportHour},
    {"-pdfautosave", [](Parsed& line, const Value&) { line.PdfAutoSave = true; }},
    {"-autoexit", [](Parsed& line, const Value&) { line.AutoExit = true; }},
    {"-connecttype", TakeNumber<&CommandLine::ConnectType, 0>},
    {"-rsport", TakeNumber<&CommandLine::Port, 1>},
    {"-rsaddr", TakeNumber<&CommandLine::Address, 1>},
    {"-rsspeed", TakeNumber<&CommandLine::Speed, 0>},
    {"-pp", TakeChannel},
    {"-dt1", TakeDate<&Parsed::Start>},
    {"-dt2", TakeDate<&Parsed::End>},
};

/// Opening an image with the program reads its archives.
bool TakeLonePath(Parsed& line, const QString& argument)
{
    const auto names = [&](const char* extension) {
        return argument.contains(extension, Qt::CaseInsensitive);
    };
    if (argument.startsWith("-i", Qt::CaseInsensitive) || !(names(".fl2") || names(".fl1")))
        return false;
    line.ImageFile = argument;
    line.Mode = names(".fl2") ? AutoRunMode::Fl2Archives : AutoRunMode::Fl1Archives;
    return true;
}

void TakeOptions(Parsed& line, const QStringList& arguments)
{
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const auto option = std::ranges::find_if(kOptions, [&](const auto& each) {
            return arguments[at].startsWith(each.Prefix, Qt::CaseInsensitive);
        });
        if (option != std::end(kOptions))
            option->Take(line, at + 1 < arguments.size() ? Value(arguments[at + 1]) : std::nullopt);
    }
}

Period ReportPeriodOf(const Parsed& line, DateTime now)
{
    const DateTime yesterday = now - days(1);
    if (line.Kind == PeriodKind::OneDay)
        return line.Start ? Period{*line.Start, line.End.value_or(*line.Start)}
                          : Period{yesterday, yesterday};
    if (line.Start && line.End)
        return {*line.Start, *line.End};

    // Until the middle of a month the report is about the month before.
    constexpr int kMiddleOfMonth = 15;
    const Date thisMonth = FirstOfMonth(DateOf(now));
    const Date start = line.Start.value_or(
        ToCivil(now).Day < kMiddleOfMonth ? FirstOfMonth(thisMonth - days(1)) : thisMonth);
    const DateTime end = LastOfMonth(start);
    return {start, end > now ? yesterday : end};
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments, DateTime now)
{
    if (arguments.isEmpty())
        return {};

    Parsed line;
    if (arguments.size() > 1) {
        line.PPNumber = 1;
        line.UseReportHour = false;
    }
    if (arguments.size() > 1 || !TakeLonePath(line, arguments[0]))
        TakeOptions(line, arguments);

    line.PeriodChoice = line.Kind;
    using enum AutoRunMode;
    if (line.Mode != None && line.Mode != Fl2Archives && line.Mode != Fl1Archives)
        line.ReportPeriod = ReportPeriodOf(line, now);
    return line;
}

} // namespace tamiq
