#pragma once

#include <compare>
#include <initializer_list>

namespace tamiq {

/// Firmware numbers from `First` to `Last`, or one number.
struct FirmwareRange {
    constexpr FirmwareRange(int only) : First(only), Last(only) {}
    constexpr FirmwareRange(int first, int last) : First(first), Last(last) {}

    int First;
    int Last;
};

/// A recorder's firmware number, which decides its family and most of its habits.
/// A rule that one place alone needs is a named function there, written with `In`.
class Firmware {
public:
    constexpr Firmware() = default;
    constexpr Firmware(int number) : number_(number) {}

    constexpr int Number() const { return number_; }
    constexpr auto operator<=>(const Firmware&) const = default;

    constexpr bool In(int first, int last) const { return number_ >= first && number_ <= last; }

    /// `firmware.In({{300, 499}, 605, 655})`
    constexpr bool In(std::initializer_list<FirmwareRange> ranges) const
    {
        for (const FirmwareRange& range : ranges) {
            if (In(range.First, range.Last))
                return true;
        }
        return false;
    }

    /// The oldest recorders keep no common block, no names and no transducer data.
    constexpr bool KeepsNoBlocks() const { return In(100, 299); }
    constexpr bool Is400Family() const { return In({{300, 499}, 605, 655}); }
    constexpr bool Is500Family() const { return In(500, 599); }
    constexpr bool Is700Family() const { return In({{700, 799}, {950, 969}}); }
    constexpr bool Is800Family() const { return In({{800, 899}, {970, 999}, {609, 629}}); }
    /// Overlaps the 700 and 800 families: recorders that relay requests to their transducers.
    constexpr bool Is900Family() const { return In(900, 999); }

    /// The recorders of the Векта transducers.
    constexpr bool IsVekta() const { return In(950, 999); }
    /// The heat meters of the 400 family.
    constexpr bool CountsHeat() const { return In({605, 655}); }
    constexpr bool KeepsVirtualChannels() const { return Is800Family(); }

private:
    int number_ = 0;
};

/// What identification leaves when only the common block can tell the firmware.
constexpr Firmware kFirmwareUnknown = 300;

} // namespace tamiq
