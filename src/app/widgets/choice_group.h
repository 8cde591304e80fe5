#pragma once

#include <QAbstractButton>
#include <QButtonGroup>

#include <optional>

namespace tamiq {

/// Choice buttons that stand for the values of an enumeration. At most one is down.
template <typename Kind>
class ChoiceGroup {
public:
    ChoiceGroup(std::initializer_list<std::pair<Kind, QAbstractButton*>> buttons)
    {
        for (const auto& [kind, button] : buttons)
            group_.addButton(button, static_cast<int>(kind));
    }

    template <typename Handler>
    void OnClick(Handler handler)
    {
        QObject::connect(&group_, &QButtonGroup::idClicked,
                         [handler](int id) { handler(static_cast<Kind>(id)); });
    }

    bool Has(Kind kind) const { return Button(kind) != nullptr; }
    bool IsEnabled(Kind kind) const { return Has(kind) && Button(kind)->isEnabled(); }

    std::optional<Kind> Pressed() const
    {
        return group_.checkedButton() ? std::optional(static_cast<Kind>(group_.checkedId())) : std::nullopt;
    }

    /// Does not count as a click. A value that no button stands for changes nothing.
    void Press(Kind kind)
    {
        if (Has(kind))
            Button(kind)->setChecked(true);
    }

    /// Enables the buttons that `allows` and disables the others.
    template <typename Predicate>
    void EnableIf(Predicate allows)
    {
        for (QAbstractButton* const button : group_.buttons())
            button->setEnabled(allows(static_cast<Kind>(group_.id(button))));
    }

    /// Presses `fallback` in place of a button that is down though disabled.
    void ReplaceDisabled(Kind fallback)
    {
        if (const auto pressed = Pressed(); pressed && !IsEnabled(*pressed))
            Press(fallback);
    }

private:
    QAbstractButton* Button(Kind kind) const { return group_.button(static_cast<int>(kind)); }

    QButtonGroup group_;
};

} // namespace tamiq
