#pragma once

#include "base/number_format.h"
#include "device/record_stamp.h"
#include "run/run_context.h"

#include <optional>

namespace tamiq {

/// The columns of a transducer's days and hours. Shorter tables end sooner.
enum RecordColumn {
    kNumberColumn,
    kTimeColumn,
    kPColumn,
    kTColumn,
    kQruColumn,
    kQColumn,
    kVColumn,
    kVruColumn,
    kTnarColumn,
    kTonColumn,
    kNsColumn,
    kTns0Column,
    kTns1Column,
    kQns2Column,
    kVnsColumn,
};

/// The significant digits of the run time in most daily and hourly tables.
constexpr int kRunTimeDigits = 10;

/// What a text file has in place of an unknown powered time.
constexpr const char* kNoValue = "—";

/// A day or an hour as a row of its table and as a line of its text file. They differ in their fractions,
/// which the table rounds to the user's decimals and the file writes in full, with a point.
class RecordRow {
public:
    struct Flags {
        std::uint8_t A = 0;
        std::uint16_t B = 0;
    };

    /// `index` counts from 0.
    RecordRow(const RunContext& run, int index, RecordStamp stamp);

    void Set(int column, const QString& text);
    void Set(int column, std::int64_t number) { Set(column, QString::number(number)); }
    void SetFraction(int column, double value, int decimals, int digits = kFloatDigits);
    void SetInTable(int column, QString text);
    void SetInFile(int column, QString text);

    void SetConditions(float pressure, double celsius);
    void SetVolumes(std::uint32_t qru, std::uint32_t q, std::uint32_t v, std::uint32_t vru);
    void SetRunTime(RunTime time, int digits = kRunTimeDigits, int column = kTnarColumn);
    void SetPoweredTime(double hours, int column = kTonColumn);
    /// Shows the abnormal situations that the flags stand for, and keeps the flags for the event codes.
    void SetFlags(Flags flags, int column = kNsColumn);
    /// Makes the file repeat the table as it stands, rounding included.
    void RoundInFile() { fields_ = cells_; }

private:
    friend class RecordTable;

    const RunContext& run_;
    int index_;
    GridRow cells_;
    GridRow fields_;
    QString runTime_;
    std::optional<Flags> flags_;
};

} // namespace tamiq
