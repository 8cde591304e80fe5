#include "report/render/pagination.h"

#include "report/render/typefaces.h"

#include <algorithm>
#include <utility>

namespace tamiq {
namespace {

constexpr double kCellPaddingX = 9;
constexpr double kCellPaddingY = 3.5;
constexpr double kHeadingPaddingY = 8;
constexpr double kRoomToSign = 85;
constexpr double kSignatureSpacing = 150;
constexpr double kFittingScales[] = {1, 0.94, 0.88, 0.82, 0.76};

QStringList Wrap(const QString& text, const QFontMetricsF& metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return {text};

    const auto firstWord = std::ranges::find_if(text, [](QChar character) { return character != ' '; });
    const QString indent(firstWord - text.begin(), ' ');
    QStringList lines;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines << indent + word;
    }
    return lines;
}

struct RowCell {
    double left;
    double right;
    Align alignment;
    bool markup;
    QStringList lines;
};

/// Pours the blocks of one section into pages.
class Flow {
public:
    Flow(const Typefaces& typefaces, double scale)
        : typefaces_(typefaces), scale_(scale), size_(kPageBody.size() / scale)
    {
        NewPage();
    }

    std::vector<Page> TakePages() { return std::move(pages_); }

    void operator()(const Gap& gap) { top_ += gap.Height; }

    void operator()(const Paragraph& paragraph)
    {
        const Typeface& typeface = typefaces_.Of(paragraph.Style);
        const QStringList lines = paragraph.Style == TextStyle::Typewriter
                                      ? QStringList(paragraph.Text)
                                      : Wrap(paragraph.Text, typeface.Metrics, size_.width());
        for (const QString& line : lines)
            Put({Band(typeface.LineHeight), line, paragraph.Style, paragraph.Alignment});
    }

    void operator()(const Signatures& signatures)
    {
        const double line = LineHeight();
        const QRectF band = Band(line + kRoomToSign);
        const double pitch = (band.width() + kSignatureSpacing) / static_cast<double>(signatures.size());
        QRectF box(band.topLeft(), QSizeF(pitch - kSignatureSpacing, line));
        for (const Signature& signature : signatures) {
            const QRectF signedBox = box.translated(0, kRoomToSign);
            Put({box, signature.Role});
            Put({signedBox.translated(0, -kCellPaddingY), signature.Name, TextStyle::Body, Align::Right});
            pages_.back().Rules << QLineF(signedBox.bottomLeft(), signedBox.bottomRight());
            box.translate(pitch, 0);
        }
    }

    void operator()(const Table& table)
    {
        const std::vector<double> edges = ColumnEdges(table);
        const double heading = HeadingHeight(table);
        for (const TableRow& cells : table.Rows) {
            const std::vector<RowCell> row = CellsOf(table, edges, cells);
            const double height = RowHeight(row);
            if (&cells == &table.Rows.front() || !Fits(height)) {
                if (!Fits(heading + height))
                    NewPage();
                PutHeading(table, edges, Band(heading));
            }
            PutRow(cells, row, Band(height));
        }
    }

private:
    double LineHeight() const { return typefaces_.Of(TextStyle::Body).LineHeight; }
    bool Fits(double height) const { return top_ + height <= size_.height(); }

    void NewPage()
    {
        pages_.push_back({.Scale = scale_});
        top_ = 0;
    }

    /// The next strip across the page, on a new page if need be.
    QRectF Band(double height)
    {
        if (!Fits(height))
            NewPage();
        return {0, std::exchange(top_, top_ + height), size_.width(), height};
    }

    void Put(PageText text)
    {
        if (!text.Text.isEmpty())
            pages_.back().Texts.push_back(std::move(text));
    }

    std::vector<double> ColumnEdges(const Table& table) const
    {
        std::vector<double> edges{0};
        for (const TableColumn& column : table.Columns)
            edges.push_back(edges.back() + column.Weight);
        const double unit = size_.width() / edges.back();
        for (double& edge : edges)
            edge *= unit;
        return edges;
    }

    double HeadingHeight(const Table& table) const
    {
        std::size_t lines = 0;
        for (const TableColumn& column : table.Columns) {
            if (!column.Title.isEmpty())
                lines = std::max(lines, ParseMarkup(column.Title).size());
        }
        return lines == 0 ? 0 : static_cast<double>(lines) * LineHeight() + 2 * kHeadingPaddingY;
    }

