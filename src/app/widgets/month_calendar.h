#pragma once

#include <QButtonGroup>
#include <QDate>
#include <QSpinBox>
#include <QWidget>

namespace tamiq {

/// A calendar that always shows the twelve months of a year.
class MonthCalendar : public QWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(const QString& name);

    QDate SelectedDate() const { return date_; }
    /// Does not count as a pick.
    void SetSelectedDate(QDate date);

signals:
    /// The first day of the month that the user picked.
    void DatePicked(QDate date);

private:
    void Pick();

    QSpinBox* const year_;
    QButtonGroup months_;
    QDate date_;
};

} // namespace tamiq
