#include "devicedata/current/diagnostic_blocks.h"

#include "device/flash_service_block.h"

namespace tamiq {
namespace {

using enum Variable::Storage;
using Look = Variable::Look;
using Notation = Look::Notation;

/// What the times in the RAM of the older ultrasonic transducers are multiplied by.
constexpr double kTimeScale = 125.0 / 144;

constexpr Look kInteger{};
constexpr Look kGeneral{Notation::General};
constexpr Look kScaledTime{.As = Notation::General, .Scale = kTimeScale};

constexpr Look Fixed(int decimals, double scale = 1)
{
    return {Notation::Fixed, decimals, scale};
}

QString Indexed(const QString& name, std::size_t index)
{
    return QString("%1[%2]").arg(name).arg(index);
}

/// Single bytes that follow one another.
void AddBytes(Variables& variables, std::size_t at, const QStringList& titles, Variable model = {})
{
    for (const QString& title : titles) {
        model.Title = title;
        model.At = at++;
        variables.push_back(model);
    }
}

Variables PPDiagBlock(const Precision& digits)
{
    constexpr int kWide = 60;
    constexpr int kNarrow = 40;
    Variables variables = {{"FQ", 0, F24, Fixed(digits.VnsDotDigits), kWide},
                           {"Флаги ПП", 3, U8, {Notation::HexByte}, kWide}};
    AddBytes(variables, 4,
             {"AStep", "Ampl", "Max1", "Min1", "Min2", "Nout", "Nploh", "N_nul", "N_kom", "dTkom", "v.AVR",
              "Sацп"},
             {.Width = kNarrow});
    variables.push_back({"Kраб", 16, F24, Fixed(2), kWide});
    variables.push_back({"Sh", 19, F24, Fixed(5), kWide});
    return variables;
}

Variables TPDiagBlock(const Precision& digits)
{
    const Look temperature = Fixed(digits.TemperatureDotDigits);
    const Look pressure = Fixed(digits.PressureDotDigits);
    const Look voltage = Fixed(digits.VnsDotDigits);
    return {{"T(10)", 0, F32, temperature},
            {"P(10)", 4, F32, pressure},
            {"Tdev", 8, F32, temperature},
            {"Pdev", 12, F32, pressure},
            {"Режим", 16},
            {"Шаг", 17},
            {"Uфиль", 18, F32, voltage},
            {"Uмгнов.", 22, F32, voltage}};
}

Variables SingleBeamDiagBlock(Look timeDifference)
{
    struct ByteArray {
        const char* Name;
        std::size_t At;
        std::size_t Count;
        Variable::Storage Stored;
    };
    constexpr ByteArray kArrays[] = {{"Psig[0]", 8, 4, U8},        {"Psig[1]", 12, 4, U8},
                                     {"otkl_amp[0]", 16, 3, I8},   {"otkl_amp[1]", 19, 3, I8},
                                     {"tgaza_po_fpep", 22, 2, I8}, {"razmah_adc", 24, 2, U8},
                                     {"sinhr_pomeha", 26, 2, U8},  {"num_imp", 28, 2, U8}};

    Variables variables = {{"sr_dtau", 0, I16, timeDifference}, {"delta_t", 2}, {"t_po_azv", 3, I8}};
    AddBytes(variables, 4, {"razmah_t", "razmah_p", "p_otklika", "p_potoka"});
    for (const ByteArray& array : kArrays) {
        for (std::size_t i = 0; i < array.Count; ++i)
            variables.push_back({Indexed(array.Name, i), array.At + i, array.Stored});
    }
    AddBytes(variables, 30, {"sred_adc", "k_usil", "n_skol", "bad_t_p_ddt"});
    return variables;
}

/// The eight bytes of one ray: its time difference, then single bytes.
struct RayForm {
    Variable::Storage TimeDifference;
    Look Shown;
    const char* AmplitudeName;
    bool EndsWithFlag = false;
};

constexpr RayForm kShortRay{I8, kScaledTime, "otkl_ampl_max", true};
constexpr RayForm kScaledRay{I16, Fixed(1, kTimeScale), "otkl_ampl_max"};
constexpr RayForm kPlainRay{I16, kInteger, "SNR_ampl"};
/// A transducer that names no software does not tell which form its rays have.
constexpr RayForm kUnknownRay{Unknown, kInteger, "otkl_ampl_max"};

const RayForm& RayFormOf(int deviceType, int software)
{
    constexpr int kFirstWithWord = 3;
    constexpr int kFirstUnscaled = 10;
    if (deviceType != kDeviceType22 || software >= kFirstUnscaled)
        return kPlainRay;
    if (software >= kFirstWithWord)
        return kScaledRay;
    return software > 0 ? kShortRay : kUnknownRay;
}

constexpr std::size_t kRays = 4;
constexpr std::size_t kMultiBeamSize = sizeof(PPRam::MultiBeam);

Variables MultiBeamDiagBlock(const RayForm& form)
{
    constexpr std::size_t kFirstRayAt = 4;
    constexpr std::size_t kRaySize = 8;
    QStringList names = {"p_signala",        "p_potoka",         "k_us_max",
                         form.AmplitudeName, "sinhr_pomeha_max", "SKO_razbros"};
    if (form.EndsWithFlag)
        names << "flag";

    Variables variables = {
        {"razmah_p", 0}, {"razmah_azv", 1}, {"t_po_azv_min", 2, I8}, {"t_po_azv_max", 3, I8}};
    for (std::size_t ray = 1; ray <= kRays; ++ray) {
        const std::size_t start = kFirstRayAt + (ray - 1) * kRaySize;
        variables.push_back({Indexed("sr_dtau", ray), start, form.TimeDifference, form.Shown});
        std::size_t at = start + kRaySize - names.size();
        for (const QString& name : names)
            variables.push_back({Indexed(name, ray), at++, form.TimeDifference == Unknown ? Unknown : U8});
    }
    return variables;
}

// The areas of a multi-beam transducer's RAM are joined so that what a link cannot read is always the tail.
constexpr std::size_t kMeanVelocityAt = kMultiBeamSize;
constexpr std::size_t kRayTimesAt = kMeanVelocityAt + sizeof(float);
constexpr std::size_t kRayChunksAt = kRayTimesAt + sizeof(PPRam::RayTimes);
constexpr std::size_t kRayChunkSize = sizeof(PPRam::RayChunks) / kRays;

Variables MultiBeamRam(int deviceType, int software)
{
    Variables variables = MultiBeamDiagBlock(RayFormOf(deviceType, software));
    const auto addRays = [&](const char* name, std::size_t at, std::size_t step, Look look) {
        for (std::size_t ray = 1; ray <= kRays; ++ray)
            variables.push_back({Indexed(name, ray), at + (ray - 1) * step, F32, look});
    };

    const bool old = deviceType == kDeviceType22;
    const std::size_t groupSize = (old ? kRays : kRayCount) * sizeof(float);
    addRays("tau_sr", kRayTimesAt, sizeof(float), old ? kScaledTime : kGeneral);
    addRays("sig_tau_sr", kRayTimesAt + groupSize, sizeof(float), kGeneral);
    addRays("skor_zvuk", kRayTimesAt + 2 * groupSize, sizeof(float), kGeneral);
    addRays("U", kRayChunksAt, kRayChunkSize, kGeneral);
    variables.push_back({"Uсред", kMeanVelocityAt, F32, kGeneral});
    return variables;
}

Bytes MultiBeamRamBlock(const PPRam& ram, int deviceType, ConnectionCode link)
{
    constexpr std::size_t kRaysReadOfType22 = 2;
    Bytes block = ByteWriter()
                      .Append(ram.MultiBeam)
                      .F32(ram.MeanVelocity)
                      .Append(ram.RayTimes)
                      .Append(ram.RayChunks)
                      .Take();
    if (link == ConnectionCode::ServiceFE)
        block.resize(deviceType == kDeviceType22 ? kMultiBeamSize : 0);
    else if (deviceType == kDeviceType22)
        block.resize(kRayChunksAt + kRaysReadOfType22 * kRayChunkSize);
    return block;
}

Bytes Copy(ByteView area)
{
    return {area.begin(), area.end()};
}

} // namespace

Variables CardVariables(const RunContext& run)
{
    const Firmware firmware = run.Answer.Firmware;
    if (run.Answer.DataType != kCurrentValueRecordsWithDiagnostics)
        return {};
    if (IsIndicatorChannel(firmware, run.Request.PPNumber))
        return TPDiagBlock(run.Options.Digits);
    if (firmware.In({{451, 499}, 605, {609, 629}, 655, {851, 899}}))
        return PPDiagBlock(run.Options.Digits);
    if (!firmware.IsVekta())
        return {};
    // The records do not say which kind of Векта they are from: the user does.
    return run.Options.VektaQFenRAM ? MultiBeamDiagBlock(kPlainRay) : SingleBeamDiagBlock(kInteger);
}

Bytes CardBlock(Firmware firmware, ByteReader record)
{
    // A Векта's block starts in the two spare bytes of the values, and its fourth ray still loses its end.
    Bytes block = Copy(record.From(firmware.IsVekta() ? 30 : 32).View());
    block.resize(kMultiBeamSize);
    return block;
}

Variables PPRamVariables(int deviceType, int deviceSoftware, const Precision& digits)
{
    switch (deviceType) {
    case kDeviceTypeKm9: return PPDiagBlock(digits);
    case kDeviceTypeIndicator: return TPDiagBlock(digits);
    case kFirstVektaType:
    case kDeviceType21: return SingleBeamDiagBlock(kScaledTime);
    case kDeviceType22:
    case kDeviceType23:
    case kDeviceType26: return MultiBeamRam(deviceType, deviceSoftware);
    default: return {};
    }
}

Bytes PPRamBlock(const PPRam& ram, int deviceType, ConnectionCode link)
{
    switch (deviceType) {
    case kDeviceTypeKm9: return Copy(ram.PPDiag);
    case kDeviceTypeIndicator: return Copy(ram.TPDiag);
    case kFirstVektaType:
    case kDeviceType21: return Copy(ram.SingleBeam);
    default: return MultiBeamRamBlock(ram, deviceType, link);
    }
}

} // namespace tamiq
