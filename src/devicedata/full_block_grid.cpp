#include "devicedata/full_block_grid.h"

#include "device/meter_rules.h"
#include "devicedata/block_texts.h"
#include "devicedata/field_text.h"

#include <map>

namespace tamiq {
namespace {

/// The row of the firmware number in every layout.
constexpr int kVersionRow = 0;

/// The cells that the user has changed, by row.
using Edits = std::map<int, QString>;

QString ShownText(const CommonField& field, const sAnswer& answer)
{
    const CommonSettings* const block = CommonSettingsOf(answer);
    return block ? FormatField(field, block->Image, LossesAreHourly(answer)) : QString();
}

/// Some texts do not read back as the bytes that they show, so an untouched cell must not be read at all.
Edits FindEdits(const Grid& grid, const std::vector<CommonField>& fields, const sAnswer& answer)
{
    Edits edits;
    for (int row = 0; row < std::ssize(fields); ++row) {
        const CommonField& field = fields[row];
        const QString& text = grid.Cell(row, kValueColumn);
        if (field.Editable && text != ShownText(field, answer))
            edits[row] = text;
    }
    return edits;
}

/// Takes one edit into `answer`; false, with nothing changed, for a text that the field cannot hold.
bool ApplyEdit(sAnswer& answer, Firmware shown, const CommonField& field, bool isVersion, const QString& text)
{
    const std::optional<Bytes> bytes = ParseField(field, text, LossesAreHourly(answer));
    if (!bytes)
        return false;
    if (isVersion)
        answer.Firmware = ByteReader(*bytes).U16(0);
    if (field.Format == FieldFormat::Build)
        answer.Build = bytes->front();

    // Only a 133-byte block takes a new version into itself, and only one of its own kind.
    if (isVersion && !(HasCommonBlock800(shown) && HasCommonBlock800(answer.Firmware)))
        return true;
    Bytes image = shown.Is400Family() ? answer.Common400.Image : answer.Common800.Image;
    if (image.empty())
        return true;
    CopyBytes(*bytes, image, field.Offset);
    if (shown.Is400Family())
        answer.Common400 = DecodeCommonBlock400(image);
    else
        answer.Common800 = DecodeCommonBlock800(image);
    return true;
}

} // namespace

void PrepareFullCBGrid(RunGrids& grids, Firmware firmware)
{
    Grid& grid = grids.asFullCB;
    grid.Reset({{.Title = "Параметр", .Width = 150}, {.Title = "Значение", .Width = 120}}, 1);
    for (const CommonField& field : CommonFieldsOf(firmware))
        grid.AppendRow({field.Title});
}

void ShowFullCommonBlock(RunContext& run)
{
    PrepareFullCBGrid(run.Grids, run.Answer.Firmware);
    Grid& grid = run.Grids.asFullCB;
    const bool hasValues = CommonSettingsOf(run.Answer) != nullptr;
    int row = 0;
    for (const CommonField& field : CommonFieldsOf(run.Answer.Firmware)) {
        // A password opens in an editor even where no edit is taken: nothing else shows it.
        const bool secret = hasValues && IsSecret(field);
        const bool editable = secret || row == kVersionRow || (hasValues && field.Editable);
        grid.SetTraits(row, kValueColumn, {.Editable = editable, .Secret = secret});
        grid.SetCell(row++, kValueColumn, ShownText(field, run.Answer));
    }
}

QStringList ApplyEditedCommonBlock(RunContext& run)
{
    const Firmware shown = run.Answer.Firmware;
    const std::vector<CommonField> fields = CommonFieldsOf(shown);
    const Edits edits = FindEdits(run.Grids.asFullCB, fields, run.Answer);

    // The losses come last: their unit depends on the version, the build and a flag byte.
    sAnswer edited = run.Answer;
    QStringList invalid;
    for (const bool losses : {false, true}) {
        for (const auto& [row, text] : edits) {
            const CommonField& field = fields[row];
            if ((field.Format == FieldFormat::Losses) == losses &&
                !ApplyEdit(edited, shown, field, row == kVersionRow, text))
                invalid << field.Title;
        }
    }
    if (invalid.isEmpty())
        run.Answer = std::move(edited);
    return invalid;
}

} // namespace tamiq
