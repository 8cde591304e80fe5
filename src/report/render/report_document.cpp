#include "report/render/report_document.h"

#include "report/render/report_tables.h"

namespace tamiq {
namespace {

using Blocks = std::vector<Block>;

enum TitleLine { kTitle, kProvenance, kOwner, kFirstRepeatedHeadLine };

constexpr int kSheetSeparatorLength = 67;
constexpr char kLegend[] = "!  нештатная ситуация влияет на учет;   *  значение не определено";

void AddLines(Blocks& blocks, const QStringList& lines, TextStyle style = TextStyle::Body)
{
    for (const QString& line : lines)
        blocks.push_back(Paragraph{line, style});
}

/// What a sheet says of the meter: the whole head, or just the lines that name it.
QStringList MeterText(const Report& report, const ReportSet& set, bool firstSheet)
{
    constexpr int kNamingLines = 2;
    if (!report.PrintsHead)
        return set.TitleText.mid(kFirstRepeatedHeadLine);
    return firstSheet ? set.HeadText : set.HeadText.mid(0, kNamingLines);
}

/// Every sheet of a set starts with its title, so that none can be taken for another set's.
Section TitledSection(const ReportSet& set, const QStringList& meterLines)
{
    const QStringList& titles = set.TitleText;
    Blocks blocks{Paragraph{titles.value(kTitle), TextStyle::Title, Align::Center},
                  Paragraph{titles.value(kProvenance), TextStyle::Small, Align::Center}, Gap{},
                  Paragraph{titles.value(kOwner).simplified(), TextStyle::Strong}};
    AddLines(blocks, meterLines);
    blocks.push_back(Gap{});
    return {std::move(blocks), true};
}

/// A mark that a set does not have is left out.
QString AuthenticityMarks(const s800ReportItog& totals)
{
    QStringList marks;
    if (!totals.ItogCRC.isEmpty())
        marks << "CRC итога: " + totals.ItogCRC;
    if (const QString pin = (totals.PinDigits + totals.PinLetters + ' ' + totals.PINlong).trimmed();
        !pin.isEmpty())
        marks << "PIN-код " + pin;
    return marks.join("        ");
}

void AddClosing(Blocks& blocks, const s800ReportItog& totals)
{
    blocks.insert(blocks.end(), {Gap{}, Paragraph{AuthenticityMarks(totals), TextStyle::Strong},
                                 Paragraph{totals.VersionText}, Gap{40},
                                 Signatures{{"Представитель поставщика", totals.Supplier.trimmed()},
                                            {"Представитель потребителя", totals.Customer.trimmed()}}});
}

Section VolumesSection(const Report& report, const ReportSet& set)
{
    Section section = TitledSection(set, MeterText(report, set, true));
    Blocks& blocks = section.Blocks;
    blocks.push_back(VolumesTable(report, set));
    if (IsOfVirtualChannel(report.Form))
        blocks.insert(blocks.end(), {Gap{}, MembersTable(report, set.Totals)});
    blocks.insert(blocks.end(), {Gap{8}, Paragraph{kLegend, TextStyle::Small}});
    AddClosing(blocks, set.Totals);
    return section;
}

Section CountersSection(const Report& report, const ReportSet& set)
{
    Section section = TitledSection(set, MeterText(report, set, false));
    section.Blocks.push_back(CountersTable(report, set));
    return section;
}

Section NotesSection(const Report& report, const ReportSet& set)
{
    Section section = TitledSection(set, MeterText(report, set, false));
    section.Blocks.insert(
        section.Blocks.end(),
        {Paragraph{set.NoteText.front().trimmed(), TextStyle::Strong, Align::Center}, Gap{}});
    AddLines(section.Blocks, set.NoteText.mid(1));
    return section;
}

void AddCommercialSet(Document& document, const Report& report, const ReportSet& set)
{
    document.push_back(VolumesSection(report, set));
    if (IsOfVirtualChannel(report.Form))
        return;

    const bool reduced = report.Form == ReportForm::frxKX800ReducedReport;
    if (!reduced)
        document.push_back(CountersSection(report, set));
    if ((reduced || report.PrintsNotes) && !set.NoteText.isEmpty())
        document.push_back(NotesSection(report, set));
}

/// A grid without titles is a list of names and values.
Table TableOf(const Grid& grid)
{
    Table table;
    for (const GridColumn& column : grid.Columns())
        table.Columns.push_back(
            {column.Title, 1, column.Title.isEmpty() ? Align::Left : Align::Right, column.Markup});
    for (int row = 0; row < grid.RowCount(); ++row) {
        TableRow& line = table.Rows.emplace_back();
        for (int column = 0; column < grid.ColumnCount(); ++column)
            line.Cells.push_back(grid.PublicText(row, column));
    }
    return table;
}

Section DeviceSection(const ReportSet& set)
{
    Section section = TitledSection(set, set.HeadText);
    for (const ReportTable& table : set.Tables)
        section.Blocks.insert(section.Blocks.end(), {Paragraph{table.Caption, TextStyle::Strong}, Gap{8},
                                                     TableOf(table.Cells), Gap{}});
    AddClosing(section.Blocks, set.Totals);
    return section;
}

Document PrintoutDocument(const std::vector<QStringList>& sheets)
{
    Document document;
    for (const QStringList& lines : sheets) {
        Blocks blocks;
        // A sheet's first line still holds the page feed, which a font would draw as a box.
        AddLines(blocks, QStringList(lines).replaceInStrings("\f", ""), TextStyle::Typewriter);
        if (&lines != &sheets.back())
            blocks.push_back(Paragraph{QString(kSheetSeparatorLength, '-'), TextStyle::Typewriter});
        if (!blocks.empty())
            document.push_back({std::move(blocks)});
    }
    return document;
}

} // namespace

Document ComposeDocument(const Report& report)
{
    if (report.Form == ReportForm::frxPrintReport)
        return PrintoutDocument(report.PrintoutPages);

    Document document;
    for (const ReportSet& set : report.Sets) {
        if (report.Form == ReportForm::DeviceReport)
            document.push_back(DeviceSection(set));
        else
            AddCommercialSet(document, report, set);
    }
    return document;
}

} // namespace tamiq
