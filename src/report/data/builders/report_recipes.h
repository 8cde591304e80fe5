#pragma once

#include "report/data/builders/builders.h"

// Which archives a report is made from, and by which builder.
namespace tamiq {

struct ReportRecipe {
    BuiltReport (*Build)(const Judgement&) = nullptr;
    ReportForm Form = ReportForm::frxKX800Report;

    // By requests, date by date
    bool RequestsDays = false;
    bool RequestsHours = false;
    // From pages
    bool ReadsDays = false;
    bool ReadsHours = false;
    /// Whether the days that were read need the hours as well.
    bool (*NeedsHours)(const Judgement&) = nullptr;
    /// The dates whose hours the days that were asked for need.
    std::vector<Date> (*DatesNeedingHours)(const ReportSource&) = nullptr;
};

enum class ReportKind { Days, Hours };

/// The quick way, for a recorder that answers by date on this link; else nothing.
std::optional<ReportRecipe> RecipeByRequests(ReportKind kind, const ReportSource& source);

/// Nothing for a firmware that has no reports.
std::optional<ReportRecipe> RecipeFromPages(ReportKind kind, const ReportSource& source);

} // namespace tamiq
