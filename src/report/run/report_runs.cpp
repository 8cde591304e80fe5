#include "report/run/report_runs.h"

#include "archive/readers/readers.h"
#include "archive/tables/layouts.h"
#include "device/flash_service_block.h"
#include "device/meter_rules.h"
#include "devicedata/open_device.h"
#include "report/data/builders/head_text.h"
#include "report/data/builders/report_recipes.h"
#include "report/data/builders/set_builder.h"
#include "report/data/days/day_sums.h"
#include "report/run/judge_report.h"
#include "report/run/printout_capture.h"
#include "report/run/report_file_name.h"

namespace tamiq {
namespace {

constexpr int kGaugeOpened = 12;
constexpr int kGaugeConstants = 16;
constexpr int kGaugeGasChanges = 20;

/// All that differs between the daily and the hourly run.
struct RunKind {
    ReportKind Kind;
    PrintKind Print;
    RawEventsDate RawEvents;
    const char* FileTag;
    const char* PrintTitle;
    const char* Cancelled;
    const char* Failed;
    const char* NotInOneHourImage;
    const char* MemberConstantsReceived;
    const char* GasChangesReceived;
};

constexpr RunKind kDailyRun{
    .Kind = ReportKind::Days,
    .Print = PrintKind::Daily,
    .RawEvents = RawEventsDate::StartOfDay,
    .FileTag = "_(Days_Report)_",
    .PrintTitle = "Печать посуточного отчета за ",
    .Cancelled = "Процесс формирования посуточного отчета прерван!",
    .Failed = "Ошибка при формировании посуточного отчета",
    .NotInOneHourImage = "Файл FL1 со срезом одного часа не содержит посуточного архива!",
    .MemberConstantsReceived = "Архив констант ПП %1 получен",
    .GasChangesReceived = "Архив изменения состава газа получен",
};

constexpr RunKind kHourlyRun{
    .Kind = ReportKind::Hours,
    .Print = PrintKind::Hourly,
    .RawEvents = RawEventsDate::Moment,
    .FileTag = "_(Hours_Report)_",
    .PrintTitle = "Печать почасового отчета за ",
    .Cancelled = "Процесс формирования почасового отчета прерван!",
    .Failed = "Ошибка при формировании почасового отчета",
    .NotInOneHourImage = "Файл FL1 со срезом одного часа не содержит почасового архива!",
    .MemberConstantsReceived = "Архив констант констант ПП %1 получен.",
    .GasChangesReceived = "Архив констант изменения состава газа получен.",
};

ReportUnits UnitsOfChannel(const sAnswer& answer, int channel)
{
    if (answer.Firmware.CountsHeat())
        return ReportUnits::HeatMeter;
    if (CountsMass400(answer))
        return ReportUnits::MassVolume;
    if (HasMassAndHeatLayout(answer))
        return ReportUnits::MassAndHeat;
    return CountsMassOnly(answer.Firmware, channel) ? ReportUnits::Mass : ReportUnits::Volume;
}

/// True also where a link or an image does not tell the build or the transducer's type.
bool MayHaveHourlyLosses(const sAnswer& answer)
{
    const bool mayCount =
        CountsNoFlowTime(answer) || (LacksDecisiveBuild(answer) && !answer.Common800.KeepsWholeDailyLosses());
    return mayCount && (answer.DeviceType == 0 || HasMultiRayTransducer(answer));
}

/// Of the records whose time is a real one.
class RecordSpan {
public:
    template <typename Record>
    RecordSpan& Of(const std::vector<Record>& records)
    {
        for (const Record& record : records) {
            if (const auto time = ToDateTime(record.Stamp)) {
                first_ = std::min(first_.value_or(*time), *time);
                last_ = std::max(last_.value_or(*time), *time);
            }
        }
        return *this;
    }

    /// "записи с 01.03.2024 по 01.04.2024"
    QString Text() const
    {
        return first_ ? QString("записи с %1 по %2").arg(FormatDate(*first_), FormatDate(*last_))
                      : "нет записей";
    }

private:
    std::optional<DateTime> first_;
    std::optional<DateTime> last_;
};

class ReportRun {
public:
    ReportRun(RunContext& run, const RunKind& kind)
        : run_(run), answer_(run.Answer),
          options_(run.Options), source_{run.Request, run.Answer, run.Options}, kind_(kind)
    {
    }

