#pragma once

#include "app/appearance.h"
#include "app/widgets/controls.h"
#include "app/widgets/path_edit.h"

namespace tamiq {

/// "Настройки"
class OptionsPage : public QWidget {
public:
    explicit OptionsPage(Dialogs& dialogs);

    QCheckBox* const chbShowConnectTabBeforeAction =
        MakeCheckBox("chbShowConnectTabBeforeAction", "Показывать окно параметров перед стартом процесса");
    QCheckBox* const chbShowEmptyAnyProcess = MakeCheckBox("chbShowEmptyAnyProcess", "Показать ход процесса");
    QCheckBox* const chbSaveConnectParamForPribor =
        MakeCheckBox("chbSaveConnectParamForPribor", "Запоминать параметры связи");

    QCheckBox* const chbBuildReportHead = MakeCheckBox("chbBuildReportHead", "Формировать шапку отчета");
    QCheckBox* const chbBuild3PagesReport = MakeCheckBox("chbBuild3PagesReport", "3-страничный отчет");
    QCheckBox* const chbBuildReducedReport = MakeCheckBox("chbBuildReducedReport", "Краткий отчет");
    QCheckBox* const chbUseUserReportHourInReport =
        MakeCheckBox("chbUseUserReportHourInReport", "Использовать \"свой\" отч. час");
    QCheckBox* const chbReportPreviewExtern = MakeCheckBox("chbReportPreviewExtern", "Отчет во внешнем окне");
    PathEdit* const txAutoSaveReportFilesDir;

    QCheckBox* const chbShowRawEvents =
        MakeCheckBox("chbShowRawEvents", "Расшифровка НС в почасовом/ посуточном архивах");
    QCheckBox* const chbFollowReading = MakeCheckBox("chbFollowReading", "Пролистывать архив/тренды");
    QCheckBox* const chbAutoSaveArchFiles =
        MakeCheckBox("chbAutoSaveArchFiles", "Автоматически сохранять архивы в выбранном каталоге");
    PathEdit* const txAutoSaveArchFilesDir;

    QCheckBox* const chbReadRAMoverRS = MakeCheckBox("chbReadRAMoverRS", "Читать ОЗУ");
    QCheckBox* const chbVektaQFenRAM = MakeCheckBox("chbVektaQFenRAM", {}, true);
    QCheckBox* const chbTJ12_EnhancedRAM = MakeCheckBox("chbTJ12_EnhancedRAM", "Расширенное ОЗУ ЖЦ-12");
    QCheckBox* const chbTJ12_AllActiveRays = MakeCheckBox("chbTJ12_AllActiveRays", "По всем активным лучам");

    QCheckBox* const chbReadAllFlashToFile = MakeCheckBox("chbReadAllFlashToFile", "Считывать всю флэш");
    QCheckBox* const chbFL2andReportAutoSaveToDir =
        MakeCheckBox("chbFL2andReportAutoSaveToDir", "Автоматически сохранять fl2-файлы и отчеты в каталог");
    PathEdit* const txFL2FilesAutoSaveDir;

    QComboBox* const cmbColorOfTabs = MakeCombo("cmbColorOfTabs", TabSchemeNames(), 3);
    QComboBox* const cmbColorOfPanels = MakeCombo("cmbColorOfPanels", PanelSchemeNames(), 1);
    QCheckBox* const chbCheckUpdate = MakeCheckBox("chbCheckUpdate", "Проверять обновления при запуске");
    QPushButton* const btCheckUpdate = MakeButton("btCheckUpdate", "Проверить обновления");

private:
    void chbVektaQFenRAMClick();
};

} // namespace tamiq
