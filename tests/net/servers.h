#pragma once

#include "sim/image_files.h"
#include "support/paths.h"

#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace tamiq::test {

inline void PutFile(const QString& path, const QByteArray& content)
{
    sim::SaveFile(path, sim::Bytes(content.begin(), content.end()));
}

inline QByteArray ContentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : "no such file";
}

/// Runs servers.py. It ends with its input, and so does not outlive even a test that crashes.
class Servers {
public:
    explicit Servers(const QString& kind)
    {
        qputenv("no_proxy", "*");
        process_.start("/usr/bin/python3", {"-B", TestsDir() + "/net/servers.py", kind, folder_.path()});
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead())
                throw std::runtime_error(process_.readAllStandardError().toStdString());
        }
        ports_ = QString(process_.readLine()).trimmed().split(' ');
    }

    ~Servers()
    {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }
    QString Port(int index) const { return ports_.at(index); }

private:
    QTemporaryDir folder_;
    QProcess process_;
    QStringList ports_;
};

class UpdateServer : public Servers {
public:
    enum Site { Trusted, PlainHttp, UnknownSigner, AnotherHost };

    const QByteArray Program = QByteArray("new program\0\r\n", 14).repeated(10'000);
    const QByteArray Library = "new library";

    UpdateServer() : Servers("https")
    {
        PutFile(Path("program"), Program);
        PutFile(Path("library"), Library);
    }

    QString Certificates() const { return Path("trusted.pem"); }

    QString Address(const QString& path, Site site = Trusted) const
    {
        return QString("%1://127.0.0.1:%2/%3").arg(site == PlainHttp ? "http" : "https", Port(site), path);
    }

    /// Returns the address of the information file.
    QString Publish(const QString& version, const QString& program = "program",
                    const QString& library = "library") const
    {
        const QByteArray changes = "<b>\xCD\xEE\xE2\xEE\xE5</b>"; // "Новое"
        const QString keys =
            "[Info]\r\nUpdate Version=%1\r\nUpdate File=%2\r\nUpdate DLL=%3\r\nUpdate Changes=";
        PutFile(Path("TamiqUpd.inf"), keys.arg(version, program, library).toUtf8() + changes);
        return Address("whole/TamiqUpd.inf");
    }
};

class FtpServer : public Servers {
public:
    enum Site { Live, Mute };

    FtpServer() : Servers("ftp") {}

    /// The text of an options file.
    QString Account(const QString& password = "p@ss:w/rd %41", Site site = Live) const
    {
        return "Data Source=127.0.0.1;Port=" + Port(site) + ";ID=meters;north;Password=" + password;
    }
};

inline QString SaveOptionsFile(const QString& path, const QString& text)
{
    return sim::SaveFile(path, sim::OptionsFile{.Text = text.toStdString()}.Contents());
}

} // namespace tamiq::test
