#include "app/dialogs/full_gas_km9.h"
#include "app/dialogs/gas_consist.h"
#include "app/test_window.h"
#include "sim/recorder.h"

namespace tamiq::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QLineEdit& EditOf(QDialog& dialog, const char* name)
{
    return *dialog.findChild<QLineEdit*>(name);
}

QComboBox& ComboOf(QDialog& dialog, const char* name = "cmbMedium")
{
    return *dialog.findChild<QComboBox*>(name);
}

/// True when the dialog is accepted.
bool Press(QDialog& dialog, const char* button = "btOK")
{
    dialog.setResult(QDialog::Rejected);
    dialog.findChild<QPushButton*>(button)->click();
    return dialog.result() == QDialog::Accepted;
}

TEST(GasDialogs, RefuseWhatIsNoComposition)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"txDensity", "", "Плотность при ст. условиях, кг/м³: введите число!"},
        {"txDensity", "1e39", "Плотность при ст. условиях, кг/м³: введите число!"},
        {"txCO2", "1,5x", "Диоксид углерода (CO2), %: введите число!"},
        {"txCO2", "nan", "Диоксид углерода (CO2), %: введите число!"},
        {"txN2", "-0,1", "Азот (N2), %: значение не может быть отрицательным!"},
        {"txN2", "99,501", "Сумма долей компонентов больше 100 %!"}};
    for (const auto& [field, text, objection] : cases) {
        ScriptedDialogs boxes;
        TfrmFullGasKM9 dialog({2, 0.5F, 1.25F, 0.68F}, boxes, nullptr);
        EditOf(dialog, field).setText(text);
        EXPECT_FALSE(Press(dialog));
        EXPECT_THAT(boxes.Messages, ElementsAre(QString("Внимание!: ") + objection));
    }
}

TEST(GasDialogs, TakeExactlyAHundredAndKeepUntouchedValuesToTheLastBit)
{
    ScriptedDialogs boxes;
    GasRecord gas{.GasType = 24, .PercentKind = 1, .Density = std::nextafter(0.68F, 1.0F)};
    TfrmGasConsist dialog(gas, ConnectionCode::Rtu, boxes, nullptr);
    EditOf(dialog, "txShare3").setText("99,9");
    EditOf(dialog, "txShare15").setText("0.1");
    EditOf(dialog, "txReturnWater").setText("-5");
    ComboOf(dialog, "cmbPercentKind").setCurrentText("Молярные");
    ASSERT_TRUE(Press(dialog));
    gas.Shares[3] = 99.9F;
    gas.Shares[15] = 0.1F;
    gas.ReturnWaterTemperature = -5;
    gas.PercentKind = 2;
    EXPECT_EQ(dialog.Result(), gas);
}

TEST(GasDialogs, OfferOnlyWhatWillBeWritten)
{
    ScriptedDialogs boxes;
    TfrmGasConsist native({.GasType = 1, .Moisture = 2}, ConnectionCode::MbTcp, boxes, nullptr);
    native.ServiceFlag = true;
    EditOf(native, "txMoisture").setText("3");
    ComboOf(native, "cmbPercentKind").setCurrentText("Массовые");
    ComboOf(native).setCurrentText("Попутный газ (ВНИЦ СМВ)");
    EXPECT_FALSE(EditOf(native, "txMoisture").isEnabled());
    EXPECT_FALSE(ComboOf(native, "cmbPercentKind").isEnabled());
    ASSERT_TRUE(Press(native));
    EXPECT_EQ(native.Result(), (GasRecord{.GasType = 3, .Moisture = 2}));

    TfrmGasConsist registers({.GasType = 1}, ConnectionCode::RtuRegisters, boxes, nullptr);
    EXPECT_FALSE(EditOf(registers, "txMoisture").isEnabled());
    EXPECT_TRUE(EditOf(registers, "txShare15").isEnabled());
    EXPECT_FALSE(EditOf(registers, "txShare20").isEnabled());
}

/// The window with a recorder behind one of its protocols.
struct ServiceDesk {
    ServiceDesk(int firmware, Protocol protocol, sim::Protocol framing)
        : Recorder(sim::Meter(firmware, 2)), Wire(Recorder, framing)
    {
        Window.Wiring->Ports[1] = Window.Wiring->Hosts["127.0.0.1"] = &Wire;
        Window.Start();
        Window.Choose(protocol);
        Window.Ui().Connect->txMBTCP_Gate->setText("127.0.0.1");
    }

    void Run(
        const char* operation, const std::function<void(AdditionalPage&)>& fillIn = [](AdditionalPage&) {})
    {
        Window.Click(operation);
        fillIn(*Window.Ui().Additional);
        Window.Click("btStartAction3");
    }

    sim::Recorder Recorder;
    sim::Wire Wire;
    TestWindow Window;
};

constexpr std::pair<Protocol, sim::Protocol> kFramings[] = {
    {Protocol::Rtu, sim::Protocol::Rtu},
    {Protocol::AsciiRegisters, sim::Protocol::Ascii},
    {Protocol::MbTcp, sim::Protocol::MbTcp},
    {Protocol::TcpDirectRegisters, sim::Protocol::Rtu}};

