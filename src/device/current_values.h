#pragma once

#include "device/record_stamp.h"

#include <array>

namespace tamiq {

/// What one channel measures right now.
struct CurrentValues {
    /// From the data of function 70.
    static CurrentValues FromNative(ByteReader bytes);
    /// From the holding registers of the "03/16" command set, each low byte first.
    static CurrentValues FromRegisters(ByteReader bytes);
    /// From a record that the recorder stored on a flash card.
    static CurrentValues FromCard(ByteReader bytes);

    RecordStamp Stamp;
    RunTime Tnar;
    std::uint32_t V = 0;     ///< counter at standard conditions, m³; kg on meters of mass
    float Q = 0;             ///< m³/h at standard conditions; kg/h on meters of mass
    float P = 0;             ///< kPa
    float T = 0;             ///< as sent: °C by function 70, else kelvin
    std::uint16_t FlagA = 0; ///< the event byte; by registers a whole word, whose high byte names no event
    std::uint16_t FlagB = 0;

    // By function 70 only
    std::uint8_t ReportHour = 0;
    std::uint8_t Settings = 0; ///< bits 0 to 3: channel marks; 4: Latin printout; 5: with working conditions
    std::uint8_t ConnectedPP = 0; ///< bit 0 for transducer 1

    std::uint8_t Second = 0; ///< function 70 sends none
    float Qru = 0;           ///< m³/h at working conditions; by registers only
};

/// A transducer's working variables: images of its registers, each low byte first. A transducer fills the
/// areas of its type; the others stay zero.
struct PPRam {
    std::array<std::uint8_t, 32> PPDiag{};     ///< type 10
    std::array<std::uint8_t, 32> TPDiag{};     ///< type 55
    std::array<std::uint8_t, 36> SingleBeam{}; ///< types 20 and 21
    std::array<std::uint8_t, 36> MultiBeam{};  ///< types 22, 23 and 26, like the rest below
    /// Three groups of floats, one for each ray: four to a group on type 22, else eight.
    std::array<std::uint8_t, 96> RayTimes{};
    /// 20 bytes for each ray, which begin with its velocity. Type 22 gives the first two rays only.
    std::array<std::uint8_t, 80> RayChunks{};
    float MeanVelocity = 0; ///< m/s
};

} // namespace tamiq
