#include "report/render/report_preview.h"

#include "base/error_code.h"
#include "platform/system_reason.h"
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

bool TellIfUnsaved(bool saved, const QString& path, const QString& reason, RunView& view)
{
    if (!saved)
        view.ShowMessage(MessageIcon::Error, ErrorCaption(ErrorCode::FileSaveFailed),
                         ErrorText(ErrorCode::FileSaveFailed) + '\n' + WithReason(path, reason));
    return saved;
}

QString PositionText(int page, int pages, int percent)
{
    return QString("Стр. %1 из %2,  %3 %").arg(page).arg(pages).arg(percent);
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
    auto* const rows = new QVBoxLayout(panel);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->addLayout(upperRow_ = new QHBoxLayout);
    rows->addLayout(lowerRow_ = new QHBoxLayout);
    const auto add = [&](const char* name, const char* caption, const char* hint, const auto& action) {
        auto* const button = new QPushButton(caption, panel);
        button->setObjectName(name);
        button->setToolTip(hint);
        connect(button, &QPushButton::clicked, this, action);
        return button;
    };
    constexpr int kZoomButtonWidth = 32;

    outputButtons_ = {
        add("btPrintReport", "Печать", "Распечатать отчет на принтере", [this] { btPrintReportClick(); }),
        add("btExportReportPDF", "PDF", "Сохранить отчет как PDF", [this] { btExportReportPDFClick(); }),
    };
    zoomButtons_ = {
        add("btZoomOut", "−", "Уменьшить", [this] { frxPreview1->ZoomBy(-1); }),
        add("btZoomIn", "+", "Увеличить", [this] { frxPreview1->ZoomBy(1); }),
    };
    for (QPushButton* const zoom : zoomButtons_)
        zoom->setFixedWidth(kZoomButtonWidth);
    btZoomToWidth =
        add("btZoomToWidth", "По ширине", "Страница по ширине окна", [this] { frxPreview1->FitWidth(); });
    lblPreviewPosition = new QLabel(panel);
    lblPreviewPosition->setObjectName("lblPreviewPosition");
    lblPreviewPosition->setAlignment(Qt::AlignCenter);
    ArrangeButtons(true);
    return panel;
}

// Where the preview is narrow, as beside the calendars or on a small screen, the position and "По ширине" go
// under the other buttons.
void ReportPreview::resizeEvent(QResizeEvent*)
{
    if (const bool oneRow = width() >= OneRowWidth(); oneRow != oneRow_)
        ArrangeButtons(oneRow);
}

void ReportPreview::ArrangeButtons(bool oneRow)
{
    oneRow_ = oneRow;
    for (QBoxLayout* const row : {upperRow_, lowerRow_}) {
        while (QLayoutItem* const item = row->takeAt(0))
            delete item; // not the widget
    }
    for (QPushButton* const button : outputButtons_)
        upperRow_->addWidget(button);
    if (oneRow)
        upperRow_->addWidget(lblPreviewPosition, 1);
    else
        upperRow_->addStretch(1);
    for (QPushButton* const button : zoomButtons_)
        upperRow_->addWidget(button);
    QBoxLayout* const rest = oneRow ? upperRow_ : lowerRow_;
    if (!oneRow)
        rest->addWidget(lblPreviewPosition, 1);
    rest->addWidget(btZoomToWidth);
}

/// With room for a position of hundreds of pages.
int ReportPreview::OneRowWidth() const
{
    const QMargins margins = ReportPreviewButtons->layout()->contentsMargins();
    int width = margins.left() + margins.right() +
                lblPreviewPosition->fontMetrics().horizontalAdvance(PositionText(999, 999, 400));
    for (const QPushButton* const button : ReportPreviewButtons->findChildren<QPushButton*>())
        width += upperRow_->spacing() +
                 std::clamp(button->sizeHint().width(), button->minimumWidth(), button->maximumWidth());
    return width;
}

void ReportPreview::ShowPosition()
{
    lblPreviewPosition->setText(PositionText(frxPreview1->CurrentPage() + 1, frxPreview1->PageCount(),
                                             qRound(frxPreview1->Zoom() * 100)));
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
    QString reason;
    const bool saved = ExportReportPdf(report, path, &reason);
    return TellIfUnsaved(saved, path, reason, view);
}

std::optional<QString> SaveNewReportPdf(const Report& report, const QString& path, RunView& view)
{
    QString reason;
    std::optional<QString> saved = ExportNewReportPdf(report, path, &reason);
    TellIfUnsaved(saved.has_value(), path, reason, view);
    return saved;
}

} // namespace tamiq
