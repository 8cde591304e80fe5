#pragma once

#include "run/run_context.h"

// A reader turns one archive of the request's channel into records in the answer, rows of its table and,
// when the options ask for it, a text file. The run has read the common and the transducer block before.
//
// True means that the archive was read, though it may be empty; the answer may still hold the code of a text
// file that was not saved or of a record that was not understood. After false the answer holds the cause,
// which the caller logs, and the rows read so far stay.
namespace tamiq {

// The whole archive, by the reader that the firmware family, the flash type and the channel call for.
// Where no reader applies the archive is empty.

/// By a request when the link speaks function 70 and the channel is no virtual one, else from pages.
/// Lays out its table.
bool ReadDaysArchiveByKind(RunContext& run);
/// From pages, whatever the link. Lays out its table.
bool ReadDaysArchiveFromPages(RunContext& run);
/// From pages. Lays out its table.
bool ReadHoursArchiveByKind(RunContext& run);
bool ReadEventsArchiveByKind(RunContext& run);
bool ReadConstantsArchiveByKind(RunContext& run);

bool ReadGasChangeArchiveFlash7(RunContext& run);
bool ReadGasChangeArchiveFlash3(RunContext& run);

// By archive requests, in the framing of the live link, whichever command set it was opened for.
// A card or an image is `NotSupported`.

bool ReadDaysArchive33(RunContext& run);
bool ReadDaysArchive59(RunContext& run);

// These ask for each date of the options' period. For a month they first set `PeriodTo` to its last day, or
// to the present moment if that comes sooner.
bool ReadDaysArchiveByDates(RunContext& run);
bool ReadHoursArchiveByDates(RunContext& run);
bool ReadHoursArchiveByDates52(RunContext& run);
bool ReadEventsArchiveByDates(RunContext& run);
/// The hours of these dates alone.
bool ReadHoursArchiveOfDates52(RunContext& run, const std::vector<Date>& dates);

/// A stored hour of the 400 family with what follows from it alone: its run time as one number, its heat
/// and its volumes of abnormal situations. The increments from the hour before are not set.
sHour400Arch DecodeHour400(const sHour400Rec& stored, const sAnswer& answer);

/// The one hour that an FL1 image of version 1 holds.
bool ReadHoursOneRecordFl1(RunContext& run);

// Diagnostics of an ultrasonic transducer.

/// Lays out the daily and the hourly tables.
bool ReadDiagDaysArchive(RunContext& run, RaySet rays);
bool ReadDiagHoursArchive(RunContext& run, RaySet rays);
/// Without rays. Lays out the transducer's daily tables.
bool ReadDiagDaysArchiveForReport(RunContext& run);

} // namespace tamiq
