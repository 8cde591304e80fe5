#include "commands/common_block_place.h"

#include "device/common_block_fields.h"

namespace tamiq {
namespace {

constexpr Firmware kAny800Family = 800;
constexpr std::size_t kCheckWordSize = 2;

void AddSecretsOf(Firmware firmware, std::size_t blockSize, Secrets& secrets)
{
    for (const CommonField& field : CommonFieldsOf(firmware)) {
        if (field.Format == FieldFormat::Password || field.Format == FieldFormat::PasswordWord)
            secrets.push_back({field.Offset, field.Width});
    }
    secrets.push_back({blockSize - kCheckWordSize, kCheckWordSize});
}

} // namespace

std::optional<CommonBlockPlace> CommonBlockPlaceOf(Firmware firmware, MemoryLayoutMode mode)
{
    const auto place = [mode](int inRecorder, int onCard, std::size_t size) {
        return CommonBlockPlace{mode == MemoryLayoutMode::Card ? onCard : inRecorder, size};
    };
    if (firmware.Is400Family())
        return place(226, 6, kCommonBlock400Size);
    if (firmware.Is500Family())
        return place(56, 12, kCommonBlock500Size);
    if (firmware.Is700Family())
        return place(56, 12, kCommonBlock800Size);
    if (firmware.Is800Family())
        return place(21, 12, kCommonBlock800Size);
    return std::nullopt;
}

Secrets SecretsOfPage(Firmware firmware, MemoryLayoutMode mode, int page)
{
    const auto place = CommonBlockPlaceOf(firmware, mode);
    if (!place || place->Page != page)
        return {};

    Secrets secrets;
    AddSecretsOf(firmware, place->Size, secrets);
    // The block that is to tell the firmware may turn out to have either layout.
    if (firmware == kFirmwareUnknown)
        AddSecretsOf(kAny800Family, kCommonBlock800Size, secrets);
    return secrets;
}

} // namespace tamiq
