#pragma once

#include "archive/readers/date_loop.h"
#include "archive/readers/record_table.h"

namespace tamiq {

/// Asks for the records of the period's dates, unless `dates` names others, and shows and saves each as
/// `rowOf(run, records, index)` makes it.
template <typename Record, typename RowOf>
bool ReadRecordsByDates(RunContext& run, std::vector<Record>& records, const PeriodArchive& archive,
                        const DateLoop& loop, const RecordFile& file, RecordTable::Records kind,
                        const RowOf& rowOf, const std::vector<Date>* dates = nullptr)
{
    records.clear();
    if (!CanSendRequests(run))
        return false;
    RecordTable table(run, archive, kind);
    table.SaveTo(file);
    const auto stored = [&] { return records.size(); };
    const auto take = [&](int index) { table.Complete(rowOf(run, records, index)); };
    const auto show = [&] { table.Show(); };
    return dates ? RunDateLoop(run, loop, *dates, stored, take, show)
                 : RunDateLoop(run, loop, stored, take, show);
}

} // namespace tamiq
