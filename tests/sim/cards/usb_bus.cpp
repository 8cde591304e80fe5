// The calls of libusb that the program makes, served by the simulated devices.

#include "sim/cards/cp2130.h"

#include <libusb.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tamiq::sim {

std::vector<Cp2130*>& UsbBus()
{
    static std::vector<Cp2130*> devices;
    return devices;
}

namespace {

constexpr int kPacketSize = 64;
// Not the usual numbers, so that they must come from the descriptors.
constexpr std::uint8_t kInEndpoint = 0x81;
constexpr std::uint8_t kOutEndpoint = 0x02;

std::vector<libusb_transfer*> pending;

/// Both a device and its handle are the simulated device itself.
Cp2130& DeviceOf(void* pointer)
{
    return *static_cast<Cp2130*>(pointer);
}

void End(libusb_transfer* transfer, libusb_transfer_status status)
{
    std::erase(pending, transfer);
    transfer->status = status;
    transfer->callback(transfer);
}

/// Moves one packet, if the device will.
bool Step(libusb_transfer* transfer)
{
    Cp2130& device = DeviceOf(transfer->dev_handle);
    std::uint8_t* const rest = transfer->buffer + transfer->actual_length;
    int size = std::min(kPacketSize, transfer->length - transfer->actual_length);

    if (transfer->endpoint == kOutEndpoint) {
        const Cp2130::Packet outcome = device.Take(rest, size);
        if (outcome == Cp2130::Packet::Failed)
            End(transfer, LIBUSB_TRANSFER_ERROR);
        if (outcome != Cp2130::Packet::Taken)
            return outcome == Cp2130::Packet::Failed;
    } else {
        const auto packet = device.Give();
        if (!packet)
            return false;
        if (std::ssize(*packet) > size)
            throw std::logic_error("a packet overflows the host's buffer");
        size = static_cast<int>(std::ranges::copy(*packet, rest).out - rest);
    }
    transfer->actual_length += size;
    if (size < kPacketSize || transfer->actual_length == transfer->length)
        End(transfer, LIBUSB_TRANSFER_COMPLETED);
    return true;
}

} // namespace
} // namespace tamiq::sim

using namespace tamiq::sim;

int libusb_init(libusb_context** context)
{
    *context = reinterpret_cast<libusb_context*>(&pending);
    return 0;
}

void libusb_exit(libusb_context*) {}

ssize_t libusb_get_device_list(libusb_context*, libusb_device*** list)
{
    *list = new libusb_device*[UsbBus().size() + 1]();
    std::ranges::transform(UsbBus(), *list,
                           [](Cp2130* device) { return reinterpret_cast<libusb_device*>(device); });
    return std::ssize(UsbBus());
}

void libusb_free_device_list(libusb_device** list, int)
{
    delete[] list;
}

int libusb_get_device_descriptor(libusb_device*, libusb_device_descriptor* descriptor)
{
    *descriptor = {.idVendor = 0x10C4, .idProduct = 0x87A0, .iSerialNumber = 3};
    return 0;
}

std::uint8_t libusb_get_bus_number(libusb_device*)
{
    return 1;
}

std::uint8_t libusb_get_device_address(libusb_device* device)
{
    return static_cast<std::uint8_t>(2 + (std::ranges::find(UsbBus(), &DeviceOf(device)) - UsbBus().begin()));
}

int libusb_get_active_config_descriptor(libusb_device*, libusb_config_descriptor** config)
{
    static const libusb_endpoint_descriptor kEndpoints[] = {
        {.bEndpointAddress = kInEndpoint, .bmAttributes = LIBUSB_TRANSFER_TYPE_BULK},
        {.bEndpointAddress = kOutEndpoint, .bmAttributes = LIBUSB_TRANSFER_TYPE_BULK}};
    static const libusb_interface_descriptor kSetting{.bNumEndpoints = 2, .endpoint = kEndpoints};
    static const libusb_interface kInterface{&kSetting, 1};
    *config = new libusb_config_descriptor{.bNumInterfaces = 1, .interface = &kInterface};
    return 0;
}

void libusb_free_config_descriptor(libusb_config_descriptor* config)
{
    delete config;
}

int libusb_open(libusb_device* device, libusb_device_handle** handle)
{
    *handle = reinterpret_cast<libusb_device_handle*>(device);
    return DeviceOf(device).MayBeOpened ? 0 : LIBUSB_ERROR_ACCESS;
}

void libusb_close(libusb_device_handle*) {}

int libusb_get_string_descriptor_ascii(libusb_device_handle* handle, std::uint8_t, unsigned char* text,
                                       int size)
{
    return static_cast<int>(DeviceOf(handle).Serial.copy(reinterpret_cast<char*>(text), size));
}

int libusb_set_auto_detach_kernel_driver(libusb_device_handle*, int)
{
    return 0;
}

int libusb_claim_interface(libusb_device_handle* handle, int)
{
    if (DeviceOf(handle).IsOpen)
        return LIBUSB_ERROR_BUSY;
    DeviceOf(handle).IsOpen = true;
    return 0;
}

int libusb_release_interface(libusb_device_handle* handle, int)
{
    DeviceOf(handle).IsOpen = false;
    return 0;
}

int libusb_control_transfer(libusb_device_handle* handle, std::uint8_t type, std::uint8_t request,
                            std::uint16_t value, std::uint16_t index, unsigned char* data, std::uint16_t size,
                            unsigned)
{
    const bool taken = value == 0 && index == 0 && DeviceOf(handle).Control(type, request, data, size);
    return taken ? int{size} : int{LIBUSB_ERROR_PIPE};
}

libusb_transfer* libusb_alloc_transfer(int)
{
    return static_cast<libusb_transfer*>(std::calloc(1, sizeof(libusb_transfer)));
}

void libusb_free_transfer(libusb_transfer* transfer)
{
    std::free(transfer);
}

int libusb_submit_transfer(libusb_transfer* transfer)
{
    if (transfer->endpoint != kInEndpoint && transfer->endpoint != kOutEndpoint)
        return LIBUSB_ERROR_NOT_FOUND;
    pending.push_back(transfer);
    return 0;
}

int libusb_cancel_transfer(libusb_transfer* transfer)
{
    End(transfer, LIBUSB_TRANSFER_CANCELLED);
    return 0;
}

/// When no transfer can move, their time runs out.
int libusb_handle_events_completed(libusb_context*, int*)
{
    if (std::ranges::any_of(pending, Step))
        return 0;
    while (!pending.empty()) {
        DeviceOf(pending.back()->dev_handle).NoteTimeOut();
        End(pending.back(), LIBUSB_TRANSFER_TIMED_OUT);
    }
    return 0;
}
