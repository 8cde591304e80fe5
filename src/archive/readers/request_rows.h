#pragma once

#include "archive/readers/record_row.h"

// The cells that the days and the hours of the archive requests have in common.
namespace tamiq {

/// Everything up to the run time. These records carry their temperature in °C.
template <typename Record>
RecordRow MeasuredRow(const RunContext& run, int index, const Record& record)
{
    RecordRow row(run, index, record.Stamp);
    row.SetConditions(record.P, record.T);
    row.SetVolumes(record.Qru, record.Q, record.V, record.Vru);
    row.SetRunTime(record.Tnar);
    return row;
}

template <typename Record>
void AddSituations(RecordRow& row, const Record& record)
{
    row.SetFlags({record.FlagA, record.FlagB});
    row.Set(kTns0Column, record.Tns0);
    row.Set(kTns1Column, record.Tns1);
    row.Set(kQns2Column, record.Qns2);
}

/// The short record is the only one that heat meters send.
inline RecordRow ShortRecordRow(const RunContext& run, int index, const sArchRec33& record)
{
    RecordRow row = MeasuredRow(run, index, record);
    if (run.Answer.Firmware.CountsHeat()) {
        row.SetInTable(kVruColumn, FormatFixed(record.Heat(), 0));
        row.SetInFile(kVruColumn, FormatCFloat(record.Heat(), 0));
    }
    return row;
}

} // namespace tamiq
