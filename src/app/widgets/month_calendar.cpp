#include "app/widgets/month_calendar.h"

#include "app/widgets/controls.h"

#include <QGridLayout>

namespace tamiq {

MonthCalendar::MonthCalendar(const QString& name) : year_(MakeSpin(name + "Year", 1899, 9999, 2000))
{
    constexpr int kColumns = 3;
    setObjectName(name);
    year_->setKeyboardTracking(false);

    auto* const grid = new QGridLayout;
    for (int month = 1; month <= 12; ++month) {
        QString caption = QLocale(QLocale::Russian).standaloneMonthName(month);
        caption[0] = caption[0].toUpper();
        QPushButton* const button = MakeChoiceButton(name + QString::number(month), caption);
        months_.addButton(button, month);
        grid->addWidget(button, (month - 1) / kColumns, (month - 1) % kColumns);
    }
    setLayout(Column({Field("Год", year_), grid}));

    connect(year_, &QSpinBox::valueChanged, this, &MonthCalendar::Pick);
    connect(&months_, &QButtonGroup::idClicked, this, &MonthCalendar::Pick);
}

void MonthCalendar::SetSelectedDate(QDate date)
{
    const QSignalBlocker blocker(year_);
    date_ = date;
    year_->setValue(date.year());
    months_.button(date.month())->setChecked(true);
}

void MonthCalendar::Pick()
{
    date_ = QDate(year_->value(), months_.checkedId(), 1);
    emit DatePicked(date_);
}

} // namespace tamiq
