#pragma once

#include "sim/wire.h"

#include <QString>

#include <thread>

namespace tamiq::sim {

/// Serves a peer on a real pseudo-terminal or loopback socket, in a thread of its own, until it is destroyed.
/// Touch the peer only while no request is under way.
class Server {
public:
    enum class Medium { PseudoTerminal, Loopback };

    Server(Peer& peer, Medium medium);
    ~Server();

    /// The pseudo-terminal's path.
    QString Device() const { return device_; }
    /// The TCP port on 127.0.0.1, which takes one connection after another.
    int Port() const { return port_; }

private:
    void OpenTerminal();
    void Listen();
    void Accept();
    void Talk(int line);
    bool Say(int line, const Reply& reply);
    bool Await(int descriptor, short event, int milliseconds = -1) const;

    Peer& peer_;
    QString device_;
    int port_ = 0;
    int stop_ = -1;
    int served_ = -1;   ///< the terminal's master side, or the listening socket
    int terminal_ = -1; ///< held open, so that the master side outlives each client
    std::thread thread_;
};

} // namespace tamiq::sim
