#include "app/command_line.h"

#include "app/pages/connect_page.h"
#include "base/units.h"
#include "device/channel.h"
#include "platform/save_file.h"
#include "platform/standard_error.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tamiq {
namespace {

using std::chrono::days;
using Value = std::optional<QString>;

/// A complaint about the report's period ends with the period that the run takes instead.
struct Complaint {
    QString Text;
    bool AboutPeriod = false;
};

struct Parsed : CommandLine {
    PeriodKind Kind = PeriodKind::Month;
    std::optional<Date> Start;
    std::optional<Date> End;
    std::vector<Complaint> Told;
    /// The options that chose the run, as given ("-fl2repday \"month\""); a run does only the last of them.
    QStringList RunsAsked;
    QString LastRunOption;

    void TakeMode(AutoRunMode mode, const QString& option, const QString& given)
    {
        Mode = mode;
        RunsAsked << given;
        LastRunOption = option;
    }

    /// "-pp "12": ПП не от 1 до 9; взят ПП № 1", or "-pp без значения; взят ПП № 1".
    void Tell(const QString& option, const Value& value, const QString& why, const QString& taken)
    {
        Told.push_back({Given(option, value, why) + "; " + taken});
    }

    void TellOfPeriod(const QString& option, const Value& value, const QString& why)
    {
        Told.push_back({Given(option, value, why), true});
    }

private:
    static QString Given(const QString& option, const Value& value, const QString& why)
    {
        return value ? QString("%1 \"%2\": %3").arg(option, *value, why) : option + " без значения";
    }
};

constexpr std::pair<const char*, PeriodKind> kPeriodWords[] = {
    {"month", PeriodKind::Month},
    {"period", PeriodKind::Period},
    {"day", PeriodKind::OneDay},
};

bool IsOption(const QString& argument);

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

void TakeSettingsFile(Parsed& line, const QString& option, const Value& path)
{
    // A folder, a device, a pipe or a link that loops is taken too, so that the settings file's check
    // refuses it in so many words, and nothing is written in its stead.
    if (path && NameIsTaken(*path))
        line.SettingsFile = QFileInfo(*path).absoluteFilePath();
    else
        line.Tell(option, path, "нет такого файла", "взят файл настроек программы");
}

void TakeImageFile(Parsed& line, const QString& option, const Value& path)
{
    if (path)
        line.ImageFile = path;
    else
        line.Tell(option, path, {}, "файл не назван");
    // The path is taken all the same: the run then fails on that file by name, rather
    // than read whatever image the settings named.
    if (path && IsOption(*path))
        line.Tell(option, path, "ключ, а не путь", "взят как путь к файлу");
}

template <AutoRunMode Mode>
void TakeReport(Parsed& line, const QString& option, const Value& word)
{
    const auto kind = std::ranges::find_if(kPeriodWords, [&](const auto& each) {
        return word && word->compare(each.first, Qt::CaseInsensitive) == 0;
    });
    const bool named = kind != std::end(kPeriodWords);
    line.TakeMode(Mode, option, named ? QString("%1 \"%2\"").arg(option, *word) : option);
    if (!word)
        line.Kind = PeriodKind::Month;
    else if (named)
        line.Kind = kind->second;
    else if (!IsOption(*word)) // the word may be left out
        line.TellOfPeriod(option, word, "нет такого вида периода");
}

void TakeReportHour(Parsed& line, const QString& option, const Value& value)
{
    const auto hour = NumberOf(value);
    line.UseReportHour = hour && *hour >= 0 && *hour <= 24;
    if (*line.UseReportHour)
        line.ReportHour = hour;
    else
        line.Tell(option, value, hour ? "час не от 0 до 24" : "не число",
                  "свой отчетный час не используется");
    // The field takes 24, but a report's day starts at an hour of the day.
    if (hour == kHoursPerDay)
        line.Tell(
            option, value, "отчет строится по часу от 0 до 23",
            QString("с часом 24 он не строится (%1)").arg(ErrorCaption(ErrorCode::ReportHourOutOfRange)));
}

void TakeChannel(Parsed& line, const QString& option, const Value& value)
{
    const auto number = NumberOf(value);
    const int channel = static_cast<std::uint8_t>(number.value_or(1));
    line.PPNumber = channel >= 1 && channel <= kLastChannel ? channel : 1;
    if (number != line.PPNumber) {
        line.Tell(option, value, number ? QString("ПП не от 1 до %1").arg(kLastChannel) : "не число",
                  QString("взят ПП № %1").arg(*line.PPNumber));
    }
}

template <std::optional<int> CommandLine::*Member, int Fallback>
void TakeNumber(Parsed& line, const QString& option, const Value& value)
{
    const auto number = NumberOf(value);
    line.*Member = number.value_or(Fallback);
    if (!number)
        line.Tell(option, value, "не число", QString("взято %1").arg(Fallback));
}

template <std::optional<Date> Parsed::*Member>
void TakeDate(Parsed& line, const QString& option, const Value& value)
{
    if (const auto date = DateIn(value))
        line.*Member = date;
    else
        line.TellOfPeriod(option, value, "не дата вида ДД.ММ.ГГГГ");
}

/// An argument is the first option that it begins with, in any case.
constexpr struct Option {
    const char* Prefix;
    void (*Take)(Parsed&, const QString& option, const Value&);
    bool TakesValue = true; ///< the argument after it, which is then no option of its own
} kOptions[] = {
    {"-i", TakeSettingsFile},
    {"-fl2file", TakeImageFile},
    {"-fl1file", TakeImageFile},
    {"-fl2readarch",
     [](Parsed& line, const QString& option, const Value&) {
         line.TakeMode(AutoRunMode::Fl2Archives, option, option);
     },
     false},
    {"-fl2repday", TakeReport<AutoRunMode::DaysReportFromFile>},
    {"-rsrepday", TakeReport<AutoRunMode::DaysReportFromDevice>},
    {"-fl2rephour", TakeReport<AutoRunMode::HoursReportFromFile>},
    {"-rsrephour", TakeReport<AutoRunMode::HoursReportFromDevice>},
    {"-selfrephour", TakeReportHour},
    {"-pdfautosave", [](Parsed& line, const QString&, const Value&) { line.PdfAutoSave = true; }, false},
    {"-autoexit", [](Parsed& line, const QString&, const Value&) { line.AutoExit = true; }, false},
    {"-connecttype", TakeNumber<&CommandLine::ConnectType, 0>},
    {"-rsport", TakeNumber<&CommandLine::Port, 1>},
    {"-rsaddr", TakeNumber<&CommandLine::Address, 1>},
    // Where the list has no such rate, the window selects this one.
    {"-rsspeed", TakeNumber<&CommandLine::Speed, ConnectPage::kUnlistedSpeed>},
    {"-pp", TakeChannel},
    {"-dt1", TakeDate<&Parsed::Start>},
    {"-dt2", TakeDate<&Parsed::End>},
};

const Option* OptionOf(const QString& argument)
{
    const auto option = std::ranges::find_if(
        kOptions, [&](const Option& each) { return argument.startsWith(each.Prefix, Qt::CaseInsensitive); });
    return option != std::end(kOptions) ? &*option : nullptr;
}

bool IsOption(const QString& argument)
{
    return OptionOf(argument) != nullptr;
}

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
    bool isValue = false; // of the option before it
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        const Option* const option = OptionOf(arguments[at]);
        if (option)
            option->Take(line, option->Prefix,
                         at + 1 < arguments.size() ? Value(arguments[at + 1]) : std::nullopt);
        else if (!isValue)
            line.Told.push_back({QString("\"%1\": нет такого ключа; пропущено").arg(arguments[at])});
        isValue = option && option->TakesValue;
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

QString PeriodTaken(const Parsed& line)
{
    if (!line.ReportPeriod)
        return "отчет не заказан";
    const auto word = std::ranges::find(kPeriodWords, line.Kind, &std::pair<const char*, PeriodKind>::second);
    return QString("взят %1: %2 - %3")
        .arg(word->first, FormatDate(line.ReportPeriod->From), FormatDate(line.ReportPeriod->To));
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
    if (line.ReportPeriod && line.End && !line.Start)
        line.Told.push_back({QString("-dt2 \"%1\": без -dt1 не действует").arg(FormatDate(*line.End)), true});
    if (line.ReportPeriod && line.Kind == PeriodKind::Month && line.Start && ToCivil(*line.Start).Day != 1) {
        line.Told.push_back({QString("-dt1 \"%1\": отчет за месяц начинается с этой даты, а не с 1-го числа")
                                 .arg(FormatDate(*line.Start)),
                             true});
    }
    // A channel's days are the recorder's own, whatever the hour (24 is told of above).
    const bool daily = line.Mode == DaysReportFromFile || line.Mode == DaysReportFromDevice;
    if (daily && IsVirtualChannel(line.PPNumber.value_or(1)) && line.UseReportHour.value_or(false) &&
        *line.ReportHour < kHoursPerDay) {
        line.Told.push_back(
            {QString("-selfrephour \"%1\": посуточный отчет суммарно-разностного канала строится "
                     "по отчетному часу регистратора; свой отчетный час не используется")
                 .arg(*line.ReportHour)});
    }
    // The last of the options that choose a run decides, and those before it are dropped.
    for (const QString& dropped : line.RunsAsked.mid(0, line.RunsAsked.size() - 1)) {
        line.Told.push_back({QString("%1: отменен ключом %2, запуск выполняет лишь последний из заказанных")
                                 .arg(dropped, line.LastRunOption),
                             line.Mode != Fl2Archives});
    }
    // The window's choice of protocol stays for what the user does next.
    const bool fromDevice = line.Mode == DaysReportFromDevice || line.Mode == HoursReportFromDevice;
    if (fromDevice && line.ConnectType.value_or(0) != 0) {
        line.Told.push_back(
            {QString("-connecttype \"%1\": отчет из прибора идет по ModBus RTU через COM-порт, "
                     "какой бы протокол ни был выбран; взят ModBus RTU")
                 .arg(*line.ConnectType)});
    }
    for (const Complaint& complaint : line.Told)
        line.Complaints << (complaint.AboutPeriod ? complaint.Text + "; " + PeriodTaken(line)
                                                  : complaint.Text);
    return line;
}

void TellComplaints(const QStringList& complaints)
{
    for (const QString& complaint : complaints)
        ToStandardError("Командная строка", complaint);
}

QString RefusedValue(const QString& option, int value, const QString& taken)
{
    return QString("%1 \"%2\": %3").arg(option).arg(value).arg(taken);
}

} // namespace tamiq
