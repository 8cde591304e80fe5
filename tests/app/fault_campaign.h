#pragma once

// What the seeded campaigns of faults share. A case follows from its seed alone, so a long pass, or one case
// of it, is run like this:
//
//     TAMIQ_FAULT_SEED=1000 TAMIQ_FAULT_CASES=10000 app_tests --gtest_filter='HostileImages.*'

#include "app/test_window.h"
#include "sim/meter.h"

#include <map>
#include <random>

namespace tamiq::test {

/// Throws the same on every standard library, which the distributions do not.
class Dice {
public:
    explicit Dice(int seed) : engine_(static_cast<std::uint32_t>(seed)) {}

    int Below(std::size_t limit) { return static_cast<int>(engine_() % limit); }
    int Within(int first, int last) { return first + Below(last - first + 1); }
    bool OneIn(int cases) { return Below(cases) == 0; }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(engine_()); }

    template <typename Range>
    auto Pick(const Range& range)
    {
        return std::data(range)[Below(std::size(range))];
    }

    template <typename Item>
    Item Pick(std::initializer_list<Item> items)
    {
        return std::data(items)[Below(items.size())];
    }

private:
    std::mt19937 engine_;
};

/// How a log row tells of an error.
inline const QString kErrorRow = "Ошибка № ";

/// Any firmware of any family.
int AnyFirmware(Dice& dice);

/// A sound meter with two eventful days, 1 and 2 March 2024.
sim::Meter AnyMeter(Dice& dice);

/// A run, and the buttons that choose it.
struct Errand {
    Operation Id;
    const char* Action;
    const char* Archive = nullptr;
};

constexpr Errand kDaysReport{Operation::DaysReport, "rbtBuildReport", "rbtDaysArch"};
constexpr Errand kHoursReport{Operation::HoursReport, "rbtBuildReport", "rbtHoursArch"};
constexpr Errand kAllArchives{Operation::AllArchives, "rbtReadArchieve", "rbtAllArch"};
constexpr Errand kCurrentValues{Operation::CurrentValues, "rbtReadCurrentData"};
constexpr Errand kExport{Operation::ExportImage, "rbtReadBinFile"};
constexpr Errand kDiagnostics{Operation::DiagnosticsArchive, "btReadDiagnosticsArch"};
constexpr Errand kMiniArchive{Operation::MiniArchive, "btReadMiniArch"};
constexpr Errand kDeviceData{Operation::DeviceData, "btReadCommonBlockEEP"};

/// Mostly a run that this meter has something for.
Errand AnyErrand(Dice& dice, const sim::Meter& meter);

/// One window goes through all the cases, so whatever a run leaves behind meets the next one.
class FaultCampaign : public testing::Test {
protected:
    FaultCampaign();

    /// Plays `usualCount` cases, or as many as the environment says, and prints the tally.
    void Play(int usualCount, const std::function<void(Dice&)>& playCase);
    /// Plays the cases of `seeds`, such as those that once found a fault.
    void Replay(std::initializer_list<int> seeds, const std::function<void(Dice&)>& playCase);
    void Count(const std::string& what) { ++tally_[what]; }

    /// The channel, the period and every option that bears on reading or on a report.
    void ChooseOptions(Dice& dice, const sim::Meter& meter);
    void SetServiceMode(bool on);
    void Check(const char* box, bool on) { window.Find<QCheckBox>(box).setChecked(on); }

    /// False when the window does not offer the run for the chosen link.
    bool Select(const Errand& errand);
    /// Starts the selected run, and tells whether it reported success. However it ends, the window must be
    /// idle, no exception caught, and a failure told.
    bool Run(const Errand& errand);
    /// Presses the buttons in the tables of the device's data.
    void PressCellButtons();

    /// Every row of the tables on show, and every text of the report, but for its random letters.
    QStringList Figures();
    QStringList Log();
    std::string Transcript() { return (Log() + window.Dialogs.Messages).join('\n').toStdString(); }

    TestWindow window;

private:
    void ExpectIdleAndUnsurprised();
    void PlaySeed(int seed, const std::function<void(Dice&)>& playCase);

    const char* period_ = "rbtPeriodArch";
    std::map<std::string, int> tally_;
};

} // namespace tamiq::test
