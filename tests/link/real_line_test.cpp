#include "link/connect_device.h"
#include "link/prepare_connection.h"
#include "link/transaction.h"
#include "sim/modem.h"
#include "sim/server.h"
#include "support/attach.h"
#include "support/hex.h"
#include "support/paths.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

// The machine's own serial ports and sockets, in real time.
namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using Medium = sim::Server::Medium;
using testing::HasSubstr;

struct RealRun : TestRun {
    /// `place` is a device for a serial link and a loopback port for a TCP link.
    RealRun(ConnectionCode code, const QString& place)
    {
        Request.Clock = &SystemClock();
        const ConnectionInputs inputs{.Address = "7",
                                      .Ports = {{1, place}},
                                      .Timeout = 20,
                                      .RetryCount = 1,
                                      .Gateway = "127.0.0.1:" + place};
        EXPECT_FALSE(PrepareConnection(Request, code, inputs));
        ConnectDevice(Request, Answer);
    }

    RealRun(ConnectionCode code, const sim::Server& server)
        : RealRun(code, IsTcpLink(code) ? QString::number(server.Port()) : server.Device())
    {
    }

    std::optional<Bytes> ReadRegisters(int first, int count)
    {
        return Transact(Request, Answer,
                        {.Message = ReadRegistersRequest(7, first, count), .Length = kCountedAnswer});
    }
};

TEST(RealLine, PymodbusAnswersFunctions3And16)
{
    const std::tuple<ConnectionCode, const char*, const char*> links[] = {
        {ConnectionCode::Rtu, "serial", "rtu"},
        {ConnectionCode::Ascii, "serial", "ascii"},
        {ConnectionCode::MbTcp, "tcp", "mbap"},
        {ConnectionCode::TcpDirect, "tcp", "rtu"}};
    for (const auto& [code, medium, framer] : links) {
        SCOPED_TRACE(static_cast<int>(code));
        QProcess peer;
        peer.start("/usr/bin/python3", {"-B", TestsDir() + "/link/modbus_peer.py", medium, framer});
        while (!peer.canReadLine())
            ASSERT_TRUE(peer.waitForReadyRead()) << peer.readAllStandardError().toStdString();

        RealRun run(code, QString(peer.readLine()).trimmed());
        const Command write{.Message = {Hex("07 10 00 84 00 01 02 AB CD")}, .Length = {.Fixed = 6}};
        EXPECT_EQ(Transact(run.Request, run.Answer, write), Hex("07 10 00 84 00 01"));
        EXPECT_EQ(run.ReadRegisters(0x83, 3), Hex("07 03 06 046B ABCD 046D"));
        EXPECT_FALSE(run.ReadRegisters(300, 1));
        EXPECT_TRUE(RefusedWith(run.Request, run.Answer, kIllegalDataAddress));

        peer.closeWriteChannel();
        peer.waitForFinished();
    }
}

TEST(RealLine, GathersASlowAnswerWhileTimersKeepFiring)
{
    for (const ConnectionCode code : kNativeLinks) {
        sim::ScriptedSlave slave(Hex("07 03 04 11 0D 0A 13"));
        sim::Wire wire(slave, ProtocolOf(code));
        wire.EveryAnswer = sim::Split(3, 40ms);
        const sim::Server server(wire, IsTcpLink(code) ? Medium::Loopback : Medium::PseudoTerminal);
        RealRun run(code, server);

        QTimer timer;
        timer.setSingleShot(true);
        timer.start(1ms);
        EXPECT_EQ(run.ReadRegisters(0, 2), Hex("07 03 04 11 0D 0A 13")) << static_cast<int>(code);
        EXPECT_FALSE(timer.isActive());
    }
}

TEST(RealLine, AClosedConnectionFailsAndIsMadeAnew)
{
    sim::ScriptedSlave slave(Hex("07 03 02 00 01"));
    sim::Wire wire(slave, sim::Protocol::Rtu);
    wire.Faults = {{0, sim::CloseAfter(6)}, {1, sim::CloseAfter(7)}};
    const sim::Server server(wire, Medium::Loopback);
    RealRun run(ConnectionCode::TcpDirect, server);

    EXPECT_FALSE(run.ReadRegisters(0, 1));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::ShortAnswer);
    EXPECT_FALSE(run.ReadRegisters(0, 1));
    EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::TcpTransferError);

    ASSERT_TRUE(ConnectDevice(run.Request, run.Answer));
    EXPECT_TRUE(run.ReadRegisters(0, 1)) << "an answer counts although the connection closes right after it";
}

TEST(RealLine, AnUnpluggedPortFailsAndCountsAsClosed)
{
    sim::ScriptedSlave slave(Hex("07 03 02 00 01"));
    sim::Wire wire(slave, sim::Protocol::Rtu);
    std::optional<sim::Server> server(std::in_place, wire, Medium::PseudoTerminal);
    RealRun run(ConnectionCode::Rtu, *server);
    ASSERT_TRUE(run.ReadRegisters(0, 1));

    server.reset();
    EXPECT_FALSE(run.ReadRegisters(0, 1));
    EXPECT_FALSE(run.Request.Port.IsOpen());
}

TEST(RealLine, TellsWhyItWouldNotOpen)
{
    sim::Modem peer;
    const sim::Server terminal(peer, Medium::PseudoTerminal);
    const RealRun first(ConnectionCode::Rtu, terminal);
    const RealRun second(ConnectionCode::Rtu, terminal);
    EXPECT_EQ(first.Answer.ErrorCode, ErrorCode::Ok);
    EXPECT_EQ(second.Answer.ErrorCode, ErrorCode::ComOpenFailed);
    EXPECT_THAT(second.ActionLog.Cell(0, kLogDetail).toStdString(), HasSubstr("порт занят"));

    // What `[Ports]` names may be anything at all, and a number may name no port of the system.
    const QTemporaryDir folder;
    const QString plain = folder.filePath("plain");
    QFile(plain).open(QIODevice::WriteOnly);
    const std::pair<QString, QString> places[] = {
        {"/dev/ttyNoSuchPort", "/dev/ttyNoSuchPort: устройство не найдено"},
        {plain, plain + ": обычный файл, а не последовательный порт"},
        {folder.path(), folder.path() + ": папка, а не последовательный порт"},
    };
    for (const auto& [place, reason] : places) {
        const RealRun run(ConnectionCode::Rtu, place);
        EXPECT_EQ(run.Answer.ErrorCode, ErrorCode::ComOpenFailed);
        EXPECT_EQ(run.Answer.SystemReason, "COM-порт № 1, " + reason);
    }
    EXPECT_EQ(SystemWiring()->OpenSerial(500, {}, 9600).Status.SystemReason,
              "COM-порт № 500: в системе нет такого порта");

    const int freedPort = sim::Server(peer, Medium::Loopback).Port();
    const RealRun refused(ConnectionCode::MbTcp, QString::number(freedPort));
    EXPECT_EQ(refused.Answer.ErrorCode, ErrorCode::GatewayConnectError);
    EXPECT_EQ(refused.Answer.SystemReason, "соединение отвергнуто");
}

} // namespace
} // namespace tamiq::test
