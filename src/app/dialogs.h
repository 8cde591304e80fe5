#pragma once

#include "base/error_code.h"
#include "run/run_view.h"

class QDialog;

namespace tamiq {

enum class QuestionKind {
    YesNo,
    OkCancel, ///< a warning that the user may overrule
};

struct ChosenFile {
    QString Path;
    int FilterIndex = 0;
};

/// Everything that waits for the user in a window of its own. Tests put a script in its place.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) = 0;
    virtual bool Ask(QuestionKind kind, const QString& caption, const QString& text) = 0;
    /// Nothing when the user cancels.
    virtual std::optional<ChosenFile> ChooseFile(const FileQuestion& question) = 0;
    virtual std::optional<QString> ChooseFolder(const QString& start) = 0;
    /// True when the user accepts the dialog.
    virtual bool ShowModal(QDialog& dialog) = 0;

    void ShowError(ErrorCode code) { ShowMessage(MessageIcon::Error, ErrorCaption(code), ErrorText(code)); }
    /// `detail` on a line of its own, such as the file that could not be saved.
    void ShowError(ErrorCode code, const QString& detail)
    {
        ShowMessage(MessageIcon::Error, ErrorCaption(code), ErrorText(code) + '\n' + detail);
    }
    void Warn(const QString& text) { ShowMessage(MessageIcon::Warning, "Внимание!", text); }
};

/// The real boxes. Each message also goes to standard error. Without a display nobody could close a box,
/// so none is shown and every question counts as declined.
Dialogs& DesktopDialogs();

} // namespace tamiq
