#pragma once

#include "run/run_context.h"

#include <functional>

// The service page's three buttons for a card in a PC adapter.
namespace tamiq {

/// These runs choose their own links, so their request does not come prepared.
struct CardLinks {
    /// Refreshes the adapter lists. `ComAdapter` when no USB adapter is plugged in.
    std::function<ConnectionCode()> FindAdapter;
    /// Prepares the request from the window's fields, or tells the user what is wrong with them.
    std::function<bool(ConnectionCode)> Prepare;
};

/// "Write": puts the chosen FL2 image, or else the raw one, onto a NOR card. The card is not touched until
/// the whole image has been read.
bool WriteImageToCard(RunContext& run, const CardLinks& links);

/// "Erase".
bool EraseCard(RunContext& run, const CardLinks& links);

/// "Read": reads the card run by run, which leaves the time of each in the exchange log.
bool TestCardReading(RunContext& run, const CardLinks& links);

} // namespace tamiq