    bool Make(Report& report)
    {
        OpeningSteps steps(run_, {.CancelText = kind_.Cancelled,
                                  .LogPage = WorkPage::ReportLog,
                                  .Gauge = GaugeUse::Logged,
                                  .AfterIdentification = [this](RunContext&) { return RefuseOneHourImage(); },
                                  .ReadsMembers = true,
                                  .AsksAboutUnconnected = IsMultiChannel});
        if (options_.ChosenConnectionCode == ConnectionCode::Printout)
            return steps.BeginAndConnect() && CapturePrintout(report);

        steps.Begin();
        if (options_.UseUserReportHourInReport && !CheckReportHour(options_.ReportHour))
            return false;
        if (!steps.Connect() || !steps.GoOn() || !steps.IdentifyAndReadBlocks())
            return false;
        run_.View.SetProgress(kGaugeOpened);
        if (options_.ServiceMode)
            SetupRawEventsGrid(run_.Grids.asRawEvents, kind_.RawEvents);
        return ReadAndBuild(report);
    }

private:
    bool CapturePrintout(Report& report)
    {
        constexpr int kGaugeConnected = 2;
        LogStep(run_, "Инициализируем печать", kGaugeConnected);
        auto pages = ReceiveDevicePrintout(run_, kind_.Print, {kind_.PrintTitle, kind_.Cancelled});
        if (!pages)
            return Failed();
        // The recorder was not asked who it is.
        report = {.Form = ReportForm::frxPrintReport,
                  .FileName = ReportFileName(run_, QString("Printout") + kind_.FileTag),
                  .PrintoutPages = std::move(*pages)};
        return true;
    }

    bool RefuseOneHourImage()
    {
        return !IsOneHourImage(run_) ||
               ReportFailure(run_, kind_.NotInOneHourImage, ErrorCode::NoSuchArchiveOnFlash);
    }

    bool ReadAndBuild(Report& report)
    {
        const std::optional<ReportRecipe> fromPages = RecipeFromPages(kind_.Kind, source_);
        if (!fromPages)
            return Failed(ErrorCode::NotSupported);
        if (!ReadChanges(fromPages->Form == ReportForm::frxKX800ReducedReport))
            return Failed();

        if (const std::optional<ReportRecipe> byRequests = RecipeByRequests(kind_.Kind, source_)) {
            if (!RequestRecords(*byRequests))
                return false;
            BuiltReport built = Build(*byRequests);
            if (built.Ended != BuiltReport::Outcome::RequestsUnfit)
                return Deliver(*byRequests, std::move(built), report);
        }
        return ReadPages(*fromPages) && Deliver(*fromPages, Build(*fromPages), report);
    }

    BuiltReport Build(const ReportRecipe& recipe)
    {
        const Judgement judged = JudgeReport(source_);
        counters_ = judged.Counters();
        return recipe.Build(judged);
    }

    /// The constants of the 700 and 800 families hold the contract flows, so even a bare table needs them.
    bool ReadChanges(bool alwaysPrintsNotes)
    {
        const bool printsNotes = options_.Build3PagesReport || alwaysPrintsNotes;
        if (IsVirtualChannel(source_.Channel()))
            return ReadMembersConstants();
        if (!answer_.Firmware.Is700Family() && !answer_.Firmware.Is800Family())
            return !printsNotes || !answer_.Firmware.In(400, 499) || ReadConstants();

        LogStep(run_, "Получаем архив констант", kGaugeOpened);
        if (!ReadConstants())
            return false;
        Advance(kGaugeConstants, "Архив констант получен");
        return !(printsNotes || options_.BuildReportHead) || ReadGasChanges();
    }

    bool ReadConstants()
    {
        SetupConstantsGrid(run_);
        return ReadConstantsArchiveByKind(run_);
    }

    bool ReadMembersConstants()
    {
        for (int slot = 0; const int member : VirtualChannelMembers(run_)) {
            LogStep(run_, QString("Получаем архив констант ПП %1").arg(member), kGaugeOpened + slot);
            const BorrowedChannel channel(run_.Request, member);
            if (!ReadConstants())
                return false;
            answer_.pConstArch32PP[slot++] = std::exchange(answer_.pConstArch32, {});
            Advance(kGaugeOpened + slot, QString(kind_.MemberConstantsReceived).arg(member));
        }
        run_.View.SetProgress(kGaugeConstants);
        return true;
    }

    bool ReadGasChanges()
    {
        LogStep(run_, "Получаем архив изменения состава газа", kGaugeConstants);
        SetupGasChangeGrid(run_);
        if (!(IsLargeFlash(answer_.FlashType) ? ReadGasChangeArchiveFlash7
                                              : ReadGasChangeArchiveFlash3)(run_))
            return false;
        Advance(kGaugeGasChanges, kind_.GasChangesReceived);
        return true;
    }

