#include "devicedata/current_run.h"
#include "support/hex.h"

#include <numeric>

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::Contains;
using testing::ElementsAre;

constexpr int kFirstRamColumn = 9;
const QString kGivenUp = "Не получилось прочитать ОЗУ. Чтение ОЗУ прекращено!";

void Put(sim::Transducer& transducer, int firstRegister, const Bytes& bytes)
{
    for (int i = 0; i < std::ssize(bytes) / 2; ++i)
        transducer.Registers[firstRegister + i] = ByteReader(bytes).U16(2 * i);
}

void PutFloats(sim::Transducer& transducer, int firstRegister, std::initializer_list<float> values)
{
    ByteWriter bytes;
    for (const float value : values)
        bytes.F32(value);
    Put(transducer, firstRegister, bytes.Take());
}

struct RamRun : CurrentRun {
    explicit RamRun(const sim::Meter& meter, ConnectionCode code = Rtu, int channel = 1)
        : CurrentRun(meter, code, channel)
    {
        Options.ReadRAMoverRS = true;
    }
};

sim::Meter Vekta(int type, int software)
{
    sim::Meter meter(987);
    sim::Transducer& pp = meter.PP(1);
    pp.Type = type;
    pp.Software = software;
    // 50 m³/h through a pipe of 0,125 m are 1,131768 m/s.
    const bool old = type == 22;
    Put(pp, old ? 374 : 1220,
        Hex("0102FEFD F0FF030405060708 9000111213141516 0000000000000000 9CFF212223242526"));
    PutFloats(pp, old ? 17090 : 17214, {0.125F});
    if (old) {
        PutFloats(pp, 802, {144, 0, 0, 288, 0.5F, 0, 0, 0.25F, 410, 0, 0, 413.5F});
    } else {
        PutFloats(pp, 1704, {144, 0, 0, 288, 9, 9, 9, 9, 0.5F, 0, 0, 0.25F, 9, 9, 9, 9, 410, 0, 0, 413.5F});
    }
    for (int ray = 0; ray < 4; ++ray)
        PutFloats(pp, (old ? 604 : 1370) + 10 * ray, {1.5F + static_cast<float>(ray)});
    return meter;
}

TEST(CurrentRam, ShowsAKm9OverEveryKindOfLink)
{
    sim::Meter meter(860, 2);
    Put(meter.PP(2), 4369, Hex("007785 3C 0102030405060708090A0BFF 00407F 00807D"));
    for (const ConnectionCode code : {Rtu, AsciiRegisters, MbTcp, TcpDirectRegisters, ServiceFE}) {
        SCOPED_TRACE(static_cast<int>(code));
        RamRun run(meter, code, 2);
        ASSERT_TRUE(run.Poll(2));
        EXPECT_EQ(run.From(kFirstRamColumn),
                  "FQ|Флаги ПП|AStep|Ampl|Max1|Min1|Min2|Nout|Nploh|N_nul|N_kom|dTkom|v.AVR|Sацп|Kраб|Sh");
        for (const int row : {0, 1})
            EXPECT_EQ(run.From(kFirstRamColumn, row),
                      "123,50|0x3C|1|2|3|4|5|6|7|8|9|10|11|255|1,50|-0,25000");

        const QStringList lines = run.Lines("1002_Current_Save_wRAM_(");
        ASSERT_THAT(lines, ElementsAre(testing::_, run.From(0, 1), run.From(0, 0)));
        EXPECT_TRUE(lines[0].endsWith("|События|" + run.From(kFirstRamColumn)));
    }
}

TEST(CurrentRam, ShowsAnIndicator)
{
    sim::Meter meter(625, 3);
    PutFloats(meter.PP(3), 162, {20.5F, 101.25F, -3, std::numeric_limits<float>::quiet_NaN()});
    Put(meter.PP(3), 170, Hex("02 07"));
    PutFloats(meter.PP(3), 171, {1.25F, 2.5F});
    RamRun run(meter, Rtu, 3);
    run.Options.Digits.PressureDotDigits = 3;
    ASSERT_TRUE(run.Read());
    EXPECT_EQ(run.From(kFirstRamColumn), "T(10)|P(10)|Tdev|Pdev|Режим|Шаг|Uфиль|Uмгнов.");
    EXPECT_EQ(run.From(kFirstRamColumn, 0), "20,5|101,250|-3,0|N/A|2|7|1,25|2,50");
}

TEST(CurrentRam, ShowsASingleBeam)
{
    sim::Meter meter(975);
    meter.PP(1).Type = 21;
    Bytes block(34);
    std::iota(block.begin(), block.end(), 200);
    std::ranges::copy(Hex("90 00"), block.begin());
    Put(meter.PP(1), 374, block);
    RamRun run(meter);
    ASSERT_TRUE(run.Read());
    EXPECT_EQ(
        run.From(kFirstRamColumn),
        "sr_dtau|delta_t|t_po_azv|razmah_t|razmah_p|p_otklika|p_potoka|Psig[0][0]|Psig[0][1]|Psig[0][2]|"
        "Psig[0][3]|Psig[1][0]|Psig[1][1]|Psig[1][2]|Psig[1][3]|otkl_amp[0][0]|otkl_amp[0][1]|"
        "otkl_amp[0][2]|otkl_amp[1][0]|otkl_amp[1][1]|otkl_amp[1][2]|tgaza_po_fpep[0]|tgaza_po_fpep[1]|"
        "razmah_adc[0]|razmah_adc[1]|sinhr_pomeha[0]|sinhr_pomeha[1]|num_imp[0]|num_imp[1]|sred_adc|"
        "k_usil|n_skol|bad_t_p_ddt");
    EXPECT_EQ(run.From(kFirstRamColumn, 0),
              "125|202|-53|204|205|206|207|208|209|210|211|212|213|214|215|-40|-39|"
              "-38|-37|-36|-35|-34|-33|224|225|226|227|228|229|230|231|232|233");
}

