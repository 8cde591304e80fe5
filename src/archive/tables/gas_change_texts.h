#pragma once

#include "device/archive_records.h"
#include "run/run_context.h"

namespace tamiq {

struct GasChangeRow {
    GridRow Cells; ///< the five of `asGCA_Arch`
    /// The second record of a split composition lacks its first. Only number and times are in the cells then.
    ErrorCode Error = ErrorCode::Ok;
};

/// Whether a record only continues the composition of the one before it.
bool IsSecondHalf(const sGasChangeRec& record, const sAnswer& answer);

/// Row `number`, which counts from 1. `previous` is null for the oldest record. The newer firmware splits a
/// long composition over two records, and the first of them may have no row of its own.
std::optional<GasChangeRow> DecodeGasChangeRecord(const RunContext& run, const sGasChangeRec& record,
                                                  const sGasChangeRec* previous, int number);

} // namespace tamiq
