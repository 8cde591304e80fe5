#include "report/render/pdf_properties.h"

#include <QRegularExpression>

namespace tamiq {
namespace {

QByteArray Utf16HexString(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar character : text)
        hex += QByteArray::number(character.unicode(), 16).rightJustified(4, '0');
    return hex + '>';
}

} // namespace

QByteArray WithPdfProperties(QByteArray pdf, const std::vector<PdfProperty>& properties)
{
    static const QRegularExpression kTrailer(
        R"(trailer\s*<<(?<entries>.*/Info (?<info>\d+) 0 R.*)>>\s*startxref\s*(?<table>\d+))",
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch trailer =
        kTrailer.match(QString::fromLatin1(pdf.mid(pdf.lastIndexOf("trailer"))));
    if (!trailer.hasMatch())
        return pdf;
    const QByteArray info = trailer.captured("info").toLatin1();

    const QByteArray objectOffset = QByteArray::number(pdf.size()).rightJustified(10, '0');
    pdf += info + " 0 obj\n<<\n";
    for (const PdfProperty& property : properties)
        pdf += '/' + QByteArray(property.Key) + ' ' + Utf16HexString(property.Value) + '\n';
    pdf += ">>\nendobj\n";

    const QByteArray tableOffset = QByteArray::number(pdf.size());
    pdf += "xref\n0 1\n0000000000 65535 f \n" + info + " 1\n" + objectOffset + " 00000 n \n";
    pdf += "trailer\n<<" + trailer.captured("entries").toLatin1() + "/Prev " +
           trailer.captured("table").toLatin1() + "\n>>\n";
    pdf += "startxref\n" + tableOffset + "\n%%EOF\n";
    return pdf;
}

} // namespace tamiq
