#include "platform/screen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tamiq {
namespace {

constexpr const char* kPlatformInterface = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

/// Where Qt looks for them: a folder of one's own first, then the "platforms" of each plugin folder.
QStringList PlatformFolders()
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& plugins : QCoreApplication::libraryPaths())
        folders << plugins + "/platforms";
    return folders;
}

} // namespace

QStringList InstalledPlatforms()
{
    QStringList names;
    for (const QString& folder : PlatformFolders()) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            // The plugin's description is read from the file; nothing of it runs.
            const QJsonObject description = QPluginLoader(file.absoluteFilePath()).metaData();
            if (description.value("IID").toString() != kPlatformInterface)
                continue;
            for (const QJsonValue key : description.value("MetaData").toObject().value("Keys").toArray())
                names << key.toString().toLower();
        }
    }
    names.sort();
    names.removeDuplicates();
    return names;
}

XDisplay::XDisplay(const QString& display)
{
    // Without a name the library would take the environment's.
    if (!display.isEmpty())
        connection_ = xcb_connect(display.toLocal8Bit().constData(), nullptr);
}

XDisplay::~XDisplay()
{
    if (connection_)
        xcb_disconnect(connection_); // a failed connection is an object too
}

bool XDisplay::Answers() const
{
    return connection_ && xcb_connection_has_error(connection_) == 0;
}

bool WaylandDisplayAnswers(const QString& display)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!display.startsWith('/') && runtime.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(display.startsWith('/') ? display : runtime + '/' + display);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers =
        socket >= 0 && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (socket >= 0)
        close(socket);
    return answers;
}

} // namespace tamiq
