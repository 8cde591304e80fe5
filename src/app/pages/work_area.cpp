#include "app/pages/work_area.h"

#include "app/widgets/list_splitter.h"
#include "base/action_log.h"

namespace tamiq {
namespace {

QWidget* PageWith(QWidget* content)
{
    auto* const page = new QWidget;
    page->setLayout(Column({content}));
    return page;
}

constexpr const char* kCurrentDataLogCaption = "Процесс получения текущих значений";

} // namespace

WorkArea::WorkArea(WindowState& state)
    : Pager("AOPAll"), aopCOMPortLog(new ExchangeLogPage(state.ExchangeLog)),
      asFullCB(new GridView("asFullCB", state.Grids.asFullCB))
{
    constexpr int kManualMargin = 18;
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->document()->setDocumentMargin(kManualMargin);
    aopReport->setLayout(Column({}));

    AddPage("aopReport", "Отчет", aopReport);
    AddArchivePages(state.Grids);
    AddDiagnosticsPages(state.Grids);
    AddPage("aopCommonBlock", "Данные прибора", MakeDeviceDataPage(state.Grids));
    AddTable("aopReportActionLog", "Процесс получения отчета", "asReportActionLog",
             state.Log(WorkPage::ReportLog));
    AddTable("aopArchieveLog", "Процесс получения архива", "asArchieveActionLog",
             state.Log(WorkPage::ArchiveLog));
    AddTable("aopReadBinFileActionLog", "Процесс получения файла", "asReadBinFileActionLog",
             state.Log(WorkPage::FileLog));
    AddTable("aopReadCurrentDataActionLog", kCurrentDataLogCaption, "asReadCurrentDataActionLog",
             state.Log(WorkPage::CurrentDataLog));
    AddTable("aopAddActionLog", kAddActionLogCaption, "asAddActionLog", state.Log(WorkPage::AddActionLog));
    AddPage("aopCOMPortLog", "Лог обмена", aopCOMPortLog);
    AddPage("aopEmptyLog", "Ход процесса", MakeProgressPage());
    AddPage("aopManual", "Инструкция", PageWith(RichEdit1));
}

void WorkArea::ShowRayTabs(RaySet rays)
{
    for (DiagnosticsPage* const page : diagnostics_)
        page->ShowRayTabs(rays);
}

void WorkArea::ShowStagesOf(const Grid& log)
{
    disconnect(stages_);
    lblRTFAnyProgress->clear();
    for (const GridModel* const model : findChildren<GridModel*>()) {
        if (&model->Source() == &log) {
            stages_ = connect(model, &GridModel::CaughtUp, this, [this, &log] {
                lblRTFAnyProgress->setText(log.Cell(log.RowCount() - 1, kLogStage));
            });
        }
    }
}

GridView* WorkArea::AddTable(const QString& name, const QString& caption, const QString& gridName, Grid& grid)
{
    auto* const table = new GridView(gridName, grid);
    AddPage(name, caption, PageWith(table));
    return table;
}

void WorkArea::AddArchivePages(RunGrids& grids)
{
    AddTable("aopDaysArchView", "Посуточный архив", "asDaysArch", grids.asDaysArch);
    AddTable("aopHoursArchView", "Почасовой архив", "asHoursArch", grids.asHoursArch);
    AddTable("aopEventsArchView", "Архив событий", "asEventsArch", grids.asEventsArch);
    // These two pages come to the front whether or not their run succeeds.
    AddTable("aopCurrentDataView", "Текущие значения", "asCurrentData", grids.asCurrentData)
        ->PointToLog(kCurrentDataLogCaption);
    AddPage("aopTop_TJ12ExtendedRAM", "ЖЦ-12", new QWidget);
    AddTable("aopRawEventsArchView", "Коды событий", "asRawEvents", grids.asRawEvents);
    AddTable("aopConstantsArchView", "Архив констант", "asConstArch", grids.asConstArch);
    AddTable("aopGasArchView", "Изменения среды", "asGCA_Arch", grids.asGCA_Arch);
    AddTable("aopMiniArchView", "Миниархив", "asMiniArch", grids.asMiniArch)
        ->PointToLog(kAddActionLogCaption);
}

void WorkArea::AddDiagnosticsPages(RunGrids& grids)
{
    using enum DiagnosticsPage::Values;
    diagnostics_ = {
        new DiagnosticsPage("aopDiagnosticsDaysArchAllPage", "asDiagnosDaysArch", grids.asDiagnosDaysArch,
                            Decoded),
        new DiagnosticsPage("aopDiagnosSourceDaysArchAllPage", "asDiagnosSourceDaysArch",
                            grids.asDiagnosSourceDaysArch, Source),
        new DiagnosticsPage("aopDiagnosHoursArchAllPage", "asDiagnosHoursArch", grids.asDiagnosHoursArch,
                            Decoded),
        new DiagnosticsPage("aopDiagnosSourceHoursArchAllPage", "asDiagnosSourceHoursArch",
                            grids.asDiagnosSourceHoursArch, Source),
    };
    AddPage("aopDiagnosticisDaysArchView", "Архив диагностики посуточный", PageWith(diagnostics_[0]));
    AddPage("aopDiagnosSourceDaysArchView", "Архив диагн. посуточный (исх)", PageWith(diagnostics_[1]));
    AddPage("aopDiagnosHoursArchView", "Архив диагностики почасовой", PageWith(diagnostics_[2]));
    AddPage("aopDiagnosHoursSourceArchView", "Архив диагн. почасовой (исх)", PageWith(diagnostics_[3]));
}

QWidget* WorkArea::MakeDeviceDataPage(RunGrids& grids)
{
    QSplitter* const splitter = Named("AdvSplitterCB", new ListSplitter);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(new GridView("asCommonBlock", grids.asCommonBlock));
    splitter->addWidget(new GridView("asEEPBlock", grids.asEEPBlock));
    splitter->addWidget(asFullCB);
    asFullCB->hide();
    return PageWith(splitter);
}

QWidget* WorkArea::MakeProgressPage()
{
    constexpr int kSideMargin = 80;
    constexpr int kGaugeHeight = 28;
    apbAnyProgress->setFixedHeight(kGaugeHeight);
    lblRTFAnyProgress->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblRTFAnyProgress->setWordWrap(true);

    QBoxLayout* const column = Column({apbAnyProgress});
    column->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    column->insertStretch(0, 1);
    column->addWidget(lblRTFAnyProgress, 1);
    auto* const page = new QWidget;
    page->setLayout(column);
    return page;
}

} // namespace tamiq
