// The bills of recorder images that another maker's simulated recorder wrote, each spoiled in one way, beside
// the intact image that it was spoiled from. Each goes the road a user takes: the built program started on
// the image as a job starts it, and the figures read from the PDF that it leaves. The intact images' figures
// are that maker's, so they pin the healthy bill as well.

#include "report/held_by_the_steps.h"
#include "support/built_program.h"
#include "support/paths.h"
#include "support/pdf_text.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <iomanip>

namespace tamiq::test {
namespace {

constexpr int kPatienceMs = 120'000;

/// What an hour billed by substitution adds: the images' contract flow, Q дог.= 1200 m³/h, for an hour.
constexpr double kContractHour = 1200;

/// A bill's totals over its whole period; an hourly report of several days is a report a day, and its
/// period's totals are those of its days added up.
struct Totals {
    double Gas = 0;        ///< Qсу, m³
    double Substitute = 0; ///< Vнс, m³
    double Billed = 0;     ///< Vитог, m³
    double Hours = 0;      ///< Tвкл, h

    bool operator==(const Totals&) const = default;
};

void PrintTo(const Totals& totals, std::ostream* out)
{
    *out << std::setprecision(12) << "Qсу " << totals.Gas << ", Vнс " << totals.Substitute << ", Vитог "
         << totals.Billed << ", Tвкл " << totals.Hours;
}

/// A head's readings of the counters at its period's opening and closing, such as "Vсу=1875932 м3".
struct Head {
    QStringList Opening;
    QStringList Closing;
    QString Text; ///< all the head, its run time included
};

/// What a report's PDF bills.
struct Bill {
    std::optional<Totals> Total; ///< none where a column of them is not there or reads "*"
    QStringList Stamps;          ///< each row's time, in the order of the rows
    QStringList Hours;           ///< each row's Tвкл as printed
    std::vector<Head> Heads;     ///< one a report, so one a day of an hourly report
};

/// What the other maker says that the intact image prints.
struct Prints {
    std::optional<Totals> Total;
    std::optional<int> Rows;
    QStringList Opens; ///< the first head's readings at its opening, or some of them
    QStringList Closes;
};

/// What must hold of the damaged image's bill against the intact image's.
struct Rule {
    bool SameTotals = false;     ///< Qсу, Vнс, Vитог and Tвкл
    bool SameOpening = false;    ///< the head's Vсу at the period's opening
    bool SameClosing = false;    ///< and at its closing
    bool SameHeads = false;      ///< every reading of every head
    double AtMostAnHourLost = 0; ///< the gas of the hour that may be lost from Qсу, and no gas gained
    bool AtMostASubstituteHour = false; ///< Vнс no more than one contract hour above
    bool AtMostAnHourOff = false;       ///< Tвкл no more than 1 h below, and not above
    bool EveryRow = false;              ///< every row's time there
    double GasOfRecords = 0; ///< where the clock was set: Qсу is the gas of the records stamped in the period
    /// Of the period's ends that the Same rules name, those whose reading the damage destroyed at a moment at
    /// which no day record of the image reads the counters: the counters' steps around such an end hold its
    /// reading only to within the whole cubic metres that each counter keeps, so that the head's reading
    /// there, Qсу and Vитог may each lie up to `kHeldByTheSteps` from the intact image's for each such end.
    int EndsHeldByTheSteps = 0;
};

struct Case {
    const char* Name; ///< also the damaged image's in tests/data/line, without ".fl2.gz"
    const char* Damage;
    const char* Intact;
    QStringList Arguments;
    Rule MustHold;
    Prints IntactPrints;
};

void PrintTo(const Case& tried, std::ostream* out)
{
    *out << tried.Name;
}

QStringList AtHour(std::optional<int> hour)
{
    return hour ? QStringList{"-selfrephour", QString::number(*hour)} : QStringList();
}

/// The daily report of March 2024 of a channel, at the recorder's hour or at the one given.
QStringList March(int channel, std::optional<int> hour = {})
{
    return QStringList{"-fl2repday", "month", "-dt1", "01.03.2024", "-pp", QString::number(channel)} +
           AtHour(hour);
}

/// The hourly report of the days from `first` to `last`.
QStringList Hourly(const char* first, const char* last, int channel, std::optional<int> hour = {})
{
    return QStringList{"-fl2rephour", "period", "-dt1", first,
                       "-dt2",        last,     "-pp",  QString::number(channel)} +
           AtHour(hour);
}

// The intact images' figures over March.
const Prints k800AtMidnight{.Total = Totals{5157306, 70600, 5227906, 743.5},
                            .Rows = 31,
                            .Opens = {"Vсу=1875932 м3"},
                            .Closes = {"Vсу=7033238 м3"}};
const Prints k800{.Total = Totals{5164654, 70600, 5235254, 743.5},
                  .Rows = 31,
                  .Opens = {"Vсу=1938619 м3"},
                  .Closes = {"Vсу=7103273 м3"}};
const Prints k400{.Total = Totals{5183319, 70600, 5253919, 743.5},
                  .Rows = 31,
                  .Opens = {"Vсу=7098449 м3"},
                  .Closes = {"Vсу=2281768 м3"}};

/// The images' cases. Every image but the heat meter's has a block of Qнаиб 9,500 m³/h, 100 to 1,000 kPa.
std::vector<Case> Cases()
{
    // The gas of the hour of a set: the intact image's standard counter before and after it.
    const Rule setBack400{.AtMostAnHourLost = 8969779 - 8961912, // 12.03.2024 13:00 and 14:00
                          .AtMostASubstituteHour = true,
                          .AtMostAnHourOff = true,
                          .EveryRow = true};
    const Rule setBack800{.AtMostAnHourLost = 5942 - 77, // 18.03.2024 20:00 and 21:00, past its range
                          .AtMostASubstituteHour = true,
                          .EveryRow = true};
    const Rule sameTotals{.SameTotals = true};
    // clang-format off
    return {
        {"mixed_800",
         "the standard counter 400,000 high at 12.03 14:00 and 300,000 low at 15:00, on its line at 16:00",
         "intact_800", March(1, 0), sameTotals, k800AtMidnight},
        {"mixed_400", "as mixed_800, on the 400",
         "intact_400", March(1), sameTotals, k400},
        {"edge_open_800",
         "the standard counter 20,000 low from 29.02 22:00 to 01.03 01:00, across the opening",
         "intact_800", March(1, 0), {.SameTotals = true, .SameOpening = true, .EndsHeldByTheSteps = 1},
         k800AtMidnight},
        {"edge_open_400", "the standard counter 20,000 low from 01.03 08:00 to 11:00, across the opening",
         "intact_400", March(1),
         {.SameTotals = true, .SameOpening = true, .SameClosing = true, .EndsHeldByTheSteps = 1}, k400},
        {"edge_close_800",
         "the standard counter 20,000 low from 31.03 21:00 to 01.04 02:00, across the closing",
         "intact_800", March(1, 0), {.SameTotals = true, .SameClosing = true}, k800AtMidnight},
        {"set_back_400_daily", "the standard counter set back 20,000 for good at 12.03 14:00",
         "intact_400", March(1), setBack400, k400},
        {"set_back_400_hourly", "as set_back_400_daily, hour by hour",
         "intact_400", Hourly("11.03.2024", "13.03.2024", 1), setBack400,
         {.Total = Totals{498188, 0, 498188, 72}, .Rows = 72,
          .Opens = {"Vсу=8774349 м3"}, .Closes = {"Vсу=8940866 м3"}}},
        {"after_rollover_800",
         "the standard counter passes its range at 18.03 20:00, and is set back 20,000 for good from 21:00",
         "intact_800-wrapped", Hourly("17.03.2024", "19.03.2024", 1, 23), setBack800,
         {.Total = Totals{512405, 70000, 582405, 72}, .Rows = 72,
          .Opens = {"Vсу=9853501 м3"}, .Closes = {"Vсу=19570 м3"}}},
        {"torn_runtime_800", "the ring's first record, of 18.02 18:00, all ones from its run time on",
         "intact_800", Hourly("18.02.2024", "20.02.2024", 1, 0),
         {.AtMostASubstituteHour = true, .AtMostAnHourOff = true},
         {.Total = Totals{361722, 21600, 383322, 54}, .Rows = 72,
          .Opens = {"Vсу=8509 м3"}, .Closes = {"Vсу=48205 м3"}}},
        {"spike_800_hourly",
         "transducer 2's standard counter 5,000 high at 24.03 06:00, on its line at 07:00",
         "intact_800", Hourly("22.03.2024", "24.03.2024", 2, 10), sameTotals,
         {.Total = Totals{253571, 0, 253571, 72}, .Rows = 72,
          .Opens = {"Vсу=2753239 м3"}, .Closes = {"Vсу=2835332 м3"}}},
        {"spike_800_daily", "as spike_800_hourly, day by day",
         "intact_800", March(2, 10), sameTotals,
         {.Total = Totals{2593122, 600, 2593722, 743.5}, .Rows = 31,
          .Opens = {"Vсу=990818 м3"}, .Closes = {"Vсу=3583940 м3"}}},
        {"spike_987", "transducer 2's standard counter 5,000 high at 25.03 04:00",
         "intact_987", Hourly("24.03.2024", "24.03.2024", 2, 10), sameTotals,
         {.Total = Totals{60132, 0, 60132, 24}, .Rows = 24,
          .Opens = {"Vсу=2393583 м3"}, .Closes = {"Vсу=2453715 м3"}}},
        {"clock_plus_800", "the clock set 24 h ahead as the record of 16.03 10:00 was written",
         "intact_800", March(1), {.GasOfRecords = 5004424}, k800},
        {"clock_minus_800", "the clock set 24 h back at 16.03 10:00",
         "intact_800", March(1), {.GasOfRecords = 5319893}, k800},
        {"clock_plus_987", "the clock set 24 h ahead at 15.03 12:00",
         "intact_987", March(1), {.GasOfRecords = 4093714},
         {.Total = Totals{4250142, 70600, 4325446, 743.5}, .Rows = 31,
          .Opens = {"Vсу=1612151 м3"}, .Closes = {"Vсу=5862293 м3"}}},
        {"heat_655", "the heat counter of the record of 01.03 10:00 all ones, its mass counter sound",
         "intact_655", March(1), {.SameHeads = true},
         {.Opens = {"М=1225920 кг", "Теплота=295237 Гкал"},
          .Closes = {"М=1577095 кг", "Теплота=380658 Гкал"}}},
    };
    // clang-format on
}

/// A printed figure in tenths, as 7425 of "742,5"; none for "*".
std::optional<std::int64_t> Tenths(const QString& text)
{
    static const QRegularExpression figure("^(-?)(\\d+)(?:,(\\d))?$");
    const QRegularExpressionMatch match = figure.match(text);
    if (!match.hasMatch()) {
        EXPECT_EQ(text, "*") << "is no figure";
        return std::nullopt;
    }
    const std::int64_t tenths = match.captured(2).toLongLong() * 10 + match.captured(3).toLongLong();
    return match.captured(1).isEmpty() ? tenths : -tenths;
}

/// The columns of a bill's table, from its head line: "№ Конец tср, Pср, Qсу, … Tвкл, CRC" names
/// tср to Tвкл, which a row's check code follows.
QStringList ColumnsOf(const QString& header)
{
    QStringList columns;
    for (const QString& word : header.split(' '))
        if (word.endsWith(','))
            columns << word.chopped(1);
    return columns;
}

/// The readings of a head's line "на момент начала отчетного периода: Vсу=1875932 м3; Vру=424487 м3".
QStringList ReadingsOf(const QString& line)
{
    return line.section(": ", 1).split("; ");
}

/// Adds a totals line, "Итого за март 2024 г. 4,8 450,5 5157306 70600 0 5227906 743,5", to the sums of its
/// columns; a column of which one line reads "*" has none.
void AddTotals(const QString& line, const QStringList& columns,
               std::map<QString, std::optional<std::int64_t>>& sums)
{
    const QStringList words = line.split(' ');
    ASSERT_GT(words.size(), columns.size()) << line.toStdString();
    const QStringList figures = words.mid(words.size() - columns.size());
    for (qsizetype column = 0; column < columns.size(); ++column) {
        const std::optional<std::int64_t> figure = Tenths(figures[column]);
        const auto [sum, first] = sums.try_emplace(columns[column], figure);
        if (!first)
            sum->second = sum->second && figure ? std::optional(*sum->second + *figure) : std::nullopt;
    }
}

/// The pages of a report's bills are those whose table has a column Tвкл; the counters' and the situations'
/// pages come after each.
Bill ReadBill(const QStringList& pages)
{
    // "1 01.03 02.03.2024 00:00 7,4 440,0 164217 0 0 164217 24,0 E3B30CCB", or "1 11.03.24 11:00 … 1,0
    // 21D26FE9".
    static const QRegularExpression row(
        "^\\d+ (?:\\d\\d\\.\\d\\d )?(\\d\\d\\.\\d\\d\\.\\d\\d(?:\\d\\d)? \\d\\d?:\\d\\d) .* (\\S+) [0-9A-F]{8}$");
    Bill bill;
    std::map<QString, std::optional<std::int64_t>> sums;
    for (const QString& page : pages) {
        const QStringList lines = page.split('\n');
        const auto header = std::ranges::find_if(
            lines, [](const QString& line) { return line.startsWith("№ ") && line.contains("Tвкл,"); });
        if (header == lines.end())
            continue;
        Head head;
        for (auto line = lines.begin(); line != header; ++line) {
            head.Text += *line + '\n';
            if (line->startsWith("на момент начала отчетного периода: "))
                head.Opening = ReadingsOf(*line);
            if (line->startsWith("на момент конца отчетного периода: "))
                head.Closing = ReadingsOf(*line);
        }
        if (!head.Opening.isEmpty())
            bill.Heads.push_back(head);

        const QStringList columns = ColumnsOf(*header);
        for (auto line = std::next(header); line != lines.end(); ++line) {
            if (const QRegularExpressionMatch match = row.match(*line); match.hasMatch()) {
                bill.Stamps << match.captured(1);
                bill.Hours << match.captured(2);
            } else if (line->startsWith("Итого за ")) {
                AddTotals(*line, columns, sums);
            }
        }
    }
    const auto sum = [&](const char* column) { return sums.contains(column) ? sums[column] : std::nullopt; };
    const auto gas = sum("Qсу"), substitute = sum("Vнс"), billed = sum("Vитог"), hours = sum("Tвкл");
    if (gas && substitute && billed && hours)
        bill.Total = Totals{*gas / 10.0, *substitute / 10.0, *billed / 10.0, *hours / 10.0};
    return bill;
}

/// The figure of a reading named `name` among a head's readings, such as 1875932 of "Vсу=1875932 м3".
QString Reading(const QStringList& readings, const QString& name)
{
    const auto reading =
        std::ranges::find_if(readings, [&](const QString& each) { return each.startsWith(name + '='); });
    if (reading == readings.end()) {
        ADD_FAILURE() << "no " << name.toStdString() << " among " << readings.join("; ").toStdString();
        return {};
    }
    return reading->section('=', 1);
}

/// What every bill keeps, spoiled or not: no row ran for negative hours, and no head's run time is a field
/// left all ones, 6553x h.
void ExpectSound(const Bill& bill)
{
    for (qsizetype at = 0; at < bill.Hours.size(); ++at) {
        EXPECT_FALSE(bill.Hours[at].startsWith('-'))
            << "Tвкл " << bill.Hours[at].toStdString() << " at " << bill.Stamps[at].toStdString();
    }
    static const QRegularExpression allOnes("(?<![\\d,])6553\\d,\\d");
    for (const Head& head : bill.Heads) {
        for (const QString& line : head.Text.split('\n'))
            EXPECT_FALSE(line.contains(allOnes)) << line.toStdString();
    }
}

void ExpectPrints(const Bill& bill, const Prints& prints)
{
    ExpectSound(bill);
    if (prints.Total) {
        EXPECT_EQ(bill.Total, prints.Total);
    }
    if (prints.Rows) {
        EXPECT_EQ(bill.Stamps.size(), *prints.Rows);
    }
    ASSERT_FALSE(bill.Heads.empty());
    EXPECT_THAT(bill.Heads.front().Opening, testing::IsSupersetOf(prints.Opens));
    EXPECT_THAT(bill.Heads.front().Closing, testing::IsSupersetOf(prints.Closes));
}

void ExpectHeadsHold(const std::vector<Head>& damaged, const std::vector<Head>& intact, const Rule& rule)
{
    ASSERT_FALSE(damaged.empty());
    ASSERT_FALSE(intact.empty());
    const auto expectSame = [&rule](const QStringList& damagedEnd, const QStringList& intactEnd,
                                    const char* end) {
        const QString reading = Reading(damagedEnd, "Vсу");
        const QString whole = Reading(intactEnd, "Vсу");
        if (rule.EndsHeldByTheSteps == 0) {
            EXPECT_EQ(reading, whole) << end;
            return;
        }
        const double figure = reading.section(' ', 0, 0).toDouble();
        EXPECT_NEAR(figure, whole.section(' ', 0, 0).toDouble(),
                    double(kHeldByTheSteps * rule.EndsHeldByTheSteps))
            << end << ": " << reading.toStdString() << " against " << whole.toStdString();
    };
    if (rule.SameOpening)
        expectSame(damaged.front().Opening, intact.front().Opening, "opening");
    if (rule.SameClosing)
        expectSame(damaged.back().Closing, intact.back().Closing, "closing");
    if (rule.SameHeads) {
        ASSERT_EQ(damaged.size(), intact.size());
        for (std::size_t at = 0; at < intact.size(); ++at) {
            EXPECT_EQ(damaged[at].Opening, intact[at].Opening);
            EXPECT_EQ(damaged[at].Closing, intact[at].Closing);
        }
    }
}

void ExpectTotalsHold(const Totals& damaged, const Totals& intact, const Rule& rule)
{
    const std::string told =
        testing::PrintToString(damaged) + " against the intact image's " + testing::PrintToString(intact);
    if (rule.SameTotals) {
        const double off = damaged.Gas - intact.Gas;
        Totals within = intact;
        if (std::abs(off) <= double(kHeldByTheSteps * rule.EndsHeldByTheSteps)) {
            within.Gas += off;
            within.Billed += off;
        }
        EXPECT_EQ(damaged, within) << told;
    }
    if (rule.AtMostAnHourLost) {
        EXPECT_GE(damaged.Gas, intact.Gas - rule.AtMostAnHourLost) << told;
        EXPECT_LE(damaged.Gas, intact.Gas) << told;
    }
    if (rule.AtMostASubstituteHour) {
        EXPECT_LE(damaged.Substitute, intact.Substitute + kContractHour) << told;
    }
    if (rule.AtMostAnHourOff) {
        EXPECT_GE(damaged.Hours, intact.Hours - 1) << told;
        EXPECT_LE(damaged.Hours, intact.Hours) << told;
    }
    if (rule.GasOfRecords) {
        EXPECT_EQ(damaged.Gas, rule.GasOfRecords) << told;
    }
}

void ExpectHolds(const Bill& damaged, const Bill& intact, const Rule& rule)
{
    ExpectSound(damaged);
    ExpectHeadsHold(damaged.Heads, intact.Heads, rule);
    if (rule.EveryRow) {
        EXPECT_EQ(damaged.Stamps, intact.Stamps);
    }
    if (rule.SameTotals || rule.AtMostAnHourLost || rule.AtMostASubstituteHour || rule.AtMostAnHourOff ||
        rule.GasOfRecords) {
        ASSERT_TRUE(damaged.Total && intact.Total);
        ExpectTotalsHold(*damaged.Total, *intact.Total, rule);
    }
}

class DamagedImage : public testing::TestWithParam<Case> {
protected:
    DamagedImage() { InstallProgram(folder_.path(), program_); }

