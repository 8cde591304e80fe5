#include "flash/media/card_programming.h"
#include "flash/media/usb_adapter.h"
#include "media_fixture.h"
#include "platform/ftdi_libraries.h"
#include "sim/cards/cp2130.h"
#include "sim/cards/ft4222.h"
#include "support/fake_clock.h"

#include <numeric>

namespace tamiq::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;
using Fault = sim::Cp2130::Fault;
using Transaction = sim::SpiChip::Transaction;
using Transactions = std::vector<Transaction>;

constexpr ConnectionCode kBothBridges[] = {ConnectionCode::Cp2130, ConnectionCode::Ft4222};

class UsbAdapters : public MediaTest {
protected:
    UsbAdapters()
    {
        request.Clock = &clock;
        request.ExchangeLogMemo = &log;
    }

    /// Every word holds its own number, so no two pages are alike.
    static Bytes Numbered(std::size_t size)
    {
        Bytes bytes(size);
        const auto words = reinterpret_cast<std::uint32_t*>(bytes.data());
        std::iota(words, words + size / 4, 1);
        return bytes;
    }

    template <typename Chip>
    Chip& Insert(Chip card)
    {
        request.UsbAdapter.reset();
        cp2130.reset();
        ft4222.reset();
        const auto kept = std::make_shared<Chip>(std::move(card));
        chip = kept;
        cp2130.emplace(*chip);
        ft4222.emplace(*chip, folder.path());
        EXPECT_EQ(LoadFtdiLibraries(folder.path()), ErrorCode::Ok);
        return *kept;
    }

    bool Open(ConnectionCode code = ConnectionCode::Cp2130)
    {
        request.ConnectionCode = code;
        return UsbAdapterConnect(request, answer) && UsbAdapterIdentify(request, answer);
    }

    Bytes Page(int page)
    {
        EXPECT_TRUE(UsbAdapterReadPage(request, answer, page)) << page;
        return answer.Payload;
    }

    /// The first `count` transfers of an SPI command go wrong.
    void Spoil(int command, Fault fault, int count)
    {
        spoilt = 0;
        cp2130->Faults = [=, this](int sent) {
            return sent == command && spoilt++ < count ? fault : Fault::None;
        };
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int row = 0; row < log.RowCount(); ++row)
            lines.push_back(log.Cell(row, 0).toStdString());
        return lines;
    }

    int Code() const { return static_cast<int>(answer.ErrorCode); }

    const Bytes small = Numbered(540'672);
    std::shared_ptr<sim::SpiChip> chip;
    std::optional<sim::Cp2130> cp2130;
    std::optional<sim::Ft4222> ft4222;
    int spoilt = 0;
    FakeClock clock;
    Grid log;
    sRequest request;
    sAnswer answer;
};

TEST_F(UsbAdapters, TellChipsApart)
{
    struct Case {
        Bytes Id;
        std::uint8_t Status;
        int Code, Type, Pages, PageSize, Channels, SpiWord;
    };
    const Case cases[] = {
        {{0x1F, 0x24, 0}, 0x9C, 0, 3, 2048, 264, 1, 0x0F},
        {{0x1F, 0x28, 0}, 0xBC, 0, 7, 8192, 1056, 4, 0x08},
        {{0x5E, 0x40, 0x17}, 0, 0, 23, 8192, 1056, 4, 0x0C},
        {{0x1F, 0x24, 0}, 0x9D, -72, 0, 0, 0, 0, 0x0C},
        {{0x1F, 0x24, 0}, 0x1C, -71, 0, 0, 0, 0, 0x0C},
        {{0x1F, 0x26, 0}, 0xAC, -302, 0, 0, 0, 0, 0x0C},
        {{0x5E, 0x40, 0x16}, 0, -302, 0, 0, 0, 0, 0x0C},
        {{0xC2, 0x20, 0x17}, 0, -78, 0, 0, 0, 0, 0x0C},
    };
    for (const Case& c : cases) {
        for (const ConnectionCode code : kBothBridges) {
            SCOPED_TRACE(testing::PrintToString(c.Id) + " through " + std::to_string(static_cast<int>(code)));
            sim::DataFlash& card = Insert(sim::DataFlash(small));
            card.Id = c.Id;
            card.Status = c.Status;
            answer = {};
            request.PageCount = request.PageSize = 0;

            EXPECT_EQ(Open(code), c.Code == 0);
            EXPECT_THAT((std::array{Code(), static_cast<int>(answer.FlashType), request.PageCount,
                                    request.PageSize, answer.ChannelCount, answer.JedecId[1]}),
                        ElementsAre(c.Code, c.Type, c.Pages, c.PageSize, c.Channels, c.Id[1]));
            if (code == ConnectionCode::Cp2130) {
                EXPECT_EQ(cp2130->SpiWords[0], c.SpiWord);
            }
            if (c.Code == -71) {
                EXPECT_THAT(card.Heard(0x9F), SizeIs(code == ConnectionCode::Cp2130 ? 3 : 1));
            }
        }
    }
}

