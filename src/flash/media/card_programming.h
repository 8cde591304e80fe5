#pragma once

#include "device/answer.h"
#include "device/request.h"

#include <optional>

// Rewriting the identified NOR card. Only the CP2130 adapter can; any other link fails with -1.
namespace tamiq {

/// The status bit of a chip that is still erasing or programming.
constexpr std::uint8_t kFlashStatusBusy = 0x01;

/// Starts the erase, which goes on in the chip until its status is no longer busy.
bool FlashChipErase(sRequest& request, sAnswer& answer);

std::optional<std::uint8_t> FlashReadStatus(sRequest& request, sAnswer& answer);

enum class PageContent { Plain, Secret };

/// Programs as much of a page as the erased card stores. The exchange log masks a secret page.
bool FlashWritePage(sRequest& request, sAnswer& answer, int page, ByteView bytes,
                    PageContent content = PageContent::Plain);

} // namespace tamiq
