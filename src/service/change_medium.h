#pragma once

#include "commands/medium.h"
#include "run/run_context.h"

#include <optional>

namespace tamiq {

/// Lets the user change what was read from the recorder. Nothing comes back when the user cancels.
class MediumEditor {
public:
    virtual ~MediumEditor() = default;

    virtual std::optional<MediumType> EditMedium(const MediumType& present) = 0;
    virtual std::optional<GasRecord> EditComposition(const GasRecord& present) = 0;
};

/// The media of the recorders below firmware 900 for which the recorder does not compute the properties
/// itself. The program cannot compute their tables either, so it refuses them.
bool NeedsPropertyTables(int medium);

// Whether a composition travels by registers, which carry neither the percent kind nor the further
// parameters.
bool ReadsGasByRegisters(ConnectionCode link);
bool WritesGasByRegisters(ConnectionCode link, int gasType);

/// Reads the medium of the chosen transducer, has it edited, and writes it back.
bool ChangeMediumStart(RunContext& run, MediumEditor& editor);

} // namespace tamiq
