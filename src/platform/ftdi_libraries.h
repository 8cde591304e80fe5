#pragma once

#include "base/error_code.h"

#include <array>
#include <cstdint>

namespace tamiq {

/// 0 for success.
using FtdiStatus = std::uint32_t;
using FtdiHandle = void*;

/// One entry of the library's device list.
struct FtdiNode {
    std::uint32_t Flags;
    std::uint32_t Type;
    std::uint32_t Id; ///< vendor and product
    std::uint32_t Location;
    std::array<char, 16> SerialNumber;
    std::array<char, 64> Description;
    FtdiHandle Handle;
};

/// What the program calls in the two libraries of the FT4222 bridge.
struct FtdiFunctions {
    FtdiStatus (*FT_CreateDeviceInfoList)(std::uint32_t* count);
    FtdiStatus (*FT_GetDeviceInfoList)(FtdiNode* nodes, std::uint32_t* count);
    FtdiStatus (*FT_Open)(int deviceIndex, FtdiHandle* handle);
    FtdiStatus (*FT_Close)(FtdiHandle);

    FtdiStatus (*FT4222_SetClock)(FtdiHandle, int clock);
    FtdiStatus (*FT4222_SPIMaster_Init)(FtdiHandle, int ioLines, int divider, int polarity, int phase,
                                        std::uint8_t slaves);
    FtdiStatus (*FT4222_GetMaxTransferSize)(FtdiHandle, std::uint16_t* size);
    FtdiStatus (*FT4222_SPIMaster_SetCS)(FtdiHandle, int activeLevel);
    FtdiStatus (*FT4222_SPIMaster_SingleReadWrite)(FtdiHandle, std::uint8_t* received, std::uint8_t* sent,
                                                   std::uint16_t size, std::uint16_t* moved,
                                                   int endsTransaction);
};

/// Binds the functions of libftd2xx.so and libft4222.so in the program's folder: all of them, or none.
/// The libraries stay loaded.
ErrorCode LoadFtdiLibraries(const QString& folder);

/// Null while they are not bound.
const FtdiFunctions* Ftdi();

} // namespace tamiq
