#include "app/dialogs.h"

#include "app/windows/on_screen.h"
#include "platform/standard_error.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QRegularExpression>

namespace tamiq {
namespace {

/// Wide enough for the names of saved archives, which differ only in the time at their end.
constexpr QSize kFileDialogSize(860, 500);

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
    }
}

/// "csv" of "Файл с разделителями (*.csv)"; empty for a filter that admits everything.
QString SuffixOf(const QString& filter)
{
    static const QRegularExpression kSuffix(R"(\*\.(\w+))");
    return kSuffix.match(filter).captured(1);
}

/// A box is as wide as its text, which may leave no room for the error's number in its title bar.
void MakeRoomForCaption(QMessageBox& box)
{
    constexpr int kTitleBarButtons = 160;
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* const grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum), grid->rowCount(), 0, 1, -1);
}

class RealDialogs final : public Dialogs {
public:
    void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) override
    {
        ShowBox(BoxIcon(icon), caption, text, QMessageBox::Ok);
    }

    bool Ask(QuestionKind kind, const QString& caption, const QString& text) override
    {
        if (kind == QuestionKind::YesNo)
            return ShowBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
        return ShowBox(QMessageBox::Warning, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    }

    std::optional<ChosenFile> ChooseFile(const FileQuestion& question) override
    {
        QWidget* const parent = QApplication::activeWindow();
        QFileDialog dialog(parent, question.Title, question.ProposedPath, question.Filter);
        dialog.resize(WithinScreen(dialog, kFileDialogSize, parent));
        const QStringList filters = dialog.nameFilters();
        dialog.selectNameFilter(filters.value(question.FilterIndex));
        if (question.For == FileQuestion::Purpose::Save) {
            // The suffix is added before the dialog asks about overwriting.
            const auto follow = [&](const QString& filter) {
                dialog.setDefaultSuffix(question.DefaultSuffix.isEmpty() ? SuffixOf(filter)
                                                                         : question.DefaultSuffix);
            };
            follow(filters.value(question.FilterIndex));
            QObject::connect(&dialog, &QFileDialog::filterSelected, follow);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
        } else {
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        if (!ShowModal(dialog))
            return std::nullopt;
        return ChosenFile{dialog.selectedFiles().value(0),
                          static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
    }

    std::optional<QString> ChooseFolder(const QString& start) override
    {
        QFileDialog dialog(QApplication::activeWindow(), {}, start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return ShowModal(dialog) ? std::optional(dialog.selectedFiles().value(0)) : std::nullopt;
    }

    bool ShowModal(QDialog& dialog) override { return HasDisplay() && dialog.exec() == QDialog::Accepted; }

private:
    static bool HasDisplay() { return QApplication::platformName() != "offscreen"; }

    static bool ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                        QMessageBox::StandardButtons buttons)
    {
        ToStandardError(caption, text);
        if (!HasDisplay())
            return false;
        QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        MakeRoomForCaption(box);
        const int answer = box.exec();
        return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
    }
};

} // namespace

Dialogs& DesktopDialogs()
{
    static RealDialogs dialogs;
    return dialogs;
}

} // namespace tamiq
