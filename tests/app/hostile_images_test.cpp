// Whole runs on images whose ciphers and check sums are right, and whose content is not.

#include "app/fault_campaign.h"
#include "base/crc.h"
#include "sim/current_card.h"
#include "sim/image_files.h"
#include "sim/meter/family.h"
#include "sim/meter/fields.h"

#include <algorithm>
#include <limits>

namespace tamiq::test {
namespace {

using Floats = std::numeric_limits<float>;

/// A code, a count, a float or a date, at an edge or beyond.
Bytes HostileValue(Dice& dice)
{
    switch (dice.Below(6)) {
    case 0: return {dice.Byte()};
    case 1: return {dice.Pick<std::uint8_t>({0, 1, 13, 24, 32, 60, 0x7F, 0x80, 0x99, 0x9A, 0xFE, 0xFF})};
    case 2: return sim::Fields(2).U16(0, dice.Pick({0, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF}));
    case 3:
        return sim::Fields(4).U32(
            0, dice.Pick<std::uint32_t>({0, 9'999'999, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF}));
    case 4:
        return sim::Fields(4).F32(0,
                                  dice.Pick({Floats::quiet_NaN(), Floats::infinity(), -Floats::infinity(),
                                             Floats::max(), Floats::lowest(), Floats::denorm_min(), 3e9F}));
    default:
        sim::Fields stamp(5);
        stamp.Minute(0, sim::At(dice.Pick({2000, 2023, 2024, 2024, 2099}), dice.Within(2, 3),
                                dice.Within(1, 3), dice.Below(24)));
        return stamp.ToBcd(0, dice.Pick({0, 5}));
    }
}

/// Spoils a meter's memory, mostly where something is written.
class Vandal {
public:
    Vandal(Dice& dice, const sim::Meter& meter, sim::Memory& memory)
        : dice_(dice), meter_(meter), memory_(memory)
    {
        for (int page = 0; page < ServicePage(); ++page) {
            if (!memory.IsErased(page, 1))
                written_.push_back(page);
        }
    }

    void Strike()
    {
        using V = Vandal;
        for (int blows = dice_.Pick({1, 2, 4, 8}); blows > 0; --blows) {
            (this->*dice_.Pick({&V::Fields, &V::Fields, &V::Fields, &V::Column, &V::Column, &V::WholePage,
                                &V::CommonBlock, &V::CommonBlock, &V::RingPointer, &V::Identity}))();
        }
        // Most runs are to get past the common block, which a stray blow leaves with a wrong check word.
        if (!dice_.OneIn(10))
            sim::PokeCommonBlock(memory_, meter_, 0, {});
    }

private:
    int ServicePage() const { return memory_.PageCount() - 1; }

    int UsedBytes(int page) const
    {
        const Bytes bytes = memory_.Page(page);
        const auto last =
            std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t byte) { return byte != 0xFF; });
        return std::max(1, static_cast<int>(bytes.rend() - last));
    }

    void Put(int page, int offset, Bytes value)
    {
        value.resize(std::min<std::size_t>(value.size(), memory_.PageSize() - offset));
        memory_.Poke(page, offset, value);
    }

    void Fields()
    {
        for (int count = dice_.Within(1, 60); count > 0; --count) {
            const int page = dice_.Pick(written_);
            const int offset = dice_.Below(UsedBytes(page));
            Put(page, offset, HostileValue(dice_));
        }
    }

    /// The same field of every record, which overflows sums.
    void Column()
    {
        const int page = dice_.Pick(written_);
        const int recordSize = dice_.Pick({4, 12, 16, 24, 32, 42, 64, 88});
        const Bytes value = HostileValue(dice_);
        const int end = UsedBytes(page);
        for (int offset = dice_.Below(recordSize); offset < end; offset += recordSize)
            Put(page, offset, value);
    }

