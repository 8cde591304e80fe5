#include "archive/readers/increments.h"
#include "archive/readers/page_readers.h"
#include "archive/readers/page_stage.h"
#include "archive/readers/record_headers.h"
#include "archive/readers/record_table.h"
#include "device/billing_400.h"
#include "device/meter_rules.h"
#include "device/not_available.h"

namespace tamiq {
namespace {

// This family has one time of abnormal situations, and a volume in place of the second.
constexpr int kTnsColumn = kTns0Column;
constexpr int kQns1Column = kTns1Column;

constexpr int kHeatFlowDecimals = 3;
constexpr int kHeatDecimals = 1;
constexpr char kVolumeNotAvailable[] = "*";

/// Fourteen bits of a number under two bits of its decimal exponent.
float UnpackVolume(std::uint16_t packed)
{
    constexpr int kMantissaBits = 14;
    constexpr int kPowersOfTen[] = {1, 10, 100, 1000};
    return static_cast<float>(packed % (1 << kMantissaBits) * kPowersOfTen[packed >> kMantissaBits]);
}

/// A volume that is not available shows as it does in a report.
void SetVolume(RecordRow& row, int column, float volume, int decimals)
{
    if (volume == kNotAvailable)
        row.Set(column, kVolumeNotAvailable);
    else
        row.SetFraction(column, volume, decimals);
}

RecordRow RowOf(const RunContext& run, int index, const sHour400Arch& hour)
{
    const Precision& digits = run.Options.Digits;
    RecordRow row(run, index, hour.Stamp);
    row.SetConditions(hour.P, hour.T - kZeroCelsius);
    row.SetVolumes(hour.dVru, hour.dV, hour.V, hour.Vru);
    if (run.Answer.Firmware.CountsHeat()) {
        row.SetFraction(kQruColumn, hour.dHeat, kHeatFlowDecimals);
        row.SetFraction(kVruColumn, hour.Heat, kHeatDecimals);
    }
    row.SetRunTime(hour.Tnar, kFloatDigits);
    if (index > 0)
        row.SetPoweredTime(hour.Ton);
    else
        row.SetInFile(kTonColumn, kNoValue);

    row.SetFlags({hour.FlagA, hour.FlagB});
    row.SetFraction(kTnsColumn, SecondsToHours(hour.Tns), digits.TnsDotDigits);
    SetVolume(row, kQns1Column, hour.Qns1, digits.VnsDotDigits);
    if (KeepsTns2(run.Answer.Firmware)) {
        row.SetFraction(kQns2Column, SecondsToHours(hour.Tns2), digits.VnsDotDigits);
    } else {
        row.SetInTable(kQns2Column, FormatFixed(hour.Qns2, 0));
        row.SetInFile(kQns2Column, FormatCFloat(hour.Qns2, 0));
    }
    return row;
}

QString Header(const sAnswer& answer)
{
    if (answer.Firmware.CountsHeat()) {
        return HoursHeader("Теплота, Гкал/ч\tQ, кг/ч\tМ, кг\tТеплота, Гкал",
                           "\tНС\tTнс, ч\tQнс1, кг/ч\tQнс2, кг/ч");
    }
    if (CountsMass400(answer))
        return HoursHeader(hour_titles::kMass, "\tНС\tTнс, ч\tQнс1, кг3/ч\tQнс2, кг/ч");
    if (KeepsTns2(answer.Firmware))
        return HoursHeader(hour_titles::kVolumes, "\tНС\tTнс, ч\tQнс, н.м^3/ч\tТнс2, ч");
    return HoursHeader(hour_titles::kVolumes, "\tНС\tTнс, ч\tQнс1, н.м^3/ч\tQнс2, н.м^3/ч");
}

} // namespace

sHour400Arch DecodeHour400(const sHour400Rec& stored, const sAnswer& answer)
{
    sHour400Arch hour{stored};
    hour.TnarHours = TimeToHours(hour.Tnar);
    if (answer.Firmware.CountsHeat())
        hour.Heat = std::bit_cast<float>(hour.Vru);
    const std::uint32_t flow = ContractFlowOfRecord(answer.Common400, hour.FlagB, hour.T);
    hour.Qns1 = VolumeDuring(hour.Tns, flow);
    hour.Qns2 = KeepsTns2(answer.Firmware) ? VolumeDuring(hour.Tns2, flow) : UnpackVolume(hour.Tns2);
    return hour;
}

bool ReadHoursArchive400(RunContext& run)
{
    sAnswer& answer = run.Answer;
    const PageStage stage = {.Archive = kHours.Name,
                             .Text = kHours.Name.Request(),
                             .Area = kHours400Area,
                             .Fault = ErrorCode::Unexpected,
                             .Progress = kOnlyStageProgress};
    const Ring ring = RingThrough(answer.Common400.HoursRing, kHourRingSize);
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, ErrorCode::HoursCalendarError);

    std::vector<sHour400Arch>& hours = answer.pHour400Arch;
    hours.assign(ring.Count, {});
    RecordTable table(run, kHours);
    table.SaveTo({"_Hours_Save_", Header(answer), EventTitles::AllButLast});

    const auto take = [&](int index, ByteReader entry) {
        hours[index] = DecodeHour400(ReadHour400Rec(entry), answer);
        if (index > 0)
            AddIncrements400(hours[index], hours[index - 1], answer.Common400);
        table.Complete(RowOf(run, index, hours[index]));
    };
    if (RunStage(run, ring, stage, take, [&] { table.Show(); }))
        return true;
    if (answer.ErrorCode == stage.Fault)
        LogStep(run, kHours.Name.Interrupted());
    return false;
}

} // namespace tamiq
