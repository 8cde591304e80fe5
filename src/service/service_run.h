#pragma once

#include "devicedata/open_device.h"

// What the operations that change a recorder share.
namespace tamiq {

OpeningPlan ServicePlan(const QString& cancelText);

/// Ends an operation that cannot do what the user has entered, with a row and a box. Returns false.
bool RefuseInput(RunContext& run, const QString& reason);

/// Runs a command. Its failure, or an exception in it, is reported under the stage `failure`.
bool Perform(RunContext& run, const QString& failure, const std::function<bool()>& command);

/// The last row of an operation that has changed the recorder. Returns true.
bool ReportSuccess(RunContext& run, const QString& stage, const QString& detail = {});

} // namespace tamiq
