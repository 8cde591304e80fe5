#include "app/link_choice.h"

#include "app/operations.h"
#include "app/settings/settings.h"

namespace tamiq {
namespace {

ConnectionCode RefreshAdapterLists(MainPages& ui)
{
    const AdapterList adapters = ListCardAdapters();
    const int chosen = static_cast<int>(adapters.Names.indexOf(ui.Connect->cmbUSBList->currentText()));
    const auto show = [chosen](QComboBox& list, const QStringList& items) {
        list.clear();
        list.addItems(items);
        if (chosen >= 0)
            list.setCurrentIndex(chosen);
    };
    show(*ui.Connect->cmbUSBList, adapters.Names);
    show(*ui.Service->cmbUSBList1, adapters.Details);
    return adapters.Code;
}

void LoadLinkOfShownMeter(Workbench& window)
{
    bool isNumber = false;
    if (const int number = window.Ui.Connect->cmbPriborNumber->currentText().toInt(&isNumber); isNumber)
        LoadDeviceConnectParams(window, number);
}

} // namespace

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
    window.Env.Dialogs.ShowMessage(MessageIcon::Error, error->Caption, error->Text);
    return false;
}

void ShowPortHint(Workbench& window)
{
    QSpinBox& field = *window.Ui.Connect->txCOMPortNumber;
    const QString device = PortDevice(field.value(), LoadPortMap(window.State.SettingsFile));
    if (IsTcpLink(window.State.Choices.ChosenConnectionCode))
        SetPlainHint(field, "Номер до 256 означает порт 502");
    else
        SetPlainHint(field, device.isEmpty() ? "Такого порта нет" : device);
}

} // namespace tamiq
