#pragma once

#include "app/dialogs.h"

#include <QLineEdit>

namespace tamiq {

/// The path of a file or a folder, typed or picked through the button at its end.
class PathEdit : public QLineEdit {
    Q_OBJECT

public:
    /// Without a filter it names a folder.
    PathEdit(const QString& name, Dialogs& dialogs, QString filter = {});

    /// Where the dialog opens while the field names nothing that exists.
    QString InitialDir;

    void Browse();

signals:
    void Picked();

private:
    Dialogs& dialogs_;
    QString filter_;
};

} // namespace tamiq
