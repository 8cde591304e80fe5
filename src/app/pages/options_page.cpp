#include "app/pages/options_page.h"

#include "app/widgets/panel.h"

namespace tamiq {

OptionsPage::OptionsPage(Dialogs& dialogs)
    : txAutoSaveReportFilesDir(new PathEdit("txAutoSaveReportFilesDir", dialogs)),
      txAutoSaveArchFilesDir(new PathEdit("txAutoSaveArchFilesDir", dialogs)),
      txFL2FilesAutoSaveDir(new PathEdit("txFL2FilesAutoSaveDir", dialogs))
{
    FillPage(
        *this,
        {
            MakePanel("Общие",
                      {chbShowConnectTabBeforeAction, chbShowEmptyAnyProcess, chbSaveConnectParamForPribor}),
            MakePanel("Отчеты", {chbBuildReportHead, chbBuild3PagesReport, chbBuildReducedReport,
                                 chbUseUserReportHourInReport, chbReportPreviewExtern,
                                 WideField("Каталог с файлами отчетов", txAutoSaveReportFilesDir)}),
            MakePanel("Архивы", {chbShowRawEvents, chbFollowReading, chbAutoSaveArchFiles,
                                 WideField("Каталог с файлами архивов", txAutoSaveArchFilesDir)}),
            MakePanel("Текущие значения",
                      {Row({chbReadRAMoverRS, chbVektaQFenRAM}), chbTJ12_EnhancedRAM, chbTJ12_AllActiveRays}),
            MakePanel("fl2-файлы", {chbReadAllFlashToFile, chbFL2andReportAutoSaveToDir,
                                    WideField("Каталог с FL2-файлами и отчетами", txFL2FilesAutoSaveDir)}),
            MakePanel("Оформление", {Field("Вкладки", cmbColorOfTabs), Field("Панели", cmbColorOfPanels)}),
            MakePanel("Обновления", {chbCheckUpdate, btCheckUpdate}),
        });
    connect(chbVektaQFenRAM, &QCheckBox::toggled, this, &OptionsPage::chbVektaQFenRAMClick);
    chbVektaQFenRAMClick();
    chbTJ12_AllActiveRays->setEnabled(false);
    SetPlainHint(*chbTJ12_AllActiveRays, "Относится к расширенному ОЗУ ЖЦ-12, которое программа не читает");
}

void OptionsPage::chbVektaQFenRAMClick()
{
    const bool multiRay = chbVektaQFenRAM->isChecked();
    chbVektaQFenRAM->setText(multiRay ? "Векта-Q-Fen" : "Векта-ЖЦ-7");
    chbVektaQFenRAM->setToolTip(multiRay ? "Расшифровка ОЗУ для много-лучевой Векты"
                                         : "Расшифровка ОЗУ для одно-лучевой Векты");
}

} // namespace tamiq