    bool RequestRecords(const ReportRecipe& recipe)
    {
        SetupDaysGridExtended(run_);
        if (!ReadDaysArchiveByDates(run_))
            return Failed();
        // A day whose record is none is billed from its hours, and from the readings at the end of the date
        // before it, which the hours of the period may lack.
        std::vector<Date> dates =
            recipe.DatesNeedingHours ? recipe.DatesNeedingHours(source_) : std::vector<Date>{};
        if (recipe.RequestsHours && dates.empty()) {
            SetupHoursGridExtended(run_);
            return ReadHoursArchiveByDates52(run_) || Failed();
        }
        if (!dates.empty()) {
            if (recipe.RequestsHours)
                AddDatesOfPeriod(dates);
            SetupHoursGridExtended(run_);
            return ReadHoursArchiveOfDates52(run_, dates) || Failed();
        }
        if (answer_.DailyAvgRecords61.empty())
            LogStep(run_, "Отсутствуют серднесуточные данные за запрошенный период", kStepDone);
        return true;
    }

    /// In order, once each.
    void AddDatesOfPeriod(std::vector<Date>& dates) const
    {
        for (Date date = DateOf(options_.PeriodFrom); date <= DateOf(options_.PeriodTo);
             date += std::chrono::days(1))
            dates.push_back(date);
        std::ranges::sort(dates);
        dates.erase(std::ranges::unique(dates).begin(), dates.end());
    }

    bool ReadPages(const ReportRecipe& recipe)
    {
        if (answer_.Firmware.Is400Family() && !CheckReportHour(ReportHour400(source_)))
            return false;
        WarnOfPageReading(recipe);
        if (recipe.ReadsDays && !ReadDaysArchiveFromPages(run_))
            return Failed();
        if (!recipe.ReadsDays && ReadsDayReadings() && !ReadDayReadings())
            return Failed();
        if (recipe.ReadsDays && NeedsDiagnostics() && !ReadDiagDaysArchiveForReport(run_))
            return LogFailure(run_, "Ошибка при чтении посуточного диагностического архива");
        const bool readsHours =
            recipe.ReadsHours || (recipe.NeedsHours && recipe.NeedsHours(JudgeReport(source_)));
        return !readsHours || ReadHoursArchiveByKind(run_) || Failed();
    }

    /// Days cut at a user's hour that is the recorder's own open and close where its day records read the
    /// counters, which the line of the hours takes where an hour's reading there is none.
    bool ReadsDayReadings() const
    {
        return options_.UseUserReportHourInReport && HasCommonBlock800(answer_.Firmware) &&
               options_.ReportHour == answer_.Common800.ReportHour;
    }

    /// The day records, kept for their readings alone: a report at a user's hour bills no day record.
    bool ReadDayReadings()
    {
        if (!ReadDaysArchiveFromPages(run_))
            return false;
        answer_.ReadingDays = {.Days = std::move(answer_.pDay800Arch),
                               .Members = std::move(answer_.pDayVChMember)};
        answer_.pDay800Arch.clear();
        answer_.pDayVChMember = {};
        return true;
    }

    void WarnOfPageReading(const ReportRecipe& recipe)
    {
        using enum ConnectionCode;
        if (kind_.Kind == ReportKind::Days && answer_.Firmware.In({425, {464, 468}}) &&
            IsOneOf(run_.Request.ConnectionCode, {Rtu, Rtu10, Rtu20})) {
            Warn(MessageIcon::Information,
                 "Команда 9 быстрого получения \"расширенных\" посуточных данных не "
                 "совместима с версиями ПО ВД-5 425, 464..468!");
        }
        if (options_.UseUserReportHourInReport && recipe.ReadsDays)
            LogStep(run_,
                    "Посуточный отчет суммарно-разностного канала строится по отчетному часу регистратора");
    }

    /// They hold the time without flow, in which hourly losses accrue.
    bool NeedsDiagnostics() const
    {
        return IsTransducer(source_.Channel()) && LossesAreHourly(answer_) && PresentLosses(source_) != 0 &&
               (answer_.DataType == kArchivesInCardLayout || answer_.DataType == kArchivesInRecorderLayout);
    }

    /// Hourly losses are kept in hundredths, so that billed as daily ones they are many times too large.
    bool MayMistakeLosses() const
    {
        const int channel = source_.Channel();
        if (!MayHaveHourlyLosses(answer_))
            return false;
        if (!IsVirtualChannel(channel))
            return !LossesAreHourly(answer_) && PresentLosses(source_) != 0;
        return std::ranges::any_of(VirtualChannelMembers(run_), [this](int member) {
            return answer_.Common800.DailyLosses[TransducerIndex(member)] != 0;
        });
    }

