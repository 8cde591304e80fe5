#pragma once

#include "run/run_view.h"

#include <QString>

namespace tamiq {

struct UpdateCheck {
    QString LocalVersion;
    QString UpdateInfoURL;
    // The files that an update replaces. The server has no say in their names.
    QString ProgramPath;
    QString LibraryPath;
    QString TrustedCertificates; ///< see `HttpsRequest`
    bool ShowUpToDate = false;
};

struct UpdateOffer {
    QString LocalVersion;
    QString NewVersion;
    QString Changes; ///< the server's words: plain text
};

/// All that an update asks of its window.
class UpdateView {
public:
    virtual ~UpdateView() = default;

    virtual void ShowProgress(const QString& stage, int percent) = 0;
    virtual bool CancelRequested() const = 0;
    /// True when the user wants it.
    virtual bool Offer(const UpdateOffer& offer) = 0;
    /// The last word.
    virtual void ShowOutcome(MessageIcon icon, const QString& text) = 0;
};

/// Looks for a newer version and, if the user agrees, installs it with its library. True once it is
/// installed: the running program should then end. In every other case the installed files are untouched.
bool CheckForUpdate(UpdateView& view, const UpdateCheck& check);

} // namespace tamiq
