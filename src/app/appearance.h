#pragma once

#include <QStringList>

namespace tamiq {

/// Gives the application its style, its font and Russian as the language of Qt's own dialogs.
void SetUpApplicationLook();

QStringList TabSchemeNames();
QStringList PanelSchemeNames();

/// The main window's style sheet for two of those names.
QString WindowStyleSheet(const QString& tabScheme, const QString& panelScheme);

} // namespace tamiq
