#pragma once

#include <cstdint>

namespace tamiq {

/// The kind of a flash memory. Users see the numbers; a device may report one that is not listed.
enum class FlashType : int { None = 0, Type1, Type2, Type3, Type4, Type5, Type6, Type7, Nor = 23 };

/// Where things lie in a flash memory: a card keeps them on other pages than the recorder does.
enum class MemoryLayoutMode { Recorder = 0, Card = 2 };

/// The unit in which a live link reads memory.
constexpr int kMemoryBlockSize = 264;
constexpr int kMaxPageSize = 1056;
constexpr std::uint8_t kErasedByte = 0xFF;

struct FlashGeometry {
    int PageCount = 0;
    int PageSize = 0;
};

/// All zero for an unknown type.
constexpr FlashGeometry GeometryOf(FlashType type)
{
    switch (type) {
    case FlashType::Type1: return {512, 264};
    case FlashType::Type2: return {1024, 264};
    case FlashType::Type3: return {2048, 264};
    case FlashType::Type4: return {4096, 264};
    case FlashType::Type5: return {4096, 528};
    case FlashType::Type6: return {8192, 528};
    case FlashType::Type7:
    case FlashType::Nor: return {8192, 1056};
    default: return {};
    }
}

/// The memories of the four-channel recorders.
constexpr bool IsLargeFlash(FlashType type)
{
    return type == FlashType::Type7 || type == FlashType::Nor;
}

/// The channels of the recorders that use a memory of this type; 0 where none does.
constexpr int ChannelCountOf(FlashType type)
{
    return IsLargeFlash(type) ? 4 : type == FlashType::Type3 ? 1 : 0;
}

constexpr bool CanHoldArchives(FlashType type)
{
    return type == FlashType::Type3 || IsLargeFlash(type);
}

} // namespace tamiq
