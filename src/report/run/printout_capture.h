#pragma once

#include "commands/printout.h"
#include "run/run_context.h"

#include <QStringList>

namespace tamiq {

struct PrintoutTexts {
    QString Title; ///< "Печать посуточного отчета за "
    QString Cancelled;
};

/// Has the recorder print its own report of the chosen period, and gathers the lines of each sheet. They
/// appear in the exchange log as they come. A recorder may pause for any time, so only its end byte, a lost
/// port or the user ends the wait.
std::optional<std::vector<QStringList>> ReceiveDevicePrintout(RunContext& run, PrintKind kind,
                                                              const PrintoutTexts& texts);

} // namespace tamiq
