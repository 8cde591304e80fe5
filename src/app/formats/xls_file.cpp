#include "app/formats/xls_file.h"

#include "app/formats/compound_file.h"

#include <QHash>
#include <QRegularExpression>

namespace tamiq {
namespace {

enum RecordId {
    kEof = 0x000A,
    kFont = 0x0031,
    kContinue = 0x003C,
    kWindow1 = 0x003D,
    kCodePage = 0x0042,
    kColumnInfo = 0x007D,
    kBoundSheet = 0x0085,
    kCellFormat = 0x00E0,
    kSharedStrings = 0x00FC,
    kStringCell = 0x00FD,
    kDimensions = 0x0200,
    kNumberCell = 0x0203,
    kWindow2 = 0x023E,
    kNumberFormat = 0x041E,
    kBof = 0x0809,
};

constexpr std::size_t kSheetRows = 65'536;
constexpr int kSheetColumns = 256;
constexpr std::size_t kLongestRecord = 8224;
constexpr int kLongestText = 4000; // so that no string is split between records
constexpr int kMostDecimals = 9;
constexpr int kFirstOwnNumberFormat = 164;
constexpr int kTextFormat = 15; // the cell formats before it are the built-in styles
constexpr int kFirstFigureFormat = 16;
constexpr int kUnicodeText = 1;

void WriteRecord(ByteWriter& out, RecordId id, const ByteWriter& body = {})
{
    out.U16(id).U16(body.View().size()).Append(body.View());
}

/// What follows a string's length.
ByteWriter& WriteCharacters(ByteWriter& out, const QString& text)
{
    out.U8(kUnicodeText);
    for (const QChar character : text)
        out.U16(character.unicode());
    return out;
}

void WriteBof(ByteWriter& out, bool sheet)
{
    WriteRecord(out, kBof,
                ByteWriter().U16(0x0600).U16(sheet ? 0x10 : 0x05).U16(0x0DBB).U16(1996).U32(0).U32(6));
}

class SharedStrings {
public:
    int IndexOf(const QString& text)
    {
        ++uses_;
        auto found = indices_.constFind(text);
        if (found == indices_.cend()) {
            found = indices_.insert(text, static_cast<int>(texts_.size()));
            texts_ << text.left(kLongestText);
        }
        return *found;
    }

