#pragma once

#include "app/dialogs.h"
#include "app/widgets/controls.h"
#include "net/self_update.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace tamiq {

/// The window of one update check: it offers the new version and follows the downloads.
class TfrmSelfUpdate : public QDialog, public UpdateView {
public:
    /// `mainWindow` cancels the update too, by being closed.
    TfrmSelfUpdate(Dialogs& dialogs, const RunView& mainWindow, QWidget* parent);

    void ShowProgress(const QString& stage, int percent) override;
    bool CancelRequested() const override { return cancelled_ || mainWindow_.CancelRequested(); }
    bool Offer(const UpdateOffer& offer) override;
    void ShowOutcome(MessageIcon icon, const QString& text) override;

private:
    QLabel* const lbVersions = MakeLabel({}, "lbVersions");
    QPlainTextEdit* const mmChanges = Named("mmChanges", new QPlainTextEdit);
    QLabel* const lbStage = MakeLabel({}, "lbStage");
    QProgressBar* const pbDownload = Named("pbDownload", new QProgressBar);
    QPushButton* const btUpdateYes = MakeButton("btUpdateYes", "Да");
    QPushButton* const btUpdateCancel = MakeButton("btUpdateCancel", "Прервать");

    Dialogs& dialogs_;
    const RunView& mainWindow_;
    /// A check that ends before this shows no window at all.
    QDeadlineTimer unseenUntil_{std::chrono::milliseconds(400)};
    bool cancelled_ = false;
};

} // namespace tamiq
