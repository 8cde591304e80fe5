#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tamiq {

/// A window that is larger than the monitor starts at its edge.
inline void CentreOnFirstMonitor(QWidget& window)
{
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    const QSize spare = (monitor.size() - window.size()).expandedTo({0, 0});
    window.move(monitor.left() + spare.width() / 2, monitor.top() + spare.height() / 2);
}

} // namespace tamiq
