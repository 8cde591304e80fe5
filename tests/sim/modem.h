#pragma once

#include "sim/wire.h"

#include <string>

namespace tamiq::sim {

/// A Hayes modem. Once it has connected, it passes everything on to the remote peer until "+++".
class Modem : public Peer {
public:
    explicit Modem(Peer* remote = nullptr) : remote_(remote) {}

    Reply Hear(const Bytes& bytes) override;

    bool Echoes = true;
    /// What dialling ends with; empty for silence.
    std::string DialResult = "CONNECT 9600";
    std::chrono::milliseconds DialTime{0};
    /// The result of particular commands, empty for silence. All others are "OK".
    std::map<std::string, std::string> Results;

    /// The command lines and escapes heard, oldest first.
    std::vector<std::string> Commands;

private:
    Reply Execute(const std::string& command);

    Peer* remote_;
    std::string line_;
    bool online_ = false;
};

} // namespace tamiq::sim