    /// An hourly report keeps a day without records among days with them, but a report of such days alone
    /// would be a bill of nothing but "*", which a job would file as done.
    bool HoldsNoRecord(const BuiltReport& built) const
    {
        return std::ranges::all_of(built.Sets, [](const ReportSet& set) { return set.Totals.NoData; });
    }

    bool Deliver(const ReportRecipe& recipe, BuiltReport built, Report& report)
    {
        if (HoldsNoRecord(built))
            return FailedOnPeriod(recipe);
        if (built.Ended == BuiltReport::Outcome::CutShort) {
            Caution(run_,
                    QString("Период слишком велик: в отчет вошли только первые %1 суточных отчетов, по %2")
                        .arg(kMaxReportSets)
                        .arg(FormatDate(built.Sets.back().Totals.StartDateTime)));
        }
        if (MayMistakeLosses()) {
            Caution(run_, "Потери в регистраторе могут быть заданы как часовые, а отчет этого не "
                          "учитывает: проверьте Vптп!");
        }
        const bool knowsNoFlowTime = recipe.RequestsDays || !answer_.pDiagDayRec.empty();
        report = {.Form = recipe.Form,
                  .FileName = ReportFileName(run_, kind_.FileTag),
                  .Units = UnitsOfChannel(answer_, source_.Channel()),
                  .PrintsHead = options_.BuildReportHead,
                  .PrintsNotes = options_.Build3PagesReport,
                  .KeepsTns2 = KeepsTns2(answer_.Firmware),
                  .CountsNoFlowTime = knowsNoFlowTime && LossesAreHourly(answer_),
                  .Counters = counters_,
                  .Digits = options_.Digits,
                  .Sets = std::move(built.Sets)};
        return Succeed(answer_);
    }

    /// Names the archive of the report's kind, the period asked for and the span of the records read.
    bool FailedOnPeriod(const ReportRecipe& recipe)
    {
        const bool hourly = kind_.Kind == ReportKind::Hours;
        RecordSpan span;
        if (recipe.RequestsDays && !hourly)
            span.Of(answer_.DailyAvgRecords61);
        else if (recipe.RequestsHours)
            span.Of(answer_.HourlyRecords52);
        else if (recipe.ReadsDays && !hourly)
            span.Of(answer_.pDay800Arch);
        else
            span.Of(answer_.pHour800Arch).Of(answer_.pHour400Arch);
        Fail(answer_, hourly ? ErrorCode::NoHourlyData : ErrorCode::NoDailyData);
        const QString asked = QString("запрошен период %1 - %2")
                                  .arg(FormatDate(options_.PeriodFrom), FormatDate(options_.PeriodTo));
        answer_.FailedOn = DateOf(options_.PeriodFrom) > DateOf(options_.PeriodTo)
                               ? asked + ": даты в обратном порядке, начало позже конца"
                               : asked + ", в архиве " + span.Text();
        return Failed();
    }

    bool CheckReportHour(int hour)
    {
        if (hour >= 0 && hour < kHoursPerDay)
            return true;
        Caution(run_, QString("Отчетный час должен быть от 0 до 23, а задан %1").arg(hour));
        return Failed(ErrorCode::ReportHourOutOfRange);
    }

    void Advance(int gauge, const QString& stage)
    {
        run_.View.SetProgress(gauge);
        LogStep(run_, stage, gauge);
    }

    void Warn(MessageIcon icon, const QString& text)
    {
        LogStep(run_, text);
        run_.View.ShowMessage(icon, kAttention, text);
    }

    bool Failed() { return LogFailure(run_, kind_.Failed); }
    bool Failed(ErrorCode code) { return Fail(answer_, code) || Failed(); }

    RunContext& run_;
    sAnswer& answer_;
    const RunOptions& options_;
    ReportSource source_;
    const RunKind& kind_;
    /// Where the transducer's counters wrap, as the judgement of the records that the report was built from
    /// tells it: a reading beyond prints as "*".
    CounterRange counters_;
};

} // namespace

bool BuildDaysReport(RunContext& run, Report& report)
{
    return ReportRun(run, kDailyRun).Make(report);
}

bool BuildHoursReport(RunContext& run, Report& report)
{
    return ReportRun(run, kHourlyRun).Make(report);
}

} // namespace tamiq
