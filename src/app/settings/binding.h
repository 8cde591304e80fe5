#pragma once

#include "app/widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>

namespace tamiq {

/// Ties the value of a key to a control or a variable.
struct Binding {
    /// Gets nothing when the key is missing. Empty for a key that is only written.
    std::function<void(const std::optional<QString>&)> Load;
    /// Gives nothing when the value is not to be stored now. Empty for a key that is only read.
    std::function<std::optional<QString>()> Store;
};

// `fallback` stands for a missing key, and for a number that is none.
Binding Bind(std::function<int()> get, std::function<void(int)> set, int fallback);
Binding Bind(QSpinBox* spin, int fallback);
Binding Bind(QCheckBox* box, int fallback);
Binding Bind(QComboBox* combo, int fallback);
Binding Bind(RadioGroup* group, int fallback);
Binding Bind(QLineEdit* edit, const QString& fallback = {});
Binding Bind(QString& text);

template <typename Number>
requires std::integral<Number> || std::is_enum_v<Number> Binding Bind(Number& value, Number fallback)
{
    return Bind([&value] { return static_cast<int>(value); },
                [&value](int number) { value = static_cast<Number>(number); }, static_cast<int>(fallback));
}

Binding NeverStored(Binding binding);
Binding NeverLoaded(Binding binding);
Binding StoredIf(std::function<bool()> condition, Binding binding);
Binding LoadedIf(std::function<bool()> condition, Binding binding);

} // namespace tamiq
