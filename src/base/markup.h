#pragma once

#include <QString>

#include <vector>

namespace tamiq {

enum class Script { Normal, Subscript, Superscript };

struct MarkupSpan {
    QString Text;
    Script Position = Script::Normal;
};

using MarkupLine = std::vector<MarkupSpan>;

/// Splits markup at <br> and line breaks, and its lines at <sub> and <sup>. Any other tag is just text.
std::vector<MarkupLine> ParseMarkup(QStringView markup);

/// The text without its tags, the lines joined by `separator`.
QString StripMarkup(QStringView markup, QStringView separator = u" ");

} // namespace tamiq
