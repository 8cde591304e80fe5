#include "app/pages/connect_page.h"

#include "device/baud_rates.h"

#include <QKeyEvent>

namespace tamiq {
namespace {

constexpr QKeyCombination kServiceChord = Qt::CTRL | Qt::SHIFT | Qt::Key_F12;
constexpr int kPulseDialling = 1;

void Enable(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* const widget : widgets)
        widget->setEnabled(enabled);
}

void Colour(QLineEdit& field, const QString& colour)
{
    field.setStyleSheet(colour.isEmpty() ? colour : "QLineEdit { background: " + colour + "; }");
}

} // namespace

ConnectPage::ConnectPage(const Environment& environment)
    : txNewBinFile(new PathEdit("txNewBinFile", environment.Dialogs,
                                "Файлы fl2 и fl1 (*.fl2 *.fl1 *.FL2 *.FL1);;Все файлы (*)"))
{
    constexpr int kNumberWidth = 160;
    constexpr int kTightSpacing = 2; // the page then fits a screen of 720 lines
    for (const int rate : kBaudRates)
        cmbCOMPortSpeed->addItem(QString::number(rate));
    cmbPriborNumber->setEditable(true);
    cmbPriborNumber->setInsertPolicy(QComboBox::NoInsert);
    cmbPriborNumber->setCompleter(nullptr);
    txPassword->setEchoMode(QLineEdit::Password);
    txPassword->setText(environment.Password);
    txMBTCP_Gate->setPlaceholderText("адрес:порт");
    txNotifierIMEI->setPlaceholderText("IMEI:серийный №");
    cmbUSBList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QWidget* const field :
         std::initializer_list<QWidget*>{cmbPriborNumber, txPhoneNumber, txNotifierIMEI, txMBTCP_Gate})
        field->setFixedWidth(kNumberWidth);
    TimerCheckNotifierConnect->setInterval(std::chrono::seconds(10));
    txPPNumber->installEventFilter(this);
    txCOMPortNumber->installEventFilter(this);

    Panel* const device =
        MakePanel("Прибор", {Field("№ прибора", cmbPriborNumber), WideField("Протокол обмена", rgConnectType),
                             Row({WideField("Адрес прибора", txReqCode), WideField("Пароль", txPassword),
                                  WideField("№ ПП", txPPNumber)})});
    QBoxLayout* const link = Column({
        Row({Field(lblPortNumber, txCOMPortNumber), Field("Скорость", cmbCOMPortSpeed)}),
        Row({WideField("Таймаут", txCOMPortTimeout), WideField("Кол-во повторов", txRetryCount),
             WideField("Задержка", txDelayBeforeReq)}),
        chbCOMPortNoClose,
        chbDontWaitTXEmpty,
        WideField("Файл из флэшки/регистратора", txNewBinFile),
        Field(chbMBTCP_Use, txMBTCP_Gate),
        Field("IMEI извещателя", txNotifierIMEI),
        Field(lblPhoneNumber, txPhoneNumber),
        Field(Field("Ждать", txConnectPhoneWait), Field("Бездействие, сек:", txTimeNothing)),
        Field(rgDialType, btDialing),
        btCancelDial,
        WideField("Серийный № USB-адаптера", cmbUSBList),
    });
    link->setSpacing(kTightSpacing);
    FillPage(*this, {device, apConnectLink->Fill({link})}, btStartAction2);
}

