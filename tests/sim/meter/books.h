#pragma once

// What a recorder notes down while its meter's history passes, before any of it is laid out as bytes.

#include "sim/meter/family.h"

namespace tamiq::sim {

struct Moment {
    Time When;
    std::chrono::seconds RunTime{}; ///< As the counter shows it.
    std::chrono::seconds Powered{};
    Time ReportingDate; ///< The midnight that dates its reporting day.
};

/// The entries that a period added to another archive.
struct Entries {
    int First = 0;
    int Count = 0;
};

/// One transducer's figures for an hour or a day.
struct Figures {
    std::int64_t Counter = 0;
    std::int64_t WorkingCounter = 0;
    double HeatCounter = 0; ///< `WorkingCounter` with its fraction.
    std::int64_t Volume = 0;
    std::int64_t WorkingVolume = 0;
    std::int64_t Ns2Volume = 0;
    std::int64_t ContractVolume = 0; ///< Billed for the time in НС0 and НС1.
    double Pressure = 0;
    double Celsius = 0;
    int Ns1Seconds = 0;
    int Ns2Seconds = 0;
    int NoFlowSeconds = 0;
    int NoFlowCounter = 0; ///< Seconds since the start.
    std::uint16_t FlagB = 0;
    Entries ContractChanges;
    Entries GasChanges;
};

struct Period {
    Moment End;
    int OpeningHour = 0;
    int OnSeconds = 0;
    int OffSeconds = 0;
    std::uint8_t FlagA = 0;
    Entries Hours;
    Entries Events;
    std::array<Figures, kMaxTransducers> PP;
};

struct EventEntry {
    Moment At;
    std::uint8_t FlagA = 0;
    std::array<std::uint16_t, kMaxTransducers> FlagB{};
};

struct ContractEntry {
    Moment At;
    Contract Before;
    Contract After;
    int ReportHourBefore = 0;
    int ReportHour = 0;
};

struct GasEntry {
    Moment At;
    sim::Gas Gas;
    bool SecondHalf = false; ///< Newer firmware spreads a full composition over two entries.
};

struct TransducerBooks {
    sim::Contract Contract; ///< In force at the end, as are the next two.
    sim::Gas Gas;
    Conditions Now;
    std::vector<ContractEntry> ContractChanges;
    std::vector<GasEntry> GasChanges;
};

struct Books {
    std::vector<Period> Hours;
    std::vector<Period> Days;
    std::vector<EventEntry> Events;
    std::vector<TransducerBooks> PP;
    int ReportHour = 0;
    Period Unfinished; ///< The hour that runs at the end, for its counters.
    EventEntry Now;    ///< The flags that are up at the end.
};

Books KeepBooks(const Meter& meter);

/// Whole minutes, halves up.
constexpr int MinutesOf(int seconds)
{
    return (seconds + 30) / 60;
}

} // namespace tamiq::sim
