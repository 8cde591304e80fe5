#pragma once

#include "archive/readers/readers.h"
#include "archive/tables/layouts.h"
#include "base/code_page.h"
#include "devicedata/open_device.h"
#include "support/meter_run.h"

#include <QDir>

namespace tamiq::test {

using namespace std::chrono_literals;
using sim::At;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// A meter that is open and has its tables laid out, as a run leaves it for a reader.
struct Reading : MeterRun {
    QTemporaryDir Saved;

    explicit Reading(const sim::Meter& meter, int channel = 1,
                     ConnectionCode code = ConnectionCode::RtuRegisters)
        : MeterRun(meter, code, channel)
    {
        EXPECT_TRUE(OpenDevice(Context, {})) << Log().toStdString();
        Request.ExchangeLogMemo = nullptr;
        Options.AutoSaveArchFilesDir = Saved.path();
        ActionLog.ClearRows();
        View.Progress.clear();
        SetupRawEventsGrid(Grids.asRawEvents, RawEventsDate::Moment);
        SetupEventsGrid(Context);
        SetupConstantsGrid(Context);
        SetupGasChangeGrid(Context);
    }

    void ChoosePeriod(PeriodKind kind, DateTime from, DateTime to = {})
    {
        Options.PeriodChoice = kind;
        Options.PeriodFrom = from;
        Options.PeriodTo = to;
    }

    /// The link dies once the log has such a row.
    void LoseLinkAt(const QString& stage)
    {
        View.Cancels = [this, stage] {
            if (!Stages().filter(stage).isEmpty())
                Wire->EveryAnswer = sim::Drop();
            return false;
        };
    }

    QStringList Files() const { return QDir(Saved.path()).entryList(QDir::Files); }

    /// The lines of the file with this tag, with "|" for each tab.
    QStringList Lines(const QString& tag) const
    {
        QFile file(Saved.filePath(Files().filter(tag + '(').value(0)));
        if (!file.open(QIODevice::ReadOnly))
            return {"no file " + tag};
        const QByteArray bytes = file.readAll();
        QStringList lines = FromCp1251(Bytes(bytes.begin(), bytes.end())).replace('\t', '|').split("\r\n");
        EXPECT_EQ(lines.takeLast(), "");
        return lines;
    }
};

inline QString TextOf(const Grid& grid, int row)
{
    return RowOf(grid, row).join('|');
}

} // namespace tamiq::test
