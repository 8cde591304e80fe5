#pragma once

#include <QRect>

class QWidget;

namespace tamiq {

/// Where a window's frame stands within `area`: no larger than the area unless `least` is larger, and moved
/// in over the edges that it would hang over; a frame larger than the area starts at its top left corner.
QRect FitWithin(const QRect& frame, const QSize& least, const QRect& area);

/// Brings a window within the part of its screen that the desktop's panels leave, and keeps it at least as
/// large as its least size. Its screen is the one that holds its top left corner; a window placed on a
/// monitor that is gone goes to the top left corner of the first one.
void KeepOnScreen(QWidget& window);

/// A size for a dialog that the system places: no larger than the free part of its screen, less a frame such
/// as that of the window `framed`, which has been shown.
QSize WithinScreen(const QWidget& window, const QSize& size, const QWidget* framed);

/// The same for the size alone, while the window is on the screen and the user may have moved it.
void BoundToScreen(QWidget& window);

} // namespace tamiq
