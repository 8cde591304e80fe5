#include "app/pages/exchange_log_page.h"

#include <QMouseEvent>

namespace tamiq {
namespace {

constexpr QRect kButton(4, 4, 73, 32);
constexpr QRect kCorner(QPoint(0, 1), QPoint(kButton.x() + kButton.width(), kButton.y() + kButton.height()));

} // namespace

ExchangeLogPage::ExchangeLogPage(Grid& log) : memCOMPortLog(new GridView("memCOMPortLog", log))
{
    log.Reset({GridColumn{}});
    QFont font = memCOMPortLog->font();
    font.setFamily("Liberation Mono");
    memCOMPortLog->setFont(font);
    memCOMPortLog->setShowGrid(false);
    memCOMPortLog->viewport()->setMouseTracking(true);
    memCOMPortLog->viewport()->installEventFilter(this);
    setLayout(Column({memCOMPortLog}));

    btSaveComLog->setParent(this);
    btSaveComLog->setGeometry(kButton);
    btSaveComLog->hide();
}

bool ExchangeLogPage::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        btSaveComLog->setVisible(kCorner.contains(static_cast<QMouseEvent*>(event)->pos()));
    return false;
}

} // namespace tamiq
