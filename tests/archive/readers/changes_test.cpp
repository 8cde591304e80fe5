#include "archive/readers/reading.h"
#include "devicedata/device_summary.h"

namespace tamiq::test {
namespace {

TEST(Constants, ComeFromTheTransducersOwnRing)
{
    sim::Meter meter(970, 2);
    meter.FlashType = 7;
    meter.PP(2).ContractChanges = {{At(2024, 3, 2, 5), {.Flow = 170}}, {At(2024, 3, 3, 5), {.Flow = 190}}};
    meter.PP(2).ConstantsRing = {1, 1};
    Reading run(meter, 2);
    ASSERT_TRUE(ReadConstantsArchiveByKind(run.Context));

    const std::vector<sConstRec32>& records = run.Answer.pConstArch32;
    ASSERT_THAT(records, SizeIs(50));
    EXPECT_EQ(records[48].Qdog, 170);
    EXPECT_EQ(records[49].Qdog, 190);
    EXPECT_EQ(run.Grids.asConstArch.Cell(49, 2), "03.03.2024 05:00");
    EXPECT_EQ(run.Stages().last(), "Запрос архива констант, страница 3 из 3");
    EXPECT_THAT(run.View.Progress, ElementsAre(0, 33, 67));
    const QStringList lines = run.Lines("_ПП2_Constants_Save_");
    EXPECT_EQ(lines.first(), "№ п/п|Событие|Дата и время|Tнар, ч|Описание");
    // A description keeps its own line breaks, LF CR, so that each record stays one line of the file.
    ASSERT_THAT(lines, SizeIs(51));
    EXPECT_TRUE(lines[50].contains(" °C;\n\rPдог = ")) << lines[50].toStdString();
}

TEST(Constants, OfThe400FamilyHaveAMarkForAnEmptyRing)
{
    sim::Meter meter(450);
    meter.PP(1).ContractChanges = {{At(2024, 3, 2, 15, 59), {.WarmFlow = 130}}};
    Reading run(meter);
    ASSERT_TRUE(ReadConstantsArchiveByKind(run.Context));
    const sConst400Rec last = run.Answer.pConst400Arch.back();
    EXPECT_EQ(FormatStamp(last.Stamp), "02.03.2024 15:59");
    EXPECT_EQ(last.Type, Const400Change::FlowAboveBoundary);
    EXPECT_EQ(last.QdogAbove, 130);

    for (const auto& [position, rows] : {std::pair<std::uint16_t, int>{63, 0}, {10, 64}}) {
        run.Answer.Common400.ConstantsRing = {255, position};
        ASSERT_TRUE(ReadConstantsArchiveByKind(run.Context));
        EXPECT_EQ(run.Grids.asConstArch.RowCount(), rows);
    }
}

TEST(Changes, OfTheSmallMemoryFollowTheDisplayedTransducersPointer)
{
    struct Case {
        int Firmware;
        std::uint8_t Displayed;
        bool Agrees;
        int Rows; ///< pointer k stands at position k
        int Questions;
    };
    for (const Case& each :
         {Case{870, 2, true, 3, 0}, {800, 2, true, 1, 0}, {870, 255, true, 1, 1}, {870, 255, false, 0, 1}}) {
        sim::Meter meter(each.Firmware);
        meter.FlashType = 3;
        Reading run(meter);
        CommonBlock800& block = run.Answer.Common800;
        block.GasChangeRings = {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}};
        block.DisplayedPP = each.Displayed;
        block.ConnectedMask = 0;
        run.View.Agrees = each.Agrees;

        EXPECT_EQ(ReadGasChangeArchiveFlash3(run.Context), each.Agrees);
        EXPECT_EQ(run.Answer.ErrorCode, each.Agrees ? ErrorCode::Ok : ErrorCode::NoPPData);
        EXPECT_EQ(run.Grids.asGCA_Arch.RowCount(), each.Rows);
        EXPECT_THAT(run.View.Questions, SizeIs(each.Questions));
    }
}

TEST(GasChanges, JoinASplitCompositionAndGoOnAfterHalfOfOne)
{
    Reading run((sim::Meter(985)));
    run.Answer.Build = 28;
    Bytes record(88);
    int at = 0;
    for (const std::uint8_t medium : Bytes{149, 21, 149}) {
        record[9] = medium;
        run.Recorder.Flash().Poke(566, 88 * at++, record);
    }
    run.Answer.Common800.GasChangeRings[0] = {0, 13};
    ASSERT_TRUE(ReadGasChangeArchiveFlash7(run.Context));

    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::GasPairAtStart);
    EXPECT_EQ(run.Stages()[1], "Ошибка -503 при декодировании строки 1 архива изменения среды!");
    EXPECT_THAT(run.Answer.pGasChangeArch, SizeIs(13));
    EXPECT_EQ(run.Grids.asGCA_Arch.Cell(11, 0), "12");
    EXPECT_EQ(run.Lines("_GasChange_Save_").mid(1), RowsOf(run.Grids.asGCA_Arch).mid(1));
}

TEST(GasChanges, NameTheUsersOwnMediumForTheRestOfTheRun)
{
    sim::Meter meter(990);
    meter.PP(1).Gas.Medium = 19;
    Reading run(meter);
    Bytes record(88);
    record[9] = 19;
    std::ranges::fill(record.begin() + 10, record.begin() + 30, ' ');
    std::ranges::copy(Bytes{'A', 'B', 'C'}, record.begin() + 10);
    run.Recorder.Flash().Poke(566, 0, record);
    run.Answer.Common800.GasChangeRings[0] = {0, 1};
    const auto method = [&] { return SummarizeDevice(run.Answer, run.Options.Digits).Method; };
    EXPECT_EQ(method(), "---");

    ASSERT_TRUE(ReadGasChangeArchiveFlash7(run.Context));
    EXPECT_EQ(run.Grids.asGCA_Arch.Cell(0, 1), "Состав пользователя  (ABC)");
    EXPECT_EQ(method(), "ABC");
}

} // namespace
} // namespace tamiq::test
