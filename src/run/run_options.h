#pragma once

#include "base/date_time.h"
#include "device/connection_code.h"

namespace tamiq {

enum class ArchiveKind { Days, Hours, Events, Constants, GasChanges, All, Diagnostics };
enum class PeriodKind { Whole, Month, Period, OneDay };

/// The decimals of tables, text files and reports.
struct Precision {
    int TimeRuntimeDotDigits = 1;
    int TimeOnDotDigits = 1;
    int TemperatureDotDigits = 1;
    int PressureDotDigits = 1;
    int DensityDotDigits = 3;
    int GasPercentDotDigits = 2;
    int TnsDotDigits = 2;
    int VnsDotDigits = 2;
    int QDotDigits = 1;
};

/// The user's choices and settings for one run, as plain values. Most are named after their controls.
struct RunOptions {
    /// As the window chose it: an image file is `ImageFile` here, whatever the request learns of its kind.
    ConnectionCode ChosenConnectionCode = ConnectionCode::None;
    ArchiveKind TypeArchChoice = ArchiveKind::Days;
    PeriodKind PeriodChoice = PeriodKind::Whole;
    DateTime PeriodFrom{};
    DateTime PeriodTo{};
    /// The meter's number, which starts file names. A run replaces it through `SetPriborNumber`.
    QString PriborNumber;
    /// The channel that the user chose. A run may address others on the way; text files keep this one's
    /// number.
    int PPNumber = 1;
    Precision Digits;

    /// Started from the command line: nobody may be at the window to close a box.
    bool Unattended = false;
    bool ShowEmptyAnyProcess = true;
    bool SaveConnectParamForPribor = true;

    // Archives
    bool ShowRawEvents = false;
    bool FollowReading = true;
    bool AutoSaveArchFiles = true;
    QString AutoSaveArchFilesDir;
    bool ReadDiagnosArchAllRay = true;
    int DiagRayCount = 1;

    // Reports
    bool BuildReportHead = true;
    bool Build3PagesReport = true;
    bool BuildReducedReport = false;
    bool UseUserReportHourInReport = false;
    int ReportHour = 0;

    // Current values
    bool ReadRAMoverRS = true;
    bool VektaQFenRAM = true;

    // Saving images
    bool ReadAllFlashToFile = true;
    bool FL2andReportAutoSaveToDir = false;
    QString FL2FilesAutoSaveDir;
    QString NewBinFile; ///< the chosen FL2 image
    QString BinFile;    ///< the chosen raw image

    // Service mode
    bool ServiceMode = false;
    bool IgnoreFlashCorrect = false;
    bool DontReadCommonBlock = false;
    bool IgnoreCRCCommonBlock = false;
    bool IgnoreCorrectEEP = false;
    bool MockUpCommonBlock = false;
    bool ShowEmptyRawEvents = true;
    bool ShowEvents = false;
    bool ShowErrorOnlyInProcess = false;
    int FramDumpAddend = 0x5A; ///< what the bytes of a FRAM dump are scrambled with
};

/// A period chosen as one day that ends on a later date: the command line gives "day" a last date of its own.
inline bool StretchesPastOneDay(const RunOptions& options)
{
    return options.PeriodChoice == PeriodKind::OneDay &&
           DateOf(options.PeriodTo) > DateOf(options.PeriodFrom);
}

} // namespace tamiq
