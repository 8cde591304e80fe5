#pragma once

#include "device/answer.h"
#include "device/request.h"

// The archives of channel `request.PPNumber` by function 70. What arrived before a failure stays stored.
namespace tamiq {

// The whole daily archive, in place of what the array held.
bool RequestDays(sRequest& request, sAnswer& answer);    ///< `DailyRecords33`
bool RequestDaysExt(sRequest& request, sAnswer& answer); ///< `DailyRecords59`

// The records of one date, behind those that the array holds.
bool RequestDaysByDate(sRequest& request, sAnswer& answer, Date date); ///< `DailyAvgRecords61`
bool RequestHours(sRequest& request, sAnswer& answer, Date date);      ///< `HourlyRecords33`
bool RequestHoursExt(sRequest& request, sAnswer& answer, Date date);   ///< `HourlyRecords52`
bool RequestEvents(sRequest& request, sAnswer& answer, Date date);     ///< `EventRecords`

} // namespace tamiq
