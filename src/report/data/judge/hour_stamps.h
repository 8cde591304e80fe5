#pragma once

#include "device/answer.h"

namespace tamiq {

/// A record may be stamped with the time of the record before or after it, while the hour that it closes has
/// none: of two records of one time, the run-time counter tells which closes the hour beside it. That one
/// takes the hour's time, in a transducer's records, a virtual channel's and its members' alike. One written
/// again minutes after the record before it, with that record's stamp, takes the time that its run time
/// since tells.
void TimeHoursStampedAsTheirNeighbours(sAnswer& answer);
/// Whether `TimeHoursStampedAsTheirNeighbours` would give any record another time.
bool HasHoursStampedAsTheirNeighbours(const sAnswer& answer);

} // namespace tamiq