    void WholePage()
    {
        Bytes bytes = memory_.Page(dice_.Pick(written_));
        if (dice_.OneIn(2))
            std::ranges::generate(bytes, [this] { return dice_.Byte(); });
        else if (dice_.OneIn(2))
            std::ranges::fill(bytes, dice_.Pick<std::uint8_t>({0, 0x7F, 0x80, 0xFF}));
        Put(dice_.Pick(written_), 0, bytes);
    }

    bool OfFamily400() const { return sim::FamilyOf(meter_.Firmware) == sim::Family::F400; }

    void CommonBlock()
    {
        for (int count = dice_.Within(1, 4); count > 0; --count) {
            const int offset = dice_.Within(2, OfFamily400() ? 69 : 130);
            sim::PokeCommonBlock(memory_, meter_, offset, HostileValue(dice_));
        }
    }

    /// A lap makes a run read the whole ring, which is slow, so few pointers have one.
    void RingPointer()
    {
        using Place = std::pair<int, int>; // of the lap and of the position
        const auto [lapAt, positionAt] =
            OfFamily400() ? dice_.Pick<Place>({{56, 57}, {59, 60}, {62, 63}})
                          : dice_.Pick<Place>({{85, 86}, {88, 89}, {91, 92}, {94, 98}, {106, 110}});
        const int ringSize =
            dice_.OneIn(12) ? dice_.Pick({1200, 2400, 24'000}) : dice_.Pick({0, 50, 64, 200});
        sim::PokeCommonBlock(memory_, meter_, positionAt,
                             sim::Fields(2).U16(0, ringSize + dice_.Within(-2, 2)));
        if (dice_.OneIn(12))
            sim::PokeCommonBlock(memory_, meter_, lapAt, {dice_.Byte()});
    }

    /// What the memory says of itself: firmware, data type, model, transducers.
    void Identity()
    {
        constexpr int kDataTypeAt = 32;
        constexpr int kFirmwareAt = 42;
        constexpr int kLastTransducerAt = 70;
        if (dice_.OneIn(2)) {
            const int offset = dice_.Within(kDataTypeAt, kLastTransducerAt);
            return Put(ServicePage(), offset,
                       {dice_.Pick<std::uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 16, 20, 22, 23, 26, '9', 0xFF})});
        }
        const int number = dice_.OneIn(4) ? dice_.Pick({0, 299, 600, 699, 1000, 0xFFFF}) : AnyFirmware(dice_);
        const Bytes firmware = sim::Fields(2).U16(0, number);
        if (!dice_.OneIn(3))
            Put(ServicePage(), kFirmwareAt, firmware);
        if (!dice_.OneIn(3))
            sim::PokeCommonBlock(memory_, meter_, 0, firmware);
    }

    Dice& dice_;
    const sim::Meter& meter_;
    sim::Memory& memory_;
    std::vector<int> written_;
};

sim::Memory CardOfCurrentValues(Dice& dice, const sim::Meter& meter)
{
    sim::CurrentCard card(meter, dice.Pick({sim::CurrentCard::kPlain, sim::CurrentCard::kWithDiagnostics}));
    for (int number = 1; number <= sim::ChannelCount(meter); ++number) {
        for (int minute = 0; minute < 20; ++minute)
            card.Store({.When = meter.Start + std::chrono::minutes(minute), .Diagnostics = Bytes(34, 1)},
                       number);
    }
    return card.Flash;
}

/// It has no cipher, only a CRC-32 at its end.
Bytes SpoiltOneHourImage(Dice& dice, const sim::Meter& meter)
{
    constexpr int kHeaderSize = 11;
    constexpr int kCrcSize = 4;
    Bytes image = sim::Fl1OneHourImage(meter);
    image.resize(image.size() - kCrcSize);
    for (int count = dice.Within(1, 30); count > 0; --count) {
        const Bytes value = HostileValue(dice);
        CopyBytes(value, image, kHeaderSize + dice.Below(image.size() - kHeaderSize - value.size()));
    }
    return ByteWriter().Append(image).Append(Bytes(sim::Fields(kCrcSize).U32(0, Crc32(image)))).Take();
}

