#include "support/test_run.h"

namespace tamiq {
namespace {

using testing::ElementsAre;

struct RunSteps : testing::Test, test::TestRun {};

TEST_F(RunSteps, ARunStartsEmpty)
{
    Answer.PlantName = "Прежний завод";
    LogStep(Context, "Прежний шаг");
    BeginRun(Context, WorkPage::ArchiveLog);
    EXPECT_EQ(Answer.PlantName, "");
    EXPECT_EQ(ActionLog.RowCount(), 0);
}

TEST_F(RunSteps, AFailureIsLoggedAndShown)
{
    EXPECT_FALSE(ReportFailure(Context, "Шаг", ErrorCode::NoAnswer));
    EXPECT_THAT(test::RowOf(ActionLog, 0),
                ElementsAre("10.04.2024 12:00:00", "Шаг", "", "Ошибка № -3: Нет ответа от прибора!"));
    EXPECT_THAT(View.Messages, ElementsAre("Ошибка № -3: Нет ответа от прибора!"));
}

TEST_F(RunSteps, AProgressOutsideItsRangeLeavesItsCellEmpty)
{
    for (const int progress : {-1, 0, 50, 100, 101})
        LogStep(Context, "Шаг", progress);
    EXPECT_THAT(test::ColumnOf(ActionLog, 2), ElementsAre("", "0", "50", "100", ""));
}

} // namespace
} // namespace tamiq
