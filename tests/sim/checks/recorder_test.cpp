#include "sim/recorder.h"

#include <QByteArray>

#include <gmock/gmock.h>

#include <random>

namespace tamiq::sim {
namespace {

using testing::StartsWith;

std::string Ask(Recorder& recorder, const char* request)
{
    const QByteArray bytes = QByteArray::fromHex(request);
    const Bytes answer = recorder.Answer({bytes.begin(), bytes.end()}).value_or(Bytes());
    return QByteArray(reinterpret_cast<const char*>(answer.data()), std::ssize(answer))
        .toHex(' ')
        .toUpper()
        .toStdString();
}

TEST(SimulatedRecorder, AnswersAConversation)
{
    Recorder recorder(Meter(987, 2));
    recorder.KnowsSlaveId = false;
    const std::pair<const char*, const char*> conversation[] = {
        {"02 11", ""},
        {"01 11", "01 91 01"},
        {"01 46 04 35 12", "01 C6 03"},
        {"01 46 04 34 12", "01 46 04 00 59 1B 39 38 37"},
        {"01 10 00 84 00 01 02 00 54", "01 10 00 84 00 01"},
        {"01 03 00 00 00 02", "01 03 04 03 DB 0B 01"},
        {"01 03 00 83 00 02", "01 83 02"},
        {"01 46 FE 00 34 12 15 00 00 00 02", "01 46 FE 00 02 DB 03"},
        {"01 37 0C 03 00 00 00 02", "01 37 0C 03 04 00 17 00 0A"},
        {"01 37 0D 03 00 00 00 02", "01 B7 04"},
        {"01 46 0D 03 0D 34 12", "01 46 0D 03 EB 03"},
        {"01 37 0D 03 4B AE 00 01", "01 37 0D 03 02 0E 10"},
        {"01 46 0B 09 07 0E 05 03 18 34 12", "01 46 0B"},
        {"01 03 00 86 00 03", "01 03 06 07 09 05 14 24 03"},
        {"01 10 02 03 00 01 02 3F 40", "01 10 02 03 00 01"},
        {"01 03 02 03 00 01", "01 03 02 3F 2E"},
        {"01 10 02 01 00 01 02 00 14", "01 10 02 01 00 01"},
        {"01 03 02 01 00 03", "01 03 06 00 14 14 7B 3F 40"},
    };
    for (const auto& [request, answer] : conversation)
        EXPECT_EQ(Ask(recorder, request), answer) << request;
}

TEST(SimulatedRecorder, RepeatsAPortionAndEndsWithAnEmptyOne)
{
    Recorder recorder;
    recorder.RecordsPerPortion = 2;
    EXPECT_THAT(Ask(recorder, "01 46 00 01 00 34 12"), StartsWith("01 46 00 01 00 02 00 0A 01 03 18"));
    EXPECT_THAT(Ask(recorder, "01 46 00 01 01 34 12"), StartsWith("01 46 00 01 01 01 00 0A 03 03 18"));
    EXPECT_THAT(Ask(recorder, "01 46 00 01 02 34 12"), StartsWith("01 46 00 01 01 01 00 0A 03 03 18"));
    EXPECT_EQ(Ask(recorder, "01 46 00 01 01 34 12"), "01 46 00 01 02 00");
    EXPECT_THAT(Ask(recorder, "01 46 08 01 00 02 03 18 34 12"),
                StartsWith("01 46 08 01 00 02 00 0B 02 03 18"));
}

TEST(SimulatedRecorder, SurvivesAnyRequest)
{
    Recorder recorder(Meter(987, 2).Lasting(std::chrono::hours(2)));
    std::mt19937 random(1);
    const std::uint8_t functions[] = {0x03, 0x10, 0x37, 0x46, 0x46, 0x46};
    for (int i = 0; i < 3000; ++i) {
        Bytes request = {1, functions[random() % std::size(functions)]};
        for (auto left = random() % 16; left > 0; --left)
            request.push_back(static_cast<std::uint8_t>(random() % 15));
        request.insert(request.end(), {0x34, 0x12});
        EXPECT_TRUE(recorder.Answer(request));
    }
}

} // namespace
} // namespace tamiq::sim
