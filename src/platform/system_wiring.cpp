#include "platform/byte_stream.h"
#include "platform/deadline.h"
#include "platform/message_pump.h"
#include "platform/system_reason.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpSocket>
#include <QTimer>

#include <sys/ioctl.h>

namespace tamiq {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

/// Sleeps in `wait`, which ends early when the device stirs, in slices between which the window lives.
template <typename Done, typename Wait>
bool WaitUntil(milliseconds limit, const Done& done, const Wait& wait)
{
    constexpr auto kSlice = 20ms;
    const Deadline deadline(SystemClock(), limit);
    while (!done()) {
        wait(static_cast<int>(std::min(deadline.Left(), kSlice).count()));
        if (deadline.Passed())
            return done();
        PumpMessages();
    }
    return true;
}

/// What a serial port and a socket have in common.
template <typename Interface, typename Device>
class DeviceStream : public Interface {
public:
    bool Send(ByteView bytes, milliseconds limit) override
    {
        const qint64 size = std::ssize(bytes);
        if (!this->IsAlive() || device_.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
            return false;
        const auto settled = [this] { return device_.bytesToWrite() == 0 || !this->IsAlive(); };
        return WaitUntil(limit, settled, [this](int slice) { device_.waitForBytesWritten(slice); }) &&
               device_.bytesToWrite() == 0;
    }

    Bytes Receive(std::size_t most, milliseconds limit) override
    {
        const auto settled = [this] { return !this->IsAlive() || device_.bytesAvailable() > 0; };
        WaitUntil(limit, settled, [this](int slice) { device_.waitForReadyRead(slice); });
        if (device_.bytesAvailable() == 0)
            return {};
        const QByteArray bytes = device_.read(static_cast<qint64>(most));
        return {bytes.begin(), bytes.end()};
    }

protected:
    DeviceStream()
    {
        // A peer that talks unasked must not fill the memory.
        constexpr qint64 kReadBufferSize = 1 << 20;
        device_.setReadBufferSize(kReadBufferSize);
    }

    Device device_;
};

class SystemSerialLine final : public DeviceStream<SerialLine, QSerialPort> {
public:
    OpenStatus Open(const QString& device, int baudRate)
    {
        device_.setPortName(device);
        if (!device_.open(QIODevice::ReadWrite))
            return {ErrorCode::ComOpenFailed, device + ": " + OpenFailure(device)};
        if (baudRate <= 0)
            return {.Code = ErrorCode::ComSettingsInvalid};
        if (!SetBaudRate(baudRate))
            return {ErrorCode::ComSettingsRefused, ReasonInRussian(device_.errorString())};

        QObject::connect(&device_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
            using enum QSerialPort::SerialPortError;
            lost_ = lost_ || error == ResourceError || error == ReadError || error == WriteError;
        });
        return {};
    }

    bool IsAlive() override { return !lost_; }
    bool SetBaudRate(int rate) override { return device_.setBaudRate(rate); }
    void DiscardInput() override { device_.clear(QSerialPort::Input); }

    void DiscardOutput() override
    {
        // A pseudo-terminal holds nothing back, and a flush would take the last request from its reader.
        if (device_.bytesToWrite() > 0 || Queued() > 0)
            device_.clear(QSerialPort::Output);
    }

    bool Drain(milliseconds limit) override
    {
        const auto pause = [](int) { SystemClock().Pause(1ms); };
        return WaitUntil(
            limit, [this] { return Queued() == 0 && TransmitterIdle(); }, pause);
    }

    bool ClearToSend() override
    {
        // A device without modem lines never holds the sender back.
        int lines = 0;
        return ioctl(device_.handle(), TIOCMGET, &lines) != 0 || (lines & TIOCM_CTS) != 0;
    }

private:
    int Queued() const
    {
        int count = 0;
        return ioctl(device_.handle(), TIOCOUTQ, &count) == 0 ? count : 0;
    }

    /// Not every driver can tell.
    bool TransmitterIdle() const
    {
        int status = 0;
        return ioctl(device_.handle(), TIOCSERGETLSR, &status) != 0 || (status & TIOCSER_TEMT) != 0;
    }

