#pragma once

#include "app/viscosity_library.h"

#include <QDialog>

namespace tamiq {

class TAboutForm : public QDialog {
public:
    TAboutForm(const ViscosityLibrary& library, QWidget* parent);
};

} // namespace tamiq
