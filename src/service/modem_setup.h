#pragma once

#include "run/run_context.h"

namespace tamiq {

/// In the order of "Тип модема".
enum class ModemType { None = -1, SiemensTc35, CinterionMc52, IrzMc52, SonyEricssonGr47 };

struct ModemOptions {
    ModemType Type = ModemType::None;
    int AutoAnswer = 1; ///< the ring on which the modem answers; 0 for never
    int PortSpeed = 19200;
};

/// The AT commands that make a modem fit to serve a recorder.
QStringList ModemScript(const ModemOptions& options);

/// What the user should know about these options, each for a warning box captioned "Внимание!".
QStringList ModemWarnings(const ModemOptions& options);

/// Sends a script to the modem on the request's port, line by line. True when it accepted every line.
/// `showLine` is told the index of each line before it goes out.
bool TuneModem(RunContext& run, const QStringList& script, const std::function<void(int)>& showLine = {});

} // namespace tamiq
