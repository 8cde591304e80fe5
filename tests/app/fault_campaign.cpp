#include "app/fault_campaign.h"

#include "report/render/pages_view.h"
#include "sim/meter/family.h"
#include "support/test_run.h"

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;

/// A case that lasts this long hangs, and the alarm ends the process.
constexpr unsigned kHangSeconds = 200;

int FromEnvironment(const char* name, int otherwise)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : otherwise;
}

void AddHistory(Dice& dice, sim::Meter& meter)
{
    const auto moment = [&] { return meter.Start + std::chrono::minutes(dice.Within(1, 47 * 60)); };
    const sim::Time outage = moment();
    meter.Outage(outage, outage + std::chrono::minutes(dice.Within(1, 200)));
    for (int number = 1; number <= std::ssize(meter.Transducers); ++number) {
        for (int events = dice.Within(1, 4); events > 0; --events) {
            const sim::Time from = moment();
            meter.Event(from, from + 25min, 1 << dice.Below(9), number);
        }
        sim::Transducer& transducer = meter.PP(number);
        transducer.Contract.Losses = dice.Pick({0, 240});
        transducer.ContractChanges = {{moment(), {.Flow = 90, .Losses = transducer.Contract.Losses}}};
        transducer.GasChanges = {{moment(), {.Density = 0.7F}}};
        transducer.Varying = [number](sim::Time time) {
            const sim::Stamp at(time);
            return sim::Conditions{.Flow = 100.0 * number + 30 * at.Day + at.Hour};
        };
    }
}

bool IsLog(const WindowState& state, const Grid& grid)
{
    return &grid == &state.ExchangeLog ||
           std::ranges::any_of(state.ActionLogs, [&](const auto& log) { return &log.second == &grid; });
}

} // namespace

int AnyFirmware(Dice& dice)
{
    constexpr std::pair<int, int> kRanges[] = {{300, 399}, {400, 499}, {450, 480}, {500, 599}, {605, 605},
                                               {655, 655}, {609, 629}, {700, 799}, {800, 899}, {850, 870},
                                               {900, 969}, {970, 970}, {970, 999}, {985, 990}, {985, 999}};
    const auto [first, last] = dice.Pick(kRanges);
    return dice.Within(first, last);
}

sim::Meter AnyMeter(Dice& dice)
{
    const int firmware = AnyFirmware(dice);
    sim::Meter meter(firmware, sim::FamilyOf(firmware) == sim::Family::F800 ? dice.Within(1, 4) : 1);
    meter.Lasting(50h);
    meter.Formulas = {0x0A, 0x32, 0xAA};
    meter.FlagSet = dice.Pick<std::uint16_t>({0, 0x08, 0x20, 0x28});
    if (sim::IsFamily900(firmware)) {
        meter.Build = dice.Pick({10, 20, 30, 45});
        const int type = dice.Pick({20, 22, 23, 23, 26});
        for (sim::Transducer& transducer : meter.Transducers)
            transducer.Type = type;
    }
    AddHistory(dice, meter);
    return meter;
}

Errand AnyErrand(Dice& dice, const sim::Meter& meter)
{
    constexpr Errand kSingleArchives[] = {
        {Operation::DaysArchive, "rbtReadArchieve", "rbtDaysArch"},
        {Operation::HoursArchive, "rbtReadArchieve", "rbtHoursArch"},
        {Operation::EventsArchive, "rbtReadArchieve", "rbtEventsArch"},
        {Operation::ConstantsArchive, "rbtReadArchieve", "rbtConstantsArch"},
        {Operation::GasChangeArchive, "rbtReadArchieve", "rbtGasesArch"},
    };
    if (dice.OneIn(sim::IsExtended(meter) ? 3 : 30))
        return dice.Pick({kDiagnostics, kMiniArchive, kDeviceData});
    if (dice.OneIn(4))
        return dice.Pick(kSingleArchives);
    return dice.Pick({kDaysReport, kDaysReport, kHoursReport, kHoursReport, kAllArchives, kDeviceData});
}

