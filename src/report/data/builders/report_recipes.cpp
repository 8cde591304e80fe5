#include "report/data/builders/report_recipes.h"

namespace tamiq {
namespace {

using enum ReportForm;

struct Recipes {
    ReportRecipe Days;
    ReportRecipe Hours;

    ReportRecipe Of(ReportKind kind) const { return kind == ReportKind::Days ? Days : Hours; }
};

constexpr Recipes kRequests800{
    {.Build = PrepareDays800ExtReport,
     .Form = frxKX800Report,
     .RequestsDays = true,
     .DatesNeedingHours = DatesNeedingHoursOfRequestedDays},
    {.Build = PrepareHours800ExtReport,
     .Form = frxKX800HoursReport,
     .RequestsDays = true,
     .RequestsHours = true,
     .DatesNeedingHours = DatesNeedingHoursOfRequestedDays},
};
constexpr Recipes kRequests400{
    {.Build = PrepareDays400ExtReport,
     .Form = frxThreeP400PeriodReport,
     .RequestsDays = true,
     .DatesNeedingHours = DatesNeedingHoursOfRequestedDays},
    {.Build = PrepareHours400ExtReport,
     .Form = frx3P400HoursReport,
     .RequestsDays = true,
     .RequestsHours = true,
     .DatesNeedingHours = DatesNeedingHoursOfRequestedDays},
};
constexpr Recipes kPages400{
    {.Build = PrepareDays400Report, .Form = frxThreeP400PeriodReport, .ReadsHours = true},
    {.Build = PrepareHours400Report, .Form = frx3P400HoursReport, .ReadsHours = true},
};
constexpr Recipes kPages800{
    {.Build = PrepareDays800Report, .Form = frxKX800Report, .ReadsDays = true, .NeedsHours = DaysNeedHours},
    {.Build = PrepareHours800Report, .Form = frxKX800HoursReport, .ReadsDays = true, .ReadsHours = true},
};
constexpr Recipes kPages800UserHour{
    {.Build = PrepareDays800ReportUserHour, .Form = frxKX800Report, .ReadsHours = true},
    {.Build = PrepareHours800ReportUserHour, .Form = frxKX800HoursReport, .ReadsHours = true},
};
/// A channel's members bill each hour of a day at the contract in force in it, where the ring still holds it.
constexpr Recipes kVirtualChannel{
    {.Build = PrepareDays800VChReport,
     .Form = frx1P800ReportVCh,
     .ReadsDays = true,
     .NeedsHours = ChannelDaysNeedHours},
    {.Build = PrepareHours800VChReport,
     .Form = frx1P800HoursReportVCh,
     .ReadsDays = true,
     .ReadsHours = true},
};
/// A virtual channel's daily report always has the recorder's own days.
constexpr Recipes kVirtualChannelUserHour{
    kVirtualChannel.Days,
    {.Build = PrepareHours800VChReportUserHour, .Form = frx1P800HoursReportVCh, .ReadsHours = true},
};

} // namespace

std::optional<ReportRecipe> RecipeByRequests(ReportKind kind, const ReportSource& source)
{
    const ConnectionCode link = source.Request.ConnectionCode;
    if (!IsLiveLink(link) || link == ConnectionCode::ServiceFE || IsVirtualChannel(source.Channel()) ||
        source.Options.UseUserReportHourInReport)
        return std::nullopt;

    const Firmware firmware = source.Answer.Firmware;
    if (firmware.In({{858, 899}, {950, 999}, {610, 619}, {621, 629}}))
        return kRequests800.Of(kind);
    if (firmware.In({{426, 449}, {469, 499}}))
        return kRequests400.Of(kind);
    return std::nullopt;
}

std::optional<ReportRecipe> RecipeFromPages(ReportKind kind, const ReportSource& source)
{
    const Firmware firmware = source.Answer.Firmware;
    const bool userHour = source.Options.UseUserReportHourInReport;
    if (IsVirtualChannel(source.Channel())) {
        if (!firmware.KeepsVirtualChannels())
            return std::nullopt;
        return (userHour ? kVirtualChannelUserHour : kVirtualChannel).Of(kind);
    }
    if (firmware.Is400Family())
        return kPages400.Of(kind);
    if (!HasCommonBlock800(firmware))
        return std::nullopt;

    ReportRecipe recipe = (userHour ? kPages800UserHour : kPages800).Of(kind);
    if (kind == ReportKind::Days && source.Options.BuildReducedReport)
        recipe.Form = frxKX800ReducedReport;
    return recipe;
}

} // namespace tamiq
