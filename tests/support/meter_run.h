#pragma once

#include "link/prepare_connection.h"
#include "sim/image_files.h"
#include "sim/recorder.h"
#include "support/attach.h"

#include <QTemporaryDir>

namespace tamiq::test {

/// A run that is ready to read a simulated meter: over a link, or from an image or a dump of its memory.
struct MeterRun : TestRun {
    QTemporaryDir Folder;
    sim::Recorder Recorder;
    sim::Wire* Wire = nullptr;

    MeterRun(const sim::Meter& meter, ConnectionCode code, int channel = 1) : Recorder(meter)
    {
        if (IsLiveLink(code))
            Wire = &Attach(*this, Recorder, code);
        else
            OpenCopy(meter, code);
        Request.Password = meter.Password;
        Request.PPNumber = channel;
        Options.PPNumber = channel;
    }

    ~MeterRun() { HangUp(Request); }

    void Open(const QString& name, const Bytes& contents, ConnectionCode code = ConnectionCode::ImageFile)
    {
        const QString path = sim::SaveFile(Folder.filePath(name), contents);
        Options.ChosenConnectionCode = code;
        EXPECT_FALSE(PrepareConnection(Request, code, {.ImageFileName = path, .DumpFileName = path}));
    }

    void CancelAt(const QString& stage)
    {
        View.Cancels = [this, stage] { return !Stages().filter(stage).isEmpty(); };
    }

    QString Log() const { return (Stages() + View.Messages).join('\n'); }

private:
    void OpenCopy(const sim::Meter& meter, ConnectionCode code)
    {
        const bool card = code == ConnectionCode::Fl2Card;
        const sim::Memory memory = sim::MemoryOf(meter, card ? sim::Layout::Card : sim::Layout::Recorder);
        if (IsDumpFile(code))
            Open("meter.reg", sim::RawDump(memory), code);
        else
            Open("meter.fl2", sim::Fl2Image(memory));
    }
};

/// The rows, with their cells joined by "|".
inline QStringList RowsOf(const Grid& grid)
{
    QStringList rows;
    for (int row = 0; row < grid.RowCount(); ++row)
        rows << RowOf(grid, row).join('|');
    return rows;
}

} // namespace tamiq::test
