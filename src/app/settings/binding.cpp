#include "app/settings/binding.h"

namespace tamiq {

Binding Bind(std::function<int()> get, std::function<void(int)> set, int fallback)
{
    const auto load = [set = std::move(set), fallback](const std::optional<QString>& text) {
        bool isNumber = false;
        const int number = text.value_or("").toInt(&isNumber);
        set(isNumber ? number : fallback);
    };
    return {load, [get = std::move(get)] { return QString::number(get()); }};
}

Binding Bind(QSpinBox* spin, int fallback)
{
    return Bind([spin] { return spin->value(); }, [spin](int value) { spin->setValue(value); }, fallback);
}

Binding Bind(QCheckBox* box, int fallback)
{
    return Bind([box] { return box->isChecked() ? 1 : 0; }, [box](int value) { box->setChecked(value != 0); },
                fallback);
}

Binding Bind(QComboBox* combo, int fallback)
{
    const auto set = [=](int index) {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : fallback);
    };
    return Bind([combo] { return combo->currentIndex(); }, set, fallback);
}

Binding Bind(RadioGroup* group, int fallback)
{
    return Bind([group] { return group->ItemIndex(); }, [group](int index) { group->SetItemIndex(index); },
                fallback);
}

Binding Bind(QLineEdit* edit, const QString& fallback)
{
    return {[=](const std::optional<QString>& text) { edit->setText(text.value_or(fallback)); },
            [edit] { return edit->text(); }};
}

Binding Bind(QString& text)
{
    return {[&text](const std::optional<QString>& stored) { text = stored.value_or(""); },
            [&text] { return text; }};
}

Binding NeverStored(Binding binding)
{
    return {.Load = std::move(binding.Load)};
}

Binding NeverLoaded(Binding binding)
{
    return {.Store = std::move(binding.Store)};
}

Binding StoredIf(std::function<bool()> condition, Binding binding)
{
    binding.Store = [condition = std::move(condition), store = binding.Store] {
        return condition() ? store() : std::nullopt;
    };
    return binding;
}

Binding LoadedIf(std::function<bool()> condition, Binding binding)
{
    binding.Load = [condition = std::move(condition),
                    load = binding.Load](const std::optional<QString>& text) {
        if (condition())
            load(text);
    };
    return binding;
}

} // namespace tamiq
