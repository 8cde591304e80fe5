#include "link/connect_device.h"
#include "link/identify_device.h"
#include "link/prepare_connection.h"
#include "sim/hub.h"
#include "sim/image_files.h"
#include "sim/modem.h"
#include "support/attach.h"
#include "support/hex.h"

#include <QTemporaryDir>

namespace tamiq::test {
namespace {

using enum ConnectionCode;
using testing::ElementsAre;

TEST(PrepareConnection, RefusesBadInputs)
{
    const QString longNumber(28, '1');
    const struct {
        ConnectionCode Code;
        ConnectionInputs Inputs;
        int Error;
        const char* Caption;
        InputField Field;
    } cases[] = {
        {None, {}, -1010, "Ошибка 1010!", InputField::None},
        {Rtu, {.Address = ""}, -1000, "Ошибка 1000", InputField::Address},
        {MbTcp, {.Address = "256"}, -1001, "Ошибка 1001", InputField::Address},
        {Ascii, {.Password = "0x12"}, -1002, "Ошибка 1002", InputField::None},
        {TcpDirect, {.Password = ""}, -1002, "Ошибка 1002", InputField::None},
        {Rtu, {.PhoneNumber = longNumber}, -1003, "Ошибка 1003!", InputField::None},
        {Rtu, {.PhoneNumber = "123;&F"}, -1003, "Ошибка 1003!", InputField::None},
        {Rtu, {.PhoneNumber = "123\rAT&F"}, -1003, "Ошибка 1003!", InputField::None},
        {MbTcp, {}, -1003, "Ошибка 1003", InputField::Gateway},
        {MbTcp, {.Gateway = "host:"}, -1003, "Ошибка 1003", InputField::Gateway},
        {MbTcp, {.Gateway = "host:66038"}, -1003, "Ошибка 1003", InputField::Gateway},
        {TcpDirect, {.Gateway = "host", .Notifier = "123"}, -1003, "Ошибка 1003", InputField::Notifier},
        {Cp2130, {}, -1004, "Ошибка 1004", InputField::Adapter},
        {ImageFile, {.DumpFileName = "a.bin"}, -100, "Ошибка 100", InputField::None},
        {ImageFile, {.ImageFileName = "/no/such.fl2"}, -803, "Ошибка № -803", InputField::None},
        {CardDump, {.DumpFileName = "/no/such.bin"}, -100, "Ошибка 100", InputField::None},
    };
    for (const auto& [code, inputs, error, caption, field] : cases) {
        sRequest request;
        const InputError refusal = PrepareConnection(request, code, inputs).value_or(InputError());
        EXPECT_EQ(std::tuple(static_cast<int>(refusal.Code), refusal.Caption, refusal.Field),
                  std::tuple(error, caption, field));
    }
}

TEST(PrepareConnection, FillsTheRequest)
{
    sRequest request;
    ASSERT_FALSE(PrepareConnection(
        request, Rtu, {.Address = "0", .Password = "bEeF", .BaudRate = 19200, .PhoneNumber = "+7"}));
    EXPECT_EQ(std::tuple(request.DeviceAddress, request.Password, request.BaudRate),
              std::tuple(0, 0xBEEF, 19200));

    ASSERT_FALSE(PrepareConnection(request, ComAdapter, {.BaudRate = 19200, .PhoneNumber = "+7"}));
    EXPECT_EQ(std::tuple(request.BaudRate, request.PhoneNumber), std::tuple(9600, ""));
    EXPECT_EQ(request.MemoryLayoutMode, MemoryLayoutMode::Card);

    ASSERT_FALSE(PrepareConnection(request, Ft4222, {.Timeout = 30, .AdapterIndex = 0}));
    EXPECT_EQ(request.UsbTimeout.count(), 300);

    for (const auto& [text, field, port] :
         {std::tuple(" gate ", 256, 502), {"gate", 257, 257}, {" gate:80 ", 4001, 80}}) {
        ASSERT_FALSE(PrepareConnection(request, MbTcp, {.PortNumber = field, .Gateway = text}));
        EXPECT_EQ(request.Gateway, (TcpEndpoint{"gate", port}));
    }
    ASSERT_FALSE(
        PrepareConnection(request, TcpDirect, {.Gateway = "hub", .Notifier = " 1234567890123456:654321 "}));
    EXPECT_EQ(std::tuple(request.NotifierImei, request.NotifierSerial),
              std::tuple("123456789012345", "65432"));
}

TEST(PrepareConnection, CodeFollowsTheChoices)
{
    const auto code = [](int protocol, ServiceProtocol service = ServiceProtocol::Main) {
        return static_cast<int>(ConnectionCodeFromChoice(protocol, service, [] { return Cp2130; }));
    };
    std::vector<int> codes;
    for (int protocol = -1; protocol <= 11; ++protocol)
        codes.push_back(code(protocol));
    for (int service = 1; service <= 5; ++service)
        codes.push_back(code(0, static_cast<ServiceProtocol>(service)));
    EXPECT_THAT(codes, ElementsAre(-1, 0, 1, 52, 3, 4, 40, 41, 60, 61, 80, 81, -1, 11, 21, 22, 62, 81));
}

class Connection : public testing::Test, public TestRun {
protected:
    Connection()
    {
        Lines.Ports = {{1, &Modem}, {2, &Modem}};
        Lines.Hosts = {{"a", &HubWire}, {"b", &HubWire}};
    }

