#include "app/appearance.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QStyle>
#include <QTranslator>

namespace tamiq {
namespace {

struct ColorScheme {
    const char* Name;
    const char* Strong; ///< carries white text
    const char* Light;  ///< carries dark text
    bool ForTabs = true;
};

// The settings file stores positions in these lists.
constexpr ColorScheme kSchemes[] = {
    {"Classic", "#4a4a4a", "#e2e2e2", false},     {"Custom", "#1f7a78", "#d9eceb"},
    {"Flat", "#6b7480", "#f0f1f3", false},        {"Office2003Blue", "#2b5f9e", "#dce7f5"},
    {"Office2003Classic", "#33406b", "#dedbd2"},  {"Office2003Olive", "#5f7238", "#e4ead2"},
    {"Office2003Silver", "#62648a", "#e2e2ec"},   {"Office2007Luna", "#1e6fbf", "#d6e8ff"},
    {"Office2007Obsidian", "#33373d", "#d5d8dc"}, {"Office2007Silver", "#5c6673", "#e4e7eb"},
    {"TMS", "#a85a12", "#f8e7d2", false},         {"Whidbey", "#6f6c52", "#ebe9dc"},
    {"WindowsXP", "#245edb", "#ece9d8"},
};

constexpr const char* kStyleSheet = R"(
QTabWidget::pane { border: 1px solid #c3cad4; }
QTabBar::tab { background: @tabLight; border: 1px solid #c3cad4; }
QTabBar::tab:top { padding: 5px 9px; border-bottom: none; margin-right: 1px; }
QTabBar::tab:left { padding: 12px 6px; border-right: none; margin-bottom: 1px; }
QTabBar::tab:selected { background: @tabStrong; border-color: @tabStrong; color: white; }
QScrollBar { background: #eef1f5; }
QScrollBar:vertical { width: 12px; }
QScrollBar:horizontal { height: 12px; }
QScrollBar::handle { background: #b3bcc9; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical { min-height: 28px; }
QScrollBar::handle:horizontal { min-width: 28px; }
QScrollBar::handle:hover { background: #8793a4; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
#AdvSplitterCB::handle { background: #8793a4; }
QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
#qt_calendar_navigationbar { background: @panelStrong; }
#qt_calendar_navigationbar QToolButton { background: transparent; border: none; color: white; padding: 3px 6px; }
#qt_calendar_navigationbar QToolButton:hover { background: rgba(255, 255, 255, 60); }
#qt_calendar_monthbutton::menu-indicator { image: none; }
#qt_calendar_prevmonth { qproperty-icon: none; qproperty-text: "◄"; }
#qt_calendar_nextmonth { qproperty-icon: none; qproperty-text: "►"; }
QFrame[role=panel] { background: white; border: 1px solid #c3cad4; }
QLabel[role=caption] { background: @panelLight; color: @panelStrong; font-weight: bold; padding: 3px 4px; }
QLabel[role=hint] { color: #5d6673; }
QLabel[role=title] { color: @panelStrong; font-size: 22px; }
QPushButton[role=choice] { background: #f7f8fa; border: 1px solid #d3d8e0; border-radius: 3px; padding: 6px 2px; }
QPushButton[role=choice]:hover, QPushButton[role=choice]:focus { border-color: @panelStrong; outline: none; }
QPushButton[role=choice]:checked { background: @panelStrong; border-color: @panelStrong; color: white; }
QPushButton[role=choice]:disabled { background: #f7f8fa; border-color: #e6e9ee; color: #a9afb8; }
QPushButton[role=start], QPushButton[role=cancel] {
    background: #2e7d4f; color: white; font-weight: bold; font-size: 15px; border: 1px solid transparent;
    border-radius: 3px; padding: 7px; outline: none; }
QPushButton[role=start]:hover, QPushButton[role=start]:focus { background: #256841; border-color: #123420; }
QPushButton[role=cancel] { background: #b23a32; }
QPushButton[role=cancel]:hover, QPushButton[role=cancel]:focus { background: #962f28; border-color: #4b1714; }
)";

const ColorScheme& SchemeNamed(const QString& name)
{
    const auto found =
        std::ranges::find_if(kSchemes, [&](const ColorScheme& scheme) { return name == scheme.Name; });
    return found == std::end(kSchemes) ? kSchemes[0] : *found;
}

QPalette LightPalette()
{
    QPalette palette(QColor(0xF3F5F8), QColor(0xF3F5F8));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF7F9FC));
    palette.setColor(QPalette::Highlight, QColor(0x3D78BE));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xF0F1F3));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x9AA1AB));
    return palette;
}

} // namespace

void SetUpApplicationLook()
{
    constexpr int kFontPixels = 13;
    QFont font("Liberation Sans");
    font.setPixelSize(kFontPixels);
    QApplication::setStyle("Fusion");
    QApplication::setPalette(LightPalette());
    QApplication::setFont(font);

    QLocale russian(QLocale::Russian);
    russian.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(russian);
    auto* const translator = new QTranslator(qApp);
    if (translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QStringList TabSchemeNames()
{
    QStringList names;
    for (const ColorScheme& scheme : kSchemes) {
        if (scheme.ForTabs)
            names << scheme.Name;
    }
    return names;
}

QStringList PanelSchemeNames()
{
    QStringList names;
    for (const ColorScheme& scheme : kSchemes)
        names << scheme.Name;
    return names;
}

QString WindowStyleSheet(const QString& tabScheme, const QString& panelScheme)
{
    const ColorScheme& tabs = SchemeNamed(tabScheme);
    const ColorScheme& panels = SchemeNamed(panelScheme);
    return QString(kStyleSheet)
        .replace("@tabStrong", tabs.Strong)
        .replace("@tabLight", tabs.Light)
        .replace("@panelStrong", panels.Strong)
        .replace("@panelLight", panels.Light);
}

} // namespace tamiq
