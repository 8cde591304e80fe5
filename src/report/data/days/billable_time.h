#pragma once

#include "device/answer.h"

namespace tamiq {

/// The end of the time that a report may bill. The recorder writes an hour's record at the hour's end, so
/// the hour in which it was read had not yet been kept, and the hours after it had not come. A record of a
/// later time, as after the clock was set back, shows that the hours up to it had come. Without the clock,
/// as where the run read no common block, nothing is cut.
DateTime BillableUntil(const sAnswer& answer);

} // namespace tamiq