class HostileImages : public FaultCampaign {
protected:
    void Open(const QString& name, const Bytes& contents)
    {
        window.ChooseImage(sim::SaveFile(window.Path(name), contents));
    }

    void OpenSpoilt(Dice& dice, const sim::Meter& meter, sim::Memory memory)
    {
        Vandal(dice, meter, memory).Strike();
        const bool fl1 = memory.PageLayout() == sim::Layout::Recorder && dice.OneIn(3);
        Open(fl1 ? "meter.fl1" : "meter.fl2", fl1 ? sim::Fl1Image(memory) : sim::Fl2Image(memory));
        Count(fl1 ? "images FL1" : "images FL2");
    }

    /// The waivers of service mode let a run go on where it would have stopped.
    void ChooseWaivers(Dice& dice)
    {
        SetServiceMode(dice.OneIn(4));
        for (const char* const waiver : {"chbIgnoreFlashCorrect", "chbDontReadCommonBlock",
                                         "chbIgnoreCRCCommonBlock", "chbIgnoreCorrectEEP"})
            Check(waiver, window.Ui().InServiceMode() && dice.OneIn(3));
    }

    void PlayCase(Dice& dice)
    {
        using enum sim::Layout;
        const sim::Meter meter = AnyMeter(dice);
        ChooseWaivers(dice);
        ChooseOptions(dice, meter);
        Errand errand = kCurrentValues;
        if (dice.OneIn(12)) {
            OpenSpoilt(dice, meter, CardOfCurrentValues(dice, meter));
        } else if (dice.OneIn(30)) {
            Open("hour.fl1", SpoiltOneHourImage(dice, meter));
            Count("images FL1 of one hour");
            errand = dice.Pick({kAllArchives, kAllArchives, kDeviceData, kHoursReport});
        } else {
            const sim::Layout ofCard = sim::IsExtended(meter) && !dice.OneIn(4) ? CardCopy : Card;
            OpenSpoilt(dice, meter, sim::MemoryOf(meter, dice.Pick({Recorder, ofCard})));
            errand = AnyErrand(dice, meter);
        }
        if (window.Ui().InServiceMode() && dice.OneIn(sim::HasLargePages(meter) ? 100 : 10))
            errand = kExport;

        ASSERT_TRUE(Select(errand));
        Run(errand);
        if (errand.Id == Operation::DeviceData)
            PressCellButtons();
    }

    QStringList FiguresOfASoundImage()
    {
        const sim::Meter meter(750);
        Dice sameEveryTime(0);
        SetServiceMode(false);
        ChooseOptions(sameEveryTime, meter);
        Open("sound.fl2", sim::Fl2Image(sim::MemoryOf(meter)));
        EXPECT_TRUE(Select(kDaysReport) && Run(kDaysReport)) << Transcript();
        return Figures();
    }
};

TEST_F(HostileImages, EveryRunEndsWithAResultOrAnErrorAndLeavesNoTraceInTheNext)
{
    const QStringList sound = FiguresOfASoundImage();
    ASSERT_THAT(sound, testing::Contains("2400")); // a day at 100 m³/h
    Play(40, [&](Dice& dice) {
        PlayCase(dice);
        if (dice.OneIn(20)) {
            EXPECT_EQ(FiguresOfASoundImage(), sound);
            Count("sound images");
        }
    });
}

// A working counter left beyond its range in the record before a day's edge, with a garbled one after it,
// once made the readings at the edge overflow the counter's field.
TEST_F(HostileImages, ThatOnceFoundAFaultEndWithAResultOrAnError)
{
    Replay({7132}, [&](Dice& dice) { PlayCase(dice); });
}

} // namespace
} // namespace tamiq::test