FaultCampaign::FaultCampaign()
{
    // The calendar stands still, so that waiting changes no time that a run shows.
    window.Clock.OnPause = [&clock = window.Clock, now = window.Clock.Now()] {
        clock.Start -= clock.Now() - now;
    };
    window.Start();
    window.Ui().Action->txCurrentDataPeriod->setValue(0);
    window.Ui().Options->txAutoSaveArchFilesDir->setText(window.Path("out"));
    window.Dialogs.File = {window.Path("out/saved")};
    for (const char* const box : {"chbSaveConnectParamForPribor", "chbReportPreviewExtern"})
        Check(box, false);
}

void FaultCampaign::Play(int usualCount, const std::function<void(Dice&)>& playCase)
{
    const int first = FromEnvironment("TAMIQ_FAULT_SEED", 1);
    const int count = FromEnvironment("TAMIQ_FAULT_CASES", usualCount);
    for (int seed = first; seed < first + count; ++seed)
        PlaySeed(seed, playCase);
    alarm(0);
    for (const auto& [what, times] : tally_)
        std::cout << "tally " << what << ": " << times << '\n';
}

void FaultCampaign::Replay(std::initializer_list<int> seeds, const std::function<void(Dice&)>& playCase)
{
    for (const int seed : seeds)
        PlaySeed(seed, playCase);
    alarm(0);
}

void FaultCampaign::PlaySeed(int seed, const std::function<void(Dice&)>& playCase)
{
    std::cout << "seed " << seed << std::endl; // for when the case ends the process
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    alarm(kHangSeconds);
    QDir(window.Path("out")).removeRecursively();
    QDir().mkdir(window.Path("out"));
    Dice dice(seed);
    playCase(dice);
}

void FaultCampaign::ChooseOptions(Dice& dice, const sim::Meter& meter)
{
    MainPages& ui = window.Ui();
    const bool sums = sim::ChannelRoom(meter) > 1 && dice.OneIn(3);
    ui.Connect->txPPNumber->setValue(dice.OneIn(20) ? dice.Within(1, 9)
                                     : sums         ? dice.Within(5, 7)
                                                    : dice.Within(1, sim::ChannelCount(meter)));
    ui.Action->txReportHour->setValue(dice.Below(24));
    ui.Additional->txDiagRayCount->setValue(dice.Within(1, 3));

    const DateTime from = sim::At(2024, 3, 1) + std::chrono::days(dice.Within(-1, 1));
    ui.AOPPeriodChoice->Select(PeriodKind::Period, {from, from + std::chrono::days(dice.Within(1, 2))});
    ui.AOPPeriodChoice->Select(PeriodKind::OneDay, {from, from});
    period_ =
        dice.OneIn(30) ? "rbtMonthArch" : dice.Pick({"rbtPeriodArch", "rbtPeriodArch", "rbtOneDayArch"});

    for (const char* const box :
         {"chbBuildReportHead", "chbBuild3PagesReport", "chbShowRawEvents", "chbShowEmptyRawEvents",
          "chbShowEvents", "chbReadDiagnosArchAllRay", "chbReadRAMoverRS", "chbVektaQFenRAM"})
        Check(box, !dice.OneIn(3));
    for (const char* const box :
         {"chbBuildReducedReport", "chbUseUserReportHourInReport", "chbAutoSaveArchFiles"})
        Check(box, dice.OneIn(4));

    // Painting and the log of the exchange take longer than the run itself.
    const bool watched = dice.OneIn(12);
    window.Form().setVisible(watched);
    Check("chbDontLogCOMPort", !watched);
}

void FaultCampaign::SetServiceMode(bool on)
{
    if (window.Ui().InServiceMode() != on)
        window.PressServiceChord();
}

bool FaultCampaign::Select(const Errand& errand)
{
    const auto press = [this](const char* name) {
        auto& button = window.Find<QAbstractButton>(name);
        button.click();
        return button.isEnabled();
    };
    return press(errand.Action) &&
           (!errand.Archive || (press(errand.Archive) && (press(period_) || press("rbtFullArch"))));
}

