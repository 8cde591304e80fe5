#include "report/render/report_output.h"

#include "base/file_name.h"
#include "base/version.h"
#include "platform/save_file.h"
#include "report/render/pagination.h"
#include "report/render/pdf_properties.h"
#include "report/render/report_document.h"
#include "report/render/typefaces.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace tamiq {
namespace {

constexpr char kPdfTitle[] = "Велзо-КХ. Коммерческий отчет";
constexpr char kPdfAuthor[] = "Велзо";
/// One dot is then one unit of a page.
constexpr int kPdfDotsPerInch = 254;

bool PaintPages(QPagedPaintDevice& device, double scale, const std::vector<const Page*>& pages,
                const Typefaces& typefaces)
{
    QPainter painter;
    if (pages.empty() || !painter.begin(&device))
        return false;
    painter.scale(scale, scale);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        PaintPage(painter, *pages[i], typefaces);
    }
    return painter.end();
}

/// Pages count from 1.
std::vector<const Page*> PageRange(const std::vector<Page>& pages, std::size_t first, std::size_t last)
{
    std::vector<const Page*> range;
    for (std::size_t number = first; number <= std::min(last, pages.size()); ++number)
        range.push_back(&pages[number - 1]);
    return range;
}

/// Empty when the report has no pages.
QByteArray RenderPdf(const Report& report)
{
    const Typefaces typefaces;
    const std::vector<Page> pages = Paginate(ComposeDocument(report), typefaces);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(kPdfDotsPerInch);
    writer.setPageLayout({QPageSize(QPageSize::A4), QPageLayout::Portrait, {}});
    if (!PaintPages(writer, 1, PageRange(pages, 1, pages.size()), typefaces))
        return {};
    return WithPdfProperties(pdf.data(), {{"Title", kPdfTitle},
                                          {"Subject", kPdfTitle},
                                          {"Author", kPdfAuthor},
                                          {"Creator", "Tamiq " + ProgramVersion()}});
}

} // namespace

QString ReportPdfPath(const Report& report, const QString& folder)
{
    const bool exists = !folder.isEmpty() && QDir(folder).exists();
    return (exists ? QDir(folder) : QDir::current()).absoluteFilePath(SafeFileName(report.FileName));
}

bool ExportReportPdf(const Report& report, const QString& path, QString* reason)
{
    const QByteArray pdf = RenderPdf(report);
    return !pdf.isEmpty() && SaveFile(path, pdf, std::nullopt, reason);
}

std::optional<QString> ExportNewReportPdf(const Report& report, const QString& path, QString* reason)
{
    const QByteArray pdf = RenderPdf(report);
    return pdf.isEmpty() ? std::nullopt : SaveNewFile(path, pdf, reason);
}

bool PrintReport(const Report& report, QPrinter& printer)
{
    const Typefaces typefaces;
    const std::vector<Page> pages = Paginate(ComposeDocument(report), typefaces);
    const bool whole = printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1;
    const std::vector<const Page*> chosen =
        whole ? PageRange(pages, 1, pages.size()) : PageRange(pages, printer.fromPage(), printer.toPage());

    std::vector<const Page*> sheets;
    for (int copy = printer.supportsMultipleCopies() ? 1 : printer.copyCount(); copy > 0; --copy)
        sheets.insert(sheets.end(), chosen.begin(), chosen.end());

    printer.setDocName(report.FileName);
    printer.setFullPage(true);
    const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
    const double scale = std::min(paper.width() / kPageSize.width(), paper.height() / kPageSize.height());
    return PaintPages(printer, scale, sheets, typefaces);
}

} // namespace tamiq
