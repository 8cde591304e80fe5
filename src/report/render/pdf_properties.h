#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tamiq {

struct PdfProperty {
    const char* Key;
    QString Value;
};

/// Qt cannot set a PDF's subject or author. This appends an incremental update with a new information
/// dictionary to a file that Qt has written.
QByteArray WithPdfProperties(QByteArray pdf, const std::vector<PdfProperty>& properties);

} // namespace tamiq
