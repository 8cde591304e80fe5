#pragma once

#include "report/render/document.h"

#include <QLineF>
#include <QList>
#include <QRectF>

class QPainter;

namespace tamiq {

/// A4, in tenths of a millimetre.
constexpr QSizeF kPageSize(2100, 2970);

/// Stands in the middle of its box's height, and shrinks rather than leave the box's width.
struct PageText {
    QRectF Box;
    QString Text;
    TextStyle Style = TextStyle::Body;
    Align Alignment = Align::Left;
    bool Markup = false;
};

/// One sheet, ready for the preview, the printer and the PDF alike.
struct Page {
    /// The body's coordinates count from its top left corner and are multiplied by this.
    double Scale = 1;
    std::vector<QRectF> Shades;
    QList<QLineF> Rules;
    std::vector<PageText> Texts;
    QString Footer;
};

/// The part of the sheet that the body fills; the wider left margin leaves room for binding.
constexpr QRectF kPageBody(150, 100, 1850, 2730);

class Typefaces;

/// Paints in the units of `kPageSize`.
void PaintPage(QPainter& painter, const Page& page, const Typefaces& typefaces);

} // namespace tamiq
