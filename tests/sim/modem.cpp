#include "sim/modem.h"

#include <utility>

namespace tamiq::sim {

Reply Modem::Hear(const Bytes& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    if (text == "+++") {
        online_ = false;
        return Execute(text);
    }
    if (online_)
        return remote_ ? remote_->Hear(bytes) : Reply();

    Reply reply;
    for (const char character : text) {
        if (character == '\n')
            continue;
        if (Echoes)
            reply.push_back({{static_cast<std::uint8_t>(character)}});
        if (character != '\r') {
            line_ += character;
            continue;
        }
        for (Burst& burst : Execute(std::exchange(line_, {})))
            reply.push_back(std::move(burst));
    }
    return reply;
}

Reply Modem::Execute(const std::string& command)
{
    Commands.push_back(command);
    const bool dials = command.starts_with("ATD");
    const std::string result = dials ? DialResult : Results.contains(command) ? Results.at(command) : "OK";
    if (command.empty() || result.empty())
        return {};
    online_ = dials && result.starts_with("CONNECT");
    const std::string line = "\r\n" + result + "\r\n";
    return {{{line.begin(), line.end()}, dials ? DialTime : std::chrono::milliseconds()}};
}

} // namespace tamiq::sim
