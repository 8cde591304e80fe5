#include "app/dialogs/self_update_form.h"

namespace tamiq {

TfrmSelfUpdate::TfrmSelfUpdate(Dialogs& dialogs, const RunView& mainWindow, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), mainWindow_(mainWindow)
{
    constexpr int kWidth = 420;
    constexpr int kChangesHeight = 110;
    setObjectName("frmSelfUpdate");
    setWindowTitle("Обновление программы");
    setModal(true);

    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btUpdateYes);
    buttons->addWidget(btUpdateCancel);
    auto* const column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* const row : std::initializer_list<QWidget*>{lbVersions, mmChanges, lbStage, pbDownload})
        column->addWidget(row);
    column->addLayout(buttons);

    lbStage->setMinimumWidth(kWidth);
    mmChanges->setReadOnly(true);
    mmChanges->setFixedHeight(kChangesHeight);
    lbVersions->hide();
    mmChanges->hide();
    btUpdateYes->hide();

    connect(btUpdateYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btUpdateCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { cancelled_ = true; });
}

void TfrmSelfUpdate::ShowProgress(const QString& stage, int percent)
{
    lbStage->setText(stage);
    pbDownload->setValue(percent);
    if (unseenUntil_.hasExpired() && !cancelled_)
        show();
}

bool TfrmSelfUpdate::Offer(const UpdateOffer& offer)
{
    hide();
    lbVersions->setText(
        QString("Доступна версия %1 (установлена %2).").arg(offer.NewVersion, offer.LocalVersion));
    lbVersions->show();
    mmChanges->setPlainText(offer.Changes);
    mmChanges->setVisible(!offer.Changes.isEmpty());
    lbStage->setText("Загрузить и установить ее? После установки программа закроется.");

    const auto arrange = [this](bool asking) {
        pbDownload->setVisible(!asking);
        btUpdateYes->setVisible(asking);
        btUpdateCancel->setText(asking ? "Нет" : "Прервать");
    };
    arrange(true);
    btUpdateYes->setFocus();
    const bool accepted = dialogs_.ShowModal(*this);
    arrange(false);
    unseenUntil_.setRemainingTime(0);
    return accepted;
}

void TfrmSelfUpdate::ShowOutcome(MessageIcon icon, const QString& text)
{
    hide();
    dialogs_.ShowMessage(icon, windowTitle(), text);
}

} // namespace tamiq
