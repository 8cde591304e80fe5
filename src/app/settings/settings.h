#pragma once

#include "app/workbench.h"

// The settings file is read and written anew each time, so a change made by hand meanwhile is not lost.
namespace tamiq {

/// Fills the controls from the main sections, and the list of meters from the names of the link sections. A
/// file that is there but cannot be read leaves the defaults, and the user is told.
void LoadSettingsFromIni(Workbench& window);
/// Tells the user when the settings file is there but cannot be read, as loading does. Its settings are then
/// the defaults, and nothing is written into it.
void CheckSettingsFile(Workbench& window);
/// A file that cannot be written stays as it is, and the user is told.
void SaveSettingsToIni(Workbench& window);

// The link settings of one meter over the chosen connection. Loading changes nothing when there are none.
void LoadDeviceConnectParams(Workbench& window, int priborNumber);
void SaveDeviceConnectParams(Workbench& window, int priborNumber);

/// The keys "COMn" of the section "Ports".
PortMap LoadPortMap(const QString& settingsFile);

} // namespace tamiq
