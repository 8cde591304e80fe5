#pragma once

#include "base/bytes.h"

#include <QStringList>

#include <chrono>
#include <memory>

struct libusb_context;
struct libusb_device_handle;

namespace tamiq {

struct UsbId {
    std::uint16_t Vendor = 0;
    std::uint16_t Product = 0;
};

/// 0 for success. Failures are positive, so that none can be taken for one of the program's own codes.
using UsbStatus = int;

QString UsbStatusText(UsbStatus status);

/// The serial numbers of the plugged devices of one kind, by device index. A device that will not tell its
/// number, as when the user may not open it, is named by its place on the bus.
QStringList ListUsbDevices(UsbId id);

/// A vendor's device with one bulk endpoint in each direction. Destroying it closes it.
class UsbDevice {
public:
    struct Exchanged {
        UsbStatus Status = 0;
        std::size_t Sent = 0;
        std::size_t Received = 0;
    };

    UsbStatus Open(UsbId id, int deviceIndex);

    // Vendor control requests with value and index 0.
    UsbStatus Set(std::uint8_t request, Bytes data);
    UsbStatus Get(std::uint8_t request, std::span<std::uint8_t> data);

    /// Sends and receives at once: a device with a small buffer stops taking bytes until its answer is read.
    Exchanged Exchange(std::span<std::uint8_t> out, std::span<std::uint8_t> in,
                       std::chrono::milliseconds limit);

private:
    UsbStatus Control(std::uint8_t direction, std::uint8_t request, std::span<std::uint8_t> data);

    std::shared_ptr<libusb_context> context_;
    std::shared_ptr<libusb_device_handle> handle_;
    std::uint8_t inEndpoint_ = 0;
    std::uint8_t outEndpoint_ = 0;
};

} // namespace tamiq
