#pragma once

#include "app/operations.h"

namespace tamiq {

// Both checks close the main window once an update is installed. The first is silent when there is none.
bool CheckUpdateAtStartUp(Job& job);
bool btCheckUpdateClick(Job& job);

bool btAccessToFTPClick(Job& job);

} // namespace tamiq
