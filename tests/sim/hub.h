#pragma once

#include "sim/slave.h"

#include <string>

namespace tamiq::sim {

/// The hub at address 0. After a login it passes requests on to the recorder behind that notifier.
class Hub : public Slave {
public:
    static constexpr std::uint8_t kUnknownNotifier = 2;

    explicit Hub(Slave& recorder) : recorder_(recorder) {}

    std::optional<Bytes> Answer(const Bytes& request) override;

    std::string Imei = "123456789012345";
    std::string Serial = "54321";
    bool NotifierOnline = true;

private:
    Bytes Login(const Bytes& request);
    Bytes Status() const;

    Slave& recorder_;
    bool loggedIn_ = false;
};

} // namespace tamiq::sim
