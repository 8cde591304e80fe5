#include "app/service_jobs.h"

#include "app/dialogs/full_gas_km9.h"
#include "app/dialogs/gas_consist.h"
#include "app/qt_dates.h"
#include "service/change_medium.h"
#include "service/recorder_settings.h"

namespace tamiq {
namespace {

class DialogEditor : public MediumEditor {
public:
    explicit DialogEditor(Job& job)
        : run_(job.Run), dialogs_(job.Window.Env.Dialogs), window_(job.Window.Ui.window())
    {
    }

    std::optional<MediumType> EditMedium(const MediumType& present) override
    {
        TfrmFullGasKM9 dialog(present, dialogs_, window_);
        return Show(dialog) ? std::optional(dialog.Result()) : std::nullopt;
    }

    std::optional<GasRecord> EditComposition(const GasRecord& present) override
    {
        TfrmGasConsist dialog(present, run_.Request.ConnectionCode, dialogs_, window_);
        return Show(dialog) ? std::optional(dialog.Result()) : std::nullopt;
    }

private:
    bool Show(MediumDialog& dialog)
    {
        dialog.ServiceFlag = run_.Options.ServiceMode;
        dialog.setWindowTitle(QString("Состав газа, ПП № %1").arg(TransducerOf(run_.Request.PPNumber)));
        return dialogs_.ShowModal(dialog);
    }

    const RunContext& run_;
    Dialogs& dialogs_;
    QWidget* const window_;
};

const AdditionalPage& PageOf(const Job& job)
{
    return *job.Window.Ui.Additional;
}

} // namespace

bool ChangeMediumJob(Job& job)
{
    DialogEditor editor(job);
    return ChangeMediumStart(job.Run, editor);
}

bool SetReportHourJob(Job& job)
{
    return SetReportHour(job.Run, PageOf(job).txSetReportHour->value());
}

bool SetDateTimeJob(Job& job)
{
    const AdditionalPage& page = PageOf(job);
    if (page.chbSetDateTimeSyncPC->isChecked())
        return SetDeviceDateTime(job.Run, std::nullopt);
    const std::chrono::seconds timeOfDay(QTime(0, 0).secsTo(page.adtpSetTime->time()));
    return SetDeviceDateTime(job.Run, FromQDate(page.adtpSetDate->date()) + timeOfDay);
}

bool ConnectPPJob(Job& job)
{
    const AdditionalPage& page = PageOf(job);
    return ConnectPP(job.Run,
                     {.Number = page.txPlugPPNumber->value(), .Address = page.txPlugPPAddress->value()});
}

bool DisconnectPPJob(Job& job)
{
    return DisconnectPP(job.Run, PageOf(job).txPlugPPNumber->value());
}

bool WritePlantNamesJob(Job& job)
{
    const AdditionalPage& page = PageOf(job);
    const QString firstLine = page.txPlant1->text().leftJustified(page.txPlant1->maxLength());
    return WritePlantNames(job.Run, {.Plant = firstLine + page.txPlant2->text(),
                                     .Supplier = page.txSupplier->text(),
                                     .Customer = page.txCustomer->text()});
}

} // namespace tamiq
