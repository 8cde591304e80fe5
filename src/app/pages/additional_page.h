#pragma once

#include "app/choices.h"
#include "app/environment.h"
#include "app/widgets/choice_group.h"
#include "app/widgets/panel.h"

#include <QPlainTextEdit>
#include <QTimeEdit>

namespace tamiq {

/// "Доп. операции": the operations, and below them the options of the chosen one.
class AdditionalPage : public QWidget {
public:
    AdditionalPage(UserChoices& choices, const Environment& environment);

    void RestoreChoice();
    /// Offers what the chosen link can do.
    void FollowConnection();
    void ReadPressed()
    {
        choices_.TypeAddActionChoice = operations_.Pressed().value_or(AdditionalActionKind::None);
    }
    bool IsOffered(AdditionalActionKind kind) const { return operations_.IsEnabled(kind); }

    QStringList ModemCommands() const;
    void ShowModemCommand(int line);
    void ShowPlantNames(const QString& plant, const QString& supplier, const QString& customer);

    QCheckBox* const chbAlsoDetectCOMPortNumber =
        MakeCheckBox("chbAlsoDetectCOMPortNumber", "Искать также номер COM-порта");
    QSpinBox* const txSetReportHour = MakeSpin("txSetReportHour", 0, 24, 0);
    QCheckBox* const chbSetDateTimeSyncPC =
        MakeCheckBox("chbSetDateTimeSyncPC", "Синхронизировать дату/время с ПК", true);
    QDateEdit* const adtpSetDate = MakeDatePicker("adtpSetDate");
    QTimeEdit* const adtpSetTime = Named("adtpSetTime", new QTimeEdit);
    QSpinBox* const txPlugPPNumber = MakeSpin("txPlugPPNumber", 1, 4, 1);
    QSpinBox* const txPlugPPAddress = MakeSpin("txPlugPPAddress", 1, 254, 1);
    // The plant's name is one text of 136 characters, cut into two lines.
    QLineEdit* const txPlant1 = MakeEdit("txPlant1", 63);
    QLineEdit* const txPlant2 = MakeEdit("txPlant2", 73);
    QLineEdit* const txSupplier = MakeEdit("txSupplier", 24);
    QLineEdit* const txCustomer = MakeEdit("txCustomer", 24);
    QCheckBox* const chbReadDiagnosArchAllRay =
        MakeCheckBox("chbReadDiagnosArchAllRay", "По всем лучам", true);
    QSpinBox* const txDiagRayCount = MakeSpin("txDiagRayCount", 1, 8, 1);
    QPushButton* const btStartAction3 = MakeStartButton("btStartAction3");

private:
    void MakeSheets();
    void AddSheet(const QString& name, std::initializer_list<AdditionalActionKind> kinds,
                  std::initializer_list<LayoutItem> items);
    void Choose(AdditionalActionKind kind);
    void cmbModemTypeChange();
    void chbSetDateTimeSyncPCClick();

    UserChoices& choices_;
    const Environment& environment_;

    QComboBox* const cmbModemType =
        MakeCombo("cmbModemType", {"Siemens TC35/MC35", "Cinterion MC52it (треб. SIM)",
                                   "IRZ MC52it (треб. SIM)", "Sony-Ericsson GR-47"});
    QSpinBox* const txAutoAnswer = MakeSpin("txAutoAnswer", 0, 99, 1);
    QComboBox* const cmbModemPortSpeed =
        MakeCombo("cmbModemPortSpeed",
                  {"2400", "4800", "9600", "14400", "19200", "28800", "38400", "57600", "115200"}, 4);
    QPlainTextEdit* const memSendCommands = Named("memSendCommands", new QPlainTextEdit);

    QPushButton* const btSearchAddressAndComPort =
        MakeChoiceButton("btSearchAddressAndComPort", "Поиск прибора/флэшки");
    QPushButton* const btModemTuning = MakeChoiceButton("btModemTuning", "Настроить модем");
    QPushButton* const btChangeGasConsist = MakeChoiceButton("btChangeGasConsist", "Изменить состав газа");
    QPushButton* const btSetReportHour = MakeChoiceButton("btSetReportHour", "Установить отчетный час");
    QPushButton* const btSetDateTime = MakeChoiceButton("btSetDateTime", "Установить дату/время");
    QPushButton* const btConnectPP = MakeChoiceButton("btConnectPP", "Подключить ПП");
    QPushButton* const btDisconnectPP = MakeChoiceButton("btDisconnectPP", "Отключить ПП");
    QPushButton* const btSetPlantName = MakeChoiceButton("btSetPlantName", "Название предприятия");
    QPushButton* const btReadMiniArch = MakeChoiceButton("btReadMiniArch", "Миниархив");
    QPushButton* const btReadDiagnosticsArch = MakeChoiceButton("btReadDiagnosticsArch", "Архив диагностики");
    QPushButton* const btReadCommonBlockEEP = MakeChoiceButton("btReadCommonBlockEEP", "Данные прибора");

    Panel* const apAddActionChoice = new Panel("apAddActionChoice", "Выбор действия");
    Panel* const apAddActionOptions = new Panel("apAddActionOptions", "Настройки действия");
    QWidget* const aopAddActionOptions = Named("aopAddActionOptions", new QWidget);
    std::map<AdditionalActionKind, QWidget*> sheets_;

    ChoiceGroup<AdditionalActionKind> operations_{
        {AdditionalActionKind::Search, btSearchAddressAndComPort},
        {AdditionalActionKind::ModemTuning, btModemTuning},
        {AdditionalActionKind::ChangeGasConsist, btChangeGasConsist},
        {AdditionalActionKind::SetReportHour, btSetReportHour},
        {AdditionalActionKind::SetDateTime, btSetDateTime},
        {AdditionalActionKind::ConnectPP, btConnectPP},
        {AdditionalActionKind::DisconnectPP, btDisconnectPP},
        {AdditionalActionKind::SetPlantName, btSetPlantName},
        {AdditionalActionKind::MiniArchive, btReadMiniArch},
        {AdditionalActionKind::DiagnosticsArchive, btReadDiagnosticsArch},
        {AdditionalActionKind::DeviceData, btReadCommonBlockEEP}};
};

} // namespace tamiq
