#include "app/table_tools.h"

#include "app/formats/xls_file.h"
#include "base/file_name.h"
#include "devicedata/device_summary.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QClipboard>

namespace tamiq {
namespace {

constexpr const char* kTableFilters = "Файл с разделителями (*.csv);;Файл Excel (*.xls)";
constexpr int kExcelFilter = 1;

bool SaveWorkbook(const QString& path, const TextTable& table)
{
    const auto bytes = MakeXlsFile(table);
    return bytes && SaveFile(path, {reinterpret_cast<const char*>(bytes->data()), std::ssize(*bytes)});
}

} // namespace

TableTools::TableTools(Workbench& window)
    : window_(window), popArchTableActions(Named("popArchTableActions", new QMenu(&window.Ui))),
      copy_(Named("CopyToClipboard", popArchTableActions->addAction("Скопировать в буфер обмена"))),
      save_(Named("SaveTableToFile", popArchTableActions->addAction("Сохранить в файл")))
{
    for (GridView* const table : window.Ui.AOPAll->findChildren<GridView*>()) {
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(table, &GridView::customContextMenuRequested, this,
                [this, table](QPoint at) { Popup(*table, at); });
        connect(table, &GridView::CopyRequested, this, [this, table] { CopyToClipboard(*table); });
    }
    connect(copy_, &QAction::triggered, this, [this] { CopyToClipboard(*popupTable_); });
    connect(save_, &QAction::triggered, this, [this] { SaveTableToFile(*popupTable_); });
    connect(window.Ui.AOPAll->aopCOMPortLog->btSaveComLog, &QPushButton::clicked, this,
            &TableTools::btSaveComLogClick);
}

void TableTools::Popup(GridView& table, QPoint position)
{
    popupTable_ = &table;
    save_->setDisabled(IsTooWideToSave(table));
    popArchTableActions->popup(table.viewport()->mapToGlobal(position));
}

void TableTools::CopyToClipboard(const GridView& table) const
{
    const QRect cells = table.SelectedCells();
    const Grid& grid = table.Source();
    QApplication::clipboard()->setText(
        ToTabSeparated(cells.isEmpty() ? ExportedTexts(grid) : ExportedTexts(grid, cells)) + u'\n');
}

void TableTools::SaveTableToFile(const GridView& table) const
{
    Dialogs& dialogs = window_.Env.Dialogs;
    if (&table == window_.Ui.AOPAll->aopCOMPortLog->memCOMPortLog) {
        btSaveComLogClick();
        return;
    }
    // A run may have widened the table since the menu opened.
    if (IsTooWideToSave(table)) {
        CopyToClipboard(table);
        dialogs.Warn("Данные могут сохраниться некорректно.\nТаблица скопирована в буфер обмена.\n"
                     "Вставьте скопированные значения в Excel/Calc.");
        CopyToClipboard(table); // the box may have taken the clipboard for its own text
        return;
    }

    const auto file = dialogs.ChooseFile({.For = FileQuestion::Purpose::Save,
                                          .Filter = kTableFilters,
                                          .ProposedPath = ProposedName(),
                                          .FilterIndex = kExcelFilter});
    if (!file)
        return;
    const TextTable texts = ExportedTexts(table.Source());
    const bool saved =
        file->FilterIndex == kExcelFilter
            ? SaveWorkbook(file->Path, texts)
            : SaveTextFile(file->Path + (file->Path.endsWith("csv") ? "" : ".csv"), ToTabSeparated(texts));
    if (!saved)
        dialogs.ShowError(ErrorCode::FileSaveFailed);
}

void TableTools::btSaveComLogClick() const
{
    const QString factoryNumber = SummarizeDevice(window_.State.Answer, {}).MeterNumber;
    const auto file =
        window_.Env.Dialogs.ChooseFile({.For = FileQuestion::Purpose::Save,
                                        .Filter = "Текстовые файлы (*.txt);;bin-файлы (*.bin);;Все файлы (*)",
                                        .ProposedPath = SafeFileName(factoryNumber + " - COMLog.txt")});
    if (!file)
        return;
    const Grid& log = window_.State.ExchangeLog;
    QStringList lines;
    for (int row = 0; row < log.RowCount(); ++row)
        lines << log.Cell(row, 0);
    if (!SaveTextFile(file->Path, lines.join(u'\n')))
        window_.Env.Dialogs.ShowError(ErrorCode::FileSaveFailed);
}

bool TableTools::IsTooWideToSave(const GridView& table) const
{
    constexpr int kMostColumns = 40;
    const int type = window_.State.Answer.DeviceType;
    const bool multiRay = type == kDeviceType22 || type == kDeviceType23 || type == kDeviceType26;
    return multiRay && &table.Source() == &window_.State.Grids.asCurrentData &&
           table.Source().ColumnCount() > kMostColumns;
}

QString TableTools::ProposedName() const
{
    constexpr Firmware kNamesItsTransducer = 970;
    const ConnectPage& page = *window_.Ui.Connect;
    QString name = page.cmbPriborNumber->currentText();
    if (window_.State.Answer.Firmware == kNamesItsTransducer)
        name += "_ПП" + QString::number(page.txPPNumber->value());
    return SafeFileName(name);
}

} // namespace tamiq
