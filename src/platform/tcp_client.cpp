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
    const std::shared_ptr<ByteStream> stream = stream_;
    if (!stream)
        return false;
    stream->DiscardInput();
    return stream->Send(bytes, limit);
}

Bytes TcpClient::Receive(std::chrono::milliseconds limit)
{
    constexpr std::size_t kLargestPiece = 4096;
    const std::shared_ptr<ByteStream> stream = stream_;
    return stream ? stream->Receive(kLargestPiece, limit) : Bytes();
}

} // namespace tamiq
