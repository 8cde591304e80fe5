#include "commands/relay.h"

#include "base/units.h"
#include "commands/pages.h"
#include "commands/registers.h"

#include <numbers>

namespace tamiq {
namespace {

RelayRoute RouteToTransducer(const sRequest& request, const sAnswer& answer)
{
    RelayRoute route{.HopAddresses = {request.DeviceAddress}, .Target = request.DeviceAddress};
    if (answer.Firmware.In({{301, 499}, 605, 655}))
        route.Target = answer.Common400.PPAddress;
    else if (answer.Firmware.In({{609, 629}, {801, 999}}))
        route.Target = answer.Common800.PPAddresses[TransducerIndex(request.PPNumber)];
    return route;
}

/// Registers that are asked for in several requests of one size.
struct RegisterRun {
    int First = 0;
    int Count = 0;
    int Requests = 1;
};

/// Where the multi-beam transducers keep their variables.
struct MultiBeamMap {
    RegisterRun Diagnostics;
    RegisterRun RayTimes;
    std::size_t RayTimesSize;
    RegisterRun RayChunks;
    std::size_t RayChunksSize;
    int Flow;     ///< m³/h
    int Diameter; ///< m
};

constexpr MultiBeamMap kType22Map{{374, 18}, {802, 16, 2}, 48, {604, 20, 2}, 40, 278, 17090};
constexpr MultiBeamMap kType23Map{{1220, 18}, {1704, 16, 3}, 96, {1370, 20, 2}, 80, 912, 17214};

constexpr int kPPDiagRegister = 4369;
constexpr int kTPDiagRegister = 162;
constexpr int kBeamDiagRegister = 374;

using RamArea = std::span<std::uint8_t>;

/// Stores what fits into `area`, and only when every request was answered.
bool ReadArea(sRequest& request, sAnswer& answer, std::initializer_list<RegisterRun> runs, RamArea area)
{
    ByteWriter read;
    for (const RegisterRun& run : runs) {
        for (int i = 0; i < run.Requests; ++i) {
            if (!ReadPPWords(request, answer, run.First + i * run.Count, run.Count))
                return false;
            read.Append(answer.Payload);
        }
    }
    CopyBytes(read.View().first(std::min(read.View().size(), area.size())), area);
    return true;
}

bool ReadMeanVelocity(sRequest& request, sAnswer& answer, const MultiBeamMap& map)
{
    std::array<std::uint8_t, 2 * sizeof(float)> floats{};
    if (!ReadArea(request, answer, {{map.Flow, 2}, {map.Diameter, 2}}, floats))
        return false;
    const double flow = ByteReader(floats).F32(0);
    const double diameter = ByteReader(floats).F32(sizeof(float));
    if (diameter == 0)
        return Fail(answer, ErrorCode::VektaRamReadError);
    const double area = diameter * diameter * std::numbers::pi * 0.25;
    answer.PPRam.MeanVelocity = static_cast<float>(flow * (1.0 / kSecondsPerHour) / area);
    return true;
}

bool ReadMultiBeamRam(sRequest& request, sAnswer& answer, const MultiBeamMap& map)
{
    PPRam& ram = answer.PPRam;
    return ReadArea(request, answer, {map.Diagnostics}, ram.MultiBeam) &&
           ReadArea(request, answer, {map.RayTimes}, RamArea(ram.RayTimes).first(map.RayTimesSize)) &&
           ReadArea(request, answer, {map.RayChunks}, RamArea(ram.RayChunks).first(map.RayChunksSize)) &&
           ReadMeanVelocity(request, answer, map);
}

} // namespace

bool ReadRelayedRegs(sRequest& request, sAnswer& answer, const RelayRoute& route, int first, int count)
{
    Command read{.Serial = {.Heads = {}, .Echo = 0},
                 .RelayHops = static_cast<int>(route.HopAddresses.size())};
    ByteWriter message;
    for (const std::uint8_t hop : route.HopAddresses)
        read.Serial.Heads.push_back(message.U8(hop).U8(kRelayFunction).View().size());
    const std::size_t targetAt = message.View().size();
    read.Message.Content = message.Append(ReadRegistersRequest(route.Target, first, count).Content).Take();
    read.Length = {.Fixed = targetAt + kCountedAnswer.Fixed, .CountAt = targetAt + kCountedAnswer.CountAt};
    read.Serial.Heads.push_back(read.Length.Fixed);
    read.Check = [&](ByteReader reply) {
        const int byteCount = reply.U8(read.Length.CountAt);
        if (byteCount < 2 * count && IsTcpLink(request.ConnectionCode))
            return ErrorCode::ShortAnswer;
        return byteCount == 2 * count ? ErrorCode::Ok : ErrorCode::WrongAnswer;
    };

    const auto reply = Transact(request, answer, read);
    if (reply)
        answer.Payload = RegistersOf(ByteReader(*reply).From(targetAt));
    return reply.has_value();
}

bool ReadPPWords(sRequest& request, sAnswer& answer, int first, int count)
{
    if (request.ConnectionCode == ConnectionCode::ServiceFE)
        return ReadMemoryFE(request, answer, TransducerOf(request.PPNumber), 0, first, count);
    return ReadRelayedRegs(request, answer, RouteToTransducer(request, answer), first, count);
}

bool ReadPPRamRelayed(sRequest& request, sAnswer& answer, int deviceType)
{
    PPRam& ram = answer.PPRam;
    switch (deviceType) {
    case kDeviceTypeKm9: return ReadArea(request, answer, {{kPPDiagRegister, 16}}, ram.PPDiag);
    case kDeviceTypeIndicator: return ReadArea(request, answer, {{kTPDiagRegister, 16}}, ram.TPDiag);
    case kFirstVektaType:
    case kDeviceType21: return ReadArea(request, answer, {{kBeamDiagRegister, 17}}, ram.SingleBeam);
    case kDeviceType22: return ReadMultiBeamRam(request, answer, kType22Map);
    case kDeviceType23:
    case kDeviceType26: return ReadMultiBeamRam(request, answer, kType23Map);
    default: return Succeed(answer);
    }
}

bool ReadPPRamMemory(sRequest& request, sAnswer& answer, int deviceType)
{
    const auto readBeamDiagnostics = [&](RamArea area) {
        return ReadArea(request, answer, {{kBeamDiagRegister, 16}, {kBeamDiagRegister + 16, 2}}, area);
    };
    switch (deviceType) {
    case kDeviceTypeKm9:
    case kDeviceTypeIndicator: return ReadPPRamRelayed(request, answer, deviceType);
    case kFirstVektaType:
    case kDeviceType21: return readBeamDiagnostics(answer.PPRam.SingleBeam);
    case kDeviceType22: return readBeamDiagnostics(answer.PPRam.MultiBeam);
    default: return Succeed(answer);
    }
}

} // namespace tamiq
