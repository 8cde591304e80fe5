#pragma once

#include "base/code_page.h"
#include "devicedata/current/read_current_values.h"
#include "support/meter_run.h"

#include <QDir>

namespace tamiq::test {

/// A run for current values that saves its files in a folder of its own.
struct CurrentRun : MeterRun {
    Grid& Table = Grids.asCurrentData;

    CurrentRun(const sim::Meter& meter, ConnectionCode code, int channel = 1) : MeterRun(meter, code, channel)
    {
        Options.AutoSaveArchFilesDir = Folder.path();
        Options.ReadRAMoverRS = false;
        View.Period = {};
    }

    bool Read() { return ReadCurrentValues(Context); }

    /// Polls every 3 seconds, and cancels after that many readings.
    bool Poll(int readings)
    {
        View.Period = std::chrono::seconds(3);
        View.Cancels = [this, readings] { return Table.RowCount() >= readings; };
        return Read();
    }

    /// The titles, or with `row` that row's cells, from a column on and joined by "|".
    QString From(int column, std::optional<int> row = {}) const
    {
        QStringList texts;
        for (; column < Table.ColumnCount(); ++column)
            texts << (row ? Table.Cell(*row, column) : Table.Columns()[column].Title);
        return texts.join('|');
    }

    /// The top row's cells under some titles, joined by "|".
    QString Under(const QStringList& titles) const
    {
        QStringList cells;
        for (const QString& title : titles) {
            const qsizetype column = From(0).split('|').indexOf(title);
            cells << (column < 0 ? "no " + title : Table.Cell(0, static_cast<int>(column)));
        }
        return cells.join('|');
    }

    QStringList Files() const { return QDir(Folder.path()).entryList({"*.txt"}); }

    /// The lines, with "|" for each tab, that have reached the file whose name holds `tag`.
    QStringList Lines(const QString& tag = "_Current_Save_") const
    {
        QFile file(Folder.filePath(Files().filter(tag).value(0)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return FromCp1251(Bytes(bytes.begin(), bytes.end()))
            .replace('\t', '|')
            .split("\r\n", Qt::SkipEmptyParts);
    }
};

} // namespace tamiq::test
