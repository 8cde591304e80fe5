#include "platform/message_pump.h"

#include <QCoreApplication>

#include <chrono>

namespace tamiq {

void PumpMessages()
{
    using Steady = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kInterval(40);
    static Steady::time_point lastRun;

    if (Steady::now() - lastRun < kInterval)
        return;
    QCoreApplication::processEvents();
    lastRun = Steady::now();
}

} // namespace tamiq
