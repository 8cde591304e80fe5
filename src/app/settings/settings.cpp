#include "app/settings/settings.h"

#include "app/settings/binding.h"
#include "app/windows/on_screen.h"
#include "platform/ini_file.h"
#include "platform/standard_error.h"
#include "platform/system_reason.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QScreen>

namespace tamiq {
namespace {

struct Key {
    QString Name;
    Binding Value;
};

using Keys = std::vector<Key>;

struct Section {
    const char* Name;
    Keys Entries;
};

// An address that is reserved for documentation and leads nowhere.
constexpr const char* kExampleGateway = "192.0.2.1";
constexpr int kDefaultSpeed = 19200;
constexpr int kUnlistedLinkSpeed = 2400;

void Load(const TIniFile& file, const QString& section, const Keys& keys)
{
    for (const auto& [name, value] : keys) {
        if (value.Load)
            value.Load(file.Read(section, name));
    }
}

Binding BindSpeed(ConnectPage& page, int unlisted)
{
    return Bind([&page] { return page.cmbCOMPortSpeed->currentText().toInt(); },
                [&page, unlisted](int rate) { page.SelectSpeed(rate, unlisted); }, kDefaultSpeed);
}

/// A number outside `first` to `last` counts as missing.
Binding BindWithin(int& value, int first, int last, int fallback)
{
    return NeverStored(Bind(
        {}, [=, &value](int number) { value = number >= first && number <= last ? number : fallback; },
        fallback));
}

Binding BindFolder(QLineEdit* edit, const QString& fallback)
{
    return StoredIf([edit] { return QFileInfo(edit->text()).isDir(); }, Bind(edit, fallback));
}

Binding BindFile(QLineEdit* edit, const QString& fallback = {})
{
    return StoredIf([edit] { return QFileInfo(edit->text()).isFile(); }, Bind(edit, fallback));
}

/// A window far off the screens would overflow its own geometry, so what is loaded stays within the desktop.
Keys PositionKeys(QWidget& form)
{
    const QRect desktop = QApplication::primaryScreen()->virtualGeometry();
    const QSize largest = desktop.size().expandedTo(form.sizeHint());
    const auto left = [&form, desktop](int x) {
        form.move(std::clamp(x, desktop.left(), desktop.right()), form.y());
    };
    const auto top = [&form, desktop](int y) {
        form.move(form.x(), std::clamp(y, desktop.top(), desktop.bottom()));
    };
    const auto width = [&form, largest](int w) {
        form.resize(std::clamp(w, 0, largest.width()), form.height());
    };
    const auto height = [&form, largest](int h) {
        form.resize(form.width(), std::clamp(h, 0, largest.height()));
    };
    return {
        {"MainFormLeft", Bind([&] { return form.x(); }, left, form.x())},
        {"MainFormTop", Bind([&] { return form.y(); }, top, form.y())},
        {"MainFormWidth", Bind([&] { return form.width(); }, width, form.width())},
        {"MainFormHeight", Bind([&] { return form.height(); }, height, form.height())},
    };
}

Keys ConnectKeys(ConnectPage& page, HiddenSettings& hidden)
{
    return {
        {"Pribor-COM", Bind(page.txCOMPortNumber, 1)},
        {"TimeOut", Bind(page.txCOMPortTimeout, 3)},
        {"Speed", BindSpeed(page, ConnectPage::kUnlistedSpeed)},
        {"ReadDelay", Bind(page.txDelayBeforeReq, 0)},
        {"PortNoClose", Bind(page.chbCOMPortNoClose, 0)},
        {"PortNoWaitTXEmpty", Bind(page.chbDontWaitTXEmpty, 1)},
        {"FT4222H_SPI_Clock_Polarity", BindWithin(hidden.Ft4222.ClockPolarity, 0, 1, 0)},
        {"FT4222H_SPI_Clock_Phase", BindWithin(hidden.Ft4222.ClockPhase, 0, 1, 0)},
        {"FT4222H_ClockMHz", BindWithin(hidden.Ft4222.ClockMHz, 0, 3, -1)},
        {"ConnectType", Bind(page.rgConnectType, 0)},
        {"PhoneNumber", Bind(page.txPhoneNumber)},
        {"MBTCP_Gate", Bind(page.txMBTCP_Gate, kExampleGateway)},
        {"ConnectWait", Bind(page.txConnectPhoneWait, 60)},
        {"DialType", Bind(page.rgDialType, 0)},
        {"IMEI", Bind(page.txNotifierIMEI)},
    };
}

Keys PriborKeys(MainPages& ui, HiddenSettings& hidden)
{
    const auto setMaxBytes = [&hidden](int bytes) { hidden.MaxBytesOneReq = std::clamp(bytes, 32, 128); };
    Keys keys{
        {"ReqCode", Bind(ui.Connect->txReqCode, 1)},
        {"RetryCount", Bind(ui.Connect->txRetryCount, 3)},
        {"PPNumber", Bind(ui.Connect->txPPNumber, 1)},
        {"MaxBytesOneReq", NeverStored(Bind({}, setMaxBytes, 128))},
        {"FramDumpAddend", BindWithin(hidden.FramDumpAddend, 0, 255, RunOptions{}.FramDumpAddend)},
        {"DontLogCOMPort", NeverStored(Bind(ui.Service->chbDontLogCOMPort, 0))},
    };
    for (const PrecisionSetting& setting : PrecisionSettings()) {
        const auto set = [&ui, &setting](int decimals) {
            Precision digits = ui.Service->Digits();
            digits.*setting.Digits = decimals;
            ui.Service->SetDigits(digits);
        };
        keys.push_back({setting.Key, NeverStored(Bind({}, set, Precision{}.*setting.Digits))});
    }
    return keys;
}

Keys MainOptionKeys(MainPages& ui, WindowState& state)
{
    const OptionsPage& page = *ui.Options;
    QSpinBox* const interval = ui.Action->txCurrentDataPeriod;
    const QString here = QDir::currentPath();
    return {
        {"ShowConnectTabBeforeAction", Bind(page.chbShowConnectTabBeforeAction, 0)},
        {"ShowEmptyAnyProcess", Bind(page.chbShowEmptyAnyProcess, 1)},
        {"SaveConnectParamForPribor", Bind(page.chbSaveConnectParamForPribor, 1)},
        {"ColorSchemeForPanels", Bind(page.cmbColorOfPanels, 3)},
        {"ColorSchemeForTabs", Bind(page.cmbColorOfTabs, 1)},
        {"CheckUpdateProgram", Bind(page.chbCheckUpdate, 1)},
        {"UpdateInfoURL", Bind(state.Settings.UpdateInfoURL)},
        {"DownloadPageURL", NeverStored(Bind(state.Settings.DownloadPageURL))},
        {"AutoSaveArchFiles", Bind(page.chbAutoSaveArchFiles, 1)},
        {"AutoSaveArchFilesDir", BindFolder(page.txAutoSaveArchFilesDir, here)},
        {"AutoSaveReportFilesDir", BindFolder(page.txAutoSaveReportFilesDir, here)},
        {"Fl2FilesAutoSave", Bind(page.chbFL2andReportAutoSaveToDir, 0)},
        {"Fl2FilesAutoSaveDir", BindFolder(page.txFL2FilesAutoSaveDir, here + "/Fl2Files")},
        {"FTPConnectOptionsFile", BindFile(ui.Ftp->txFTPConnectOptionsFile, here + "/TamiqConfig.vzt")},
        {"FTP-ServerForFl2Files", Bind(ui.Ftp->txFTPServer)},
        {"FTP-Login", NeverLoaded(Bind(state.Settings.FtpLogin))},
        {"ShowRawEvents", Bind(page.chbShowRawEvents, 0)},
        {"FollowReading", Bind(page.chbFollowReading, 1)},
        {"ReadRAMoverRS", Bind(page.chbReadRAMoverRS, 1)},
        {"UseSelfReportHourInReport", Bind(page.chbUseUserReportHourInReport, 0)},
        {"Build3PagesReport", Bind(page.chbBuild3PagesReport, 1)},
        {"ReadAllFlashToFile", Bind(page.chbReadAllFlashToFile, 1)},
        {"TypeActionChoice", Bind(state.Choices.TypeActionChoice, ActionKind::BuildReport)},
        {"TypeArchChoice", Bind(state.Choices.TypeArchChoice, ArchiveKind::Days)},
        {"PeriodChoice", Bind(state.Choices.PeriodChoice, PeriodKind::Whole)},
        {"TypeAddActionChoice", Bind(state.Choices.TypeAddActionChoice, AdditionalActionKind::Search)},
        {"RAMPeriodValue", StoredIf([interval] { return interval->value() > 0; }, Bind(interval, 3))},
    };
}

Keys ReportOptionKeys(MainPages& ui)
{
    Keys keys{
        {"BuildReportHead", Bind(ui.Options->chbBuildReportHead, 1)},
        {"ReportPreviewExtern", Bind(ui.Options->chbReportPreviewExtern, 0)},
    };
    for (TemplatesPage::Template& each : ui.Templates->Templates)
        keys.push_back({each.Key, Bind(each.Path)});
    return keys;
}

std::vector<Section> MainSections(Workbench& window)
{
    return {
        {"FormPositions", PositionKeys(*window.Ui.window())},
        {"Connect", ConnectKeys(*window.Ui.Connect, window.State.Settings)},
        {"Pribor", PriborKeys(window.Ui, window.State.Settings)},
        {"MainOptions", MainOptionKeys(window.Ui, window.State)},
        {"ReportOptions", ReportOptionKeys(window.Ui)},
    };
}

Keys GatewayKeys(ConnectPage& page, const QString& prefix)
{
    QSpinBox* const port = page.txCOMPortNumber;
    return {
        {prefix + "_Port", StoredIf([port] { return port->value() > kLastDefaultPort; }, Bind(port, 1))},
        {prefix + "_Use", {.Store = [] { return "1"; }}},
        {prefix + "_Gate", Bind(page.txMBTCP_Gate)},
    };
}

Keys LinkKeys(MainPages& ui, ConnectionCode code)
{
    ConnectPage& page = *ui.Connect;
    const auto dials = [&page] { return !page.txPhoneNumber->text().isEmpty(); };
    const auto waits = [=] { return dials() || IsTcpLink(code); };
    const auto onlyIf = [](const auto& condition, Binding value) {
        return LoadedIf(condition, StoredIf(condition, std::move(value)));
    };

    Keys keys{
        {"COMPort", Bind(page.txCOMPortNumber, 1)},
        {"TimeOut", Bind(page.txCOMPortTimeout, 3)},
        {"Speed", BindSpeed(page, kUnlistedLinkSpeed)},
        {"RetryCount", Bind(page.txRetryCount, 3)},
        {"ReadDelay", Bind(page.txDelayBeforeReq, 0)},
        {"PortNoClose", Bind(page.chbCOMPortNoClose, 0)},
        {"PortNoWaitTXEmpty", Bind(page.chbDontWaitTXEmpty, 0)},
        {"VektaQFenRAM", Bind(ui.Options->chbVektaQFenRAM, 1)},
        {"PhoneNumber", StoredIf(dials, Bind(page.txPhoneNumber))},
        {"ConnectionTimeWait", onlyIf(waits, Bind(page.txConnectPhoneWait, 0))},
        {"DisconnectTime", onlyIf(dials, Bind(page.txTimeNothing, 60))},
        {"DialType", onlyIf(dials, Bind(page.rgDialType, 0))},
        {"ReqCode", Bind(page.txReqCode, 1)},
        {"PPNumber", Bind(page.txPPNumber, 1)},
    };
    if (IsDumpFile(code))
        keys.push_back({"FileName", BindFile(ui.Service->txBinFile)});
    // Never loaded: it would replace the image that the user has just picked.
    if (IsImageFile(code))
        keys.push_back({"BinFileName", NeverLoaded(BindFile(page.txNewBinFile))});
    if (IsTcpLink(code))
        std::ranges::move(GatewayKeys(page, IsMbTcpLink(code) ? "MBTCP" : "TCP"), std::back_inserter(keys));
    return keys;
}

QString LinkSection(int priborNumber, ConnectionCode code)
{
    return QString("PPNum-%1-%2").arg(priborNumber).arg(static_cast<int>(code));
}

void ListKnownMeters(const TIniFile& file, ConnectPage& page)
{
    static const QRegularExpression kLinkSection(R"(^PPNum-(\d+)-)");
    for (const QString& section : file.Sections()) {
        bool isNumber = false;
        if (const int number = kLinkSection.match(section).captured(1).toInt(&isNumber); isNumber)
            page.AddPriborNumber(number);
    }
    page.cmbPriborNumber->setCurrentIndex(-1);
}

void TellOfSettingsFile(Workbench& window, ErrorCode code, const QString& reason = {})
{
    const QString file = WithReason(window.State.SettingsFile, reason);
    // A run from the command line must not wait for a click on the box.
    if (window.State.Unattended)
        ToStandardError(ErrorCaption(code), ErrorText(code) + '\n' + file);
    else
        window.Env.Dialogs.ShowError(code, file);
}

/// Else the keys that were there before, the links to meters among them, would be lost unnoticed.
bool Save(const TIniFile& file, Workbench& window)
{
    QString reason;
    if (file.Save(&reason))
        return true;
    TellOfSettingsFile(window, ErrorCode::FileSaveFailed, reason);
    return false;
}

void TellIfUnreadable(const TIniFile& file, Workbench& window)
{
    if (!file.Readable())
        TellOfSettingsFile(window, ErrorCode::FileOpenFailed);
}

} // namespace

void LoadSettingsFromIni(Workbench& window)
{
    const TIniFile file(window.State.SettingsFile);
    TellIfUnreadable(file, window);
    for (const auto& [section, keys] : MainSections(window))
        Load(file, section, keys);
    KeepOnScreen(*window.Ui.window());
    ListKnownMeters(file, *window.Ui.Connect);

    if (window.Ui.Options->chbFL2andReportAutoSaveToDir->isChecked())
        QDir().mkdir(window.Ui.Options->txFL2FilesAutoSaveDir->text());
    for (TemplatesPage::Template& each : window.Ui.Templates->Templates) {
        each.Edit->setText(each.Path);
        if (!each.Path.isEmpty())
            window.Ui.Templates->TemplateChange(each);
    }
}

void CheckSettingsFile(Workbench& window)
{
    TellIfUnreadable(TIniFile(window.State.SettingsFile), window);
}

void SaveSettingsToIni(Workbench& window)
{
    TIniFile file(window.State.SettingsFile);
    for (const auto& [section, keys] : MainSections(window)) {
        for (const auto& [name, value] : keys) {
            if (const auto text = value.Store ? value.Store() : std::nullopt)
                file.Write(section, name, *text);
        }
    }
    Save(file, window);
}

void LoadDeviceConnectParams(Workbench& window, int priborNumber)
{
    const ConnectionCode code = window.State.Choices.ChosenConnectionCode;
    const TIniFile file(window.State.SettingsFile);
    const QString section = LinkSection(priborNumber, code);
    if (!file.SectionExists(section))
        return;
    Load(file, section, LinkKeys(window.Ui, code));
    if (IsMbTcpLink(code))
        window.Ui.Connect->chbMBTCP_Use->setChecked(true);
}

void SaveDeviceConnectParams(Workbench& window, int priborNumber)
{
    const ConnectionCode code = window.State.Choices.ChosenConnectionCode;
    TIniFile file(window.State.SettingsFile);
    const QString section = LinkSection(priborNumber, code);
    // A key that no longer applies goes, or a phone number that the user removed would be dialled again.
    for (const auto& [name, value] : LinkKeys(window.Ui, code)) {
        if (const auto text = value.Store())
            file.Write(section, name, *text);
        else
            file.DeleteKey(section, name);
    }
    if (Save(file, window))
        window.Ui.Connect->cmbPriborNumber->setCurrentIndex(window.Ui.Connect->AddPriborNumber(priborNumber));
}

PortMap LoadPortMap(const QString& settingsFile)
{
    const TIniFile file(settingsFile);
    PortMap ports;
    for (const QString& key : file.Keys("Ports")) {
        if (const int number = key.mid(3).toInt(); number > 0 && key.startsWith("COM", Qt::CaseInsensitive))
            ports[number] = *file.Read("Ports", key);
    }
    return ports;
}

} // namespace tamiq
