#pragma once

#include <QString>

#include <bitset>
#include <chrono>
#include <optional>

namespace tamiq {

/// The pages of the work area, in the order of their tabs.
enum class WorkPage {
    Report,
    DaysArchive,
    HoursArchive,
    EventsArchive,
    CurrentData,
    ExtendedRam,
    RawEvents,
    ConstantsArchive,
    GasArchive,
    MiniArchive,
    DiagnosticsDays,
    DiagnosticsDaysSource,
    DiagnosticsHours,
    DiagnosticsHoursSource,
    DeviceData,
    ReportLog,
    ArchiveLog,
    FileLog,
    CurrentDataLog,
    AddActionLog,
    ExchangeLog,
    Progress,
    Manual,
};

enum class MessageIcon { None, Information, Warning, Error };

struct FileQuestion {
    enum class Purpose { Open, Save };

    Purpose For = Purpose::Open;
    QString Title;
    QString Filter; ///< "Файлы fl2 (*.fl2);;Все файлы (*)"
    QString ProposedPath;
    QString DefaultSuffix; ///< without the point; for a name that is typed without one
    int FilterIndex = 0;   ///< the filter that is chosen at first
};

constexpr int kRayCount = 8;
/// Bit r - 1 stands for ray r of an ultrasonic transducer.
using RaySet = std::bitset<kRayCount>;

/// All that a run may ask of the window. Every text is plain text.
class RunView {
public:
    virtual ~RunView() = default;

    virtual void ShowMessage(MessageIcon icon, const QString& caption, const QString& text) = 0;
    /// A Yes or No question.
    virtual bool Ask(const QString& caption, const QString& text) = 0;
    /// Nothing when the user cancels.
    virtual std::optional<QString> ChooseFile(const FileQuestion& question) = 0;

    /// 0 to 100; more shows as 100.
    virtual void SetProgress(int percent) = 0;
    /// Makes a page's tab visible.
    virtual void ShowTab(WorkPage page) = 0;
    /// Also brings the page to the front.
    virtual void ShowPage(WorkPage page) = 0;
    virtual void ShowRayTabs(RaySet rays) = 0;
    virtual bool CancelRequested() const = 0;
    /// The time between two readings of current values, as it is set at this moment.
    virtual std::chrono::seconds CurrentDataPeriod() const = 0;
    /// Colours the fields that name the open link.
    virtual void MarkConnected(bool notifierOnline) = 0;

    /// What follows the program's name in the window caption.
    virtual void ShowMeterCaption(const QString& text) = 0;
    virtual void ShowPriborNumber(const QString& number) = 0;
    /// Remembers the current link settings for this meter.
    virtual void SaveDeviceConnectParams(int priborNumber) = 0;
    /// Fills the fields from which the names are written back.
    virtual void ShowPlantNames(const QString& plant, const QString& supplier, const QString& customer) = 0;
    /// Lets the user edit the full common block; false when the run is cancelled instead of the block
    /// approved.
    virtual bool AwaitMockUpApproval() = 0;
    /// What an unattended run has logged and goes on past. Nobody reads its log nor closes its boxes, so
    /// this goes on standard error, where a scheduled job's output is kept.
    virtual void NoteFault(const QString& caption, const QString& text) = 0;
};

} // namespace tamiq
