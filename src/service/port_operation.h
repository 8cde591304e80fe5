#pragma once

#include "run/run_context.h"

// The steps that the searches and the modem setup share: they work on a serial port, not on a known meter.
namespace tamiq {

/// Begins the run with its log in front.
void BeginPortOperation(RunContext& run);

/// Logs the attempt and connects. A failure is left for `ReportNoConnection`.
bool ConnectToPort(RunContext& run);
bool ReportNoConnection(RunContext& run);

/// True when a port of this number exists and is free. It becomes the request's port, and is left closed.
bool ProbePort(sRequest& request, int portNumber);

/// Logs that the port is closed, and closes it.
void ClosePort(RunContext& run);

} // namespace tamiq
