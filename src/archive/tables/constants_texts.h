#pragma once

#include "device/archive_records.h"
#include "run/run_context.h"

// What the records of the constants archive mean, and their rows in `asConstArch`.
namespace tamiq {

/// The bits of `sConstRec32::ChangeMask`, by number.
enum class ConstChange {
    Temperature = 1,
    Pressure,
    Flow,
    Losses,
    ContractHour,
    ContractDay,
    BadSignalAccounting,
    CompositionLock,
    ClockSet,
    ArchiveCleared,
    MediumLock,
    BatteryReplaced,
    BatteryAlarmAcknowledged,
};

constexpr bool HasChange(const sConstRec32& record, ConstChange change)
{
    return record.ChangeMask >> static_cast<int>(change) & 1;
}

/// The bits of `sConstRec32::Flags`.
enum class ConstFlag { CountsBadSignal = 0x01, CompositionLocked = 0x02, MediumLocked = 0x04 };

constexpr bool HasFlag(const sConstRec32& record, ConstFlag flag)
{
    return record.Flags & static_cast<int>(flag);
}

/// The contract temperature in whole degrees Celsius.
QString FormatContractCelsius(const sConstRec32& record);

// Each gives the five cells of row `number`, which counts from 1.

/// The description has nine lines, parted by LF CR.
GridRow DecodeConstantsRecord32(const RunContext& run, const sConstRec32& record, int number);
GridRow DecodeConstantsRecord64(const RunContext& run, const sConst400Rec& record, int number);

} // namespace tamiq
