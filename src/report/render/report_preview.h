#pragma once

#include "report/data/builders/report.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace tamiq {

class PagesView;
class RunView;

/// A report's pages under the buttons that print, export and zoom them: a page of the work area, or a window
/// of its own. It asks for the PDF's name and tells of failures through `view`.
class ReportPreview : public QWidget {
public:
    ReportPreview(RunView& view, std::function<QString()> reportFolder, QWidget* parent = nullptr);

    void ShowReport(std::shared_ptr<const Report> report);
    /// Moves the pages as the wheel would over them. `delta` is in eighths of a degree.
    void ScrollByWheel(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* MakeButtons();
    /// All in one row, or the position and "По ширине" under the others.
    void ArrangeButtons(bool oneRow);
    int OneRowWidth() const;
    void ShowPosition();
    void btPrintReportClick();
    void btExportReportPDFClick();

    RunView& view_;
    std::function<QString()> reportFolder_;
    std::shared_ptr<const Report> report_;

    PagesView* frxPreview1;
    QWidget* ReportPreviewButtons = nullptr;
    QBoxLayout* upperRow_ = nullptr;
    QBoxLayout* lowerRow_ = nullptr;
    std::array<QPushButton*, 2> outputButtons_{};
    std::array<QPushButton*, 2> zoomButtons_{};
    QLabel* lblPreviewPosition = nullptr;
    QPushButton* btZoomToWidth = nullptr;
    bool oneRow_ = false;
};

/// Writes the PDF; a failure is shown in an error box.
bool SaveReportPdf(const Report& report, const QString& path, RunView& view);
/// The same for a PDF that replaces nothing, and returns the path that it took: see `ExportNewReportPdf`.
std::optional<QString> SaveNewReportPdf(const Report& report, const QString& path, RunView& view);

} // namespace tamiq
