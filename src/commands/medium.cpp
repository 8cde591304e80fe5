#include "commands/medium.h"

#include "commands/registers.h"

#include <algorithm>

namespace tamiq {
namespace {

/// A status byte or word, and what it means. Each command has its own numbers.
struct Verdict {
    int Status;
    ErrorCode Code;
};

constexpr Verdict kMediumTypeVerdicts[] = {{0, ErrorCode::Ok},
                                           {1, ErrorCode::NoMediumData},
                                           {2, ErrorCode::Nx19Failed},
                                           {3, ErrorCode::CalculationBusy},
                                           {4, ErrorCode::BadMediumInput}};
constexpr Verdict kCompositionVerdicts[] = {
    {0, ErrorCode::Ok}, {1, ErrorCode::CompositionChangeFailed}, {0x83, ErrorCode::MediumLocked}};
constexpr Verdict kRegisterVerdicts[] = {{0, ErrorCode::Ok},
                                         {0xFFFF, ErrorCode::Ok},
                                         {1, ErrorCode::CompositionChangeFailed},
                                         {2, ErrorCode::MediumLocked},
                                         {4, ErrorCode::BadMediumInput}};

bool Judge(sAnswer& answer, int status, std::span<const Verdict> verdicts)
{
    const auto verdict = std::ranges::find(verdicts, status, &Verdict::Status);
    if (verdict == verdicts.end())
        return Fail(answer, ErrorCode::MediumStatus, status);
    return verdict->Code == ErrorCode::Ok ? Succeed(answer) : Fail(answer, verdict->Code);
}

void WriteShares(ByteWriter& bytes, const GasRecord& gas)
{
    for (const float share : gas.Shares)
        bytes.F32(share);
}

void ReadShares(ByteReader bytes, GasRecord& gas)
{
    for (std::size_t i = 0; i < gas.Shares.size(); ++i)
        gas.Shares[i] = bytes.F32(i * sizeof(float));
}

// Function 70

constexpr std::uint8_t kSetMediumType = 0x05;
constexpr std::uint8_t kGasComposition = 0x0A;
/// Over TCP the sub-function is compared too.
constexpr std::size_t kTcpEcho = 3;

GasRecord DecodeGasAnswer(ByteReader reply)
{
    GasRecord gas{.GasType = reply.U8(5),
                  .PercentKind = reply.U8(7),
                  .Density = reply.F32(9),
                  .Moisture = reply.F32(13),
                  .MassHeatContent = reply.F32(17),
                  .VolumeHeatContent = reply.F32(21),
                  .ReturnWaterTemperature = reply.F32(25)};
    ReadShares(reply.From(29), gas);
    return gas;
}

// Registers

/// The registers of one transducer's gas. Each has a request of its own, and all share one budget of tries.
class GasRegisters {
public:
    GasRegisters(sRequest& request, sAnswer& answer) : request_(request), answer_(answer) {}

    bool Select()
    {
        const bool selects = SelectsTransducer(answer_.Firmware);
        const Command select = SelectTransducerCommand(request_, TransducerOf(request_.PPNumber));
        if (selects && !Transact(request_, answer_, select, requestsSent_))
            return false;
        if (selects || !IsTcpLink(request_.ConnectionCode))
            request_.Clock->Pause(kSelectPause);
        return true;
    }

    bool Read(GasRecord& gas)
    {
        const auto image = ReadUpTo(kLast);
        if (!image)
            return false;
        const ByteReader registers(*image);
        gas = {.GasType = registers.U16(PlaceOf(kGasType)),
               .PercentKind = gas.PercentKind,
               .Density = registers.F32(PlaceOf(kDensity))};
        ReadShares(registers.From(PlaceOf(kShares)), gas);
        return true;
    }

    bool Write(const GasRecord& gas)
    {
        ByteWriter image;
        WriteShares(image.U16(0).U16(gas.GasType).F32(gas.Density), gas);
        const auto write = [&](int number) {
            return Exchange(WriteRegistersCommand(request_, number, image.View().subspan(PlaceOf(number), 2)))
                .has_value();
        };
        for (int number = kDensity; number <= kLast; ++number) {
            if (!write(number))
                return false;
        }
        // The type goes last, so that a broken write never sets off a change.
        return write(kGasType);
    }