    /// Draws the left side of a cell and returns the room for its text.
    QRectF Cell(const QRectF& band, double left, double right)
    {
        pages_.back().Rules << QLineF(left, band.top(), left, band.bottom());
        return {left + kCellPaddingX, band.top(), right - left - 2 * kCellPaddingX, band.height()};
    }

    void CloseRow(const QRectF& band)
    {
        pages_.back().Rules << QLineF(band.topRight(), band.bottomRight())
                            << QLineF(band.bottomLeft(), band.bottomRight());
    }

    void PutHeading(const Table& table, const std::vector<double>& edges, const QRectF& band)
    {
        pages_.back().Rules << QLineF(band.topLeft(), band.topRight());
        if (band.isEmpty())
            return;
        for (std::size_t i = 0; i < table.Columns.size(); ++i)
            Put({Cell(band, edges[i], edges[i + 1]), table.Columns[i].Title, TextStyle::Strong, Align::Center,
                 true});
        CloseRow(band);
    }

    /// The cells that a row shows, with their text as it goes into lines.
    std::vector<RowCell> CellsOf(const Table& table, const std::vector<double>& edges,
                                 const TableRow& row) const
    {
        const QFontMetricsF& metrics = typefaces_.Of(StyleOf(row)).Metrics;
        std::vector<RowCell> cells;
        for (std::size_t i = 0, next = row.LabelSpan; i < table.Columns.size(); i = next++) {
            const TableColumn& column = table.Columns[i];
            RowCell& cell = cells.emplace_back(RowCell{edges[i],
                                                       edges[next],
                                                       next - i > 1 ? Align::Left : column.Alignment,
                                                       column.Markup,
                                                       {row.Cells[i]}});
            // Only text that starts at the left goes on below; figures shrink to fit.
            if (!cell.markup && cell.alignment == Align::Left)
                cell.lines = Wrap(row.Cells[i], metrics, cell.right - cell.left - 2 * kCellPaddingX);
        }
        return cells;
    }

    double RowHeight(const std::vector<RowCell>& cells) const
    {
        std::size_t lines = 1;
        for (const RowCell& cell : cells)
            lines = std::max<std::size_t>(lines, cell.lines.size());
        return static_cast<double>(lines) * LineHeight() + 2 * kCellPaddingY;
    }

    static TextStyle StyleOf(const TableRow& row) { return row.Total ? TextStyle::Strong : TextStyle::Body; }

    void PutRow(const TableRow& row, const std::vector<RowCell>& cells, const QRectF& band)
    {
        if (row.Marked)
            pages_.back().Shades.push_back(band);
        for (const RowCell& cell : cells) {
            const QRectF room = Cell(band, cell.left, cell.right);
            if (cell.lines.size() == 1) {
                Put({room, cell.lines.front(), StyleOf(row), cell.alignment, cell.markup});
                continue;
            }
            QRectF line(room.left(), room.top() + kCellPaddingY, room.width(), LineHeight());
            for (const QString& text : cell.lines) {
                Put({line, text, StyleOf(row), cell.alignment});
                line.translate(0, LineHeight());
            }
        }
        CloseRow(band);
    }

    const Typefaces& typefaces_;
    double scale_;
    QSizeF size_;
    std::vector<Page> pages_;
    double top_ = 0;
};

std::vector<Page> Pour(const Section& section, const Typefaces& typefaces, double scale)
{
    Flow flow(typefaces, scale);
    for (const Block& block : section.Blocks)
        std::visit(flow, block);
    return flow.TakePages();
}

std::vector<Page> PagesOf(const Section& section, const Typefaces& typefaces)
{
    if (section.PrefersOnePage) {
        for (const double scale : kFittingScales) {
            if (std::vector<Page> pages = Pour(section, typefaces, scale); pages.size() == 1)
                return pages;
        }
    }
    return Pour(section, typefaces, 1);
}

} // namespace

std::vector<Page> Paginate(const Document& document, const Typefaces& typefaces)
{
    std::vector<Page> pages;
    for (const Section& section : document)
        std::ranges::move(PagesOf(section, typefaces), std::back_inserter(pages));
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i].Footer = QString("Страница %1 из %2").arg(i + 1).arg(pages.size());
    return pages;
}

} // namespace tamiq
