#include "flash/media/ft4222.h"

#include "platform/ftdi_libraries.h"

#include <QByteArray>

#include <utility>

namespace tamiq {
namespace {

class Ft4222 final : public SpiBridge {
public:
    Ft4222(const FtdiFunctions& library, FtdiHandle handle) : library_(library), handle_(handle) {}
    ~Ft4222() override { library_.FT_Close(handle_); }

    SpiTransfer Transfer(ByteView sent, std::chrono::milliseconds) override
    {
        constexpr int kEndsTransaction = 1;
        if (!std::in_range<std::uint16_t>(sent.size()))
            throw std::length_error("an FT4222 transfer has a 16-bit length");

        Bytes out(sent.begin(), sent.end());
        Bytes in(sent.size());
        std::uint16_t moved = 0;
        if (const FtdiStatus status = library_.FT4222_SPIMaster_SingleReadWrite(
                handle_, in.data(), out.data(), static_cast<std::uint16_t>(out.size()), &moved,
                kEndsTransaction))
            return {SpiTransfer::Outcome::Failed, static_cast<int>(status)};
        in.resize(std::min<std::size_t>(moved, in.size()));
        return {.Received = std::move(in)};
    }

    bool FailTransfer(const sRequest& request, sAnswer& answer, int status) const override
    {
        return Check(request, answer, status, "SPI Master Single ReadWrite", ErrorCode::AdapterReadFailed);
    }

    bool SetUp(const sRequest& request, sAnswer& answer) override
    {
        constexpr int kActiveLow = 0;
        std::uint16_t maxTransferSize = 0;
        return SetClock(request, answer) && StartMaster(request, answer) &&
               Check(request, answer, library_.FT4222_GetMaxTransferSize(handle_, &maxTransferSize),
                     "Get Max Transfer Size", ErrorCode::AdapterInit75) &&
               Check(request, answer, library_.FT4222_SPIMaster_SetCS(handle_, kActiveLow), "Set ChipSelect",
                     ErrorCode::AdapterInit76);
    }

private:
    static bool Check(const sRequest& request, sAnswer& answer, FtdiStatus status, const QString& call,
                      ErrorCode failure)
    {
        if (status == 0)
            return Succeed(answer);
        LogExchange(request, QString("Error %1 %2").arg(status).arg(call));
        return Fail(answer, failure, static_cast<int>(status));
    }

    bool SetClock(const sRequest& request, sAnswer& answer)
    {
        constexpr int kUsualClock = 2;
        constexpr int kFallbackClock = 1;
        const auto set = [&](int clock) {
            return Check(request, answer, library_.FT4222_SetClock(handle_, clock),
                         QString("SetClock on %1").arg(clock), ErrorCode::AdapterInit73);
        };
        const int chosen = request.Ft4222.ClockMHz;
        return chosen >= 0 ? set(chosen) : set(kUsualClock) || set(kFallbackClock);
    }

    /// With the smallest clock divider that the bridge accepts.
    bool StartMaster(const sRequest& request, sAnswer& answer)
    {
        constexpr int kLastDivider = 9;
        constexpr int kSingleLine = 1;
        constexpr std::uint8_t kFirstSlave = 1;
        for (int divider = 0; divider <= kLastDivider; ++divider) {
            const FtdiStatus status =
                library_.FT4222_SPIMaster_Init(handle_, kSingleLine, divider, request.Ft4222.ClockPolarity,
                                               request.Ft4222.ClockPhase, kFirstSlave);
            if (Check(request, answer, status, QString("SPI Master Init on Clock Divider %1").arg(divider),
                      ErrorCode::AdapterInit74))
                return true;
        }
        return false;
    }

    FtdiFunctions library_;
    FtdiHandle handle_;
};

std::vector<FtdiNode> FtdiNodes()
{
    const FtdiFunctions* const library = Ftdi();
    std::uint32_t count = 0;
    if (!library || library->FT_CreateDeviceInfoList(&count) != 0 || count == 0)
        return {};
    std::vector<FtdiNode> nodes(count);
    if (library->FT_GetDeviceInfoList(nodes.data(), &count) != 0)
        return {};
    nodes.resize(std::min<std::size_t>(count, nodes.size()));
    return nodes;
}

bool IsFt4222(const FtdiNode& node)
{
    const auto& text = node.Description;
    return QByteArray(text.data(), qstrnlen(text.data(), text.size())).contains("FT4222");
}

} // namespace

std::vector<AdapterEntry> RefreshFt4222List()
{
    const std::vector<FtdiNode> nodes = FtdiNodes();
    std::vector<AdapterEntry> entries;
    for (int index = 0; index < std::ssize(nodes); ++index) {
        if (!IsFt4222(nodes[index]))
            continue;
        const QString name = QString("FTDI-%1-%2").arg(nodes[index].Id).arg(index + 1);
        entries.push_back({name, name, index});
        ++index; // the same bridge's second interface
    }
    return entries;
}

std::unique_ptr<SpiBridge> OpenFt4222(const sRequest& request, sAnswer& answer)
{
    const FtdiFunctions* const library = Ftdi();
    FtdiHandle handle = nullptr;
    const ErrorCode code = library ? static_cast<ErrorCode>(library->FT_Open(request.AdapterIndex, &handle))
                                   : ErrorCode::D2xxMissing;
    if (!NoteAdapterOpening(request, answer, {code}))
        return nullptr;
    return std::make_unique<Ft4222>(*library, handle);
}

} // namespace tamiq
