#pragma once

#include "app/viscosity_library.h"

#include <QDialog>

namespace tamiq {

class TAboutForm : public QDialog {
public:
    /// The download line is left out unless `downloadPage` is a web address.
    TAboutForm(const ViscosityLibrary& library, const QString& downloadPage, QWidget* parent);
};

} // namespace tamiq
