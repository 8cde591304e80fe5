#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tamiq {

struct Replacement {
    QString Path;
    QByteArray Content;
};

/// Replaces all of the files or none, and keeps their permissions. It works by renaming, so one of them may
/// be the running program. Returns what went wrong, in words for the user.
std::optional<QString> ReplaceFiles(const std::vector<Replacement>& files);

} // namespace tamiq
