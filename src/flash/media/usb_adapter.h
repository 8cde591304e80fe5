#pragma once

#include "device/exchange_log.h"
#include "flash/media/spi_bridge.h"

// Reading a card in a PC adapter, where the program itself speaks to the flash chip.
namespace tamiq {

/// The card's pages as far as they were read: they come in runs, because each USB transfer is costly.
struct FlashImageBuffer {
    Bytes Image;
    std::vector<bool> Loaded;
};

struct UsbAdapter {
    std::unique_ptr<SpiBridge> Bridge;
    FlashImageBuffer Buffer;
};

/// The adapters that are plugged in: the CP2130 ones or, when there are none, the FT4222 ones.
struct AdapterList {
    ConnectionCode Code = ConnectionCode::ComAdapter; ///< without any, a card is read through a COM port
    std::vector<AdapterEntry> Entries;
};

AdapterList ListCardAdapters();

/// Opens the adapter that the request names, as `request.UsbAdapter`.
bool UsbAdapterConnect(sRequest& request, sAnswer& answer);

/// Finds the chip's kind and geometry, and forgets the pages read so far.
bool UsbAdapterIdentify(sRequest& request, sAnswer& answer);

bool UsbAdapterReadPage(sRequest& request, sAnswer& answer, int page, const Secrets& secrets = {});

/// How many pages of the identified card one transfer brings.
int PagesPerRun(const sRequest& request);

/// A flash command with its 24-bit address.
Bytes AddressedCommand(std::uint8_t command, int address);

/// Leaves a failure in the answer. A transfer that moved too few bytes is one.
bool CheckTransfer(const sRequest& request, sAnswer& answer, const SpiTransfer& transfer, std::size_t size);

} // namespace tamiq