void ConnectPage::FollowConnection(ConnectionCode code)
{
    const bool serial = IsSerialLink(code);
    const bool tcp = IsTcpLink(code);
    const bool direct = IsTcpDirectLink(code);
    const bool file = IsImageFile(code) || IsDumpFile(code);

    Enable({txReqCode, txPassword, txCOMPortTimeout, txRetryCount, chbCOMPortNoClose}, serial || tcp);
    Enable({btDialing, txConnectPhoneWait, btCancelDial}, serial || tcp);
    Enable({cmbCOMPortSpeed, txDelayBeforeReq, chbDontWaitTXEmpty, rgDialType}, serial);
    Enable({txPhoneNumber, txTimeNothing}, serial || direct);
    Enable({txMBTCP_Gate, chbMBTCP_Use}, tcp);
    txNotifierIMEI->setEnabled(direct);
    txNewBinFile->setEnabled(file);
    txCOMPortNumber->setEnabled(!file);
    if (!file)
        txCOMPortNumber->setMaximum(tcp ? kLastTcpPort : kLastComPort);
    lblPortNumber->setText(tcp ? "TCP-порт №" : "COM-порт №");
    lblPhoneNumber->setText(direct ? "Серийный № извещателя" : "№ телефона");
}

ConnectionInputs ConnectPage::Inputs() const
{
    return {.Address = txReqCode->cleanText(),
            .Password = txPassword->text(),
            .PPNumber = txPPNumber->value(),
            .PortNumber = txCOMPortNumber->value(),
            .BaudRate = cmbCOMPortSpeed->currentText().toInt(),
            .Timeout = txCOMPortTimeout->value(),
            .RetryCount = txRetryCount->value(),
            .GreetingWait = txDelayBeforeReq->value(),
            .PortNoClose = chbCOMPortNoClose->isChecked(),
            .PortNoWaitTXEmpty = chbDontWaitTXEmpty->isChecked(),
            .PhoneNumber = txPhoneNumber->text(),
            .ConnectionTimeWait = txConnectPhoneWait->value(),
            .PulseDialling = rgDialType->ItemIndex() == kPulseDialling,
            .ImageFileName = txNewBinFile->text(),
            .Gateway = txMBTCP_Gate->text(),
            .Notifier = txNotifierIMEI->text(),
            .AdapterIndex = cmbUSBList->currentIndex() < 0 ? -1 : cmbUSBList->currentData().toInt(),
            .AdapterName = cmbUSBList->currentText()};
}

void ConnectPage::Focus(InputField field)
{
    switch (field) {
    case InputField::Address: txReqCode->setFocus(); break;
    case InputField::Gateway: txMBTCP_Gate->setFocus(); break;
    case InputField::Notifier: txNotifierIMEI->setFocus(); break;
    case InputField::Adapter: cmbUSBList->setFocus(); break;
    case InputField::None: break;
    }
}

void ConnectPage::SelectSpeed(int rate, int fallback)
{
    cmbCOMPortSpeed->setCurrentText(QString::number(fallback));
    cmbCOMPortSpeed->setCurrentText(QString::number(rate));
}

int ConnectPage::AddPriborNumber(int number)
{
    int position = 0;
    while (position < cmbPriborNumber->count() && cmbPriborNumber->itemText(position).toInt() < number)
        ++position;
    if (cmbPriborNumber->itemText(position) != QString::number(number))
        cmbPriborNumber->insertItem(position, QString::number(number));
    return position;
}

void ConnectPage::MarkConnected(ConnectionCode code, bool notifierOnline)
{
    if (IsTcpDirectLink(code) && !txNotifierIMEI->text().isEmpty())
        Colour(*txNotifierIMEI, notifierOnline ? "lime" : "olive");
    if (IsTcpLink(code))
        Colour(*txMBTCP_Gate, "lime");
    else if (!txPhoneNumber->text().isEmpty())
        Colour(*txPhoneNumber, "lime");
}

void ConnectPage::MarkDisconnected()
{
    for (QLineEdit* const field : {txPhoneNumber, txNotifierIMEI, txMBTCP_Gate})
        Colour(*field, {});
}

bool ConnectPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txCOMPortNumber && event->type() == QEvent::ToolTip)
        emit PortHintWanted();
    const bool chord = watched == txPPNumber && event->type() == QEvent::KeyPress &&
                       static_cast<QKeyEvent*>(event)->keyCombination() == kServiceChord;
    if (chord)
        emit ServiceChordPressed();
    return chord;
}

} // namespace tamiq
