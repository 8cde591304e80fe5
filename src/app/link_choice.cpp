#include "app/link_choice.h"

#include "app/settings/settings.h"
#include "app/window_view.h"
#include "flash/media/usb_adapter.h"

namespace tamiq {
namespace {

void LoadLinkOfShownMeter(Workbench& window)
{
    bool isNumber = false;
    if (const int number = window.Ui.Connect->cmbPriborNumber->currentText().toInt(&isNumber); isNumber)
        LoadDeviceConnectParams(window, number);
}

} // namespace

ConnectionCode RefreshAdapterLists(MainPages& ui)
{
    QComboBox& names = *ui.Connect->cmbUSBList;
    QComboBox& details = *ui.Service->cmbUSBList1;
    const QString chosen = names.currentText();
    names.clear();
    details.clear();

    const AdapterList adapters = ListCardAdapters();
    for (const AdapterEntry& entry : adapters.Entries) {
        names.addItem(entry.Name, entry.DeviceIndex);
        details.addItem(entry.Detail);
    }
    // Every start refreshes the lists, which must not undo the user's choice.
    if (const int place = names.findText(chosen); place >= 0) {
        names.setCurrentIndex(place);
        details.setCurrentIndex(place);
    }
    return adapters.Code;
}

ConnectionCode ConnectionCodeFromChoice(Workbench& window)
{
    MainPages& ui = window.Ui;
    const auto service = ui.InServiceMode()
                             ? static_cast<ServiceProtocol>(ui.Service->rgSecretConnectType->ItemIndex())
                             : ServiceProtocol::Main;
    return window.State.Choices.ChosenConnectionCode = ConnectionCodeFromChoice(
               ui.Connect->rgConnectType->ItemIndex(), service, [&ui] { return RefreshAdapterLists(ui); });
}

void rgConnectTypeClick(Workbench& window)
{
    MainPages& ui = window.Ui;
    const ConnectionCode code = ConnectionCodeFromChoice(window);
    if (code == ConnectionCode::None)
        return;

    ui.Action->FollowConnection();
    ui.Additional->FollowConnection();
    ui.Connect->FollowConnection(code);
    const bool file = IsImageFile(code) || IsDumpFile(code);
    ui.Service->txBinFile->setEnabled(file);
    ui.Service->btWriteFl2toFlash->setEnabled(file);
    if (ui.AOPLeft->ActivePage() != LeftPage::Action)
        ui.ArrangeFor(ui.AOPLeft->ActivePage());
    LoadLinkOfShownMeter(window);
}

void cmbPriborNumberChange(Workbench& window)
{
    ConnectionCodeFromChoice(window);
    LoadLinkOfShownMeter(window);
}

ConnectionInputs ReadConnectionInputs(const Workbench& window)
{
    ConnectionInputs inputs = window.Ui.Connect->Inputs();
    inputs.Ports = LoadPortMap(window.State.SettingsFile);
    inputs.MaxBytesOneReq = window.State.Settings.MaxBytesOneReq;
    inputs.Ft4222 = window.State.Settings.Ft4222;
    inputs.DumpFileName = window.Ui.Service->txBinFile->text();
    return inputs;
}

bool PrepareLink(Workbench& window, ConnectionCode code)
{
    const auto error = PrepareConnection(window.State.Request, code, ReadConnectionInputs(window));
    if (!error)
        return true;
    if (error->Field != InputField::None)
        window.Ui.AOPLeft->ShowPage(LeftPage::Connect);
    window.Ui.Connect->Focus(error->Field);
    ShowMessage(window, MessageIcon::Error, error->Caption, error->Text);
    return false;
}

void ShowPortHint(Workbench& window)
{
    QSpinBox& field = *window.Ui.Connect->txCOMPortNumber;
    const QString device = PortDevice(field.value(), LoadPortMap(window.State.SettingsFile));
    if (IsTcpLink(window.State.Choices.ChosenConnectionCode))
        SetPlainHint(field, QString("Номер до %1 означает порт %2").arg(kLastDefaultPort).arg(kModBusPort));
    else
        SetPlainHint(field, device.isEmpty() ? "Такого порта нет" : device);
}

} // namespace tamiq
