#include "app/windows/manual_form.h"

#include "app/widgets/controls.h"
#include "app/windows/on_screen.h"

#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfView>

namespace tamiq {
namespace {

constexpr struct {
    const char* Name;
    const char* Caption;
    const char* File;
} kManuals[] = {
    {"aopTamiq", "Программа Тамик", "M4420-107.pdf"},
    {"aopEvents", "Анализ архива событий", "M4420-108.pdf"},
    {"aopFlash", "Перенос данных на флэш-носителях", "M4420-109.pdf"},
};

/// The document is a member rather than a child: closing, it calls its viewer, which must still be whole.
struct ManualViewer : QPdfView {
    ManualViewer() : QPdfView(nullptr) {}

    QPdfDocument Document{nullptr};
};

} // namespace

TfrmManual::TfrmManual()
{
    setObjectName("frmManual");
    setWindowTitle("Инструкция по формированию коммерческого отчета");
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 700);
}

bool TfrmManual::ShowManualsOf(const QString& folder)
{
    if (!isVisible()) {
        while (count() > 0)
            delete widget(0);
        for (const auto& manual : kManuals) {
            const QString path = folder + '/' + manual.File;
            if (!QFileInfo::exists(path))
                continue;
            auto viewer = std::make_unique<ManualViewer>();
            if (viewer->Document.load(path) != QPdfDocument::Error::None)
                continue;
            viewer->setDocument(&viewer->Document);
            viewer->setPageMode(QPdfView::PageMode::MultiPage);
            viewer->setZoomMode(QPdfView::ZoomMode::FitToWidth);
            addTab(Named(manual.Name, viewer.release()), manual.Caption);
        }
    }
    if (count() == 0)
        return false;
    show();
    KeepOnScreen(*this);
    raise();
    return widget(0)->objectName() == kManuals[0].Name;
}

} // namespace tamiq
