#include "devicedata/current/ram_reader.h"

#include "commands/relay.h"
#include "devicedata/current/diagnostic_blocks.h"

namespace tamiq {
namespace {

constexpr const char* kGivenUp = "Не получилось прочитать ОЗУ. Чтение ОЗУ прекращено!";

/// Nothing for a recorder that does not relay requests to its transducer.
std::optional<int> RelayedTypeOf(Firmware firmware, int channel)
{
    if (firmware.In({{421, 449}, {459, 499}, {612, 619}, {622, 629}, {860, 899}}))
        return IsIndicatorChannel(firmware, channel) ? kDeviceTypeIndicator : kDeviceTypeKm9;
    if (firmware.In({{952, 970}, {972, 999}}))
        return kFirstVektaType;
    return std::nullopt;
}

bool IsServiceLink(const RunContext& run)
{
    return run.Request.ConnectionCode == ConnectionCode::ServiceFE;
}

/// The failures after which the next reading tries again.
bool IsPassing(const sAnswer& answer)
{
    constexpr int kPassingException = 18;
    return answer.ErrorCode == ErrorCode::BadCrc ||
           (answer.ErrorCode == ErrorCode::ModBusException && answer.SubCode == kPassingException);
}

} // namespace

void RamReader::Start()
{
    if (!FindType())
        return;

    sAnswer& answer = run_.Answer;
    Variables variables = PPRamVariables(answer.DeviceType, answer.DeviceSoftware, run_.Options.Digits);
    on_ = variables.empty() ? Fail(answer, ErrorCode::NotSupported) : Read();
    if (!on_) {
        LogFailure(run_, kGivenUp);
        return;
    }
    LogStep(run_, "Прочитали ОЗУ в 1-й раз");
    table_.AddColumns(std::move(variables));
    Show();
}

void RamReader::ReadAgain()
{
    if (!on_)
        return;
    if (!Read()) {
        on_ = IsPassing(run_.Answer);
        LogFailure(run_, on_ ? "Не получилось прочитать ОЗУ!" : kGivenUp);
        return;
    }
    if (!run_.Options.ShowErrorOnlyInProcess)
        LogStep(run_, QString("Прочитали ОЗУ в %1-й раз").arg(table_.ReadingCount()));
    Show();
}

bool RamReader::FindType()
{
    sAnswer& answer = run_.Answer;
    run_.View.SetProgress(kStepBegun);
    LogStep(run_, "Уточняем тип прибора и возможности регистратора", kStepBegun);

    if (const auto type = RelayedTypeOf(answer.Firmware, run_.Request.PPNumber)) {
        answer.DeviceType = *type;
    } else if (!IsServiceLink(run_)) {
        LogStep(run_, "Считать ОЗУ через регистратор невозможно.", kStepDone,
                "Обновите версию регистратора!");
        return false;
    }
    return !answer.Firmware.IsVekta() || AskTransducerForType();
}

bool RamReader::AskTransducerForType()
{
    sAnswer& answer = run_.Answer;
    const bool told = Guarded(answer, ErrorCode::VektaRamReadError, [&] {
        if (!ReadPPWords(run_.Request, answer, 0, 2))
            return false;
        const ByteReader words = answer.Payload;
        answer.DeviceType = words.U8(0);
        answer.DeviceSoftware = words.U8(2);
        return true;
    });
    if (!told)
        return LogFailure(run_, "Не получилось уточнить тип прибора Велзо-КМ9-Векта. Чтение ОЗУ прекращено!");

    LogStep(run_, "Уточнен тип прибора", kStepDone,
            QString("Тип прибора: %1; Версия ПО: %2").arg(answer.DeviceType).arg(answer.DeviceSoftware));
    return true;
}

bool RamReader::Read()
{
    const auto read = IsServiceLink(run_) ? ReadPPRamMemory : ReadPPRamRelayed;
    return Guarded(run_.Answer, ErrorCode::Km9RamReadError,
                   [&] { return read(run_.Request, run_.Answer, run_.Answer.DeviceType); });
}

void RamReader::Show()
{
    table_.ShowVariables(PPRamBlock(run_.Answer.PPRam, run_.Answer.DeviceType, run_.Request.ConnectionCode));
}

} // namespace tamiq
