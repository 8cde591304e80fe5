#pragma once

#include <QByteArray>

class QTextDocument;

namespace tamiq {

/// Replaces the document's content by a rich text in Windows-1251. It keeps paragraphs, their alignment,
/// indents and spacing, and the size, weight, slant and underlining of letters; the rest is passed over.
/// False when the bytes are no rich text.
bool ReadRtf(const QByteArray& rtf, QTextDocument& document);

} // namespace tamiq
