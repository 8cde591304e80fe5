#pragma once

#include "app/operations.h"

// The operations that change a recorder, each with its input taken from the window.
namespace tamiq {

bool ChangeMediumJob(Job& job);
bool SetReportHourJob(Job& job);
bool SetDateTimeJob(Job& job);
bool ConnectPPJob(Job& job);
bool DisconnectPPJob(Job& job);
bool WritePlantNamesJob(Job& job);

} // namespace tamiq
