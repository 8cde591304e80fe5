#include "app/windows/on_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tamiq {
namespace {

/// A maximised window is the window manager's to place.
bool PlacedByTheDesktop(const QWidget& window)
{
    return window.isMaximized() || window.isFullScreen();
}

/// The title bar and the borders; none before the window is first shown.
QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void PlaceFrame(QWidget& window, const QRect& frame, const QMargins& margins)
{
    window.resize(frame.size().shrunkBy(margins));
    window.move(frame.topLeft());
}

} // namespace

QRect FitWithin(const QRect& frame, const QSize& least, const QRect& area)
{
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(least);
    const auto within = [](int at, int first, int extent, int length) {
        return std::clamp(at, first, std::max(first, first + extent - length));
    };
    return {QPoint(within(frame.x(), area.x(), area.width(), size.width()),
                   within(frame.y(), area.y(), area.height(), size.height())),
            size};
}

void KeepOnScreen(QWidget& window)
{
    if (PlacedByTheDesktop(window))
        return;
    // A corner that only just shows on a screen leaves nothing there to take hold of.
    constexpr int kGrip = 50;
    const QScreen* const screen = QGuiApplication::screenAt(window.pos() + QPoint(kGrip, kGrip));
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    const QMargins margins = FrameOf(window);
    const QPoint corner = screen ? window.pos() : area.topLeft();
    PlaceFrame(
        window,
        FitWithin({corner, window.size().grownBy(margins)}, window.minimumSize().grownBy(margins), area),
        margins);
}

QSize WithinScreen(const QWidget& window, const QSize& size, const QWidget* framed)
{
    const QMargins margins = framed ? FrameOf(*framed) : QMargins();
    return size.boundedTo(window.screen()->availableGeometry().size().shrunkBy(margins));
}

void BoundToScreen(QWidget& window)
{
    if (PlacedByTheDesktop(window))
        return;
    const QMargins margins = FrameOf(window);
    const QSize room =
        window.screen()->availableGeometry().size().shrunkBy(margins).expandedTo(window.minimumSize());
    if (const QSize bounded = window.size().boundedTo(room); bounded != window.size())
        window.resize(bounded);
}

} // namespace tamiq
