#include "commands/archive_requests.h"
#include "commands/block_readers.h"
#include "commands/current_values.h"
#include "commands/printout.h"
#include "commands/relay.h"
#include "commands/sources.h"

#include <random>

namespace tamiq::test {
namespace {

/// A recorder whose answers are often spoilt before they are framed, so that their check bytes are right.
class Liar {
public:
    Liar(sim::Slave& honest, unsigned seed) : honest_(honest), random_(seed) {}

    std::optional<Bytes> operator()(const Bytes& request)
    {
        Bytes answer = honest_.Answer(request).value_or(request);
        switch (random_() % 6) {
        case 0: answer.resize(1 + random_() % 300, static_cast<std::uint8_t>(random_())); break;
        case 1:
            answer[random_() % std::min<std::size_t>(answer.size(), 8)] =
                static_cast<std::uint8_t>(random_());
            break;
        case 2: answer[random_() % answer.size()] ^= 0x80; break;
        default: break;
        }
        return answer;
    }

private:
    sim::Slave& honest_;
    std::minstd_rand random_;
};

TEST(BadAnswers, NeverCrashOrHangACommand)
{
    const Date day = *MakeDate(2024, 3, 2);
    const std::function<bool(sRequest&, sAnswer&)> commands[] = {
        ReadCommonBlock,
        ReadPlantNames,
        ReadPPFactoryNumber,
        RequestDays,
        RequestDaysExt,
        RequestCurrentValues,
        ReadCurrentValuesStd,
        [&](sRequest& request, sAnswer& answer) { return RequestHoursExt(request, answer, day); },
        [&](sRequest& request, sAnswer& answer) { return RequestDaysByDate(request, answer, day); },
        [&](sRequest& request, sAnswer& answer) { return ReadPPRamRelayed(request, answer, 23); },
        [&](sRequest& request, sAnswer& answer) {
            return CommandPrintReport(request, answer, PrintKind::Hourly, day, day);
        },
    };

    sim::Recorder recorder(sim::Meter(987));
    using enum ConnectionCode;
    for (const ConnectionCode code : {Rtu, Ascii, MbTcp, TcpDirect, ServiceFE}) {
        for (unsigned seed = 1; seed <= 10; ++seed) {
            ScriptedRun run(Liar(recorder, seed), code);
            for (const auto& command : commands) {
                run.Answer.Firmware = 987;
                if (!command(run.Request, run.Answer)) {
                    // -7 and -407 would mean an exception that was merely caught.
                    EXPECT_THAT(static_cast<int>(run.Answer.ErrorCode),
                                testing::Not(testing::AnyOf(0, -7, -407)));
                }
            }
        }
    }
}

} // namespace
} // namespace tamiq::test
