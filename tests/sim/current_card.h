#pragma once

// A flash card on which a recorder has stored current values in place of its archives:
//
//     sim::CurrentCard card(meter, sim::CurrentCard::kPlain);
//     card.Store({.When = sim::At(2024, 3, 3, 14, 5, 7), .Volume = 1500});
//     sim::Fl2Image(card.Flash);

#include "sim/meter.h"

namespace tamiq::sim {

struct CurrentRecord {
    Time When = At(2024, 3, 4, 9);
    std::chrono::seconds RunTime{0};
    std::uint32_t Volume = 0;
    Conditions Measured;
    std::uint8_t FlagA = 0;
    std::uint16_t FlagB = 0;
    /// The transducer's block, of which a long record keeps 32 bytes, or 34 from firmware 950 on.
    Bytes Diagnostics;
};

class CurrentCard {
public:
    // The data types.
    static constexpr int kPlain = 1;
    static constexpr int kWithDiagnostics = 2;
    static constexpr int kTelemetry = 3;

    /// Erased but for the service block.
    CurrentCard(const Meter& meter, int dataType);

    /// Behind the transducer's last record.
    void Store(const CurrentRecord& record, int transducer = 1);
    /// Leaves that many of the transducer's places erased.
    void Skip(int records, int transducer = 1) { used_.at(transducer - 1) += records; }

    Memory Flash;

private:
    int firmware_;
    int recordSize_;
    std::array<int, 4> used_{};
};

} // namespace tamiq::sim
