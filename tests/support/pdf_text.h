#pragma once

#include <QProcess>
#include <QStringList>
#include <gmock/gmock.h>

namespace tamiq::test {

MATCHER_P(Says, text, "")
{
    return arg.contains(QString(text));
}

/// What one of poppler's tools prints, its complaints about the file included.
inline QString RunPoppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAll());
}

/// Each page's text as a reader sees it, line by line, with single blanks between words.
inline QStringList PdfPages(const QString& path)
{
    QStringList pages = RunPoppler("pdftotext", {"-layout", path, "-"}).split('\f');
    pages.removeLast();
    for (QString& page : pages) {
        QStringList lines = page.split('\n');
        for (QString& line : lines)
            line = line.simplified();
        page = lines.join('\n');
    }
    return pages;
}

} // namespace tamiq::test
