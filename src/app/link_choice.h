#pragma once

#include "app/workbench.h"

namespace tamiq {

/// Lists the USB card adapters that are plugged in, and gives the code by which a card is reached.
ConnectionCode RefreshAdapterLists(MainPages& ui);

/// Sets `ChosenConnectionCode` from the two protocol choices. For "Флэш" it looks for USB adapters first.
ConnectionCode ConnectionCodeFromChoice(Workbench& window);

/// Makes every page follow the chosen protocol, and loads the meter's settings for it.
void rgConnectTypeClick(Workbench& window);
void cmbPriborNumberChange(Workbench& window);

ConnectionInputs ReadConnectionInputs(const Workbench& window);

/// Fills the request from the controls. An input that will not do is reported.
bool PrepareLink(Workbench& window, ConnectionCode code);

/// Names the device behind the port number in that field's hint.
void ShowPortHint(Workbench& window);

} // namespace tamiq
