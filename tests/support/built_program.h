#pragma once

#include "support/paths.h"

#include <QDir>
#include <QProcess>

namespace tamiq::test {

/// Copies the built program into `folder`, with the library that it checks at start-up, and makes `process`
/// start it from there as an unattended job would, in that folder. TAMIQ_PROGRAM_DIR names another build
/// to take it from, such as the release program.
inline void InstallProgram(const QString& folder, QProcess& process)
{
    const QDir built(qEnvironmentVariable("TAMIQ_PROGRAM_DIR", BuildDir()));
    const QDir into(folder);
    for (const char* const file : {"Tamiq", "Morkan.dll"})
        QFile::copy(built.filePath(file), into.filePath(file));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAMIQ_PASSWORD", "1234");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0"); // the font libraries keep their caches
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProgram(into.filePath("Tamiq"));
}

} // namespace tamiq::test
