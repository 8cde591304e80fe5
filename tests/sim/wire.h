#pragma once

#include "sim/slave.h"

#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace tamiq::sim {

/// Bytes that go out together.
struct Burst {
    Bytes Data;
    std::chrono::milliseconds Delay{}; ///< after the request, or after the burst before it
    bool ThenCloses = false;
};

using Reply = std::vector<Burst>;

/// The far end of a serial line or of a TCP connection.
class Peer {
public:
    virtual ~Peer() = default;

    /// What it says unasked when the line opens.
    virtual Reply Greet() { return {}; }
    virtual Reply Hear(const Bytes& bytes) = 0;
};

/// What becomes of an answer's frame on its way.
using Fault = std::function<Reply(Bytes frame)>;

Fault Drop();
Fault Delay(std::chrono::milliseconds delay);
Fault Split(std::size_t pieceSize, std::chrono::milliseconds gap = std::chrono::milliseconds(5));
/// The frame twice in a row.
Fault Repeat();
/// Flips bits of one byte. A negative position counts from the end; ModBus/TCP has no means to notice.
Fault Corrupt(int position = -3, std::uint8_t bits = 0x01);
Fault Truncate(std::size_t size);
Fault CloseAfter(std::size_t size);
Fault Replace(Bytes frame);

/// TCP-Direct is `Rtu` over a socket.
enum class Protocol { Rtu, Ascii, MbTcp };

/// Puts a slave on a line: checks and strips the frames of requests, and frames its answers.
class Wire : public Peer {
public:
    Wire(Slave& slave, Protocol protocol) : slave_(slave), protocol_(protocol) {}

    Reply Greet() override;
    Reply Hear(const Bytes& bytes) override;

    /// Every intact request as it was framed. Its index here is its number below.
    std::vector<Bytes> Frames;
    std::map<std::size_t, Fault> Faults;
    /// For the answers that `Faults` does not name.
    Fault EveryAnswer;
    /// The slave never hears these.
    std::set<std::size_t> LostRequests;
    Reply Greeting;

private:
    std::optional<Bytes> TakeRequest(const Bytes& bytes);
    Bytes Frame(Bytes message) const;

    Slave& slave_;
    Protocol protocol_;
    Bytes pending_;
};

/// A slave that a function plays.
class ScriptedSlave : public Slave {
public:
    using Script = std::function<std::optional<Bytes>(const Bytes& request)>;

    explicit ScriptedSlave(Script script) : script_(std::move(script)) {}
    /// Gives every request the same answer.
    explicit ScriptedSlave(Bytes answer) : script_([answer](const Bytes&) { return answer; }) {}

    std::optional<Bytes> Answer(const Bytes& request) override { return script_(request); }

private:
    Script script_;
};

} // namespace tamiq::sim