    QString OpenFailure(const QString& device) const
    {
        const QFileInfo file(QDir("/dev"), device);
        if (device_.error() == QSerialPort::DeviceNotFoundError)
            return "устройство не найдено";
        // What `[Ports]` names may be anything at all.
        if (file.isFile())
            return "обычный файл, а не последовательный порт";
        if (file.isDir())
            return "папка, а не последовательный порт";
        if (device_.error() != QSerialPort::PermissionError)
            return ReasonInRussian(device_.errorString());
        return file.isReadable() && file.isWritable() ? "порт занят" : "нет прав доступа";
    }

    bool lost_ = false;
};

class SystemSocket final : public DeviceStream<ByteStream, QTcpSocket> {
public:
    OpenStatus Connect(const QString& host, int port, milliseconds limit)
    {
        // A timed-out `waitForConnected` drops the attempt, so this wait cannot go in slices.
        QEventLoop loop;
        QObject::connect(&device_, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        QObject::connect(&device_, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        device_.setProxy(QNetworkProxy::NoProxy);
        device_.connectToHost(host, static_cast<quint16>(port));
        if (Connecting())
            loop.exec();

        if (Connecting())
            return {ErrorCode::GatewayConnectError, "время ожидания истекло"};
        if (!IsAlive())
            return {ErrorCode::GatewayConnectError, ConnectFailure()};
        device_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return {};
    }

    bool IsAlive() override
    {
        // Only a look at the socket shows that the peer has closed it.
        if (device_.state() == QAbstractSocket::ConnectedState && device_.bytesToWrite() == 0)
            device_.waitForReadyRead(0);
        return device_.state() == QAbstractSocket::ConnectedState;
    }

    void DiscardInput() override
    {
        IsAlive();
        if (const qint64 count = device_.bytesAvailable())
            device_.skip(count);
    }

private:
    QString ConnectFailure() const
    {
        using enum QAbstractSocket::SocketError;
        using Failure = std::pair<QAbstractSocket::SocketError, const char*>;
        static constexpr Failure kFailures[] = {
            {ConnectionRefusedError, "соединение отвергнуто"},
            {RemoteHostClosedError, "узел закрыл соединение"},
            {HostNotFoundError, "узел не найден"},
            {SocketAccessError, "нет прав доступа"},
            {SocketResourceError, "не хватает ресурсов системы"},
            {SocketTimeoutError, "время ожидания истекло"},
            {NetworkError, "сеть недоступна"},
            {UnsupportedSocketOperationError, "адрес этого вида не поддерживается"},
        };
        const auto known = std::ranges::find(kFailures, device_.error(), &Failure::first);
        return known != std::end(kFailures) ? QString(known->second) : device_.errorString();
    }

    bool Connecting() const
    {
        return device_.state() == QAbstractSocket::HostLookupState ||
               device_.state() == QAbstractSocket::ConnectingState;
    }
};

class MachineWiring final : public Wiring {
public:
    Opened<SerialLine> OpenSerial(int portNumber, const PortMap& ports, int baudRate) override
    {
        const QString device = PortDevice(portNumber, ports);
        const QString port = QString("COM-порт № %1").arg(portNumber);
        if (device.isEmpty())
            return {.Status = {ErrorCode::ComOpenFailed, port + ": в системе нет такого порта"}};
        auto line = std::make_unique<SystemSerialLine>();
        OpenStatus status = line->Open(device, baudRate);
        if (!status.SystemReason.isEmpty())
            status.SystemReason = port + ", " + status.SystemReason;
        return {status ? std::move(line) : nullptr, status};
    }

    Opened<ByteStream> Connect(const QString& host, int port, milliseconds limit) override
    {
        auto socket = std::make_unique<SystemSocket>();
        const OpenStatus status = socket->Connect(host, port, limit);
        return {status ? std::move(socket) : nullptr, status};
    }
};

} // namespace

std::shared_ptr<Wiring> SystemWiring()
{
    return std::make_shared<MachineWiring>();
}

QString PortDevice(int portNumber, const PortMap& ports)
{
    if (const auto named = ports.find(portNumber); named != ports.end())
        return named->second;

    QList<QSerialPortInfo> present = QSerialPortInfo::availablePorts();
    std::ranges::sort(present, {}, [](const QSerialPortInfo& port) {
        return std::tuple(!port.hasVendorIdentifier(), port.portName().size(), port.portName());
    });
    return present.value(portNumber - 1).systemLocation();
}

} // namespace tamiq
