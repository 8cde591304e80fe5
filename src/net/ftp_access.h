#pragma once

#include "run/run_context.h"

#include <optional>

namespace tamiq {

/// What may be shown and kept of an account: never its password.
struct FtpLogin {
    QString Server;
    QString User;
};

/// Logs in to the server that the options file names. Nothing when that fails, which the user has been told.
std::optional<FtpLogin> TestFtpAccess(RunContext& run, const QString& optionsFile);

} // namespace tamiq
