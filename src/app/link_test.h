#pragma once

#include "app/operations.h"

namespace tamiq {

/// "Набрать номер": opens the prepared link and leaves it open.
bool TestLink(Job& job);

/// "Разорвать соединение/Закрыть COM-порт"
void HangUpLink(Workbench& window);

/// Asks the hub about the notifier that was offline. False when there is nothing more to watch.
bool WatchNotifier(Workbench& window);

} // namespace tamiq
