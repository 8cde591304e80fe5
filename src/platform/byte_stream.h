#pragma once

#include "base/bytes.h"
#include "base/error_code.h"

#include <chrono>
#include <map>
#include <memory>

namespace tamiq {

/// An open serial line or TCP connection. Destroying it closes it. Every wait keeps the window alive.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    /// False once the peer has closed the connection or the device is gone.
    virtual bool IsAlive() = 0;
    /// False unless the system took every byte within `limit`.
    virtual bool Send(ByteView bytes, std::chrono::milliseconds limit) = 0;
    /// Returns as soon as there is anything, `most` bytes at most. Empty after `limit`, or on a dead stream.
    virtual Bytes Receive(std::size_t most, std::chrono::milliseconds limit) = 0;
    virtual void DiscardInput() = 0;
};

/// Eight data bits, no parity, one stop bit, no flow control.
class SerialLine : public ByteStream {
public:
    virtual bool SetBaudRate(int rate) = 0;
    virtual void DiscardOutput() = 0;
    /// Waits until the last byte has left the transmitter.
    virtual bool Drain(std::chrono::milliseconds limit) = 0;
    virtual bool ClearToSend() = 0;
};

/// Why something would not open.
struct OpenStatus {
    ErrorCode Code = ErrorCode::Ok;
    QString SystemReason;

    explicit operator bool() const { return Code == ErrorCode::Ok; }
};

template <typename Stream>
struct Opened {
    std::unique_ptr<Stream> Line;
    OpenStatus Status;
};

/// The devices that the settings file gives to port numbers.
using PortMap = std::map<int, QString>;

/// Where streams come from: the machine, or a simulation.
class Wiring {
public:
    virtual ~Wiring() = default;

    virtual Opened<SerialLine> OpenSerial(int portNumber, const PortMap& ports, int baudRate) = 0;
    virtual Opened<ByteStream> Connect(const QString& host, int port, std::chrono::milliseconds limit) = 0;
};

std::shared_ptr<Wiring> SystemWiring();

/// The device that `ports` names for a number, else the system's n-th serial port with USB adapters first.
/// Empty when there is none.
QString PortDevice(int portNumber, const PortMap& ports);

} // namespace tamiq
