#pragma once

#include "device/answer.h"

// What follows from a recorder's identity and its blocks together.
namespace tamiq {

/// The decoded common block of the firmware's family; null when there is none, or it was not read.
inline const CommonSettings* CommonSettingsOf(const sAnswer& answer)
{
    const CommonSettings* block = nullptr;
    if (answer.Firmware.Is400Family())
        block = &answer.Common400;
    else if (HasCommonBlock800(answer.Firmware))
        block = &answer.Common800;
    return block && !block->Image.empty() ? block : nullptr;
}

/// The mass-and-heat layout of the 800 family: the volume counters of a steam meter hold mass and heat.
inline bool HasMassAndHeatLayout(const sAnswer& answer, const PPDataBlock& transducer)
{
    const bool capable = answer.Firmware.In(871, 899) || (answer.Firmware == 870 && answer.Build >= 6);
    return capable && transducer.MediumCode == kSteamMedium && !answer.Common800.CountsSteamByVolume();
}

inline bool HasMassAndHeatLayout(const sAnswer& answer)
{
    return HasMassAndHeatLayout(answer, answer.PPBlock);
}

/// The 400 family's heat meters and steam meters count mass instead of standard volume.
inline bool CountsMass400(const sAnswer& answer)
{
    return answer.Firmware.CountsHeat() ||
           (answer.Firmware.In(400, 499) && answer.PPBlock.MediumCode == kSteamMedium);
}

/// The one channel whose two counters both hold mass.
constexpr bool CountsMassOnly(Firmware firmware, int channel)
{
    return firmware == 998 && channel == 2;
}

inline bool HasMultiRayTransducer(const sAnswer& answer)
{
    return answer.DeviceType == kDeviceType23 || answer.DeviceType == kDeviceType26;
}

/// From this build on, firmware 970 can do what came with firmware 985.
inline bool IsLate970(const sAnswer& answer)
{
    return answer.Firmware == 970 && answer.Build >= 20;
}

inline bool FirmwareKeepsDiagnostics(const sAnswer& answer)
{
    return answer.Firmware.In(985, 999) || IsLate970(answer);
}

/// The recorders that can write a card in their own memory layout, which holds the diagnostics too.
inline bool WritesCardsInRecorderLayout(const sAnswer& answer)
{
    return answer.Firmware.In({{985, 990}, 997, 998}) || IsLate970(answer);
}

/// The recorders whose flash holds a copy of each transducer's mini-archive.
inline bool CopiesMiniArchive(const sAnswer& answer)
{
    return answer.Firmware.In(985, 998) || IsLate970(answer);
}

/// The recorders that answer archive requests with the long records, which carry the abnormal situations.
constexpr bool HandsOutLongRecords(Firmware firmware)
{
    return firmware.In({{327, 399}, {425, 449}, {464, 499}, {610, 619}, {621, 629}, {858, 899}, {950, 999}});
}

/// The recorder can count the time without flow, and is not set to keep whole daily losses instead.
inline bool CountsNoFlowTime(const sAnswer& answer)
{
    const auto since = [&](int model, Firmware firmware, int build) {
        return answer.RecorderModel == model && answer.Firmware == firmware && answer.Build >= build;
    };
    const bool capable = answer.Firmware >= 986 || since(6, 970, 29) || since(6, 985, 20) ||
                         since(7, 970, 28) || since(7, 985, 19);
    return capable && !answer.Common800.KeepsWholeDailyLosses();
}

/// The recorder is one whose build tells whether it counts the time without flow, and that is not known.
inline bool LacksDecisiveBuild(const sAnswer& answer)
{
    return answer.Build == 0 && (answer.Firmware == 970 || answer.Firmware == 985) &&
           (answer.RecorderModel == 6 || answer.RecorderModel == 7);
}

/// The technological losses are kept in hundredths of m³ an hour instead of whole m³ a day.
inline bool LossesAreHourly(const sAnswer& answer)
{
    return CountsNoFlowTime(answer) && HasMultiRayTransducer(answer);
}

} // namespace tamiq
