#pragma once

#include "device/request.h"

namespace tamiq {

/// False as soon as the user asks to stop.
bool WaitUnlessCancelled(sRequest& request, std::chrono::milliseconds duration);

/// Only ModBus/TCP says which request an answer belongs to. In the other framings one that comes late would
/// be taken for the next request's: another page's bytes, another day's records. So each of `count` answers
/// that may still come is given twice the `delay` seen so far, or twice the time-out if that is less. The
/// next request purges them.
void LetLateAnswersPass(sRequest& request, int count, std::chrono::microseconds delay);

} // namespace tamiq
