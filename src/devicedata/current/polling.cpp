#include "devicedata/current/polling.h"

#include "commands/block_readers.h"
#include "commands/current_values.h"
#include "devicedata/current/current_table.h"
#include "devicedata/current/ram_reader.h"
#include "link/waits.h"
#include "platform/message_pump.h"

namespace tamiq {
namespace {

using namespace std::chrono_literals;

/// Nothing for a link without a command for current values.
std::optional<CurrentSource> SourceOf(ConnectionCode code)
{
    if (IsNativeLink(code) || code == ConnectionCode::ServiceFE)
        return CurrentSource::Native;
    if (IsRegisterLink(code))
        return CurrentSource::Registers;
    return std::nullopt;
}

/// Function 70 sends no seconds, so the computer's stand in. From its first new minute on they count from
/// the reading that found it.
class SyntheticSeconds {
public:
    std::uint8_t At(DateTime now)
    {
        constexpr int kMinute = 60;
        const CivilTime time = ToCivil(now);
        if (!firstMinute_)
            firstMinute_ = time.Minute;
        if (!base_ && time.Minute != *firstMinute_)
            base_ = time.Second;
        return static_cast<std::uint8_t>((time.Second - base_.value_or(0) + kMinute) % kMinute);
    }

private:
    std::optional<int> firstMinute_;
    std::optional<int> base_;
};

/// The number names the files and the saved link, and is not worth a request otherwise.
void LearnFactoryNumber(RunContext& run)
{
    if (!SavesArchiveFiles(run.Options) && !run.Options.SaveConnectParamForPribor)
        return;

    LogStep(run, "Определяем заводской № ПП", kStepBegun);
    const auto read = [&] { return ReadPPFactoryNumber(run.Request, run.Answer); };
    if (Guarded(run.Answer, ErrorCode::CurrentValuesReadError, read))
        AdoptFactoryNumber(run);
    else
        LogFailure(run, "Не вышло определить заводской № ПП!");
}

class Poll {
public:
    Poll(RunContext& run, CurrentSource source) : run_(run), source_(source) {}

    bool Run()
    {
        if (!ReadFirst())
            return false;
        std::chrono::seconds period = run_.View.CurrentDataPeriod();
        if (period == 0s)
            return true;

        table_.OpenFiles();
        do {
            table_.SaveNewest();
            table_.Flush();
            if (!Wait(period)) {
                Fail(run_.Answer, ErrorCode::Cancelled);
                return true;
            }
            period = run_.View.CurrentDataPeriod();
        } while (ReadNext());
        return false;
    }

private:
    bool ReadFirst()
    {
        run_.View.SetProgress(kStepBegun);
        LogStep(run_, "Читаем текущие значения в 1-й раз", kStepBegun);
        if (!TakeReading())
            return false;
        LogStep(run_, "Текущие значения в 1-й раз считаны успешно", kStepDone);
        run_.View.ShowPage(WorkPage::CurrentData);
        if (run_.Options.ReadRAMoverRS)
            ram_.Start();
        return true;
    }

    bool ReadNext()
    {
        if (!TakeReading())
            return false;
        LogRoutine(QString("Прочитали текущие значения в %1-й раз").arg(table_.ReadingCount()));
        ram_.ReadAgain();
        return true;
    }

    bool TakeReading()
    {
        sAnswer& answer = run_.Answer;
        const bool native = source_ == CurrentSource::Native;
        const auto ask = native ? RequestCurrentValues : ReadCurrentValuesStd;
        if (!Guarded(answer, ErrorCode::CurrentValuesReadError, [&] { return ask(run_.Request, answer); }))
            return false;
        if (native)
            answer.CurrentValues.Second = seconds_.At(run_.Request.Clock->Now());
        table_.AddReading(answer.CurrentValues);
        return true;
    }

    bool Wait(std::chrono::seconds period)
    {
        PumpMessages();
        if (run_.View.CancelRequested())
            return false;
        LogRoutine("Ждем установленное время", QString::number(period.count()));
        return WaitUnlessCancelled(run_.Request, period);
    }

    void LogRoutine(const QString& stage, const QString& detail = {})
    {
        if (!run_.Options.ShowErrorOnlyInProcess)
            LogStep(run_, stage, kNoProgress, detail);
    }

    RunContext& run_;
    CurrentSource source_;
    CurrentTable table_{run_, source_};
    RamReader ram_{run_, table_};
    SyntheticSeconds seconds_;
};

} // namespace

bool PollCurrentValuesAndRam(RunContext& run)
{
    const auto source = SourceOf(run.Request.ConnectionCode);
    SetupCurrentGrids(run, source.value_or(CurrentSource::Native));
    if (!source)
        return Fail(run.Answer, ErrorCode::NotSupported);
    LearnFactoryNumber(run);
    return Poll(run, *source).Run();
}

} // namespace tamiq
