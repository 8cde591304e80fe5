#include "platform/clock.h"

#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <thread>

namespace tamiq {
namespace {

class RealClock final : public Clock {
public:
    DateTime Now() const override
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return DateTime(std::chrono::seconds(now + local.tm_gmtoff));
    }

    std::chrono::microseconds Elapsed() const override
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }

    void Pause(std::chrono::milliseconds duration) override
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        QEventLoop loop;
        QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        // Once the application is quitting a loop returns at once, but a device still needs its pause.
        std::this_thread::sleep_until(end);
    }
};

} // namespace

Clock& SystemClock()
{
    static RealClock clock;
    return clock;
}

} // namespace tamiq
