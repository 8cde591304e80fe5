#include "app/widgets/controls.h"

#include <QKeyEvent>
#include <QScrollArea>

namespace tamiq {
namespace {

constexpr int kSpacing = 4;
constexpr int kPageMargin = 6;
constexpr int kCaptionWidth = 250;
constexpr int kShortFieldWidth = 58;

QString BreakIntoLines(const QString& caption, const QFontMetrics& metrics)
{
    QStringList lines{QString()};
    for (const QString& word : caption.split(u' ')) {
        const QString longer = lines.last().isEmpty() ? word : lines.last() + u' ' + word;
        if (metrics.horizontalAdvance(longer) <= kCaptionWidth)
            lines.last() = longer;
        else
            lines << word;
    }
    return lines.join(u'\n');
}

QBoxLayout* Box(QBoxLayout::Direction direction, std::initializer_list<LayoutItem> items, int stretch)
{
    auto* const box = new QBoxLayout(direction);
    box->setContentsMargins({});
    box->setSpacing(kSpacing);
    for (const LayoutItem& item : items) {
        if (const auto* const widget = std::get_if<QWidget*>(&item))
            box->addWidget(*widget, stretch);
        else
            box->addLayout(std::get<QLayout*>(item), stretch);
    }
    return box;
}

/// Digits type over the date. Qt's own field ignores them unless a single part of the date is selected.
class DatePicker : public QDateEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QLineEdit& edit = *lineEdit();
        if (event->text() == "." && edit.hasSelectedText())
            return; // the second digit of a part has moved on to the next part already
        if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
            if (edit.selectedText() == edit.text())
                setSelectedSection(DaySection);
            else if (!edit.hasSelectedText() && edit.text().size() == displayFormat().size())
                setSelectedSection(currentSection());
        }
        QDateEdit::keyPressEvent(event);
    }
};

} // namespace

QCheckBox* MakeCheckBox(const QString& name, const QString& caption, bool checked)
{
    auto* const box = Named(name, new QCheckBox);
    box->setText(BreakIntoLines(caption, box->fontMetrics()));
    box->setChecked(checked);
    return box;
}

QSpinBox* MakeSpin(const QString& name, int minimum, int maximum, int value)
{
    auto* const spin = Named(name, new QSpinBox);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    spin->setMinimumWidth(kShortFieldWidth);
    return spin;
}

QLineEdit* MakeEdit(const QString& name, int maxLength)
{
    auto* const edit = Named(name, new QLineEdit);
    edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* MakeCombo(const QString& name, const QStringList& items, int current)
{
    auto* const combo = Named(name, new QComboBox);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    return combo;
}

QDateEdit* MakeDatePicker(const QString& name)
{
    auto* const picker = Named(name, new DatePicker);
    picker->setDisplayFormat("dd.MM.yyyy");
    picker->setTimeSpec(Qt::UTC); // a recorder's time knows no daylight saving
    return picker;
}

QPushButton* MakeButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* const button = Named(name, new QPushButton(caption));
    button->setToolTip(hint);
    return button;
}

QPushButton* MakeStartButton(const QString& name)
{
    QPushButton* const button = MakeButton(name, "Пуск", "Ctrl+R");
    button->setProperty("role", "start");
    return button;
}

QPushButton* MakeChoiceButton(const QString& name, const QString& caption)
{
    QPushButton* const button = MakeButton(name, caption);
    button->setProperty("role", "choice");
    button->setCheckable(true);
    return button;
}

QLabel* MakeLabel(const QString& text, const QString& name)
{
    auto* const label = Named(name, new QLabel(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void SetPlainHint(QWidget& widget, const QString& text)
{
    widget.setToolTip(text.isEmpty() ? text : "<nobr>" + text.toHtmlEscaped() + "</nobr>");
}

QBoxLayout* Column(std::initializer_list<LayoutItem> items)
{
    return Box(QBoxLayout::TopToBottom, items, 0);
}

QBoxLayout* Row(std::initializer_list<LayoutItem> items)
{
    QBoxLayout* const box = Box(QBoxLayout::LeftToRight, items, 1);
    box->setSpacing(kPageMargin);
    return box;
}

QBoxLayout* Field(LayoutItem label, LayoutItem field)
{
    QBoxLayout* const box = Box(QBoxLayout::LeftToRight, {label, field}, 0);
    box->setStretch(0, 1);
    return box;
}

QBoxLayout* Field(const QString& label, QWidget* field)
{
    return Field(MakeLabel(label), field);
}

QBoxLayout* WideField(const QString& label, QWidget* field)
{
    QBoxLayout* const box = Column({MakeLabel(label), field});
    box->setSpacing(1);
    return box;
}

void FillPage(QWidget& page, std::initializer_list<LayoutItem> panels, QWidget* footer, PageHeight height)
{
    auto* const content = new QWidget;
    QBoxLayout* const column = Column(panels);
    column->setSpacing(kPageMargin);
    column->addStretch();
    content->setLayout(column);

    QWidget* body = content;
    if (height == PageHeight::Scrolls) {
        auto* const scroll = new QScrollArea;
        scroll->setWidget(content);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        body = scroll;
    }

    QBoxLayout* const layout = footer ? Column({body, footer}) : Column({body});
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    page.setLayout(layout);
}

} // namespace tamiq
