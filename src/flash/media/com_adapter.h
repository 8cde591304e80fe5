#pragma once

#include "device/answer.h"
#include "device/exchange_log.h"
#include "device/request.h"

// The card reader that the PC sees as a serial port. It reads the card by itself, a page for each request.
namespace tamiq {

/// The rate at which the adapter starts.
constexpr int kComAdapterBaudRate = 9600;

/// Opens the request's port, and takes it and the adapter to the working rate.
bool ComAdapterConnect(sRequest& request, sAnswer& answer);

enum class ProbeResult { NotSent, Silent, Answered };

/// An adapter that answers also tells `request.FastAdapter`.
ProbeResult ComAdapterProbe(sRequest& request, sAnswer& answer);

/// A flash type outside 1 to 7 passes, with no channels and the geometry as it was.
bool ComAdapterIdentify(sRequest& request, sAnswer& answer);

/// Takes the adapter, and then the port, to `request.BaudRate`.
bool ComAdapterSetBaud(sRequest& request, sAnswer& answer);

bool ComAdapterReadPage(sRequest& request, sAnswer& answer, int page, const Secrets& secrets = {});

} // namespace tamiq
