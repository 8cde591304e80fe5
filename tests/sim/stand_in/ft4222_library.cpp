// Stands in for both libraries of the FT4222 bridge. See sim/cards/ft4222.h.

#include "sim/cards/ft4222.h"

#include <cstring>

extern "C" {
tamiq::sim::Ft4222* pluggedFt4222 = nullptr;
}

namespace {

constexpr unsigned kInvalidHandle = 1;
constexpr unsigned kNotFound = 2;

unsigned Call(void* handle, std::string call, std::initializer_list<int> arguments = {})
{
    if (!handle || handle != pluggedFt4222)
        return kInvalidHandle;
    for (const int argument : arguments)
        call += ' ' + std::to_string(argument);
    pluggedFt4222->Calls.push_back(call);
    return pluggedFt4222->Status(call);
}

} // namespace

extern "C" {

unsigned FT_CreateDeviceInfoList(std::uint32_t* count)
{
    *count = pluggedFt4222 ? pluggedFt4222->Devices.size() : 0;
    return 0;
}

unsigned FT_GetDeviceInfoList(std::uint8_t* node, std::uint32_t* count)
{
    constexpr std::uint32_t kId = 0x0403601C;
    constexpr std::size_t kNodeSize = 96 + sizeof(void*);
    for (const std::string& description : pluggedFt4222->Devices) {
        std::memset(node, 0, kNodeSize);
        std::memcpy(node + 8, &kId, sizeof kId);
        description.copy(reinterpret_cast<char*>(node + 32), 64);
        node += kNodeSize;
    }
    return FT_CreateDeviceInfoList(count);
}

unsigned FT_Open(int index, void** handle)
{
    if (!pluggedFt4222 || index >= std::ssize(pluggedFt4222->Devices) ||
        pluggedFt4222->Devices[index] != "FT4222 A")
        return kNotFound;
    return Call(*handle = pluggedFt4222, "Open", {index});
}

unsigned FT_Close(void* handle)
{
    return Call(handle, "Close");
}

unsigned FT4222_SetClock(void* handle, int clock)
{
    return Call(handle, "SetClock", {clock});
}

unsigned FT4222_SPIMaster_Init(void* handle, int lines, int divider, int polarity, int phase,
                               std::uint8_t slaves)
{
    return Call(handle, "Init", {lines, divider, polarity, phase, slaves});
}

unsigned FT4222_GetMaxTransferSize(void* handle, std::uint16_t* size)
{
    *size = 512;
    return Call(handle, "MaxSize");
}

unsigned FT4222_SPIMaster_SetCS(void* handle, int level)
{
    return Call(handle, "SetCS", {level});
}

unsigned FT4222_SPIMaster_SingleReadWrite(void* handle, std::uint8_t* received, std::uint8_t* sent,
                                          std::uint16_t size, std::uint16_t* moved, int ends)
{
    if (const unsigned status = Call(handle, "Transfer", {size}))
        return status;
    for (*moved = 0; *moved < size; ++*moved)
        received[*moved] = pluggedFt4222->Chip.Shift(sent[*moved]);
    if (ends)
        pluggedFt4222->Chip.Release();
    return 0;
}

} // extern "C"
