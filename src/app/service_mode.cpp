#include "app/service_mode.h"

namespace tamiq {
namespace {

void ToggleServiceMode(MainPages& ui)
{
    const ServicePage& page = *ui.Service;
    const bool on = !page.InServiceMode();
    page.apSecretOptions->setVisible(on);
    page.chbShowEmptyRawEvents->setChecked(on);
    ui.AOPAll->ShowFullCommonBlock(on);
    ui.Action->FollowServiceMode();
    if (on) {
        ui.AOPPeriodChoice->Open(PeriodPage::Service);
        return;
    }
    for (QCheckBox* const waiver : {page.chbIgnoreFlashCorrect, page.chbDontReadCommonBlock,
                                    page.chbIgnoreCRCCommonBlock, page.chbIgnoreCorrectEEP})
        waiver->setChecked(false);
}

} // namespace

void ToggleServiceModeByCaption(Workbench& window)
{
    if (QFileInfo::exists(window.Env.ConfigFolder + '/' + kServiceMarker))
        ToggleServiceMode(window.Ui);
}

void ToggleServiceModeByChord(Workbench& window)
{
    MainPages& ui = window.Ui;
    ToggleServiceMode(ui);
    if (ui.InServiceMode())
        return;
    ui.Service->chbShowEmptyRawEvents->setChecked(true);
    ui.AOPPeriodChoice->ShowTab(PeriodPage::Service, false);
    ui.AOPPeriodChoice->hide();
}

} // namespace tamiq
