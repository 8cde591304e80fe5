#include "app/pages/action_page.h"

namespace tamiq {
namespace {

bool ReadsArchives(std::optional<ActionKind> action)
{
    return action == ActionKind::BuildReport || action == ActionKind::ViewArchives;
}

bool OffersAction(ActionKind action, ConnectionCode code, bool serviceMode)
{
    if (code == ConnectionCode::Printout)
        return action == ActionKind::BuildReport;
    if (action == ActionKind::SaveImage)
        return code == ConnectionCode::ImageFile ? serviceMode : !IsNativeLink(code);
    return action != ActionKind::CurrentValues || code != ConnectionCode::ServiceFE;
}

bool OffersArchive(ArchiveKind kind, ActionKind action, ConnectionCode code)
{
    if (action == ActionKind::BuildReport || code == ConnectionCode::Printout)
        return kind == ArchiveKind::Days || kind == ArchiveKind::Hours;
    // Function 70 has no request for the two archives of changes.
    return !IsNativeLink(code) || (kind != ArchiveKind::Constants && kind != ArchiveKind::GasChanges);
}

enum class PeriodOffer { Any, DatesOnly, WholeOnly };

/// A recorder answers requests by date, whereas pages of memory are read whole.
PeriodOffer PeriodsOf(ArchiveKind kind, bool forReport, ConnectionCode code)
{
    if (kind == ArchiveKind::Constants || kind == ArchiveKind::GasChanges)
        return PeriodOffer::WholeOnly;
    if (forReport || code == ConnectionCode::Printout)
        return PeriodOffer::DatesOnly;
    if (!IsNativeLink(code) || (kind == ArchiveKind::All && code == ConnectionCode::Ascii))
        return PeriodOffer::WholeOnly;
    return kind == ArchiveKind::Days ? PeriodOffer::Any : PeriodOffer::DatesOnly;
}

} // namespace

ActionPage::ActionPage(UserChoices& choices, const OptionsPage& options, PeriodPager& periodPager)
    : choices_(choices), options_(options), periodPager_(periodPager)
{
    apActionChoice->Fill({rbtBuildReport, rbtReadArchieve, rbtReadCurrentData, rbtReadBinFile});
    apKindArchive->Fill({Row({rbtDaysArch, rbtHoursArch}), Row({rbtEventsArch, rbtConstantsArch}),
                         Row({rbtGasesArch, rbtAllArch})});
    apPeriodArchive->Fill({Row({rbtFullArch, rbtMonthArch}), Row({rbtPeriodArch, rbtOneDayArch})});
    apAddDataForAction->Fill(
        {Field("Интервал опроса, сек", txCurrentDataPeriod), Field("Отчетный час", txReportHour)});
    // The choices of every run and "Пуск" stay in sight together, however small the window.
    FillPage(*this, {apActionChoice, apKindArchive, apPeriodArchive, apAddDataForAction}, btStartAction1,
             PageHeight::HoldsAll);
    // After an additional operation the stored action has no button, and "Пуск" must still do something.
    actions_.Press(ActionKind::BuildReport);
    ShowActionData();

    actions_.OnClick([this](ActionKind action) { ChooseAction(action); });
    archives_.OnClick([this](ArchiveKind kind) { ChooseArchive(kind); });
    periods_.OnClick([this](PeriodKind kind) { ChoosePeriod(kind); });
    connect(options.chbUseUserReportHourInReport, &QCheckBox::toggled, this, &ActionPage::ShowActionData);
}

void ActionPage::RestoreChoices()
{
    if (choices_.TypeArchChoice != ArchiveKind::All)
        archives_.Press(choices_.TypeArchChoice);
    periods_.Press(choices_.PeriodChoice);
    if (actions_.Has(choices_.TypeActionChoice))
        ChooseAction(choices_.TypeActionChoice);
}

bool ActionPage::OfferActions()
{
    const ConnectionCode code = choices_.ChosenConnectionCode;
    const bool serviceMode = periodPager_.Service->InServiceMode();
    const auto before = actions_.Pressed();
    actions_.EnableIf([&](ActionKind action) { return OffersAction(action, code, serviceMode); });
    actions_.ReplaceDisabled(ActionKind::BuildReport);
    return actions_.Pressed() != before;
}

void ActionPage::FollowConnection()
{
    OfferActions();
    if (choices_.ChosenConnectionCode == ConnectionCode::Printout)
        actions_.Press(ActionKind::BuildReport);
    if (const auto action = actions_.Pressed())
        ChooseAction(*action);
}

void ActionPage::FollowServiceMode()
{
    if (OfferActions())
        ChooseAction(ActionKind::BuildReport);
}

void ActionPage::ReopenPeriod()
{
    if (actions_.Pressed() == ActionKind::CurrentValues && options_.chbTJ12_EnhancedRAM->isChecked())
        periodPager_.Open(PeriodPage::RamGroups);
    else
        periodPager_.OpenFor(periods_.Pressed().value_or(PeriodKind::Whole));
}

void ActionPage::ReadPressedAction()
{
    choices_.TypeActionChoice = actions_.Pressed().value_or(choices_.TypeActionChoice);
}

void ActionPage::ReadPressedArchiveChoices()
{
    if (ReadsArchives(actions_.Pressed()))
        ReadPressedAction();
    choices_.TypeArchChoice = archives_.Pressed().value_or(choices_.TypeArchChoice);
    choices_.PeriodChoice = periods_.Pressed().value_or(choices_.PeriodChoice);
}

void ActionPage::ChooseAction(ActionKind action)
{
    choices_.TypeActionChoice = action;
    actions_.Press(action);
    ShowActionData();

    const bool readsArchives = ReadsArchives(action);
    apKindArchive->SetExpanded(readsArchives);
    apPeriodArchive->SetExpanded(readsArchives);
    if (readsArchives) {
        OfferArchives(action);
    } else {
        archives_.EnableIf([](ArchiveKind) { return false; });
        periods_.EnableIf([](PeriodKind) { return false; });
        ChoosePeriod(PeriodKind::Whole);
    }
}

void ActionPage::OfferArchives(ActionKind action)
{
    archives_.EnableIf(
        [&](ArchiveKind kind) { return OffersArchive(kind, action, choices_.ChosenConnectionCode); });
    archives_.ReplaceDisabled(ArchiveKind::Days);
    if (action == ActionKind::BuildReport && !archives_.Pressed())
        archives_.Press(ArchiveKind::Days);
    if (const auto kind = archives_.Pressed())
        ChooseArchive(*kind);
}

void ActionPage::ChooseArchive(ArchiveKind kind)
{
    choices_.TypeArchChoice = kind;
    const PeriodOffer offer =
        PeriodsOf(kind, actions_.Pressed() == ActionKind::BuildReport, choices_.ChosenConnectionCode);
    periods_.EnableIf([offer](PeriodKind period) {
        return offer != (period == PeriodKind::Whole ? PeriodOffer::DatesOnly : PeriodOffer::WholeOnly);
    });
    periods_.ReplaceDisabled(PeriodKind::Month);
    // Where every period is on offer, the one that the user chose stays.
    const PeriodKind fallback = offer == PeriodOffer::DatesOnly ? PeriodKind::Month : PeriodKind::Whole;
    ChoosePeriod(offer == PeriodOffer::WholeOnly ? PeriodKind::Whole : periods_.Pressed().value_or(fallback));
}

void ActionPage::ChoosePeriod(PeriodKind kind)
{
    choices_.PeriodChoice = kind;
    periods_.Press(kind);
    ReopenPeriod();
}

void ActionPage::ShowActionData()
{
    const bool polls = actions_.Pressed() == ActionKind::CurrentValues;
    const bool reports = actions_.Pressed() == ActionKind::BuildReport;
    txCurrentDataPeriod->setEnabled(polls);
    txReportHour->setEnabled(reports);
    apAddDataForAction->setVisible(polls || (reports && options_.chbUseUserReportHourInReport->isChecked()));
}

} // namespace tamiq
