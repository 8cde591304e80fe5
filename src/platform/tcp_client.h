#pragma once

#include "platform/byte_stream.h"

namespace tamiq {

struct TcpEndpoint {
    QString Host;
    int Port = 0;

    bool operator==(const TcpEndpoint&) const = default;
};

/// The connection to a ModBus/TCP gateway, a converter or the hub.
class TcpClient {
public:
    OpenStatus Connect(const TcpEndpoint& endpoint, Wiring& wiring, std::chrono::milliseconds limit);
    void Disconnect() { stream_.reset(); }
    bool Connected() const { return stream_ && stream_->IsAlive(); }
    /// As last connected.
    const TcpEndpoint& Endpoint() const { return endpoint_; }

    /// Drops whatever has arrived so far, then sends.
    bool WriteRequest(ByteView bytes, std::chrono::milliseconds limit);
    /// Returns as soon as there is anything. Empty after `limit`, or when the connection is gone.
    Bytes Receive(std::chrono::milliseconds limit);

private:
    /// Each wait holds on to it, for the user may disconnect meanwhile.
    std::shared_ptr<ByteStream> stream_;
    TcpEndpoint endpoint_;
};

} // namespace tamiq
