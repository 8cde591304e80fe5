#pragma once

#include "app/workbench.h"

namespace tamiq {

/// The file in the user's configuration folder that permits the double click.
constexpr const char* kServiceMarker = "service-mode";

/// A double click on the caption "Связь". It does nothing for a user without the marker.
void ToggleServiceModeByCaption(Workbench& window);

/// Ctrl+Shift+F12 in the field "№ ПП".
void ToggleServiceModeByChord(Workbench& window);

} // namespace tamiq
