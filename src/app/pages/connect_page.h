#pragma once

#include "app/environment.h"
#include "app/widgets/panel.h"
#include "app/widgets/path_edit.h"
#include "app/widgets/radio_group.h"
#include "link/prepare_connection.h"

#include <QTimer>

namespace tamiq {

/// "Связь"
class ConnectPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFileProtocol = 4;
    static constexpr int kLastComPort = 512;
    static constexpr int kLastTcpPort = 65535;
    /// Stands in for a rate of the main settings or the command line that the list does not have.
    static constexpr int kUnlistedSpeed = 4800;

    explicit ConnectPage(const Environment& environment);

    /// Enables and labels the fields that a link uses.
    void FollowConnection(ConnectionCode code);
    /// The inputs that lie on this page.
    ConnectionInputs Inputs() const;
    void Focus(InputField field);

    /// Selects the rate, or else `fallback` when the list does not have it.
    void SelectSpeed(int rate, int fallback);
    /// Puts a number into the ordered list of meters, unless it is there. Returns its position.
    int AddPriborNumber(int number);

    /// Colours the fields that carry an established link.
    void MarkConnected(ConnectionCode code, bool notifierOnline);
    void MarkDisconnected();

    QComboBox* const cmbPriborNumber = MakeCombo("cmbPriborNumber");
    RadioGroup* const rgConnectType = new RadioGroup(
        "rgConnectType",
        {"ModBus (RS-232/485)", "03/16 (RS-232/485)", "Флэш", "Печать", "Файл", "ModBus/TCP",
         "ModBus/TCP (03/16)", "TCP-Direct", "TCP-Direct (03/16)", "ModBus/ASCII", "ModBus/ASCII (03/16)"},
        2);
    QSpinBox* const txReqCode = MakeSpin("txReqCode", 1, 255, 1);
    QLineEdit* const txPassword = MakeEdit("txPassword", 4);
    QSpinBox* const txPPNumber = MakeSpin("txPPNumber", 1, 9, 1);

    Panel* const apConnectLink = new Panel("apConnectLink", "Связь");
    QSpinBox* const txCOMPortNumber = MakeSpin("txCOMPortNumber", 1, kLastTcpPort, 1);
    QComboBox* const cmbCOMPortSpeed = MakeCombo("cmbCOMPortSpeed");
    QSpinBox* const txCOMPortTimeout = MakeSpin("txCOMPortTimeout", 1, 30, 3);
    QSpinBox* const txRetryCount = MakeSpin("txRetryCount", 1, 50, 3);
    QSpinBox* const txDelayBeforeReq = MakeSpin("txDelayBeforeReq", 0, 120, 0);
    QCheckBox* const chbCOMPortNoClose = MakeCheckBox("chbCOMPortNoClose", "Держать порт открытым");
    QCheckBox* const chbDontWaitTXEmpty = MakeCheckBox("chbDontWaitTXEmpty", "Не ждать подтверждения");
    QLineEdit* const txPhoneNumber = MakeEdit("txPhoneNumber");
    /// Also the time that a TCP connection may take: a link section without its wait shows 1, as none may
    /// take no time at all.
    QSpinBox* const txConnectPhoneWait = MakeSpin("txConnectPhoneWait", 1, 180, 60);
    QSpinBox* const txTimeNothing = MakeSpin("txTimeNothing", 0, 3600, 60);
    RadioGroup* const rgDialType = new RadioGroup("rgDialType", {"Тональный", "Импульсный"}, 2);
    QPushButton* const btDialing = MakeButton("btDialing", "Набрать номер");
    QPushButton* const btCancelDial = MakeButton("btCancelDial", "Разорвать соединение/Закрыть COM-порт");
    PathEdit* const txNewBinFile;
    QCheckBox* const chbMBTCP_Use = MakeCheckBox("chbMBTCP_Use", "Шлюз");
    QLineEdit* const txMBTCP_Gate = MakeEdit("txMBTCP_Gate");
    QLineEdit* const txNotifierIMEI = MakeEdit("txNotifierIMEI");
    QComboBox* const cmbUSBList = MakeCombo("cmbUSBList");
    QPushButton* const btStartAction2 = MakeStartButton("btStartAction2");
    QTimer* const TimerCheckNotifierConnect = Named("TimerCheckNotifierConnect", new QTimer(this));

signals:
    void ServiceChordPressed();
    /// The port field is about to show its hint.
    void PortHintWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* const lblPortNumber = MakeLabel("COM-порт №", "lblPortNumber");
    QLabel* const lblPhoneNumber = MakeLabel("№ телефона", "lblPhoneNumber");
};

} // namespace tamiq
