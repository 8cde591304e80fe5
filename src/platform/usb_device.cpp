#include "platform/usb_device.h"

#include <libusb.h>

#include <array>
#include <new>

namespace tamiq {
namespace {

using Context = std::shared_ptr<libusb_context>;
using Handle = std::shared_ptr<libusb_device_handle>;

constexpr int kInterface = 0;
constexpr unsigned kControlTimeoutMs = 500;

UsbStatus StatusOf(int result)
{
    return result < 0 ? -result : 0;
}

/// Null on a machine without USB.
Context NewContext()
{
    libusb_context* context = nullptr;
    return libusb_init(&context) == 0 ? Context(context, libusb_exit) : nullptr;
}

/// The plugged devices of one kind, which stay valid while this lives.
class FoundDevices {
public:
    FoundDevices(const Context& context, UsbId id)
    {
        const ssize_t count = context ? libusb_get_device_list(context.get(), &all_) : 0;
        for (ssize_t i = 0; i < count; ++i) {
            const libusb_device_descriptor descriptor = DescriptorOf(all_[i]);
            if (descriptor.idVendor == id.Vendor && descriptor.idProduct == id.Product)
                Devices.push_back(all_[i]);
        }
    }
    FoundDevices(const FoundDevices&) = delete;
    ~FoundDevices() { libusb_free_device_list(all_, 1); }

    static libusb_device_descriptor DescriptorOf(libusb_device* device)
    {
        libusb_device_descriptor descriptor{};
        libusb_get_device_descriptor(device, &descriptor);
        return descriptor;
    }

    std::vector<libusb_device*> Devices;

private:
    libusb_device** all_ = nullptr;
};

QString NameOf(libusb_device* device)
{
    if (libusb_device_handle* opened = nullptr; libusb_open(device, &opened) == 0) {
        const Handle handle(opened, libusb_close);
        std::array<unsigned char, 128> text{};
        const int size = libusb_get_string_descriptor_ascii(
            opened, FoundDevices::DescriptorOf(device).iSerialNumber, text.data(), text.size());
        if (size > 0)
            return QString::fromLatin1(reinterpret_cast<const char*>(text.data()), size);
    }
    return QString("USB %1-%2").arg(libusb_get_bus_number(device)).arg(libusb_get_device_address(device));
}

/// 0 when the device has none.
std::uint8_t BulkEndpointOf(libusb_device* device, libusb_endpoint_direction direction)
{
    libusb_config_descriptor* found = nullptr;
    if (libusb_get_active_config_descriptor(device, &found) != 0)
        return 0;
    const std::shared_ptr<libusb_config_descriptor> config(found, libusb_free_config_descriptor);
    if (config->bNumInterfaces == 0 || config->interface[kInterface].num_altsetting == 0)
        return 0;

    const libusb_interface_descriptor& setting = *config->interface[kInterface].altsetting;
    for (const libusb_endpoint_descriptor& endpoint : std::span(setting.endpoint, setting.bNumEndpoints)) {
        if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK &&
            (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == direction)
            return endpoint.bEndpointAddress;
    }
    return 0;
}

/// A bulk transfer that starts when it is made. Destroying it calls off what is left of it.
class BulkTransfer {
public:
    BulkTransfer(libusb_context* context, libusb_device_handle* handle, std::uint8_t endpoint,
                 std::span<std::uint8_t> bytes, std::chrono::milliseconds limit)
        : context_(context), transfer_(libusb_alloc_transfer(0), libusb_free_transfer)
    {
        if (!transfer_)
            throw std::bad_alloc();
        libusb_fill_bulk_transfer(transfer_.get(), handle, endpoint, bytes.data(),
                                  static_cast<int>(bytes.size()), OnEnd, this,
                                  static_cast<unsigned>(limit.count()));
        if (!bytes.empty())
            status_ = StatusOf(libusb_submit_transfer(transfer_.get()));
        ended_ = bytes.empty() || status_ != 0;
    }
    BulkTransfer(const BulkTransfer&) = delete;
    ~BulkTransfer() { Cancel(); }

    UsbStatus Await()
    {
        while (!ended_)
            libusb_handle_events_completed(context_, &ended_);
        return status_;
    }

