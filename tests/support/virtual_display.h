#pragma once

#include <QProcess>
#include <QString>

namespace tamiq::test {

/// An X server of its own, for a program that believes somebody is at its window.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        if (server_.waitForStarted() && server_.waitForReadyRead(kStartMs))
            name_ = ':' + QString(server_.readLine()).trimmed();
    }

    VirtualDisplay(const VirtualDisplay&) = delete;

    ~VirtualDisplay()
    {
        server_.terminate();
        server_.waitForFinished();
    }

    /// Empty when there is no X server to be had.
    const QString& Name() const { return name_; }

private:
    static constexpr int kStartMs = 30'000;
    QProcess server_;
    QString name_;
};

} // namespace tamiq::test
