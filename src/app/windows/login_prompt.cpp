#include "app/windows/login_prompt.h"

#include "app/windows/centring.h"

#include <QFormLayout>

namespace tamiq {

TfrmLoginPrompt::TfrmLoginPrompt(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmLoginPrompt");
    setWindowTitle("Введите логин и пароль");
    mskPassword->setEchoMode(QLineEdit::Password);
    mskPassword->setStyleSheet("lineedit-password-character: 42"); // "*"

    QPushButton* const btOK = MakeButton("btOK", "OK");
    QPushButton* const btCancel = MakeButton("btCancel", "Отмена");
    btOK->setDefault(true);
    btCancel->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this] { CentreOnFirstMonitor(*this); });

    auto* const form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow("Пользователь", txUserName);
    form->addRow("Пароль", mskPassword);
    form->addRow(Row({btOK, btCancel}));
}

} // namespace tamiq