TEST(CurrentRam, ShowsEachFormOfRay)
{
    struct Case {
        int Type;
        int Software;
        int Columns;
        QString Amplitude;
        QString Cells;
    };
    const Case cases[] = {{22, 0, 58, "otkl_ampl_max[4]", "1|-3|N/A|N/A|N/A|N/A|N/A"},
                          {22, 2, 62, "otkl_ampl_max[4]", "1|-3|-13,88889|255|-86,80556|35|37"},
                          {22, 3, 58, "otkl_ampl_max[4]", "1|-3|-13,9|3|-86,8|36|38"},
                          {22, 9, 58, "otkl_ampl_max[4]", "1|-3|-13,9|3|-86,8|36|38"},
                          {22, 10, 58, "SNR_ampl[4]", "1|-3|-16|3|-100|36|38"},
                          {23, 1, 58, "SNR_ampl[4]", "1|-3|-16|3|-100|36|38"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Software);
        RamRun run(Vekta(c.Type, c.Software));
        ASSERT_TRUE(run.Read());
        EXPECT_EQ(run.Table.ColumnCount(), c.Columns);
        EXPECT_EQ(run.Under({"razmah_p", "t_po_azv_max", "sr_dtau[1]", "p_signala[1]", "sr_dtau[4]",
                             c.Amplitude, "SKO_razbros[4]"}),
                  c.Cells);
    }
}

TEST(CurrentRam, ShowsNoValueThatTheLinkDidNotRead)
{
    const std::tuple<int, ConnectionCode, QString> cases[] = {
        {26, Rtu, "1|144|288|0,25|413,5|1,5|2,5|3,5|4,5|1,131768"},
        {22, Rtu, "1|125|250|0,25|413,5|1,5|2,5|N/A|N/A|1,131768"},
        {22, ServiceFE, "1|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A"},
        {23, ServiceFE, "N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A"}};
    for (const auto& [type, code, cells] : cases) {
        RamRun run(Vekta(type, 10), code);
        ASSERT_TRUE(run.Read());
        EXPECT_EQ(run.Under({"razmah_p", "tau_sr[1]", "tau_sr[4]", "sig_tau_sr[4]", "skor_zvuk[4]", "U[1]",
                             "U[2]", "U[3]", "U[4]", "Uсред"}),
                  cells);
    }
}

TEST(CurrentRam, PollsWithoutItWhenItCannotBeHad)
{
    sim::Meter absent(975);
    absent.PP(1).Connected = false;
    sim::Meter strange(975);
    strange.PP(1).Registers[0] = 99;
    const std::tuple<sim::Meter, ConnectionCode, QString> cases[] = {
        {sim::Meter(950), Rtu, "Считать ОЗУ через регистратор невозможно."},
        {absent, Rtu, "Не получилось уточнить тип прибора Велзо-КМ9-Векта. Чтение ОЗУ прекращено!"},
        {strange, Rtu, kGivenUp},
        {sim::Meter(850), ServiceFE, kGivenUp}};
    for (const auto& [meter, code, stage] : cases) {
        RamRun run(meter, code);
        ASSERT_TRUE(run.Poll(2));
        EXPECT_EQ(run.Stages().count(stage), 1) << qPrintable(run.Log());
        EXPECT_EQ(run.Table.ColumnCount(), kFirstRamColumn);
        EXPECT_EQ(run.Lines("_Current_Save_(").size(), 3);
    }
}

TEST(CurrentRam, TriesAgainAfterABadCrcButNotAfterSilence)
{
    RamRun run{sim::Meter(860)};
    run.Wire->EveryAnswer = [&](const Bytes& frame) {
        const int reading = frame[1] == 0x37 ? run.Table.RowCount() : 0;
        return reading == 2 ? sim::Corrupt()(frame) : reading == 4 ? sim::Reply() : sim::Reply{{frame}};
    };
    ASSERT_TRUE(run.Poll(5));

    // Register 4370 reads as its own number, whose high byte is the flags.
    EXPECT_THAT(ColumnOf(run.Table, kFirstRamColumn + 1), ElementsAre("", "", "0x11", "", "0x11"));
    EXPECT_THAT(run.Stages(), Contains("Не получилось прочитать ОЗУ!").Times(1));
    EXPECT_THAT(run.Stages(), Contains(kGivenUp).Times(1));
    for (const QString& line : run.Lines())
        EXPECT_EQ(line.count('|'), 24);
}

} // namespace
} // namespace tamiq::test