    ~Connection() override { HangUp(Request); }

    bool Connect(ConnectionCode code, const ConnectionInputs& inputs)
    {
        CloseConnection(Request);
        ExchangeLog.ClearRows();
        EXPECT_FALSE(PrepareConnection(Request, code, inputs));
        return ConnectDevice(Request, Answer);
    }

    SimWiring& Lines = Simulate(*this);
    sim::ScriptedSlave Recorder{Hex("01 46 04 00 00 00 38 31 32")};
    sim::Wire RecorderWire{Recorder, sim::Protocol::Rtu};
    sim::Modem Modem{&RecorderWire};
    sim::Hub Hub{Recorder};
    sim::Wire HubWire{Hub, sim::Protocol::Rtu};
    const ConnectionInputs kViaHub{.Gateway = "a", .Notifier = "123456789012345:54321"};
    QTemporaryDir Folder;
};

TEST_F(Connection, AKeptSerialLinkServesOnlyTheSameMeter)
{
    ConnectionInputs inputs{.PortNoClose = true, .PhoneNumber = "111"};
    ASSERT_TRUE(Connect(Rtu, inputs));
    EXPECT_THAT(ColumnOf(ExchangeLog, 0), ElementsAre("Открыт COM-порт № 1", "Дозвонились по тел. № 111"));
    EXPECT_TRUE(ReadIdent(Request, Answer));

    Fail(Answer, ErrorCode::NoAnswer);
    ASSERT_TRUE(Connect(Rtu, inputs));
    EXPECT_THAT(ColumnOf(ExchangeLog, 0), ElementsAre("Соединение уже было установлено"));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Ok);

    inputs.PhoneNumber = "222";
    inputs.PulseDialling = true;
    ASSERT_TRUE(Connect(Rtu, inputs));
    inputs.PhoneNumber.clear();
    ASSERT_TRUE(Connect(Rtu, inputs));
    inputs.PortNumber = 2;
    ASSERT_TRUE(Connect(Rtu, inputs));
    EXPECT_THAT(Modem.Commands,
                ElementsAre("AT&C1", "ATDT111", "+++", "ATH", "AT&C1", "ATDP222", "+++", "ATH"));
    EXPECT_THAT(Lines.Openings, ElementsAre("COM1", "COM1", "COM1", "COM2"));
}

TEST_F(Connection, AKeptTcpLinkServesOnlyTheSameMeter)
{
    ConnectionInputs inputs{.PortNoClose = true, .Gateway = "a"};
    Connect(TcpDirect, inputs);
    Connect(TcpDirect, inputs);
    EXPECT_THAT(Lines.Openings, ElementsAre("a:502"));
    EXPECT_TRUE(HubWire.Frames.empty());

    inputs.Gateway = "b";
    Connect(TcpDirect, inputs);
    inputs.Notifier = kViaHub.Notifier;
    Connect(TcpDirect, inputs);
    Connect(TcpDirect, inputs);
    EXPECT_THAT(Lines.Openings, ElementsAre("a:502", "b:502", "b:502"));
    EXPECT_EQ(HubWire.Frames.size(), 4) << "a kept connection logs in again";
}

TEST_F(Connection, ClosesUnlessKeptOpenButAGatewayAlways)
{
    for (const ConnectionCode code : kNativeLinks) {
        for (const bool keep : {false, true}) {
            ASSERT_TRUE(Connect(code, {.PortNoClose = keep, .Gateway = "a"}));
            CloseConnection(Request);
            EXPECT_EQ(Request.Port.IsOpen() || Request.TcpClient.Connected(), keep && code != MbTcp);
            HangUp(Request);
        }
    }
}

TEST_F(Connection, LogsAPortThatWillNotOpen)
{
    EXPECT_FALSE(Connect(Ascii, {.PortNumber = 9}));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::ComOpenFailed);
    EXPECT_THAT(RowOf(ActionLog, 0).mid(kLogStage),
                ElementsAre("Ошибка при открытии COM-порта № 9", "",
                            "Не получилось открыть COM-порт (no such port)"));
}

