#include "sim/wire.h"

#include "sim/meter/fields.h"

#include <QByteArray>

#include <algorithm>
#include <numeric>
#include <utility>

namespace tamiq::sim {
namespace {

constexpr std::size_t kTcpHeaderSize = 6;

std::uint8_t Lrc(const Bytes& bytes)
{
    return static_cast<std::uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0));
}

Bytes AsciiFrame(Bytes message)
{
    message.push_back(Lrc(message));
    const QByteArray raw(reinterpret_cast<const char*>(message.data()), std::ssize(message));
    const QByteArray text = ':' + raw.toHex().toUpper() + "\r\n";
    return {text.begin(), text.end()};
}

/// Nothing unless `frame` is exactly one intact frame.
std::optional<Bytes> Unframe(Protocol protocol, const Bytes& frame)
{
    constexpr std::size_t kShortestFrame = 4;
    if (frame.size() < kShortestFrame)
        return std::nullopt;

    if (protocol == Protocol::Rtu)
        return LineCrc(frame) == 0 ? std::optional(Bytes(frame.begin(), frame.end() - 2)) : std::nullopt;
    if (protocol == Protocol::MbTcp) {
        const bool whole = frame.size() > kTcpHeaderSize && frame[2] == 0 && frame[3] == 0 &&
                           frame.size() == kTcpHeaderSize + (frame[4] << 8 | frame[5]);
        return whole ? std::optional(Bytes(frame.begin() + kTcpHeaderSize, frame.end())) : std::nullopt;
    }
    const QByteArray raw =
        QByteArray::fromHex(QByteArray(reinterpret_cast<const char*>(frame.data()), std::ssize(frame)));
    const Bytes message(raw.begin(), raw.end() - std::min<qsizetype>(raw.size(), 1));
    return AsciiFrame(message) == frame ? std::optional(message) : std::nullopt;
}

Bytes Front(Bytes frame, std::size_t size)
{
    frame.resize(std::min(size, frame.size()));
    return frame;
}

} // namespace

Fault Drop()
{
    return [](const Bytes&) { return Reply(); };
}

Fault Delay(std::chrono::milliseconds delay)
{
    return [delay](Bytes frame) { return Reply{{std::move(frame), delay}}; };
}

Fault Split(std::size_t pieceSize, std::chrono::milliseconds gap)
{
    return [=](const Bytes& frame) {
        Reply reply;
        for (std::size_t at = 0; at < frame.size(); at += pieceSize)
            reply.push_back({Front({frame.begin() + at, frame.end()}, pieceSize), gap});
        return reply;
    };
}

Fault Repeat()
{
    return [](const Bytes& frame) { return Reply{{frame}, {frame}}; };
}

Fault Corrupt(int position, std::uint8_t bits)
{
    return [=](Bytes frame) {
        frame.at(position < 0 ? frame.size() + position : position) ^= bits;
        return Reply{{std::move(frame)}};
    };
}

Fault Truncate(std::size_t size)
{
    return [size](Bytes frame) { return Reply{{Front(std::move(frame), size)}}; };
}

Fault CloseAfter(std::size_t size)
{
    return [size](Bytes frame) { return Reply{{.Data = Front(std::move(frame), size), .ThenCloses = true}}; };
}

Fault Replace(Bytes frame)
{
    return [frame](const Bytes&) { return Reply{{frame}}; };
}

Reply Wire::Greet()
{
    pending_.clear();
    return Greeting;
}

Reply Wire::Hear(const Bytes& bytes)
{
    const std::size_t number = Frames.size();
    const std::optional<Bytes> request = TakeRequest(bytes);
    if (!request || LostRequests.contains(number))
        return {};
    const std::optional<Bytes> answer = slave_.Answer(*request);
    if (!answer)
        return {};

    const Fault& fault = Faults.contains(number) ? Faults.at(number) : EveryAnswer;
    Reply reply = fault ? fault(Frame(*answer)) : Reply{{Frame(*answer)}};
    if (Bytes printout = slave_.TakePrintout(); !printout.empty() && !reply.empty())
        reply.push_back({std::move(printout)});
    return reply;
}

std::optional<Bytes> Wire::TakeRequest(const Bytes& bytes)
{
    // Bytes that are a frame by themselves begin anew, as they would after a silence on the line.
    if (Unframe(protocol_, bytes))
        pending_.clear();
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::optional<Bytes> request = Unframe(protocol_, pending_);
    if (request)
        Frames.push_back(std::exchange(pending_, {}));
    return request;
}

Bytes Wire::Frame(Bytes message) const
{
    if (protocol_ == Protocol::Ascii)
        return AsciiFrame(std::move(message));

    const bool tcp = protocol_ == Protocol::MbTcp;
    const std::size_t word = tcp ? message.size() : LineCrc(message);
    const auto high = static_cast<std::uint8_t>(word >> 8);
    const auto low = static_cast<std::uint8_t>(word);
    if (tcp)
        message.insert(message.begin(), {Frames.back()[0], Frames.back()[1], 0, 0, high, low});
    else
        message.insert(message.end(), {low, high});
    return message;
}

} // namespace tamiq::sim
