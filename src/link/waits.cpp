#include "link/waits.h"

#include <algorithm>

namespace tamiq {

using std::chrono::milliseconds;

bool WaitUnlessCancelled(sRequest& request, milliseconds duration)
{
    constexpr milliseconds kGlance(50);
    for (milliseconds left = duration; left.count() > 0; left -= kGlance) {
        request.Clock->Pause(std::min(left, kGlance));
        if (request.CancelRequested())
            return false;
    }
    return true;
}

void LetLateAnswersPass(sRequest& request, int count, std::chrono::microseconds delay)
{
    if (!IsLiveLink(request.ConnectionCode) || IsMbTcpLink(request.ConnectionCode))
        return;
    const milliseconds seen = std::min<milliseconds>(std::chrono::ceil<milliseconds>(delay), request.Timeout);
    WaitUnlessCancelled(request, 2 * count * seen);
}

} // namespace tamiq
