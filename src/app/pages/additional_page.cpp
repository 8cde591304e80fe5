#include "app/pages/additional_page.h"

#include "app/qt_dates.h"
#include "service/modem_setup.h"

#include <QTextBlock>

namespace tamiq {
namespace {

using enum AdditionalActionKind;

bool Offers(AdditionalActionKind kind, ConnectionCode code)
{
    switch (kind) {
    case MiniArchive:
    case DiagnosticsArchive:
    case DeviceData: return true;
    case Search: return IsSerialLink(code) || code == ConnectionCode::ComAdapter;
    case ModemTuning: return IsSerialLink(code);
    default: return IsLiveLink(code);
    }
}

/// The blanks that pad a name would fill its field, and leave no room to type.
QString WithoutPadding(QString name)
{
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

AdditionalPage::AdditionalPage(UserChoices& choices, const Environment& environment)
    : choices_(choices), environment_(environment)
{
    MakeSheets();
    apAddActionChoice->Fill({btSearchAddressAndComPort, Row({btModemTuning, btChangeGasConsist}),
                             btSetReportHour, btSetDateTime, Row({btConnectPP, btDisconnectPP}),
                             btSetPlantName, Row({btReadMiniArch, btReadDiagnosticsArch}),
                             btReadCommonBlockEEP});
    FillPage(*this, {apAddActionChoice, apAddActionOptions->Fill({aopAddActionOptions})}, btStartAction3);

    operations_.OnClick([this](AdditionalActionKind kind) { Choose(kind); });
    connect(cmbModemType, &QComboBox::currentIndexChanged, this, &AdditionalPage::cmbModemTypeChange);
    connect(cmbModemPortSpeed, &QComboBox::currentIndexChanged, this, &AdditionalPage::cmbModemTypeChange);
    // Queued: a warning box must not open while the spin box still holds the mouse.
    connect(txAutoAnswer, &QSpinBox::valueChanged, this, &AdditionalPage::cmbModemTypeChange,
            Qt::QueuedConnection);
    connect(chbSetDateTimeSyncPC, &QCheckBox::toggled, this, &AdditionalPage::chbSetDateTimeSyncPCClick);
    chbSetDateTimeSyncPCClick();
}

void AdditionalPage::MakeSheets()
{
    constexpr int kScriptHeight = 136;
    txAutoAnswer->setToolTip("На какой по счету звонок поднимать трубку");
    txAutoAnswer->setKeyboardTracking(false);
    memSendCommands->setFixedHeight(kScriptHeight);
    memSendCommands->setTabChangesFocus(true);
    adtpSetTime->setDisplayFormat("H:mm:ss");

    aopAddActionOptions->setLayout(Column({}));
    AddSheet("atsSearchAddressOptions", {Search}, {chbAlsoDetectCOMPortNumber});
    AddSheet("atsModemTuningOptions", {ModemTuning},
             {Field("Тип модема", cmbModemType),
              Row({Field("Автоответ", txAutoAnswer), Field("Скорость", cmbModemPortSpeed)}),
              WideField("Посылаемые команды", memSendCommands)});
    AddSheet("atsReportHourSetOptions", {SetReportHour}, {Field("Отчетный час", txSetReportHour)});
    AddSheet("atsSetDateTimeOptions", {SetDateTime},
             {chbSetDateTimeSyncPC, Row({WideField("Дата", adtpSetDate), WideField("Время", adtpSetTime)})});
    AddSheet("atsPPActionsOptions", {ConnectPP, DisconnectPP},
             {Field("№ ПП", txPlugPPNumber), Field("Адрес ПП", txPlugPPAddress)});
    AddSheet("atsSetPlantOptions", {SetPlantName},
             {WideField("Предприятие", txPlant1), txPlant2, WideField("Представитель поставщика", txSupplier),
              WideField("Представитель потребителя", txCustomer)});
    AddSheet("atsDiagnosticsArchOptions", {DiagnosticsArchive},
             {chbReadDiagnosArchAllRay, Field("Число лучей", txDiagRayCount)});
}

void AdditionalPage::AddSheet(const QString& name, std::initializer_list<AdditionalActionKind> kinds,
                              std::initializer_list<LayoutItem> items)
{
    QWidget* const sheet = Named(name, new QWidget);
    sheet->setLayout(Column(items));
    aopAddActionOptions->layout()->addWidget(sheet);
    for (const AdditionalActionKind kind : kinds)
        sheets_[kind] = sheet;
}

void AdditionalPage::RestoreChoice()
{
    Choose(operations_.Has(choices_.TypeAddActionChoice) ? choices_.TypeAddActionChoice : Search);
}

void AdditionalPage::FollowConnection()
{
    const ConnectionCode code = choices_.ChosenConnectionCode;
    operations_.EnableIf([code](AdditionalActionKind kind) { return Offers(kind, code); });
    if (code == ConnectionCode::ComAdapter)
        Choose(Search);
    else if (IsFlashSource(code))
        Choose(DiagnosticsArchive);
    else if (!IsOffered(operations_.Pressed().value_or(None)))
        Choose(ChangeGasConsist);
}

QStringList AdditionalPage::ModemCommands() const
{
    QStringList lines = memSendCommands->toPlainText().split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void AdditionalPage::ShowModemCommand(int line)
{
    memSendCommands->setTextCursor(QTextCursor(memSendCommands->document()->findBlockByNumber(line)));
}

void AdditionalPage::ShowPlantNames(const QString& plant, const QString& supplier, const QString& customer)
{
    txPlant1->setText(WithoutPadding(plant.left(txPlant1->maxLength())));
    txPlant2->setText(WithoutPadding(plant.mid(txPlant1->maxLength())));
    txSupplier->setText(WithoutPadding(supplier));
    txCustomer->setText(WithoutPadding(customer));
    for (QLineEdit* const field : {txPlant1, txPlant2, txSupplier, txCustomer})
        field->setCursorPosition(0);
}

void AdditionalPage::Choose(AdditionalActionKind kind)
{
    choices_.TypeAddActionChoice = kind;
    operations_.Press(kind);
    const QWidget* const chosen = sheets_.contains(kind) ? sheets_[kind] : nullptr;
    for (const auto& [owner, sheet] : sheets_)
        sheet->setVisible(sheet == chosen);
    apAddActionOptions->setVisible(chosen != nullptr);
    txPlugPPAddress->setEnabled(kind == ConnectPP);

    if (kind == ModemTuning) {
        cmbModemTypeChange();
    } else if (kind == SetDateTime) {
        const DateTime now = environment_.Clock.Now();
        const CivilTime civil = ToCivil(now);
        adtpSetDate->setDate(ToQDate(now));
        adtpSetTime->setTime({civil.Hour, civil.Minute, civil.Second});
    }
}

void AdditionalPage::cmbModemTypeChange()
{
    const ModemOptions options{.Type = static_cast<ModemType>(cmbModemType->currentIndex()),
                               .AutoAnswer = txAutoAnswer->value(),
                               .PortSpeed = cmbModemPortSpeed->currentText().toInt()};
    memSendCommands->setPlainText(ModemScript(options).join(u'\n'));
    for (const QString& warning : ModemWarnings(options))
        environment_.Dialogs.Warn(warning);
}

void AdditionalPage::chbSetDateTimeSyncPCClick()
{
    adtpSetDate->setDisabled(chbSetDateTimeSyncPC->isChecked());
    adtpSetTime->setDisabled(chbSetDateTimeSyncPC->isChecked());
}

} // namespace tamiq
