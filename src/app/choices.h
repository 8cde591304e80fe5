#pragma once

#include "run/run_options.h"

namespace tamiq {

// The numbers of both lists are stored in the settings file, which may hold any other number too.

enum class ActionKind { Additional, ViewArchives, BuildReport, CurrentValues, SaveImage };

enum class AdditionalActionKind {
    None,
    Search,
    ModemTuning,
    ChangeGasConsist,
    SetReportHour,
    SetDateTime,
    ConnectPP,
    DisconnectPP,
    SetPlantName,
    MiniArchive,
    DiagnosticsArchive,
    DeviceData,
};

/// What the next start will do.
struct UserChoices {
    ActionKind TypeActionChoice = ActionKind::BuildReport;
    AdditionalActionKind TypeAddActionChoice = AdditionalActionKind::Search;
    ArchiveKind TypeArchChoice = ArchiveKind::Days;
    PeriodKind PeriodChoice = PeriodKind::Whole;
    ConnectionCode ChosenConnectionCode = ConnectionCode::Rtu;
    DateTime PeriodFrom{};
    DateTime PeriodTo{};
};

} // namespace tamiq
