#pragma once

#include "app/widgets/controls.h"

#include <QDialog>

namespace tamiq {

/// Asks for a user name and a password. No operation needs one at present.
class TfrmLoginPrompt : public QDialog {
public:
    explicit TfrmLoginPrompt(QWidget* parent);

    QLineEdit* const txUserName = MakeEdit("txUserName");
    QLineEdit* const mskPassword = MakeEdit("mskPassword");
};

} // namespace tamiq
