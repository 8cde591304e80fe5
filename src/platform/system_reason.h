#pragma once

#include <QString>

namespace tamiq {

/// Why the system refused, in the program's language: "нет места на диске" for `ENOSPC`. An error that has
/// no text here is named by its number.
QString ReasonInRussian(int error);

/// The same for what Qt said of a file or a port: Qt words an error of the system as `qt_error_string` of
/// its number, and that text is taken back to the number. A text of Qt's own stays as it is.
QString ReasonInRussian(const QString& systemText);

/// "Не удалось записать файл a.txt (нет места на диске)": the reason after what it explains, where there is
/// one.
inline QString WithReason(const QString& text, const QString& reason)
{
    return reason.isEmpty() ? text : text + " (" + reason + ')';
}

} // namespace tamiq
