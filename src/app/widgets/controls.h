#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <variant>

// A control is named after the member that holds it, so that tests can find it.
// It gets its parent from the layout that takes it.
namespace tamiq {

template <typename Widget>
Widget* Named(const QString& name, Widget* widget)
{
    widget->setObjectName(name);
    return widget;
}

/// A long caption is broken into lines that fit a side page.
QCheckBox* MakeCheckBox(const QString& name, const QString& caption, bool checked = false);
QSpinBox* MakeSpin(const QString& name, int minimum, int maximum, int value);
QLineEdit* MakeEdit(const QString& name, int maxLength = 255);
QComboBox* MakeCombo(const QString& name, const QStringList& items = {}, int current = 0);
QDateEdit* MakeDatePicker(const QString& name);
QPushButton* MakeButton(const QString& name, const QString& caption, const QString& hint = {});
QPushButton* MakeStartButton(const QString& name);
/// One of a group of buttons of which one stays down.
QPushButton* MakeChoiceButton(const QString& name, const QString& caption);
/// Plain text, whatever it holds.
QLabel* MakeLabel(const QString& text, const QString& name = {});

/// Shows a text as a hint without letting it be read as markup.
void SetPlainHint(QWidget& widget, const QString& text);

using LayoutItem = std::variant<QWidget*, QLayout*>;

QBoxLayout* Column(std::initializer_list<LayoutItem> items);
/// Its items share the width equally.
QBoxLayout* Row(std::initializer_list<LayoutItem> items);
/// A field with its label on the left.
QBoxLayout* Field(LayoutItem label, LayoutItem field);
QBoxLayout* Field(const QString& label, QWidget* field);
/// A wide field with its label above.
QBoxLayout* WideField(const QString& label, QWidget* field);

/// Whether a side page's panels scroll when the window is too low for them, or keep the window that tall.
enum class PageHeight { Scrolls, HoldsAll };

/// Fills a side page: the panels above, and the footer in sight below them.
void FillPage(QWidget& page, std::initializer_list<LayoutItem> panels, QWidget* footer = nullptr,
              PageHeight height = PageHeight::Scrolls);

} // namespace tamiq
