#pragma once

#include "device/answer.h"
#include "report/data/days/day_figures.h"

// A report's PIN mixes figures of its period with the recorder's constants password. See docs/check-codes.md.
namespace tamiq {

/// Daily reports of the 700 and 800 families.
std::uint32_t ComputePinNumber(const PasswordText& password, std::uint32_t firstQrab, std::uint32_t lastQnorm,
                               std::uint16_t lastHours, std::uint32_t lastVnorm);

/// Their hourly reports.
std::uint32_t ComputePinNumberHours(const sAnswer& answer, std::uint32_t vrabItog, std::uint32_t vnuItog,
                                    std::uint32_t vitogItog, std::uint16_t hours);

/// The 400 family, from the period's last day.
std::uint32_t ComputePinNumberExt400(std::uint32_t qnorm, std::uint32_t vnorm, std::uint32_t vrab,
                                     std::uint16_t hours, std::uint16_t hoursOn, std::uint16_t ns1Minutes,
                                     const PasswordText& password);

/// The four lowest decimal digits, as they are printed.
QString PinDigitsOf(std::uint32_t pinNumber);

/// "WW" when any row had bit 13 of its status word, else two different capitals drawn at random.
QString DrawPinLetters(int flagB13Days);

/// Sixteen characters that identify a transducer by its data block; empty for a Векта.
QString BuildDevicePinText(const PPDataBlock& block, Firmware firmware);

/// The PIN number of every report of the 400 family.
std::uint32_t PinNumber400(const sAnswer& answer, const DayFigures& lastDay);

} // namespace tamiq
