#include "app/operations.h"

#include "app/link_choice.h"
#include "app/link_test.h"
#include "app/network_operations.h"
#include "app/service_jobs.h"
#include "archive/runs/read_runs.h"
#include "devicedata/current/read_current_values.h"
#include "devicedata/fram_dump.h"
#include "devicedata/read_device_data.h"
#include "flash/runs/card_runs.h"
#include "flash/runs/image_runs.h"
#include "report/run/device_reports.h"
#include "report/run/report_runs.h"
#include "service/modem_setup.h"
#include "service/search.h"

namespace tamiq {
namespace {

/// A worker that needs nothing but its context.
template <bool (*Worker)(RunContext&)>
bool Plain(Job& job)
{
    return Worker(job.Run);
}

template <bool (*Build)(RunContext&, Report&)>
bool Reporting(Job& job)
{
    return Build(job.Run, job.NewReport());
}

/// A report on what the last run has read.
template <Report (*Build)(const RunContext&)>
bool OfLastRun(Job& job)
{
    job.NewReport() = Build(job.Run);
    return true;
}

bool SearchAddress(Job& job)
{
    const MainPages& ui = job.Window.Ui;
    return SearchDeviceAddress(
        job.Run, {.AlsoDetectCOMPortNumber = ui.Additional->chbAlsoDetectCOMPortNumber->isChecked(),
                  .Found = [&ui](int address) { ui.Connect->txReqCode->setValue(address); }});
}

bool SearchAdapter(Job& job)
{
    QSpinBox& field = *job.Window.Ui.Connect->txCOMPortNumber;
    return SearchUsbFlashAdapter(job.Run, [&field](int port) { field.setValue(port); });
}

template <bool (*Worker)(RunContext&, const CardLinks&)>
bool OnCard(Job& job)
{
    Workbench& window = job.Window;
    return Worker(job.Run, {.FindAdapter = [&window] { return RefreshAdapterLists(window.Ui); },
                            .Prepare = [&window](ConnectionCode code) { return PrepareLink(window, code); }});
}

bool SendModemScript(Job& job)
{
    AdditionalPage& page = *job.Window.Ui.Additional;
    return TuneModem(job.Run, page.ModemCommands(), [&page](int line) { page.ShowModemCommand(line); });
}

using enum RunFrame;
using Op = Operation;
using Page = WorkPage;

// clang-format off
constexpr OperationPlan kPlans[] = {
    // operation             frame        log                   result                  worker
    {Op::DaysReport,         ResultOrLog, Page::ReportLog,      Page::ReportLog,        Reporting<BuildDaysReport>},
    {Op::HoursReport,        ResultOrLog, Page::ReportLog,      Page::ReportLog,        Reporting<BuildHoursReport>},

    {Op::DaysArchive,        ResultOrLog, Page::ArchiveLog,     Page::DaysArchive,      Plain<ReadDaysArchive>},
    {Op::HoursArchive,       ResultOrLog, Page::ArchiveLog,     Page::HoursArchive,     Plain<ReadHoursArchive>},
    {Op::EventsArchive,      ResultOrLog, Page::ArchiveLog,     Page::EventsArchive,    Plain<ReadEventsArchive>},
    {Op::ConstantsArchive,   ResultOrLog, Page::ArchiveLog,     Page::ConstantsArchive, Plain<ReadConstantsArchive>},
    {Op::GasChangeArchive,   ResultOrLog, Page::ArchiveLog,     Page::GasArchive,       Plain<ReadGasChangeArchive>},
    {Op::AllArchives,        ResultOrLog, Page::ArchiveLog,     Page::HoursArchive,     Plain<ReadAllArchives>},

    {Op::CurrentValues,      Result,      Page::CurrentDataLog, Page::CurrentData,      Plain<ReadCurrentValues>},

    {Op::SaveImage,          Result,      Page::FileLog,        Page::FileLog,          Plain<ReadMemoryToFl2File>},
    {Op::ExportImage,        Result,      Page::FileLog,        Page::FileLog,          Plain<ExportImageToRawFile>},
    {Op::CardRead,           Result,      Page::ArchiveLog,     Page::ArchiveLog,       OnCard<TestCardReading>},
    {Op::CardWrite,          Result,      Page::FileLog,        Page::FileLog,          OnCard<WriteImageToCard>},
    {Op::CardErase,          Result,      Page::FileLog,        Page::FileLog,          OnCard<EraseCard>},
    {Op::SearchAdapter,      Result,      Page::AddActionLog,   Page::AddActionLog,     SearchAdapter},

    {Op::LinkTest,           KeepsLink,   Page::ArchiveLog,     Page::ArchiveLog,       TestLink},
    {Op::SearchAddress,      Result,      Page::AddActionLog,   Page::AddActionLog,     SearchAddress},
    {Op::ModemTuning,        Result,      Page::AddActionLog,   Page::AddActionLog,     SendModemScript},

    {Op::ChangeGasConsist,   Result,      Page::AddActionLog,   Page::AddActionLog,     ChangeMediumJob},
    {Op::SetReportHour,      Result,      Page::AddActionLog,   Page::AddActionLog,     SetReportHourJob},
    {Op::SetDateTime,        Result,      Page::AddActionLog,   Page::AddActionLog,     SetDateTimeJob},
    {Op::ConnectPP,          Result,      Page::AddActionLog,   Page::AddActionLog,     ConnectPPJob},
    {Op::DisconnectPP,       Result,      Page::AddActionLog,   Page::AddActionLog,     DisconnectPPJob},
    {Op::SetPlantName,       Result,      Page::AddActionLog,   Page::AddActionLog,     WritePlantNamesJob},

    {Op::MiniArchive,        Result,      Page::AddActionLog,   Page::MiniArchive,      Plain<ReadMiniArchive>},
    {Op::DiagnosticsArchive, Result,      Page::AddActionLog,   Page::DiagnosticsDays,  Plain<ReadDiagnosticArchive>},

    {Op::DeviceData,         Result,      Page::AddActionLog,   Page::DeviceData,       Plain<ReadDeviceData>},
    {Op::FramDump,           InPlace,     Page::AddActionLog,   Page::DeviceData,       Plain<SaveFramDump>},

    {Op::GraduationReport,   InPlace,     Page::AddActionLog,   Page::DeviceData,       OfLastRun<BuildGraduationReport>},
    {Op::SettingsReport,     InPlace,     Page::AddActionLog,   Page::DeviceData,       OfLastRun<BuildSettingsReport>},

    {Op::FtpTest,            KeepsLink,   Page::AddActionLog,   Page::AddActionLog,     btAccessToFTPClick},
    {Op::UpdateCheck,        InPlace,     Page::AddActionLog,   Page::AddActionLog,     btCheckUpdateClick},
    {Op::StartUpUpdateCheck, InPlace,     Page::AddActionLog,   Page::AddActionLog,     CheckUpdateAtStartUp},
};
// clang-format on

} // namespace

const OperationPlan& PlanOf(Operation operation)
{
    const auto plan = std::ranges::find(kPlans, operation, &OperationPlan::Id);
    if (plan == std::end(kPlans))
        throw std::logic_error("an operation has no plan");
    return *plan;
}

} // namespace tamiq
