#include "flash/media/cp2130.h"

#include "platform/usb_device.h"

namespace tamiq {
namespace {

constexpr UsbId kCp2130{0x10C4, 0x87A0};

// The only control requests that we send. Those from 0x61 to 0x71 burn the chip's one-time memory.
constexpr std::uint8_t kSetGpioModeAndLevel = 0x23;
constexpr std::uint8_t kSetChipSelect = 0x25;
constexpr std::uint8_t kGetSpiWords = 0x30;
constexpr std::uint8_t kSetSpiWord = 0x31;

constexpr std::uint8_t kWriteRead = 2;
constexpr std::uint8_t kCardChannel = 0;
constexpr std::size_t kChannelCount = 11;

enum class ChipSelect : std::uint8_t { Off = 0, Exclusive = 2 };

class Cp2130 final : public SpiBridge {
public:
    explicit Cp2130(UsbDevice device) : device_(std::move(device)) {}

    ~Cp2130() override
    {
        if (FinishInterrupted() != 0)
            return;
        Select(ChipSelect::Off);
        MarkInUse(false);
    }

    /// GPIO.1 is low for as long as the program works with the card.
    UsbStatus MarkInUse(bool inUse)
    {
        constexpr std::uint8_t kPin = 1;
        constexpr std::uint8_t kPushPull = 2;
        return device_.Set(kSetGpioModeAndLevel, {kPin, kPushPull, !inUse});
    }

    SpiTransfer Transfer(ByteView sent, std::chrono::milliseconds limit) override
    {
        using enum SpiTransfer::Outcome;
        if (const UsbStatus status = FinishInterrupted())
            return {Failed, status};
        if (!Select(ChipSelect::Exclusive))
            return {ChipSelectFailed};

        unsent_ = ByteWriter().U16(0).U8(kWriteRead).U8(0).U32(sent.size()).Append(sent).Take();
        unread_ = sent.size();
        const std::size_t commandSize = unsent_.size();
        Bytes received;
        if (const UsbStatus status = Proceed(received, limit)) {
            if (unsent_.size() == commandSize)
                Forget(); // the bridge has heard nothing of it
            if (FinishInterrupted() == 0)
                Select(ChipSelect::Off);
            return {Failed, status};
        }
        return {Select(ChipSelect::Off) ? Done : ChipSelectFailed, 0, std::move(received)};
    }

    bool FailTransfer(const sRequest&, sAnswer& answer, int) const override
    {
        return Fail(answer, ErrorCode::PortWriteFailed);
    }

    /// The low bits of a channel's word slow its clock: the small DataFlash needs that, the large one does
    /// not.
    bool TuneFor(FlashType type, sAnswer& answer) override
    {
        constexpr std::uint8_t kClockBits = 0x07;
        constexpr std::uint8_t kSlowClock = 0x03;

        std::array<std::uint8_t, kChannelCount> words{};
        bool tuned = Select(ChipSelect::Exclusive) && device_.Get(kGetSpiWords, words) == 0;
        if (tuned && type != FlashType::Nor) {
            const int old = words[kCardChannel];
            const auto word =
                static_cast<std::uint8_t>(type == FlashType::Type3 ? old | kSlowClock : old & ~kClockBits);
            tuned = device_.Set(kSetSpiWord, {kCardChannel, word}) == 0;
        }
        return (tuned && Select(ChipSelect::Off)) || Fail(answer, ErrorCode::PortOpenFailed);
    }

private:
    bool Select(ChipSelect mode)
    {
        return device_.Set(kSetChipSelect, {kCardChannel, static_cast<std::uint8_t>(mode)}) == 0;
    }

    /// Moves what is left of the current command.
    UsbStatus Proceed(Bytes& received, std::chrono::milliseconds limit)
    {
        received.resize(unread_);
        const UsbDevice::Exchanged moved = device_.Exchange(unsent_, received, limit);
        received.resize(moved.Received);
        unsent_.erase(unsent_.begin(), unsent_.begin() + moved.Sent);
        unread_ = moved.Status == 0 ? 0 : unread_ - moved.Received;
        return moved.Status;
    }

    /// A bridge whose command broke off would take the next one for its data, and answer it with stale bytes.
    /// Nor may it get a control request before then.
    UsbStatus FinishInterrupted()
    {
        constexpr std::chrono::milliseconds kLimit(500);
        Bytes stale;
        return unsent_.empty() && unread_ == 0 ? 0 : Proceed(stale, kLimit);
    }

    void Forget()
    {
        unsent_.clear();
        unread_ = 0;
    }

    UsbDevice device_;
    Bytes unsent_;
    std::size_t unread_ = 0;
};

} // namespace

std::vector<AdapterEntry> RefreshCp2130List()
{
    const QString kind = QString::asprintf("vid:%04x - pid:%04x - serial:", kCp2130.Vendor, kCp2130.Product);
    std::vector<AdapterEntry> entries;
    for (const QString& serial : ListUsbDevices(kCp2130))
        entries.push_back({serial, kind + serial, static_cast<int>(entries.size())});
    return entries;
}

std::unique_ptr<SpiBridge> OpenCp2130(const sRequest& request, sAnswer& answer)
{
    UsbDevice device;
    const UsbStatus opened = device.Open(kCp2130, request.AdapterIndex);
    if (!NoteAdapterOpening(request, answer, {ErrorCode{opened}, UsbStatusText(opened)}))
        return nullptr;

    auto bridge = std::make_unique<Cp2130>(std::move(device));
    if (const UsbStatus status = bridge->MarkInUse(true)) {
        LogExchange(request, "Не удалось начать работу с CPIO устройствf " + request.AdapterName + ':' +
                                 ErrorText(ErrorCode{status}));
        Fail(answer, ErrorCode{status}, UsbStatusText(status));
        return nullptr;
    }
    return bridge;
}

} // namespace tamiq
