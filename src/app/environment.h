#pragma once

#include "app/dialogs.h"
#include "platform/byte_stream.h"
#include "platform/clock.h"

#include <QFileInfo>
#include <QStringList>

#include <functional>

namespace tamiq {

/// What the window takes from the world around it. Tests give it a world of their own.
struct Environment {
    QString ProgramPath;
    QStringList Arguments; ///< without the program's name
    QString ConfigFolder;  ///< the user's; it holds the marker that permits service mode
    QString Password;      ///< what the password field starts with
    tamiq::Clock& Clock;
    tamiq::Dialogs& Dialogs;
    std::shared_ptr<tamiq::Wiring> Wiring;
    /// Ends the program without closing the window, so the settings are not written.
    std::function<void()> Terminate;
    /// A PEM file of the certificates that vouch for an update server, in place of the system's.
    QString TrustedCertificates;

    QString BesideProgram(const QString& name) const { return QFileInfo(ProgramPath).path() + '/' + name; }

    /// The file that is named like the program: `ProgramFile(".INI")`.
    QString ProgramFile(const QString& extension) const
    {
        return BesideProgram(QFileInfo(ProgramPath).completeBaseName() + extension);
    }
};

} // namespace tamiq
