#pragma once

#include "device/answer.h"
#include "device/request.h"
#include "run/run_options.h"

namespace tamiq {

/// What a builder reads: the request of a run, what the recorder answered, and the options.
/// A reporting hour that the options or the common block give must be a time of day.
struct ReportSource {
    const sRequest& Request;
    const sAnswer& Answer;
    const RunOptions& Options;

    int Channel() const { return Request.PPNumber; }
};

} // namespace tamiq
