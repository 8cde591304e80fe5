#pragma once

#include "base/grid.h"
#include "device/connection_code.h"
#include "device/flash_geometry.h"
#include "platform/clock.h"
#include "platform/com_port.h"
#include "platform/tcp_client.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tamiq {

class DumpFile;
struct FlFile;
struct UsbAdapter;

/// What the settings file says about the FT4222 adapter's SPI bus.
struct Ft4222Settings {
    int ClockMHz = -1; ///< an index of the bridge's system clocks; -1 leaves the choice to the program
    int ClockPolarity = 0;
    int ClockPhase = 0;
};

/// The link to one recorder, card or file, and how to talk over it. `PrepareConnection` fills it.
/// What a single command asks for (a page, a date, a value to write) is that command's argument.
struct sRequest {
    tamiq::ConnectionCode ConnectionCode = tamiq::ConnectionCode::None;

    // The recorder
    std::uint8_t DeviceAddress = 1;
    std::uint16_t Password = 0;
    int PPNumber = 1;
    int RetryCount = 3;
    int MaxBytesOneReq = 128;

    // Its memory, as identification found it
    tamiq::FlashType FlashType = tamiq::FlashType::None;
    int PageCount = 0;
    int PageSize = 0;
    tamiq::MemoryLayoutMode MemoryLayoutMode = tamiq::MemoryLayoutMode::Recorder;

    // Serial and TCP links
    int ComPortNumber = 1;
    PortMap Ports;
    int BaudRate = 9600;
    std::chrono::seconds Timeout{1}; ///< for an answer
    QString PhoneNumber;             ///< empty for a direct line
    char DialType = 'T';
    std::chrono::seconds ConnectionTimeWait{30}; ///< for a modem's carrier or a TCP connection
    std::chrono::seconds GreetingWait{};
    bool PortNoClose = false;
    bool PortNoWaitTXEmpty = false;
    TcpEndpoint Gateway;
    QString NotifierImei; ///< empty: no hub login
    QString NotifierSerial;
    std::shared_ptr<tamiq::Wiring> Wiring = SystemWiring();
    TComPort Port;
    tamiq::TcpClient TcpClient;
    QString ConnectedNotifier; ///< the notifier for which `TcpClient` was connected
    std::uint16_t TransactionId = 1;

    // Files and card adapters
    QString SourceFileName;
    std::shared_ptr<FlFile> ImageFile;             ///< the open FL1 or FL2 image; `reset` closes it
    std::shared_ptr<tamiq::DumpFile> DumpFile;     ///< the open raw dump, likewise
    std::shared_ptr<tamiq::UsbAdapter> UsbAdapter; ///< the open USB adapter, likewise
    bool FastAdapter = true; ///< the COM adapter needs no pause between a request and its answer
    int AdapterIndex = 0;
    QString AdapterName;
    std::chrono::milliseconds UsbTimeout{};
    Ft4222Settings Ft4222;

    // The surroundings of a run
    tamiq::Clock* Clock = &SystemClock();
    Grid* ActionLogGrid = nullptr;
    Grid* ExchangeLogMemo = nullptr; ///< one column, a line a row; none while frames are not logged
    std::function<bool()> CancelRequested = [] { return false; };
};

/// Adds a row to the request's action log, if it has one, and keeps the window alive.
void LogAction(const sRequest& request, const QString& stage, const QString& detail, int progress);

/// Adds a line to the request's exchange log, if it has one, and keeps the window alive.
void LogExchange(const sRequest& request, QString line);

} // namespace tamiq