    ~DamagedImage() override
    {
        for (const auto& run : runs_) {
            run->kill();
            run->waitForFinished();
        }
    }

    /// Starts the program on an image of tests/data/line, unpacked, in a working folder of its own.
    QProcess& Start(const QString& image, const QStringList& arguments)
    {
        const QDir working(folder_.filePath(image));
        EXPECT_TRUE(working.mkpath("."));
        const QString file = working.filePath(image + ".fl2");
        QProcess gzip;
        gzip.setStandardOutputFile(file);
        gzip.start("gzip", {"-dc", TestsDir() + "/data/line/" + image + ".fl2.gz"});
        EXPECT_TRUE(gzip.waitForFinished() && gzip.exitCode() == 0) << image.toStdString();

        QProcess& run = *runs_.emplace_back(std::make_unique<QProcess>());
        run.setProcessEnvironment(program_.processEnvironment());
        run.setProgram(program_.program());
        run.setWorkingDirectory(working.path());
        run.setArguments(QStringList{"-fl2file", file} + arguments +
                         QStringList{"-pdfautosave", "-autoexit"});
        run.start();
        return run;
    }

    /// The bill of the one PDF that a run leaves, whose path is what it printed.
    static Bill Finish(QProcess& run)
    {
        EXPECT_TRUE(run.waitForFinished(kPatienceMs)) << run.readAllStandardError().toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        const QString path = QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
        EXPECT_TRUE(path.endsWith(".pdf") && QFileInfo(path).dir() == QDir(run.workingDirectory()))
            << path.toStdString();
        return ReadBill(PdfPages(path));
    }

private:
    QTemporaryDir folder_;
    QProcess program_;
    std::vector<std::unique_ptr<QProcess>> runs_;
};

TEST_P(DamagedImage, IsBilledAsItMust)
{
    const Case& tried = GetParam();
    SCOPED_TRACE(tried.Damage);
    QProcess& intact = Start(tried.Intact, tried.Arguments);
    QProcess& damaged = Start(tried.Name, tried.Arguments);

    const Bill intactBill = Finish(intact);
    {
        SCOPED_TRACE("the intact image");
        ExpectPrints(intactBill, tried.IntactPrints);
    }
    ExpectHolds(Finish(damaged), intactBill, tried.MustHold);
}

INSTANTIATE_TEST_SUITE_P(Images, DamagedImage, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace tamiq::test
