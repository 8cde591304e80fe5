#include "report/render/report_preview.h"

#include "base/error_code.h"
#include "report/render/pages_view.h"
#include "report/render/report_document.h"
#include "report/render/report_output.h"
#include "run/run_view.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace tamiq {
namespace {

bool TellIfUnsaved(bool saved, const QString& path, RunView& view)
{
    if (!saved)
        view.ShowMessage(MessageIcon::Error, ErrorCaption(ErrorCode::FileSaveFailed),
                         ErrorText(ErrorCode::FileSaveFailed) + '\n' + path);
    return saved;
}

} // namespace

ReportPreview::ReportPreview(RunView& view, std::function<QString()> reportFolder, QWidget* parent)
    : QWidget(parent), view_(view), reportFolder_(std::move(reportFolder)), frxPreview1(new PagesView)
{
    frxPreview1->setObjectName("frxPreview1");
    ReportPreviewButtons = MakeButtons();
    ReportPreviewButtons->setObjectName("ReportPreviewButtons");
    ReportPreviewButtons->setEnabled(false);

    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(ReportPreviewButtons);
    layout->addWidget(frxPreview1, 1);
    setFocusProxy(frxPreview1);
    frxPreview1->OnMoved = [this] { ShowPosition(); };
}

void ReportPreview::ShowReport(std::shared_ptr<const Report> report)
{
    report_ = std::move(report);
    ReportPreviewButtons->setEnabled(true);
    frxPreview1->SetDocument(ComposeDocument(*report_));
}

void ReportPreview::ScrollByWheel(int delta)
{
    QScrollBar& bar = *frxPreview1->verticalScrollBar();
    const int perNotch = QApplication::wheelScrollLines() * bar.singleStep();
    bar.setValue(bar.value() - delta * perNotch / QWheelEvent::DefaultDeltasPerStep);
}

QWidget* ReportPreview::MakeButtons()
{
    auto* const panel = new QWidget;
    auto* const row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    const auto add = [&](const char* name, const char* caption, const char* hint, const auto& action) {
        auto* const button = new QPushButton(caption);
        button->setObjectName(name);
        button->setToolTip(hint);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        return button;
    };
    constexpr int kZoomButtonWidth = 32;

    add("btPrintReport", "Печать", "Распечатать отчет на принтере", [this] { btPrintReportClick(); });
    add("btExportReportPDF", "PDF", "Сохранить отчет как PDF", [this] { btExportReportPDFClick(); });
    lblPreviewPosition = new QLabel;
    lblPreviewPosition->setObjectName("lblPreviewPosition");
    lblPreviewPosition->setAlignment(Qt::AlignCenter);
    row->addWidget(lblPreviewPosition, 1);
    add("btZoomOut", "−", "Уменьшить", [this] { frxPreview1->ZoomBy(-1); })->setFixedWidth(kZoomButtonWidth);
    add("btZoomIn", "+", "Увеличить", [this] { frxPreview1->ZoomBy(1); })->setFixedWidth(kZoomButtonWidth);
    btZoomToWidth =
        add("btZoomToWidth", "По ширине", "Страница по ширине окна", [this] { frxPreview1->FitWidth(); });
    return panel;
}

// Beside the calendars there is room for the main buttons only.
void ReportPreview::resizeEvent(QResizeEvent*)
{
    constexpr int kWidthOfAllButtons = 480;
    lblPreviewPosition->setVisible(width() >= kWidthOfAllButtons);
    btZoomToWidth->setVisible(width() >= kWidthOfAllButtons);
}

void ReportPreview::ShowPosition()
{
    lblPreviewPosition->setText(QString("Стр. %1 из %2,  %3 %")
                                    .arg(frxPreview1->CurrentPage() + 1)
                                    .arg(frxPreview1->PageCount())
                                    .arg(qRound(frxPreview1->Zoom() * 100)));
}

void ReportPreview::btPrintReportClick()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, frxPreview1->PageCount());
    if (dialog.exec() == QDialog::Accepted && !PrintReport(*report_, printer))
        view_.ShowMessage(MessageIcon::Error, "Печать", "Не удалось напечатать отчет!");
}

void ReportPreview::btExportReportPDFClick()
{
    const std::optional<QString> path =
        view_.ChooseFile({FileQuestion::Purpose::Save, "Сохранить отчет как PDF", "Файлы PDF (*.pdf)",
                          ReportPdfPath(*report_, reportFolder_())});
    if (path)
        SaveReportPdf(*report_, *path, view_);
}

bool SaveReportPdf(const Report& report, const QString& path, RunView& view)
{
    return TellIfUnsaved(ExportReportPdf(report, path), path, view);
}

std::optional<QString> SaveNewReportPdf(const Report& report, const QString& path, RunView& view)
{
    std::optional<QString> saved = ExportNewReportPdf(report, path);
    TellIfUnsaved(saved.has_value(), path, view);
    return saved;
}

} // namespace tamiq
