#pragma once

#include "device/common_block_fields.h"

// A field of a common block as the full grid shows it, and back.
namespace tamiq {

bool IsSecret(const CommonField& field);

QString FormatField(const CommonField& field, ByteReader block, bool hourlyLosses);

/// The field's bytes; nothing for a text that is no value of the field, or too large for it.
std::optional<Bytes> ParseField(const CommonField& field, const QString& text, bool hourlyLosses);

} // namespace tamiq
