#pragma once

#include "app/choices.h"
#include "app/pages/options_page.h"
#include "app/pages/period_pager.h"
#include "app/widgets/choice_group.h"

namespace tamiq {

/// "Архивы и отчеты". An action decides which archive kinds are offered, and a kind which periods.
class ActionPage : public QWidget {
public:
    ActionPage(UserChoices& choices, const OptionsPage& options, PeriodPager& periodPager);

    /// Presses the buttons of the stored choices.
    void RestoreChoices();
    /// Offers what the chosen link can do.
    void FollowConnection();
    /// An image is saved again only in service mode, so the save follows the mode as it changes.
    void FollowServiceMode();
    /// Opens the calendar of the pressed period again.
    void ReopenPeriod();

    /// A group in which no button is down leaves its choice as it is.
    void ReadPressedAction();
    /// Report or view, the kind of archive and the period. An automatic run sets these past the buttons.
    void ReadPressedArchiveChoices();

    QSpinBox* const txCurrentDataPeriod = MakeSpin("txCurrentDataPeriod", 0, 3600, 3);
    QSpinBox* const txReportHour = MakeSpin("txReportHour", 0, 24, 0);
    QPushButton* const btStartAction1 = MakeStartButton("btStartAction1");

private:
    /// Enables the actions that the link allows. True when the pressed one had to give way.
    bool OfferActions();
    void ChooseAction(ActionKind action);
    void OfferArchives(ActionKind action);
    void ChooseArchive(ArchiveKind kind);
    void ChoosePeriod(PeriodKind kind);
    void ShowActionData();

    UserChoices& choices_;
    const OptionsPage& options_;
    PeriodPager& periodPager_;

    QPushButton* const rbtBuildReport = MakeChoiceButton("rbtBuildReport", "Сформировать отчет");
    QPushButton* const rbtReadArchieve = MakeChoiceButton("rbtReadArchieve", "Посмотреть архивы");
    QPushButton* const rbtReadCurrentData =
        MakeChoiceButton("rbtReadCurrentData", "Посмотреть текущие значения");
    QPushButton* const rbtReadBinFile = MakeChoiceButton("rbtReadBinFile", "Сохранить в fl2-файл");
    QPushButton* const rbtDaysArch = MakeChoiceButton("rbtDaysArch", "Посуточный");
    QPushButton* const rbtHoursArch = MakeChoiceButton("rbtHoursArch", "Почасовой");
    QPushButton* const rbtEventsArch = MakeChoiceButton("rbtEventsArch", "Событий");
    QPushButton* const rbtConstantsArch = MakeChoiceButton("rbtConstantsArch", "Констант");
    QPushButton* const rbtGasesArch = MakeChoiceButton("rbtGasesArch", "Изменения состава");
    QPushButton* const rbtAllArch = MakeChoiceButton("rbtAllArch", "Все архивы");
    QPushButton* const rbtFullArch = MakeChoiceButton("rbtFullArch", "Полный");
    QPushButton* const rbtMonthArch = MakeChoiceButton("rbtMonthArch", "За месяц");
    QPushButton* const rbtPeriodArch = MakeChoiceButton("rbtPeriodArch", "За период");
    QPushButton* const rbtOneDayArch = MakeChoiceButton("rbtOneDayArch", "За сутки");

    Panel* const apActionChoice = new Panel("apActionChoice", "Выбор действия");
    Panel* const apKindArchive = new Panel("apKindArchive", "Тип отчета/архива");
    Panel* const apPeriodArchive = new Panel("apPeriodArchive", "Выбор периода");
    Panel* const apAddDataForAction = new Panel("apAddDataForAction", "Доп. параметры");

    ChoiceGroup<ActionKind> actions_{{ActionKind::BuildReport, rbtBuildReport},
                                     {ActionKind::ViewArchives, rbtReadArchieve},
                                     {ActionKind::CurrentValues, rbtReadCurrentData},
                                     {ActionKind::SaveImage, rbtReadBinFile}};
    ChoiceGroup<ArchiveKind> archives_{
        {ArchiveKind::Days, rbtDaysArch},        {ArchiveKind::Hours, rbtHoursArch},
        {ArchiveKind::Events, rbtEventsArch},    {ArchiveKind::Constants, rbtConstantsArch},
        {ArchiveKind::GasChanges, rbtGasesArch}, {ArchiveKind::All, rbtAllArch}};
    ChoiceGroup<PeriodKind> periods_{{PeriodKind::Whole, rbtFullArch},
                                     {PeriodKind::Month, rbtMonthArch},
                                     {PeriodKind::Period, rbtPeriodArch},
                                     {PeriodKind::OneDay, rbtOneDayArch}};
};

} // namespace tamiq
