#include "sim/hub.h"

namespace tamiq::sim {

std::optional<Bytes> Hub::Answer(const Bytes& request)
{
    if (request.at(0) != 0)
        return loggedIn_ && NotifierOnline ? recorder_.Answer(request) : std::nullopt;
    if (request.at(1) == 0x10)
        return Login(request);
    if (loggedIn_ && request == Bytes{0, 0x03, 0, 0, 0, 12})
        return Status();
    return Bytes{0, static_cast<std::uint8_t>(request[1] | 0x80), 1};
}

Bytes Hub::Login(const Bytes& request)
{
    const Bytes head{0, 0x10, 0, 0, 0, 10};
    Bytes expected = head;
    for (auto [text, size] : {std::pair(Imei, 15), std::pair(Serial, 5)}) {
        text.resize(size);
        expected.insert(expected.end(), text.begin(), text.end());
    }
    loggedIn_ = request == expected;
    return loggedIn_ ? head : Bytes{0, 0x90, kUnknownNotifier};
}

/// Register 0 tells whether the notifier is online; each other one holds 0x100 plus its number.
Bytes Hub::Status() const
{
    Bytes answer{0, 0x03, 24, 0, NotifierOnline};
    for (std::uint8_t number = 1; number < 12; ++number)
        answer.insert(answer.end(), {1, number});
    return answer;
}

} // namespace tamiq::sim