    bool Check()
    {
        const auto status = ReadUpTo(kStatus);
        return status && Judge(answer_, ByteReader(*status).U16(0), kRegisterVerdicts);
    }

private:
    enum Register { kStatus = 0x200, kGasType, kDensity, kShares = 0x204, kLast = 0x223 };

    static std::size_t PlaceOf(int number) { return 2 * (number - kStatus); }

    std::optional<Bytes> ReadUpTo(int last)
    {
        ByteWriter image;
        for (int number = kStatus; number <= last; ++number) {
            const auto reply = Exchange({.Message = ReadRegistersRequest(request_.DeviceAddress, number, 1),
                                         .Length = {kCountedAnswer.Fixed + 2}});
            if (!reply)
                return std::nullopt;
            image.Append(RegistersOf(*reply));
        }
        return image.Take();
    }

    /// Every framing compares address and function only, and silence is the recorder's even behind a gateway.
    std::optional<Bytes> Exchange(Command command)
    {
        command.Serial = {};
        command.MbTcp = {.LengthBeforeEcho = command.Length.Fixed, .Silence = ErrorCode::TcpDirectNoAnswer};
        command.TcpDirect = {.Gathered = false, .RetriesException = true};
        return Transact(request_, answer_, command, requestsSent_);
    }

    sRequest& request_;
    sAnswer& answer_;
    int requestsSent_ = 0;
};

} // namespace

bool SetMediumType(sRequest& request, sAnswer& answer, const MediumType& medium)
{
    constexpr std::size_t kStatusAt = 3;
    ByteWriter arguments;
    arguments.U8(TransducerOf(request.PPNumber)).U8(medium.Medium);
    arguments.F32(medium.CarbonDioxide).F32(medium.Nitrogen).F32(medium.Density);
    const auto reply = Transact(request, answer,
                                {.Message = NativeRequest(request, kSetMediumType, arguments.View()),
                                 .Length = {kStatusAt + 1},
                                 .Serial = {.SilentTail = ErrorCode::ShortAnswer},
                                 .MbTcp = {.Echo = kTcpEcho},
                                 .TcpDirect = {.Echo = kTcpEcho, .Gathered = false}});
    return reply && Judge(answer, ByteReader(*reply).U8(kStatusAt), kMediumTypeVerdicts);
}

bool GasComposition(sRequest& request, sAnswer& answer, GasMode mode, GasRecord& gas)
{
    constexpr std::size_t kStatusAt = 4;
    constexpr std::size_t kAnswerLength = 93;
    ByteWriter arguments;
    arguments.U8(TransducerOf(request.PPNumber)).U8(static_cast<int>(mode));
    arguments.U8(gas.GasType).U8(0).U8(gas.PercentKind).U8(0).F32(gas.Density).F32(gas.Moisture);
    arguments.F32(gas.MassHeatContent).F32(gas.VolumeHeatContent).F32(gas.ReturnWaterTemperature);
    WriteShares(arguments, gas);
    const auto reply = Transact(request, answer,
                                {.Message = NativeRequest(request, kGasComposition, arguments.View()),
                                 .Length = {kAnswerLength},
                                 .MbTcp = {.Echo = kTcpEcho},
                                 .TcpDirect = {.Echo = kTcpEcho}});
    if (!reply || !Judge(answer, ByteReader(*reply).U8(kStatusAt), kCompositionVerdicts))
        return false;
    gas = DecodeGasAnswer(*reply);
    return true;
}

bool GasCompositionStd(sRequest& request, sAnswer& answer, GasMode mode, GasRecord& gas)
{
    GasRegisters registers(request, answer);
    if (!registers.Select())
        return false;
    switch (mode) {
    case GasMode::Read: return registers.Read(gas);
    case GasMode::Write: return registers.Write(gas);
    default: return registers.Check();
    }
}

} // namespace tamiq
