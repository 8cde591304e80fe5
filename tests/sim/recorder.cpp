#include "sim/recorder.h"

#include "sim/meter/fields.h"
#include "sim/meter/function70.h"
#include "sim/meter/registers.h"

namespace tamiq::sim {

namespace {

enum Function {
    kReadRegisters = 0x03,
    kWriteRegisters = 0x10,
    kSlaveId = 0x11,
    kRelay = 0x37,
    kNative = 0x46
};

constexpr int kMaxRegisters = 125;
constexpr std::uint8_t kNoTransducer = 4;

int WordBe(const Bytes& request, int at)
{
    return request[at] << 8 | request[at + 1];
}

/// Turns registers from the order of the wire into that of memory, or back.
Bytes Swapped(std::span<const std::uint8_t> values)
{
    Bytes swapped(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        swapped[i] = values[i ^ 1];
    return swapped;
}

Bytes Prefixed(Bytes head, const Bytes& data)
{
    Append(head, data);
    return head;
}

Bytes Counted(const Bytes& data)
{
    return Prefixed({static_cast<std::uint8_t>(data.size())}, data);
}

/// Puts address and function before the data that `answer` gives, or makes an exception of its refusal.
Bytes Respond(const Bytes& request, const std::function<Bytes()>& answer)
{
    try {
        return Prefixed({request[0], request[1]}, answer());
    } catch (const Refusal& refusal) {
        return {request[0], static_cast<std::uint8_t>(request[1] | 0x80), refusal.Code};
    }
}

Bytes ReadRegisters(const Bytes& request, const std::function<Bytes(int first, int count)>& read)
{
    Require(request[1] == kReadRegisters, Recorder::kIllegalFunction);
    Require(request.size() == 6 && Within(WordBe(request, 4), 1, kMaxRegisters));
    return Counted(Swapped(read(WordBe(request, 2), WordBe(request, 4))));
}

/// Model 6 reports itself as a variant of model 7.
Bytes SlaveId(const Meter& meter)
{
    const bool variant = meter.Model == 6;
    return Counted(ToCp866(QString::asprintf("VD%d-%03d-%02d-%d%c", variant ? 7 : meter.Model, meter.Firmware,
                                             meter.FlashType, ChannelRoom(meter), variant ? '6' : ' ')));
}

} // namespace

class Recorder::Firmware {
public:
    Firmware(Meter meter, const Recorder& habits)
        : Unit(std::move(meter)), Native(Unit, habits), registers_(Unit, habits), habits_(habits)
    {
    }

    Bytes Answer(const Bytes& request)
    {
        switch (request[1]) {
        case kSlaveId: Require(habits_.KnowsSlaveId, kIllegalFunction); return SlaveId(Unit.State());
        case kWriteRegisters: return WriteRegisters(request);
        case kRelay: return Relay({request.begin() + 2, request.end()});
        case kNative: {
            const Bytes data = Native.Answer(request);
            return Prefixed({request[2]}, data);
        }
        default:
            return ReadRegisters(request,
                                 [&](int first, int count) { return registers_.Read(first, count); });
        }
    }

    Device Unit;
    Function70 Native;

private:
    Bytes WriteRegisters(const Bytes& request)
    {
        constexpr int kHeadSize = 7;
        Require(request.size() > kHeadSize);
        const int byteCount = request[kHeadSize - 1];
        Require(byteCount == 2 * WordBe(request, 4) && std::ssize(request) == kHeadSize + byteCount);
        registers_.Write(WordBe(request, 2), Swapped(Slice(request, kHeadSize, byteCount)));
        return {request.begin() + 2, request.begin() + 6};
    }

    /// A request for the recorder's own address goes to its first transducer.
    Bytes Relay(const Bytes& inner)
    {
        Require(inner.size() >= 2);
        const Meter& meter = Unit.State();
        int number = inner[0] == meter.Address ? 1 : 0;
        for (int k = 1; k <= ChannelCount(meter); ++k) {
            if (meter.PP(k).Connected && meter.PP(k).Address == inner[0])
                number = k;
        }
        Require(number != 0, kNoTransducer);
        const auto read = [&](int first, int count) { return Unit.ReadTransducer(number, first, count); };
        return Respond(inner, [&] { return ReadRegisters(inner, read); });
    }

    Registers registers_;
    const Recorder& habits_;
};

Recorder::Recorder(Meter meter) : firmware_(std::make_unique<Firmware>(std::move(meter), *this)) {}

Recorder::~Recorder() = default;

std::optional<Bytes> Recorder::Answer(const Bytes& request)
{
    if (request.size() < 2 || request[0] != State().Address)
        return std::nullopt;
    Requests.push_back(request);
    return Respond(request, [&] { return firmware_->Answer(request); });
}

Bytes Recorder::TakePrintout()
{
    return firmware_->Native.TakePrintout();
}

const Meter& Recorder::State() const
{
    return firmware_->Unit.State();
}

void Recorder::Change(const std::function<void(Meter&)>& change)
{
    firmware_->Unit.Change(change);
}

Memory& Recorder::Flash()
{
    return firmware_->Unit.Flash();
}

} // namespace tamiq::sim