    void Write(ByteWriter& out) const
    {
        RecordId id = kSharedStrings;
        ByteWriter body;
        body.U32(uses_).U32(texts_.size());
        for (const QString& text : texts_) {
            if (body.View().size() + 3 + 2 * text.size() > kLongestRecord)
                WriteRecord(out, std::exchange(id, kContinue), std::exchange(body, {}));
            WriteCharacters(body.U16(text.size()), text);
        }
        WriteRecord(out, id, body);
    }

private:
    QHash<QString, int> indices_;
    QStringList texts_;
    int uses_ = 0;
};

void WriteCell(ByteWriter& out, int row, int column, QString text, SharedStrings& strings)
{
    // A number with leading zeros is a code, and a longer one would lose digits.
    static const QRegularExpression kFigure(R"(^-?(?:0|[1-9]\d{0,9})(?:,(\d{1,9}))?\z)");
    constexpr int kExactLength = 16;
    ByteWriter body;
    body.U16(row).U16(column);
    if (const auto figure = kFigure.match(text); figure.hasMatch() && text.size() <= kExactLength) {
        body.U16(kFirstFigureFormat + figure.capturedLength(1));
        const auto bits = std::bit_cast<std::uint64_t>(text.replace(u',', u'.').toDouble());
        WriteRecord(out, kNumberCell, body.U32(bits).U32(bits >> 32));
    } else if (!text.isEmpty()) {
        WriteRecord(out, kStringCell, body.U16(kTextFormat).U32(strings.IndexOf(text)));
    }
}

void WriteColumnWidths(ByteWriter& out, std::span<const QStringList> rows, int columns)
{
    constexpr qsizetype kNarrowest = 6;
    constexpr qsizetype kWidest = 60;
    constexpr int kUnitsPerCharacter = 280;
    for (int column = 0; column < columns; ++column) {
        qsizetype width = kNarrowest;
        for (const QStringList& row : rows)
            width = std::clamp(row.value(column).size() + 1, width, kWidest);
        WriteRecord(
            out, kColumnInfo,
            ByteWriter().U16(column).U16(column).U16(width * kUnitsPerCharacter).U16(kTextFormat).U32(0));
    }
}

Bytes MakeSheet(std::span<const QStringList> rows, int columns, bool selected, SharedStrings& strings)
{
    ByteWriter out;
    WriteBof(out, true);
    WriteColumnWidths(out, rows, columns);
    WriteRecord(out, kDimensions, ByteWriter().U32(0).U32(rows.size()).U16(0).U16(columns).U16(0));
    for (int row = 0; row < std::ssize(rows); ++row) {
        for (int column = 0; column < rows[row].size(); ++column)
            WriteCell(out, row, column, rows[row][column], strings);
    }
    WriteRecord(out, kWindow2, ByteWriter().U16(selected ? 0x06B6 : 0x00B6).U32(0).U32(64).U32(0).U32(0));
    WriteRecord(out, kEof);
    return out.Take();
}

void WriteCellFormat(ByteWriter& out, int numberFormat, bool style)
{
    ByteWriter body;
    body.U16(0).U16(numberFormat).U16(style ? 0xFFF5 : 0x0001); // font, format, parent style
    body.U16(0x20).U8(0).U8(numberFormat > 0 ? 0x04 : 0);       // alignment, what differs from the style
    WriteRecord(out, kCellFormat, body.U32(0).U32(0).U16(0x20C0));
}

void WriteFormats(ByteWriter& out)
{
    constexpr int kRequiredFonts = 4;
    const QString face = "Arial";
    for (int font = 0; font < kRequiredFonts; ++font) {
        ByteWriter body;
        body.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U32(0); // 10 points, automatic colour, normal
        WriteRecord(out, kFont, WriteCharacters(body.U8(face.size()), face));
    }
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        const QString pattern = decimals == 0 ? "0" : "0." + QString(decimals, u'0');
        WriteRecord(
            out, kNumberFormat,
            WriteCharacters(ByteWriter().U16(kFirstOwnNumberFormat + decimals).U16(pattern.size()), pattern));
    }
    for (int format = 0; format <= kTextFormat; ++format)
        WriteCellFormat(out, 0, format < kTextFormat);
    for (int decimals = 0; decimals <= kMostDecimals; ++decimals)
        WriteCellFormat(out, kFirstOwnNumberFormat + decimals, false);
}

/// The workbook's own records, which say where each sheet lies when the first does at `offset`.
Bytes MakeGlobals(const std::vector<Bytes>& sheets, const SharedStrings& strings, std::size_t offset)
{
    constexpr int kUtf16 = 1200;
    ByteWriter out;
    WriteBof(out, false);
    WriteRecord(out, kCodePage, ByteWriter().U16(kUtf16));
    WriteRecord(out, kWindow1, ByteWriter().U32(0).U16(16000).U16(9000).U16(0x38).U32(0).U16(1).U16(600));
    WriteFormats(out);
    for (int number = 1; const Bytes& sheet : sheets) {
        const QString name = "Лист" + QString::number(number++);
        WriteRecord(out, kBoundSheet, WriteCharacters(ByteWriter().U32(offset).U16(0).U8(name.size()), name));
        offset += sheet.size();
    }
    strings.Write(out);
    WriteRecord(out, kEof);
    return out.Take();
}

} // namespace

std::optional<Bytes> MakeXlsFile(const TextTable& table)
{
    const int columns = table.empty() ? 0 : static_cast<int>(table.front().size());
    if (columns > kSheetColumns)
        return std::nullopt;

    SharedStrings strings;
    std::vector<Bytes> sheets;
    std::span<const QStringList> rest = table;
    do {
        const std::size_t rows = std::min(rest.size(), kSheetRows);
        sheets.push_back(MakeSheet(rest.first(rows), columns, sheets.empty(), strings));
        rest = rest.subspan(rows);
    } while (!rest.empty());

    ByteWriter workbook;
    workbook.Append(MakeGlobals(sheets, strings, MakeGlobals(sheets, strings, 0).size()));
    for (const Bytes& sheet : sheets)
        workbook.Append(sheet);
    return MakeCompoundFile(u"Workbook", workbook.Take());
}

} // namespace tamiq
