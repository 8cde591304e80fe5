#pragma once

#include "run/run_context.h"

#include <functional>
#include <utility>

// The steps with which every run opens a recorder, a card or a file and reads what it says about itself.
namespace tamiq {

// The stages of the rows with which a run refuses what the user has chosen, or what is plugged in.
constexpr const char* kBadInput = "Неверные исходные данные";
constexpr const char* kBadSource = "Ошибка подключения";

/// A recorder that serves several transducers, and knows which of them are connected.
bool IsMultiChannel(const RunContext& run);
bool IsMultiChannelWithLargeFlash(const RunContext& run);

/// An FL1 image that holds only the last hour of each transducer, and no archive.
bool IsOneHourImage(const RunContext& run);

/// The transducers of the run's virtual channel; none for any other channel.
std::vector<int> VirtualChannelMembers(const RunContext& run);

/// "Тип флэш-памяти: 7; Число каналов: 4"
QString MemoryText(const sAnswer& answer);

/// Ends a run whose archive the recorder does not keep: -24, the row `text`, the log in front. Returns false.
bool RefuseMissingArchive(RunContext& run, const QString& text, WorkPage logPage = WorkPage::ArchiveLog);

/// Ends a run that asks a virtual channel for an archive that only a transducer keeps: the box and the row
/// with `refusal`. The answer keeps its code. Returns false.
bool RefuseVirtualChannel(RunContext& run, const QString& refusal);

/// The memory of a transducer that is not connected may hold anything, so the user decides.
bool AskToReadUnconnected(RunContext& run);

/// Addresses another transducer while it lives.
class BorrowedChannel {
public:
    BorrowedChannel(sRequest& request, int channel)
        : request_(request), own_(std::exchange(request.PPNumber, channel))
    {
    }
    BorrowedChannel(const BorrowedChannel&) = delete;
    ~BorrowedChannel() { request_.PPNumber = own_; }

private:
    sRequest& request_;
    int own_;
};

enum class GaugeUse {
    None,
    Moved,  ///< to 2, 4, 6, 8 and 10, while the log rows say 0 and 100
    Logged, ///< moved, and the log rows carry its value
};

/// All that differs between the openings of runs.
struct OpeningPlan {
    /// False ends the run; the hook has said why.
    using Hook = std::function<bool(RunContext&)>;

    QString CancelText;
    WorkPage LogPage = WorkPage::ArchiveLog;
    GaugeUse Gauge = GaugeUse::None;
    bool LogsOnlyErrors = false;

    /// Takes the place of the row of success when the hub has answered but its notifier is offline.
    Hook AwaitNotifier;
    /// The sources whose identification row names only the memory, and whether the others' names the build.
    bool (*NamesOnlyMemory)(ConnectionCode) = IsFlashSource;
    bool NamesBuild = true;
    /// The early availability gate.
    Hook AfterIdentification;

    /// A one-hour FL1 image holds no blocks: its numbers are shown in their place.
    bool TakesOneHourImages = false;
    /// A virtual channel's members are asked about, and their blocks read into `MemberPPDataBlocks`.
    /// Otherwise only the first member's block is read, for its number.
    bool ReadsMembers = false;

    bool OffersMockUp = true;
    /// When to ask before reading a transducer that is not connected; null for never.
    bool (*AsksAboutUnconnected)(const RunContext&) = IsMultiChannelWithLargeFlash;
    /// Given by runs whose archive no virtual channel has.
    QString VirtualChannelRefusal;

    /// The late availability gate.
    Hook AfterPlantNames;
};

/// The whole sequence, from emptying the logs to the last cancel test before the run's own work.
bool OpenDevice(RunContext& run, const OpeningPlan& plan);

/// The steps one by one, for runs with a sequence of their own. A step that returns false has logged and
/// shown the reason. Single steps test neither for cancel nor whether they apply to this source.
class OpeningSteps {
public:
    using BlockReader = bool (*)(sRequest&, sAnswer&);

    OpeningSteps(RunContext& run, OpeningPlan plan) : run_(run), plan_(std::move(plan)) {}

    /// The two halves of `OpenDevice`; each ends with a cancel test.
    bool BeginAndConnect();
    bool IdentifyAndReadBlocks();

    /// The cancel test: false once the user has asked to stop.
    bool GoOn();

    void Begin();
    bool Connect();
    bool Identify();
    /// "Определен тип установленной в регистраторе флэш-памяти".
    void LogIdentity();
    bool CheckChannel();
    bool CheckFlashType();

    /// A copy's service block. A failure passes when the user has chosen to ignore it.
    bool ReadServiceBlock();
    /// "Уточнены тип и версия прошивки регистратора".
    void LogRefinedIdentity();
    bool CheckHoldsArchives();

    /// Reads it, offers the mock-up, shows it and asks the plan's questions.
    bool GetCommonBlock();
    /// "Определен тип регистратора".
    void LogRecorderType(bool withDeviceType = false);
    /// A failure is logged and ends nothing.
    void GetPlantNames();
    /// Reads it with `ReadConstantsPages` or `ReadDiagnosticsPages`, and shows it.
    bool GetPPBlock(BlockReader read);

private:
    bool CheckCopy();
    bool SkipsBlocks() const;
    bool EditMockUp();
    bool ConfirmTransducers();
    bool RefuseUnconnected();
    bool GetChannelBlocks();
    bool GetMemberBlocks(const std::vector<int>& members);
    bool TolerateBlockFailure(const QString& stage);
    void ShowPPBlock();

    void Log(const QString& stage, int progress, const QString& detail = {});
    void MoveGauge(int value);

    RunContext& run_;
    OpeningPlan plan_;
    int gauge_ = 0;
};

/// A common block with a bad check sum is accepted over a modem, or when the user has chosen to.
bool ToleratesCommonBlockFailure(const RunContext& run);

} // namespace tamiq
