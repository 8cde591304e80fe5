#pragma once

#include "device/answer.h"
#include "device/request.h"

namespace tamiq {

struct SpiTransfer {
    enum class Outcome { Done, ChipSelectFailed, Failed };

    Outcome Result = Outcome::Done;
    int Status = 0; ///< the bridge's own number for a failure
    Bytes Received; ///< byte i came in while byte i went out; may be fewer than were sent

    /// It failed, or moved fewer than `size` bytes, though the bridge still takes requests.
    bool IsWorthRepeating(std::size_t size) const
    {
        return Result != Outcome::ChipSelectFailed && Received.size() < size;
    }
};

/// The USB-to-SPI bridge of an open PC adapter: all that the flash chips' logic stands on.
/// Destroying it closes the adapter.
class SpiBridge {
public:
    SpiBridge() = default;
    SpiBridge(const SpiBridge&) = delete;
    virtual ~SpiBridge() = default;

    /// One whole transaction, from selecting the chip to releasing it.
    virtual SpiTransfer Transfer(ByteView sent, std::chrono::milliseconds limit) = 0;
    /// Leaves in the answer what this bridge reports for a failed transfer. Returns false.
    virtual bool FailTransfer(const sRequest& request, sAnswer& answer, int status) const = 0;

    /// Before the chip is first spoken to.
    virtual bool SetUp(const sRequest&, sAnswer&) { return true; }
    /// Once the chip is known.
    virtual bool TuneFor(FlashType, sAnswer&) { return true; }
};

/// A line of the adapter lists.
struct AdapterEntry {
    QString Name;
    QString Detail;
    int DeviceIndex = 0; ///< by which it is opened; not always its place in the list
};

/// Says in the exchange log whether the request's adapter opened, and in the answer why not.
bool NoteAdapterOpening(const sRequest& request, sAnswer& answer, const OpenStatus& status);

} // namespace tamiq
