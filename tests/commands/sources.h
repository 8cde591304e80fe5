#pragma once

#include "link/identify_device.h"
#include "link/prepare_connection.h"
#include "sim/image_files.h"
#include "sim/recorder.h"
#include "support/attach.h"
#include "support/hex.h"

#include <QTemporaryDir>

// Runs that stand just behind identification, over each kind of source.
namespace tamiq::test {

constexpr std::uint16_t kPassword = 0x1234;

inline std::string ExchangeText(const TestRun& run)
{
    return ColumnOf(run.ExchangeLog, 0).join('\n').toStdString();
}

struct LiveRun : TestRun {
    LiveRun(const sim::Meter& meter, ConnectionCode code)
        : Recorder(meter), Wire(Attach(*this, Recorder, code))
    {
        Request.Password = kPassword;
        EXPECT_TRUE(IdentifyDevice(Request, Answer));
        Forget();
    }

    /// Counts requests, and so the wire's faults, from 0 again.
    void Forget()
    {
        Recorder.Requests.clear();
        Wire.Frames.clear();
        ExchangeLog.ClearRows();
    }

    sim::Recorder Recorder;
    sim::Wire& Wire;
};

/// A recorder that a script, or one fixed answer, plays.
struct ScriptedRun : TestRun {
    template <typename Script>
    ScriptedRun(const Script& script, ConnectionCode code) : Slave(script), Wire(Attach(*this, Slave, code))
    {
        Request.Password = kPassword;
        SetFlash(FlashType::Type7);
    }

    void SetFlash(FlashType type)
    {
        Request.FlashType = type;
        Request.PageCount = GeometryOf(type).PageCount;
        Request.PageSize = GeometryOf(type).PageSize;
    }

    sim::ScriptedSlave Slave;
    sim::Wire& Wire;
};

struct FileRun : TestRun {
    FileRun(const Bytes& contents, ConnectionCode code)
    {
        ConnectionInputs inputs;
        inputs.ImageFileName = inputs.DumpFileName = sim::SaveFile(Folder.filePath("meter"), contents);
        EXPECT_FALSE(PrepareConnection(Request, code, inputs));
        Request.ExchangeLogMemo = &ExchangeLog;
        EXPECT_TRUE(IdentifyDevice(Request, Answer));
    }

    explicit FileRun(const sim::Memory& memory)
        : FileRun(sim::RawDump(memory), memory.PageLayout() != sim::Layout::Recorder
                                            ? ConnectionCode::CardDump
                                            : ConnectionCode::RecorderDump)
    {
    }

    QTemporaryDir Folder;
};

/// How a command ended, and after how many requests.
struct Ending {
    int Code = 0;
    std::size_t Requests = 1;
    int SubCode = 0;

    bool operator==(const Ending&) const = default;

    friend void PrintTo(const Ending& ending, std::ostream* out)
    {
        *out << ending.Code << '/' << ending.SubCode << " after " << ending.Requests;
    }
};

template <typename Run>
Ending EndingOf(const Run& run)
{
    return {static_cast<int>(run.Answer.ErrorCode), run.Wire.Frames.size(), run.Answer.SubCode};
}

/// One ending for each framing: RTU, ASCII, ModBus/TCP, TCP-Direct.
using Endings = std::vector<Ending>;

/// Runs a command against a script in every framing.
template <typename Script, typename Action>
Endings EndingsOf(const Script& script, const Action& action)
{
    Endings endings;
    for (const ConnectionCode code : kNativeLinks) {
        ScriptedRun run(script, code);
        const bool succeeded = action(run);
        EXPECT_EQ(succeeded, run.Answer.ErrorCode == ErrorCode::Ok);
        endings.push_back(EndingOf(run));
    }
    return endings;
}

inline Bytes Padded(const char* start, std::size_t size)
{
    Bytes bytes = Hex(start);
    bytes.resize(size);
    return bytes;
}

} // namespace tamiq::test
