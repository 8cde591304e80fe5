#pragma once

#include "platform/byte_stream.h"
#include "platform/clock.h"

namespace tamiq {

struct ComPortSettings {
    int PortNumber = 0;
    PortMap Ports;
    int BaudRate = 0;
    std::chrono::seconds Timeout{1};
    QString PhoneNumber; ///< empty for a direct line
    char DialType = 'T';
    std::chrono::seconds ConnectionTimeWait{};
    std::chrono::seconds GreetingWait{};
    bool PortNoWaitTXEmpty = false;
};

/// A transfer of n bytes may last its constant plus n times its share per byte.
struct ComTimeouts {
    std::chrono::milliseconds ReadConstant{};
    std::chrono::milliseconds ReadPerByte{};
    std::chrono::milliseconds WriteConstant{};
    std::chrono::milliseconds WritePerByte{};
};

/// Raised by a purge of a closed port.
class PortNotOpen : public std::runtime_error {
public:
    PortNotOpen() : std::runtime_error("Не открыта запись в COM-порт") {}
};

/// A serial port, direct or dialled through a Hayes modem. It knows nothing of frames.
/// Its waits keep the window alive, which must not close the port during one.
class TComPort {
public:
    ~TComPort() { Close(); }

    /// A failure leaves the port closed. `clock` must outlive the port.
    OpenStatus Open(ComPortSettings settings, std::shared_ptr<Wiring> wiring, Clock& clock);
    /// Hangs up a modem, which takes six seconds.
    void Close();
    bool IsOpen() const;
    /// As last opened.
    const ComPortSettings& Settings() const { return settings_; }

    // Both open a closed port again with its last settings.
    /// Fewer bytes than `count` when the time-outs expire.
    Bytes Read(std::size_t count);
    bool Write(ByteView bytes);

    void PurgeRx();
    void PurgeTx();

    /// Holds until the port is closed. A refused rate closes it.
    bool SetBaudRate(int rate);
    bool SetTimeouts(std::chrono::seconds timeout);
    bool SetTimeoutsEx(ComTimeouts timeouts);

private:
    OpenStatus Reopen();
    SerialLine& Line();
    bool SendText(const QString& text);
    void AwaitGreeting();
    ErrorCode Dial();
    void HangUp();

    std::unique_ptr<SerialLine> line_;
    std::shared_ptr<Wiring> wiring_;
    Clock* clock_ = nullptr;
    ComPortSettings settings_;
    ComTimeouts timeouts_;
};

} // namespace tamiq
