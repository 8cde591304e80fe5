#include "flash/runs/used_pages.h"

#include "device/flash_service_block.h"

namespace tamiq {
namespace {

constexpr int kCardArchivesEnd = 1110;
constexpr int kRecorderArchivesEnd = 1160;
constexpr int kDiagnosticsEnd = 5710;

bool Is970WithDiagnostics(const sAnswer& answer)
{
    return answer.Firmware == 970 && answer.Build >= 20;
}

bool IsModel6Or7(const sAnswer& answer)
{
    return answer.RecorderModel == 6 || answer.RecorderModel == 7;
}

std::optional<int> EndInRecorder(const sAnswer& answer)
{
    const Firmware firmware = answer.Firmware;
    if (firmware.In({{800, 899}, {609, 629}}))
        return kRecorderArchivesEnd;
    if (firmware.In(985, 990) || Is970WithDiagnostics(answer))
        return IsModel6Or7(answer) ? std::optional(kDiagnosticsEnd) : std::nullopt;
    if (firmware.In(970, 984) && answer.RecorderModel >= 4 && answer.RecorderModel <= 7)
        return kRecorderArchivesEnd;
    return std::nullopt;
}

std::optional<int> EndOnCard(const sRequest& request, const sAnswer& answer)
{
    if (!IsLargeFlash(request.FlashType))
        return std::nullopt;
    const bool recorderLayout = answer.DataType == kArchivesInRecorderLayout;
    if (answer.Firmware.In(985, 999) ||
        (Is970WithDiagnostics(answer) && IsModel6Or7(answer) && recorderLayout))
        return kDiagnosticsEnd;
    if (recorderLayout)
        return kRecorderArchivesEnd;
    return answer.Firmware.In({{800, 999}, {609, 629}}) ? std::optional(kCardArchivesEnd) : std::nullopt;
}

} // namespace

int LastUsedPage(const sRequest& request, const sAnswer& answer)
{
    // A recorder's dump keeps its archives where the recorder does.
    const auto end =
        IsCardSource(request.ConnectionCode) ? EndOnCard(request, answer) : EndInRecorder(answer);
    const int beforeServicePage = request.PageCount - 2;
    return std::min(end.value_or(beforeServicePage), beforeServicePage);
}

} // namespace tamiq
