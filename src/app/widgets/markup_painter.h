#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace tamiq {

/// The room that the text takes when it is wrapped at `width`. A long word makes it wider.
QSize MeasureMarkup(const QString& markup, const QFont& font, int width);

/// Draws with the painter's font and pen, wrapped to the rectangle and in the middle of its height.
void DrawMarkup(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& markup);

} // namespace tamiq