TEST_F(UsbAdapters, ReadADataFlashInRuns)
{
    const Bytes large = Numbered(8'650'752);
    struct Case {
        ConnectionCode Code;
        const Bytes& Dump;
        std::vector<int> Pages;
        Transactions Runs;
    };
    using enum ConnectionCode;
    const Case cases[] = {
        {Cp2130,
         large,
         {0, 1, 99, 150, 8191},
         {{11, 0, 105'605}, {11, 100 << 11, 105'605}, {11, 8100 << 11, 97'157}}},
        {Ft4222, large, {59, 60, 0}, {{11, 0, 63'365}, {11, 60 << 11, 63'365}}},
        {Cp2130, small, {2047, 2000}, {{11, 2000 << 9, 12'677}}},
        {Ft4222, small, {2047, 1920}, {{11, 1920 << 9, 33'797}}},
    };
    for (const Case& c : cases) {
        Insert(sim::DataFlash(c.Dump));
        ASSERT_TRUE(Open(c.Code));
        for (const int page : c.Pages)
            EXPECT_EQ(Page(page), Cut(c.Dump, page * request.PageSize, request.PageSize));
        EXPECT_EQ(chip->Heard(0x0B), c.Runs);
    }

    EXPECT_FALSE(UsbAdapterReadPage(request, answer, 2048));
    EXPECT_FALSE(UsbAdapterReadPage(request, answer, -1));
    chip->Cells.back() = 0x77;
    ASSERT_TRUE(UsbAdapterIdentify(request, answer));
    EXPECT_EQ(Page(2047).back(), 0x77);
    EXPECT_THAT(Lines().back(), "0,00 мс");
}

TEST_F(UsbAdapters, ReadWhatANorCardStoresAndZerosForTheRest)
{
    const Bytes dump = Numbered(8'650'752);
    const auto padded = [](Bytes bytes) { return bytes.resize(1056), bytes; };
    for (const ConnectionCode code : kBothBridges) {
        Insert(sim::NorFlash(dump));
        ASSERT_TRUE(Open(code));
        EXPECT_EQ(Page(8150), Bytes(1056));
        EXPECT_EQ(Page(8191), padded(Cut(dump, 8191 * 1056, 256)));
        EXPECT_EQ(Page(7943), padded(Cut(chip->Cells, 7943 * 1056, 800)));
        EXPECT_EQ(Page(7944), Bytes(1056));
        EXPECT_EQ(Page(7950), Bytes(1056));
        EXPECT_EQ(Page(51), Cut(dump, 51 * 1056, 1056));
        EXPECT_EQ(chip->Heard(3),
                  (Transactions{{3, 0x7FFF00, 260}, {3, 7900 * 1056, 46'212}, {3, 52'800, 52'804}}));
    }
}

TEST_F(UsbAdapters, Cp2130RepeatsABadRunAndNeverTakesStaleBytes)
{
    for (const auto& [fault, code] :
         {std::pair{Fault::Refused, -2}, {Fault::Stalled, -2}, {Fault::Short, -5}}) {
        Insert(sim::DataFlash(small));
        ASSERT_TRUE(Open());
        EXPECT_EQ(cp2130->Gpio1, 0);
        Spoil(0x0B, fault, 5);
        EXPECT_FALSE(UsbAdapterReadPage(request, answer, 105));
        EXPECT_THAT((std::array{Code(), spoilt, cp2130->ChipSelect}), ElementsAre(code, 3, 0));
        EXPECT_EQ(Page(105), Cut(small, 105 * 264, 264));
    }

    cp2130->RefusedRequest = 0x25;
    EXPECT_FALSE(UsbAdapterReadPage(request, answer, 0));
    EXPECT_EQ(Code(), -1);
    request.UsbAdapter.reset();
    EXPECT_FALSE(cp2130->IsOpen);
    EXPECT_EQ(cp2130->Gpio1, 1);
}

TEST_F(UsbAdapters, Ft4222SettlesItsClocksAndNamesTheCallThatFails)
{
    Insert(sim::DataFlash(small));
    request.Ft4222.ClockPhase = 1;
    ft4222->Status = [](const std::string& call) {
        return call == "SetClock 2" || call == "Init 1 0 0 1 1" ? 6 : 0;
    };
    ASSERT_TRUE(Open(ConnectionCode::Ft4222));
    request.UsbAdapter.reset();
    EXPECT_THAT(ft4222->Calls,
                ElementsAre("Open 0", "SetClock 2", "SetClock 1", "Init 1 0 0 1 1", "Init 1 1 0 1 1",
                            "MaxSize", "SetCS 0", "Transfer 4", "Transfer 2", "Close"));

    request.Ft4222.ClockMHz = 3;
    const std::tuple<std::string, int, std::string> failures[] = {
        {"SetClock 3", -73, "SetClock on 3"},
        {"Init", -74, "SPI Master Init on Clock Divider 9"},
        {"MaxSize", -75, "Get Max Transfer Size"},
        {"SetCS", -76, "Set ChipSelect"},
        {"Transfer 63365", -77, "SPI Master Single ReadWrite"}};
    for (const auto& [failing, code, line] : failures) {
        ft4222->Status = [start = failing](const std::string& call) {
            return call.starts_with(start) ? 1004 : 0;
        };
        EXPECT_FALSE(Open(ConnectionCode::Ft4222) && UsbAdapterReadPage(request, answer, 0));
        EXPECT_EQ(std::pair(Code(), answer.SubCode), std::pair(code, 1004));
        EXPECT_EQ(Lines().back(), "Error 1004 " + line);
    }
    EXPECT_THAT(ft4222->Calls, Contains("Transfer 63365").Times(3));
    ft4222->Status = [](const std::string&) { return 0; };
}

TEST_F(UsbAdapters, AreListedWithTheirDeviceIndexes)
{
    Insert(sim::DataFlash(small));
    {
        sim::Cp2130 forbidden(*chip);
        forbidden.MayBeOpened = false;
        const AdapterList list = ListCardAdapters();
        EXPECT_EQ(list.Code, ConnectionCode::Cp2130);
        EXPECT_THAT(list.Entries, ElementsAre(Field(&AdapterEntry::Name, "00A1B2C3"),
                                              Field(&AdapterEntry::Name, "USB 1-3")));
        EXPECT_EQ(list.Entries[0].Detail, "vid:10c4 - pid:87a0 - serial:00A1B2C3");
        request.AdapterIndex = list.Entries[1].DeviceIndex;
        EXPECT_FALSE(Open());
        EXPECT_GT(Code(), 0);
        EXPECT_THAT(answer.SystemReason.toStdString(), testing::HasSubstr("permissions"));
    }

    cp2130.reset();
    ft4222->Devices = {"A serial cable", "FT4222 A", "FT4222 B", "FT4222 A", "FT4222 B"};
    const AdapterList list = ListCardAdapters();
    ASSERT_THAT(list.Entries, ElementsAre(Field(&AdapterEntry::Name, "FTDI-67330076-2"),
                                          Field(&AdapterEntry::Name, "FTDI-67330076-4")));
    request.AdapterIndex = list.Entries[1].DeviceIndex;
    EXPECT_TRUE(Open(list.Code));
    EXPECT_EQ(ft4222->Calls.front(), "Open 3");
}

TEST_F(UsbAdapters, WithoutItsLibrariesNoFt4222IsFound)
{
    Insert(sim::DataFlash(small));
    cp2130.reset();
    const QTemporaryDir empty;
    EXPECT_EQ(LoadFtdiLibraries(empty.path()), ErrorCode{-705});
    QFile::link(folder.filePath("libftd2xx.so"), empty.filePath("libftd2xx.so"));
    EXPECT_EQ(LoadFtdiLibraries(empty.path()), ErrorCode{-706});
    EXPECT_EQ(ListCardAdapters().Code, ConnectionCode::ComAdapter);
    EXPECT_FALSE(Open(ConnectionCode::Ft4222));
}

TEST_F(UsbAdapters, ProgramPagesWithinTheChipsOwn)
{
    const std::pair<int, Transactions> cases[] = {
        {0, {{2, 0, 260}, {2, 0x100, 260}, {2, 0x200, 260}, {2, 0x300, 260}, {2, 0x400, 36}}},
        {1, {{2, 0x420, 228}, {2, 0x500, 260}, {2, 0x600, 260}, {2, 0x700, 260}, {2, 0x800, 68}}},
        {7, {{2, 0x1CE0, 36}, {2, 0x1D00, 260}, {2, 0x1E00, 260}, {2, 0x1F00, 260}, {2, 0x2000, 260}}},
        {7943, {{2, 0x7FFCE0, 36}, {2, 0x7FFD00, 260}, {2, 0x7FFE00, 260}}},
        {7944, {}},
        {8191, {{2, 0x7FFF00, 260}}},
    };
    const Bytes bytes = RandomBytes(1056);
    for (const auto& [page, pieces] : cases) {
        Insert(sim::NorFlash()).PollsPerProgram = 2;
        ASSERT_TRUE(Open());
        EXPECT_TRUE(FlashWritePage(request, answer, page, bytes));
        EXPECT_EQ(chip->Heard(2), pieces);
        EXPECT_EQ(chip->BusyPolls, 0);
        if (!pieces.empty()) {
            const std::size_t stored =
                pieces.back().Address + pieces.back().Size - 4 - pieces.front().Address;
            EXPECT_EQ(Cut(chip->Cells, pieces.front().Address, stored), Cut(bytes, 0, stored));
        }
    }

    log.ClearRows();
    EXPECT_TRUE(FlashWritePage(request, answer, 0, bytes, PageContent::Secret));
    EXPECT_THAT(Lines(), Contains(testing::HasSubstr("(36/36) (=>) 02 00 04 00 ** ** ")));
}

TEST_F(UsbAdapters, ProgrammingGivesUpInTime)
{
    const Bytes bytes = RandomBytes(1056);
    Insert(sim::NorFlash());
    ASSERT_TRUE(Open());
    for (const auto& [fault, code] :
         {std::pair{Fault::Refused, -80}, {Fault::Stalled, -80}, {Fault::Short, -5}}) {
        Spoil(0x02, fault, 4);
        EXPECT_FALSE(FlashWritePage(request, answer, 2, bytes));
        EXPECT_EQ(std::pair(Code(), spoilt), std::pair(code, 3));
        EXPECT_EQ(answer.SubCode != 0, code == -80);
        EXPECT_TRUE(FlashWritePage(request, answer, 2, bytes));
        EXPECT_EQ(Page(2), bytes);
    }

    chip->BusyPolls = 1000;
    EXPECT_FALSE(FlashWritePage(request, answer, 0, bytes));
    EXPECT_EQ(Code(), -79);
    EXPECT_EQ(clock.Elapsed(), 50ms);

    chip->BusyPolls = 0;
    ASSERT_TRUE(Open(ConnectionCode::Ft4222));
    ft4222->Calls.clear();
    EXPECT_FALSE(FlashChipErase(request, answer) || FlashReadStatus(request, answer) ||
                 FlashWritePage(request, answer, 0, bytes));
    EXPECT_EQ(Code(), -1);
    EXPECT_THAT(ft4222->Calls, IsEmpty());
}

} // namespace
} // namespace tamiq::test
