#pragma once

#include "device/answer.h"
#include "device/request.h"

// A transducer hangs behind the recorder on a line of its own, and the recorder passes requests on to it.
namespace tamiq {

struct RelayRoute {
    Bytes HopAddresses; ///< one to five relays, the recorder first
    std::uint8_t Target = 0;
};

/// Holding registers of the route's target into `answer.Payload`, each low byte first.
bool ReadRelayedRegs(sRequest& request, sAnswer& answer, const RelayRoute& route, int first, int count);

/// Words of transducer `request.PPNumber` into `answer.Payload`: by the service
/// memory read on a service link, else through the relay. Needs the common block.
bool ReadPPWords(sRequest& request, sAnswer& answer, int first, int count);

/// The working variables of transducer `request.PPNumber` into `answer.PPRam`. Needs the common block.
bool ReadPPRamRelayed(sRequest& request, sAnswer& answer, int deviceType);

/// Those of them that a service link can reach.
bool ReadPPRamMemory(sRequest& request, sAnswer& answer, int deviceType);

} // namespace tamiq
