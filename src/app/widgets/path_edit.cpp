#include "app/widgets/path_edit.h"

#include "app/widgets/controls.h"

#include <QAction>
#include <QFileInfo>
#include <QStyle>

namespace tamiq {

PathEdit::PathEdit(const QString& name, Dialogs& dialogs, QString filter)
    : dialogs_(dialogs), filter_(std::move(filter))
{
    setObjectName(name);
    QAction* const browse = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), TrailingPosition);
    browse->setToolTip("Обзор (F4)");
    browse->setShortcut(Qt::Key_F4);
    browse->setShortcutContext(Qt::WidgetShortcut);
    connect(browse, &QAction::triggered, this, &PathEdit::Browse);
    connect(this, &QLineEdit::textChanged, this, [this] { SetPlainHint(*this, text()); });
}

void PathEdit::Browse()
{
    const QString start = QFileInfo::exists(text()) ? text() : InitialDir;
    std::optional<QString> path;
    if (filter_.isEmpty())
        path = dialogs_.ChooseFolder(start);
    else if (const auto file = dialogs_.ChooseFile({.Filter = filter_, .ProposedPath = start}))
        path = file->Path;

    if (!path)
        return;
    setText(*path);
    emit Picked();
}

} // namespace tamiq