bool FaultCampaign::Run(const Errand& errand)
{
    const OperationPlan& plan = PlanOf(errand.Id);
    window.Dialogs.Messages.clear();
    for (auto& [page, log] : window.State().ActionLogs)
        log.ClearRows();
    MainPages& ui = window.Ui();
    (plan.LogPage == WorkPage::AddActionLog ? ui.Additional->btStartAction3 : ui.Action->btStartAction1)
        ->click();
    ExpectIdleAndUnsurprised();

    const ErrorCode code = window.State().Answer.ErrorCode;
    const bool succeeded =
        plan.Frame == RunFrame::ResultOrLog ? window.FrontPage() != plan.LogPage : code == ErrorCode::Ok;
    const bool told = !window.Dialogs.Messages.isEmpty() || !Log().filter(kErrorRow).isEmpty() ||
                      (code == ErrorCode::NoSuchArchive && !Log().filter("отсутству").isEmpty());
    EXPECT_TRUE(succeeded || told) << Transcript();
    Count(std::string(errand.Action) + ' ' + (errand.Archive ? errand.Archive : "") +
          (succeeded ? " succeeded" : " failed with " + std::to_string(static_cast<int>(code))));
    return succeeded;
}

void FaultCampaign::PressCellButtons()
{
    RunGrids& grids = window.State().Grids;
    for (const Grid* const grid : {&grids.asCommonBlock, &grids.asEEPBlock}) {
        for (int row = 0; row < grid->RowCount(); ++row) {
            if (const CellButton button = grid->Traits(row, 1).Button; button != CellButton::None) {
                emit window.Find<GridView>("asEEPBlock").ButtonClicked(button);
                ExpectIdleAndUnsurprised();
                Count("cell buttons");
            }
        }
    }
}

QStringList FaultCampaign::Figures()
{
    static const QRegularExpression kPinLetters(R"((?<=\b\d{4})(?!WW)[A-Z]{2}\b)");
    QStringList figures;
    const WorkArea& area = *window.Ui().AOPAll;
    for (int tab = 0; tab < area.count(); ++tab) {
        for (const GridModel* const model : area.widget(tab)->findChildren<GridModel*>()) {
            const Grid& grid = model->Source();
            for (int row = 0; row < grid.RowCount() && !IsLog(window.State(), grid); ++row)
                figures << RowOf(grid, row).join('|').trimmed();
        }
    }
    if (area.IsTabShown(WorkPage::Report)) {
        for (const Page& page : window.Find<PagesView>("frxPreview1").Pages()) {
            for (const PageText& text : page.Texts)
                figures << text.Text.trimmed().remove(kPinLetters);
        }
    }
    return figures;
}

QStringList FaultCampaign::Log()
{
    QStringList rows;
    for (const auto& [page, log] : window.State().ActionLogs) {
        for (int row = 0; row < log.RowCount(); ++row)
            rows << log.Cell(row, kLogStage) + ' ' + log.Cell(row, kLogDetail);
    }
    return rows;
}

void FaultCampaign::ExpectIdleAndUnsurprised()
{
    if (window.Form().isVisible())
        window.Form().grab();
    const sRequest& request = window.State().Request;
    EXPECT_FALSE(window.Form().IsBusy());
    EXPECT_FALSE(window.Ui().AOPLeft->isHidden());
    EXPECT_TRUE(window.Ui().btCancelArchieveAction->isHidden());
    EXPECT_FALSE(request.ImageFile || request.Port.IsOpen() || request.TcpClient.Connected());

    const QStringList said = Log() + window.Dialogs.Messages;
    for (const QString& caught :
         {ErrorCaption(ErrorCode::Unexpected) + ':', QString("декодировании блока ПП")})
        EXPECT_THAT(said.filter(caught), testing::IsEmpty());
}

} // namespace tamiq::test
