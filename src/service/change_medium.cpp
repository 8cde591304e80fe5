#include "service/change_medium.h"

#include "archive/tables/composition.h"
#include "commands/block_readers.h"
#include "service/service_run.h"

namespace tamiq {
namespace {

constexpr const char* kCancelled = "Процесс изменения состава газа прерван!";
constexpr const char* kFailed = "Ошибка при изменении состава газа";
constexpr const char* kWriting = "Изменяем состав газа";

constexpr int kGaugeRead = 50;
constexpr int kVektaSteam = 10;
/// The time that a recorder takes to apply what was written into its registers.
constexpr std::chrono::seconds kApplyPause{1};

bool HasFullComposition(int gasType)
{
    return gasType == kVnicSmv || gasType == kMr113 || gasType == kGost30319_3 || gasType == kMr118;
}

class MediumChange {
public:
    MediumChange(RunContext& run, MediumEditor& editor)
        : run_(run), editor_(editor), steps_(run, ServicePlan(kCancelled))
    {
    }

    bool Run()
    {
        steps_.Begin();
        if (IsVirtualChannel(run_.Request.PPNumber))
            return RefuseInput(run_, "У виртуальных каналов нет состава газа!");
        if (!steps_.Connect() || !steps_.GoOn() || !steps_.Identify())
            return false;
        steps_.LogIdentity();
        return steps_.GoOn() &&
               (run_.Answer.Firmware.Is900Family() ? ChangeComposition() : ChangeMediumType()) &&
               ReportSuccess(run_, "Измеряемая среда в приборе изменена!",
                             "Подождите 30 секунд до следующего изменения/проверки");
    }

private:
    bool ChangeMediumType()
    {
        // Without a transducer block there is nothing to show, and nothing to tell a change of medium by.
        if (run_.Answer.Firmware.KeepsNoBlocks())
            return ReportFailure(run_, kFailed, ErrorCode::NotSupported);
        if (!steps_.GetCommonBlock() || !steps_.GoOn() || !steps_.GetPPBlock(ReadConstantsPages) ||
            !steps_.GoOn())
            return false;

        run_.View.SetProgress(kGaugeRead);
        const PPDataBlock& block = run_.Answer.PPBlock;
        const auto medium = editor_.EditMedium({.Medium = block.MediumCode,
                                                .CarbonDioxide = block.Co2(),
                                                .Nitrogen = block.N2(),
                                                .Density = block.Density});
        if (!GoOnAfterEditor(medium.has_value()))
            return false;
        if (NeedsPropertyTables(medium->Medium))
            return ReportFailure(run_, kFailed, ErrorCode::NotImplemented);
        LogStep(run_, kWriting, kStepBegun);
        return Perform(run_, kFailed, [&] { return SetMediumType(run_.Request, run_.Answer, *medium); });
    }

    bool ChangeComposition()
    {
        const ConnectionCode link = run_.Request.ConnectionCode;
        GasRecord present;
        LogStep(run_, "Получаем состав газа", kStepBegun);
        if (!Exchange(ReadsGasByRegisters(link), GasMode::Read, present) || !steps_.GoOn())
            return false;
        LogStep(run_, "Состав газа получен", kStepDone);

        run_.View.SetProgress(kGaugeRead);
        auto gas = editor_.EditComposition(present);
        return GoOnAfterEditor(gas.has_value()) &&
               WriteComposition(WritesGasByRegisters(link, gas->GasType), *gas);
    }

    bool WriteComposition(bool byRegisters, GasRecord& gas)
    {
        if (byRegisters && gas.GasType == kVektaSteam) {
            Fail(run_.Answer, ErrorCode::NotSupported);
            LogFailure(run_, kFailed);
            run_.View.ShowMessage(MessageIcon::Error, ErrorCaption(ErrorCode::NotSupported),
                                  "Данный тип среды нельзя изменить по стандартному протоколу");
            return false;
        }
        LogStep(run_, kWriting, kStepBegun);
        if (!Exchange(byRegisters, GasMode::Write, gas))
            return false;
        if (!byRegisters)
            return true;

        // The change is under way, so its outcome is awaited even after a cancel.
        LogStep(run_, "Ожидание применения изменений");
        run_.Request.Clock->Pause(kApplyPause);
        LogStep(run_, "Проверка");
        return Exchange(byRegisters, GasMode::Check, gas);
    }

    bool Exchange(bool byRegisters, GasMode mode, GasRecord& gas)
    {
        const auto command = byRegisters ? GasCompositionStd : GasComposition;
        return Perform(run_, kFailed, [&] { return command(run_.Request, run_.Answer, mode, gas); });
    }

    bool GoOnAfterEditor(bool accepted)
    {
        if (accepted)
            return steps_.GoOn();
        LogStep(run_, kCancelled);
        return Fail(run_.Answer, ErrorCode::Cancelled);
    }

    RunContext& run_;
    MediumEditor& editor_;
    OpeningSteps steps_;
};

} // namespace

bool NeedsPropertyTables(int medium)
{
    return CompositionOf(medium) != Composition::CarbonDioxideAndNitrogen;
}

bool ReadsGasByRegisters(ConnectionCode link)
{
    using enum ConnectionCode;
    return IsOneOf(link, {RtuRegisters, MbTcpRegisters, TcpDirectRegisters});
}

bool WritesGasByRegisters(ConnectionCode link, int gasType)
{
    return ReadsGasByRegisters(link) || (HasFullComposition(gasType) && !IsAsciiLink(link));
}

bool ChangeMediumStart(RunContext& run, MediumEditor& editor)
{
    return MediumChange(run, editor).Run();
}

} // namespace tamiq
