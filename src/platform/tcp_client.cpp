#include "platform/tcp_client.h"

namespace tamiq {

OpenStatus TcpClient::Connect(const TcpEndpoint& endpoint, Wiring& wiring, std::chrono::milliseconds limit)
{
    Disconnect();
    endpoint_ = endpoint;
    Opened<ByteStream> opened = wiring.Connect(endpoint.Host, endpoint.Port, limit);
    stream_ = std::move(opened.Line);
    return opened.Status;
}

bool TcpClient::WriteRequest(ByteView bytes, std::chrono::milliseconds limit)
{
    if (!stream_)
        return false;
    stream_->DiscardInput();
    return stream_->Send(bytes, limit);
}

Bytes TcpClient::Receive(std::chrono::milliseconds limit)
{
    constexpr std::size_t kLargestPiece = 4096;
    return stream_ ? stream_->Receive(kLargestPiece, limit) : Bytes();
}

} // namespace tamiq
