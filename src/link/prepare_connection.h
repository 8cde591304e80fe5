#pragma once

#include "device/answer.h"
#include "device/request.h"

#include <optional>

namespace tamiq {

/// Up to this, a number in the port field is taken for a COM port's, left from a serial link; a TCP link
/// then uses the port of ModBus.
constexpr int kLastDefaultPort = 256;
constexpr int kModBusPort = 502;

/// The fields of the connection page, as the user left them. Times are in seconds.
struct ConnectionInputs {
    QString Address = "1";
    QString Password = "0000";
    int PPNumber = 1;
    int PortNumber = 1; ///< of the COM port, or of the TCP port
    PortMap Ports;
    int BaudRate = 9600;
    int Timeout = 1;
    int RetryCount = 3;
    int MaxBytesOneReq = 128;
    int GreetingWait = 0;
    bool PortNoClose = false;
    bool PortNoWaitTXEmpty = false;
    QString PhoneNumber;
    int ConnectionTimeWait = 30;
    bool PulseDialling = false;
    QString ImageFileName;
    QString DumpFileName;
    QString Gateway;       ///< "host" or "host:port"
    QString Notifier;      ///< "IMEI:serial"
    int AdapterIndex = -1; ///< the device index of the selected USB adapter; -1 when none is selected
    QString AdapterName;
    Ft4222Settings Ft4222;
};

/// The field that gets the focus before an error is shown.
enum class InputField { None, Address, Gateway, Notifier, Adapter };

struct InputError {
    ErrorCode Code = ErrorCode::Ok;
    QString Caption;
    QString Text;
    InputField Field = InputField::None;
};

/// Validates the inputs that `code` uses and fills the request. Opens an image or a dump, but no link.
[[nodiscard]] std::optional<InputError> PrepareConnection(sRequest& request, ConnectionCode code,
                                                          const ConnectionInputs& inputs);

/// Releases what the request's link holds, except a serial or TCP-Direct link that is to be kept open.
void CloseConnection(sRequest& request);

/// Closes the serial port and the TCP connection, kept open or not.
void HangUp(sRequest& request);

/// The service page's protocol choice, in the order of its items.
enum class ServiceProtocol { Main, ServiceFE, RecorderDump, CardDump, Ft4222, AsciiRegisters };

/// `protocol` is the index in "Протокол обмена". `findCardAdapter` is asked only for "Флэш": it refreshes
/// the list of USB adapters and gives `Cp2130`, `Ft4222` or, when there is none, `ComAdapter`.
ConnectionCode ConnectionCodeFromChoice(int protocol, ServiceProtocol service,
                                        const std::function<ConnectionCode()>& findCardAdapter);

} // namespace tamiq