TEST_F(Connection, LogsInAtTheHub)
{
    ASSERT_TRUE(Connect(TcpDirect, kViaHub));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::Ok);
    EXPECT_EQ(Answer.HubRegisters[11], 0x10B);
    EXPECT_EQ(ExchangeLog.Cell(0, 0),
              "12:00:00 (28/28) (=>) 00 10 00 00 00 0A " + QString("** ").repeated(22));
    EXPECT_TRUE(ReadIdent(Request, Answer));

    Hub.NotifierOnline = false;
    EXPECT_TRUE(Connect(TcpDirect, kViaHub));
    EXPECT_EQ(Answer.ErrorCode, ErrorCode::NotifierOffline);
    EXPECT_FALSE(HubReadStatus(Request, Answer));

    Hub.Serial = "00000";
    EXPECT_FALSE(Connect(TcpDirect, kViaHub));
    EXPECT_EQ(std::pair(Answer.ErrorCode, Answer.SubCode), std::pair(ErrorCode::HubLoginRefused, 102));
}

TEST_F(Connection, HubFailuresHaveTheirOwnCodes)
{
    const std::pair<sim::Fault, int> cases[] = {
        {sim::Split(1), 0},     {sim::Drop(), -173},      {sim::Truncate(3), -175},  {sim::Truncate(7), -175},
        {sim::Corrupt(5), -12}, {sim::Corrupt(-1), -176}, {sim::CloseAfter(1), -172}};
    for (const auto& [fault, code] : cases) {
        HubWire.EveryAnswer = fault;
        EXPECT_EQ(Connect(TcpDirect, kViaHub), code == 0);
        EXPECT_EQ(static_cast<int>(Answer.ErrorCode), code);
    }
}

TEST_F(Connection, AnImageTellsItsOwnKind)
{
    const sim::Bytes image = sim::Fl2Image(sim::MemoryOf(sim::Meter(410)));
    for (const char* name : {"METER.FL2", "meter.fl1", "renamed"}) {
        const QString path = sim::SaveFile(Folder.filePath(name), image);
        ASSERT_TRUE(Connect(ImageFile, {.ImageFileName = path}));
        EXPECT_THAT(ColumnOf(ExchangeLog, 0), ElementsAre("Файл " + path + " открыт для чтения"));
        ASSERT_TRUE(IdentifyDevice(Request, Answer)) << name;
        EXPECT_EQ(
            std::tuple(Request.ConnectionCode, Request.MemoryLayoutMode, Request.PageCount, Request.PageSize),
            std::tuple(Fl2Recorder, MemoryLayoutMode::Recorder, 2048, 264));
    }

    ASSERT_TRUE(
        Connect(ImageFile, {.ImageFileName = sim::SaveFile(Folder.filePath("a.fl2"), Bytes(100, 0x55))}));
    EXPECT_FALSE(IdentifyDevice(Request, Answer));
    EXPECT_EQ(Request.ConnectionCode, Fl2Card);
    CloseConnection(Request);
    EXPECT_FALSE(Request.ImageFile);
}

TEST_F(Connection, ADumpHasTheLayoutOfItsCode)
{
    const QString path = sim::SaveFile(Folder.filePath("dump"), Bytes(540'672));
    for (const auto& [code, layout] :
         {std::pair(RecorderDump, MemoryLayoutMode::Recorder), {CardDump, MemoryLayoutMode::Card}}) {
        ASSERT_TRUE(Connect(code, {.DumpFileName = path}) && IdentifyDevice(Request, Answer));
        EXPECT_EQ(std::pair(Request.MemoryLayoutMode, Request.FlashType),
                  std::pair(layout, FlashType::Type3));
    }
}

} // namespace
} // namespace tamiq::test
