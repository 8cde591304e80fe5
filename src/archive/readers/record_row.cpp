#include "archive/readers/record_row.h"

#include "device/event_flags.h"

namespace tamiq {
namespace {

void Put(GridRow& row, int column, QString text)
{
    if (column >= std::ssize(row))
        row.resize(column + 1);
    row[column] = std::move(text);
}

} // namespace

RecordRow::RecordRow(const RunContext& run, int index, RecordStamp stamp) : run_(run), index_(index)
{
    cells_.reserve(kVnsColumn + 1);
    fields_.reserve(kVnsColumn + 1);
    Set(kNumberColumn, index + 1);
    Set(kTimeColumn, FormatStamp(stamp));
}

void RecordRow::Set(int column, const QString& text)
{
    SetInTable(column, text);
    SetInFile(column, text);
}

void RecordRow::SetFraction(int column, double value, int decimals, int digits)
{
    SetInTable(column, FormatFixed(value, decimals, digits));
    SetInFile(column, FormatCFloat(value));
}

void RecordRow::SetInTable(int column, QString text)
{
    Put(cells_, column, std::move(text));
}

void RecordRow::SetInFile(int column, QString text)
{
    Put(fields_, column, std::move(text));
}

void RecordRow::SetConditions(float pressure, double celsius)
{
    SetFraction(kPColumn, pressure, run_.Options.Digits.PressureDotDigits);
    SetFraction(kTColumn, celsius, run_.Options.Digits.TemperatureDotDigits);
}

void RecordRow::SetVolumes(std::uint32_t qru, std::uint32_t q, std::uint32_t v, std::uint32_t vru)
{
    Set(kQruColumn, qru);
    Set(kQColumn, q);
    Set(kVColumn, v);
    Set(kVruColumn, vru);
}

void RecordRow::SetRunTime(RunTime time, int digits, int column)
{
    SetFraction(column, TimeToHours(time), run_.Options.Digits.TimeRuntimeDotDigits, digits);
    runTime_ = cells_[column];
}

void RecordRow::SetPoweredTime(double hours, int column)
{
    SetFraction(column, hours, run_.Options.Digits.TimeOnDotDigits);
}

void RecordRow::SetFlags(Flags flags, int column)
{
    const sAnswer& answer = run_.Answer;
    Set(column, answer.Firmware.Is400Family()
                    ? BuildNsCodes400(flags.A, flags.B, answer.Firmware)
                    : BuildNsCodes800(flags.A, flags.B, answer.Common800.LowFlags(), answer.Firmware));
    flags_ = flags;
}

} // namespace tamiq