TEST(ServiceFromTheWindow, EveryOperationReachesTheRecorderInEveryFraming)
{
    for (const auto& [protocol, framing] : kFramings) {
        ServiceDesk desk(987, protocol, framing);
        const sim::Meter& meter = desk.Recorder.State();
        desk.Run("btSetDateTime");
        EXPECT_EQ(meter.Clock, sim::At(2024, 4, 10, 12));
        desk.Run("btSetDateTime", [](AdditionalPage& page) {
            page.chbSetDateTimeSyncPC->setChecked(false);
            page.adtpSetDate->setDate({2024, 3, 5});
            page.adtpSetTime->setTime({14, 7});
        });
        desk.Run("btSetReportHour", [](AdditionalPage& page) { page.txSetReportHour->setValue(24); });
        desk.Run("btConnectPP", [](AdditionalPage& page) {
            page.txPlugPPNumber->setValue(3);
            page.txPlugPPAddress->setValue(17);
        });
        desk.Run("btDisconnectPP", [](AdditionalPage& page) { page.txPlugPPNumber->setValue(2); });
        desk.Run("btSetPlantName", [](AdditionalPage& page) {
            page.txPlant1->setText("Котельная №7");
            page.txPlant2->setText("Цех 2");
            page.txSupplier->setText("Сидоров");
            page.txCustomer->setText("Юрьева");
        });
        desk.Window.Dialogs.OnModal = [](QDialog& dialog) {
            EXPECT_EQ(EditOf(dialog, "txDensity").text(), "0,68");
            EditOf(dialog, "txDensity").setText("0,75");
            return Press(dialog);
        };
        desk.Run("btChangeGasConsist");

        ASSERT_THAT(desk.Window.Dialogs.Messages, IsEmpty());
        EXPECT_EQ(desk.Window.FrontPage(), WorkPage::AddActionLog);
        EXPECT_EQ(meter.Clock, sim::At(2024, 3, 5, 14, 7));
        EXPECT_EQ(meter.ReportHourChanges.at(0).To, 24);
        EXPECT_EQ(meter.PP(3).Address, 17);
        EXPECT_FALSE(meter.PP(2).Connected);
        EXPECT_EQ(meter.PP(1).GasChanges.at(0).To.Density, 0.75F);

        AdditionalPage& page = *desk.Window.Ui().Additional;
        page.ShowPlantNames({}, {}, {});
        desk.Run("btReadCommonBlockEEP");
        EXPECT_EQ((QStringList{page.txPlant1->text(), page.txPlant2->text(), page.txSupplier->text(),
                               page.txCustomer->text()}),
                  (QStringList{"Котельная №7", "Цех 2", "Сидоров", "Юрьева"}));
    }
}

TEST(ServiceFromTheWindow, OnlyServiceModeChangesTheMediumAndCancelWritesNothing)
{
    for (const auto& [firmware, name, code] : {std::tuple{850, "Природный газ (ГОСТ 30319.2-15)", 18},
                                               {987, "Природный газ (ГОСТ 30319.2-2015)", 20}}) {
        ServiceDesk desk(firmware, Protocol::Rtu, sim::Protocol::Rtu);
        const auto change = [&desk, name = name](const char* button) {
            desk.Window.Dialogs.OnModal = [&](QDialog& dialog) {
                ComboOf(dialog).setCurrentText(name);
                return Press(dialog, button);
            };
            desk.Run("btChangeGasConsist");
        };
        change("btOK");
        desk.Window.PressServiceChord();
        change("btCancel");
        change("btOK");

        const auto& changes = desk.Recorder.State().PP(1).GasChanges;
        ASSERT_EQ(changes.size(), 2U);
        EXPECT_EQ(changes[0].To.Medium, 2);
        EXPECT_EQ(changes[1].To.Medium, code);
        EXPECT_THAT(desk.Window.Dialogs.Messages,
                    ElementsAre("Внимание!: Изменение типа измеряемой среды запрещено!"));
    }
}

TEST(ServiceFromTheWindow, EachOperationShowsTheOptionsThatItTakes)
{
    TestWindow window;
    window.Start();
    window.Choose(Protocol::Rtu);
    AdditionalPage& page = *window.Ui().Additional;
    const auto shown = [&](const char* name) { return window.Find(name).isVisibleTo(&page); };

    const std::pair<const char*, const char*> sheets[] = {{"btChangeGasConsist", nullptr},
                                                          {"btSetReportHour", "atsReportHourSetOptions"},
                                                          {"btSetDateTime", "atsSetDateTimeOptions"},
                                                          {"btConnectPP", "atsPPActionsOptions"},
                                                          {"btDisconnectPP", "atsPPActionsOptions"},
                                                          {"btSetPlantName", "atsSetPlantOptions"}};
    for (const auto& [button, sheet] : sheets) {
        window.Click(button);
        EXPECT_EQ(shown("apAddActionOptions"), sheet != nullptr) << button;
        for (const auto& [other, otherSheet] : sheets) {
            if (otherSheet) {
                EXPECT_EQ(shown(otherSheet), otherSheet == sheet) << button << ' ' << otherSheet;
            }
        }
        EXPECT_EQ(page.txPlugPPAddress->isEnabled(), std::string_view(button) == "btConnectPP") << button;
    }

    // Each choice of the clock setting shows the computer's time anew.
    for (const QTime time : {QTime(12, 0), QTime(13, 30, 5)}) {
        page.adtpSetDate->setDate({2023, 1, 1});
        window.Clock.Start = *MakeDateTime({2024, 4, 10, time.hour(), time.minute(), time.second()});
        window.Click("btSetDateTime");
        EXPECT_EQ(page.adtpSetDate->date(), QDate(2024, 4, 10));
        EXPECT_EQ(page.adtpSetTime->time(), time);
    }
    for (const bool synchronised : {true, false, true}) {
        page.chbSetDateTimeSyncPC->setChecked(synchronised);
        EXPECT_NE(page.adtpSetDate->isEnabled(), synchronised);
        EXPECT_NE(page.adtpSetTime->isEnabled(), synchronised);
    }
}

} // namespace
} // namespace tamiq::test