    void Cancel()
    {
        if (!ended_)
            libusb_cancel_transfer(transfer_.get());
        Await();
    }

    std::size_t Moved() const { return static_cast<std::size_t>(transfer_->actual_length); }

private:
    static void LIBUSB_CALL OnEnd(libusb_transfer* transfer)
    {
        auto& self = *static_cast<BulkTransfer*>(transfer->user_data);
        self.ended_ = 1;
        switch (transfer->status) {
        case LIBUSB_TRANSFER_COMPLETED: break;
        case LIBUSB_TRANSFER_TIMED_OUT: self.status_ = StatusOf(LIBUSB_ERROR_TIMEOUT); break;
        case LIBUSB_TRANSFER_NO_DEVICE: self.status_ = StatusOf(LIBUSB_ERROR_NO_DEVICE); break;
        default: self.status_ = StatusOf(LIBUSB_ERROR_IO);
        }
    }

    libusb_context* context_;
    std::unique_ptr<libusb_transfer, void (*)(libusb_transfer*)> transfer_;
    int ended_ = 0;
    UsbStatus status_ = 0;
};

} // namespace

QString UsbStatusText(UsbStatus status)
{
    return QString::fromUtf8(libusb_strerror(-status));
}

QStringList ListUsbDevices(UsbId id)
{
    const Context context = NewContext();
    const FoundDevices found(context, id);
    QStringList names;
    for (libusb_device* const device : found.Devices)
        names << NameOf(device);
    return names;
}

UsbStatus UsbDevice::Open(UsbId id, int deviceIndex)
{
    handle_.reset();
    context_ = NewContext();
    const FoundDevices found(context_, id);
    if (deviceIndex < 0 || deviceIndex >= std::ssize(found.Devices))
        return StatusOf(LIBUSB_ERROR_NO_DEVICE);

    libusb_device* const device = found.Devices[deviceIndex];
    inEndpoint_ = BulkEndpointOf(device, LIBUSB_ENDPOINT_IN);
    outEndpoint_ = BulkEndpointOf(device, LIBUSB_ENDPOINT_OUT);
    if (inEndpoint_ == 0 || outEndpoint_ == 0)
        return StatusOf(LIBUSB_ERROR_NOT_SUPPORTED);

    libusb_device_handle* opened = nullptr;
    if (const UsbStatus status = StatusOf(libusb_open(device, &opened)))
        return status;
    libusb_set_auto_detach_kernel_driver(opened, 1);
    if (const UsbStatus status = StatusOf(libusb_claim_interface(opened, kInterface))) {
        libusb_close(opened);
        return status;
    }
    handle_ = Handle(opened, [](libusb_device_handle* handle) {
        libusb_release_interface(handle, kInterface);
        libusb_close(handle);
    });
    return 0;
}

UsbStatus UsbDevice::Set(std::uint8_t request, Bytes data)
{
    return Control(LIBUSB_ENDPOINT_OUT, request, data);
}

UsbStatus UsbDevice::Get(std::uint8_t request, std::span<std::uint8_t> data)
{
    return Control(LIBUSB_ENDPOINT_IN, request, data);
}

UsbStatus UsbDevice::Control(std::uint8_t direction, std::uint8_t request, std::span<std::uint8_t> data)
{
    const auto size = static_cast<std::uint16_t>(data.size());
    const int moved = libusb_control_transfer(handle_.get(), direction | LIBUSB_REQUEST_TYPE_VENDOR, request,
                                              0, 0, data.data(), size, kControlTimeoutMs);
    return StatusOf(moved < 0 || moved == size ? moved : LIBUSB_ERROR_IO);
}

UsbDevice::Exchanged UsbDevice::Exchange(std::span<std::uint8_t> out, std::span<std::uint8_t> in,
                                         std::chrono::milliseconds limit)
{
    BulkTransfer reading(context_.get(), handle_.get(), inEndpoint_, in, limit);
    BulkTransfer writing(context_.get(), handle_.get(), outEndpoint_, out, limit);
    UsbStatus status = writing.Await();
    if (status == 0)
        status = reading.Await();
    reading.Cancel();
    return {status, writing.Moved(), reading.Moved()};
}

} // namespace tamiq
