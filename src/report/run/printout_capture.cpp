#include "report/run/printout_capture.h"

#include "base/code_page.h"

#include <QScopeGuard>

namespace tamiq {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kEndOfText = 0x1A;
constexpr std::uint8_t kPageFeed = 0x0C;
constexpr std::size_t kLongestLine = 1056;
constexpr int kSeparatorLength = 80;
/// Short enough for the lines to appear one by one, and for the cancel button to act at once.
constexpr ComTimeouts kCaptureTimeouts{.ReadConstant = 50ms};

class Sheets {
public:
    explicit Sheets(const sRequest& request) : request_(request) {}

    void Take(std::uint8_t byte)
    {
        if (byte == '\n' && !line_.empty() && line_.back() == '\r') {
            line_.pop_back();
            EndLine();
            return;
        }
        if (line_.size() >= kLongestLine && (byte != '\r' || line_.size() > kLongestLine))
            EndLine();
        line_.push_back(byte);
        if (byte == kPageFeed) {
            LogExchange(request_, QString(kSeparatorLength, '-'));
            sheets_.emplace_back();
        }
    }

    /// Without a line that was never ended.
    std::vector<QStringList> Finished() && { return std::move(sheets_); }

private:
    void EndLine()
    {
        line_.erase(std::ranges::find(line_, 0), line_.end());
        sheets_.back() << FromCp866(line_);
        LogExchange(request_, sheets_.back().back());
        line_.clear();
    }

    const sRequest& request_;
    std::vector<QStringList> sheets_{1};
    Bytes line_;
};

/// Settles where the period ends, and words it.
QString SettlePeriod(RunContext& run)
{
    RunOptions& options = run.Options;
    const auto span = [&] {
        return " с " + FormatDate(options.PeriodFrom) + " по " + FormatDate(options.PeriodTo);
    };
    switch (options.PeriodChoice) {
    case PeriodKind::Month:
        options.PeriodTo =
            std::min<DateTime>(LastOfMonth(DateOf(options.PeriodFrom)), run.Request.Clock->Now());
        return " месяц" + span();
    case PeriodKind::OneDay: options.PeriodTo = options.PeriodFrom; return FormatDate(options.PeriodFrom);
    case PeriodKind::Period: return " период" + span();
    // The whole archive names no dates, though the recorder is asked for the chosen ones.
    case PeriodKind::Whole: return {};
    }
    return {};
}

bool StartPrinting(RunContext& run, PrintKind kind)
{
    sAnswer& answer = run.Answer;
    const bool exact = Guarded(answer, ErrorCode::PrintStartError, [&] {
        return CommandPrintReport(run.Request, answer, kind, DateOf(run.Options.PeriodFrom),
                                  DateOf(run.Options.PeriodTo));
    });
    return exact || answer.ErrorCode == ErrorCode::PrintStartNotFound ||
           answer.ErrorCode == ErrorCode::PrintEndNotFound;
}

} // namespace

std::optional<std::vector<QStringList>> ReceiveDevicePrintout(RunContext& run, PrintKind kind,
                                                              const PrintoutTexts& texts)
{
    TComPort& port = run.Request.Port;
    const auto restoreTimeouts = qScopeGuard([&] { port.SetTimeouts(run.Request.Timeout); });
    LogStep(run, texts.Title + SettlePeriod(run), kStepBegun);
    port.SetTimeouts(run.Request.Timeout);
    if (!StartPrinting(run, kind))
        return std::nullopt;

    port.SetTimeoutsEx(kCaptureTimeouts);
    run.View.ShowPage(WorkPage::ExchangeLog);
    Sheets sheets(run.Request);
    while (!Cancelled(run, texts.Cancelled)) {
        const Bytes bytes = port.Read(kLongestLine);
        if (bytes.empty() && !port.IsOpen()) {
            Fail(run.Answer, ErrorCode::NoAnswer);
            break;
        }
        for (const std::uint8_t byte : bytes) {
            if (byte == kEndOfText)
                return std::move(sheets).Finished();
            sheets.Take(byte);
        }
    }
    return std::nullopt;
}

} // namespace tamiq
