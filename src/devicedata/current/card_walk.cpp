#include "devicedata/current/card_walk.h"

#include "commands/pages.h"
#include "device/flash_service_block.h"
#include "devicedata/current/current_table.h"
#include "devicedata/current/diagnostic_blocks.h"
#include "flash/media/nor_layout.h"
#include "platform/message_pump.h"

#include <algorithm>

namespace tamiq {
namespace {

constexpr std::uint32_t kEndMark = 0xFFFF'FFFF;

/// 0 for data that are no such records.
std::size_t RecordSizeOf(int dataType)
{
    switch (dataType) {
    case kCurrentValueRecords: return 32;
    case kCurrentValueRecordsWithDiagnostics: return 64;
    default: return 0;
    }
}

struct PageRange {
    int First;
    int End;

    int PercentAt(int page) const
    {
        return (2 * kStepDone * (page - First) + End - First) / (2 * (End - First));
    }
};

/// A four-channel recorder gives each transducer a quarter of the card. The card's last page holds the
/// service block, and no quarter's last page holds records.
PageRange PagesOf(const RunContext& run)
{
    if (!run.Answer.Firmware.Is800Family())
        return {0, run.Request.PageCount - 1};
    const int quarter = run.Request.PageCount / kTransducerCount;
    const int transducer = TransducerOf(run.Request.PPNumber);
    return {quarter * (transducer - 1), quarter * transducer - 1};
}

/// A NOR card ends within one page: its service block follows the records there, and the rest of the card
/// reads as zeros. Those zeros tell it, as a copy of such a card does not name its chip.
/// The bytes of that page that are left for records; nothing for any other page.
std::optional<std::size_t> RoomAtNorEnd(int page, ByteView bytes)
{
    constexpr int kPageSize = GeometryOf(FlashType::Nor).PageSize;
    constexpr int kEndPage = nor::kLastPageAddress / kPageSize;
    if (page != kEndPage || bytes.size() != kPageSize)
        return std::nullopt;
    const ByteView beyondChip = bytes.subspan(nor::kChipSize - nor::AddressOf(kEndPage));
    if (std::ranges::count(beyondChip, 0) != std::ssize(beyondChip))
        return std::nullopt;
    return nor::kLastPageAddress - nor::AddressOf(kEndPage);
}

class CardWalk {
public:
    CardWalk(RunContext& run, CurrentTable& table, std::size_t recordSize)
        : run_(run), table_(table), recordSize_(recordSize), pages_(PagesOf(run))
    {
    }

    bool Run()
    {
        sAnswer& answer = run_.Answer;
        for (int page = pages_.First; page < pages_.End; ++page) {
            Log("Читаем страницу %1 из %2", page);
            if (run_.View.CancelRequested())
                return Fail(answer, ErrorCode::Cancelled);
            const auto read = [&] { return ReadPage(run_.Request, answer, page); };
            if (!Guarded(answer, ErrorCode::InfoBlockReadError, read)) {
                if (run_.Options.IgnoreCorrectEEP)
                    continue;
                return false;
            }

            const ByteView bytes = answer.Payload;
            const auto room = RoomAtNorEnd(page, bytes);
            const bool more = TakeRecords(bytes.first(room.value_or(bytes.size()))) && !room;
            table_.Flush();
            if (run_.Options.FollowReading)
                table_.Follow();
            if (!more)
                break;
            run_.View.SetProgress(pages_.PercentAt(page));
            Log("Прочитали страницу № %1 из %2", page);
        }
        return true;
    }

private:
    /// False at the end of the stored records.
    bool TakeRecords(ByteReader page)
    {
        for (std::size_t at = 0; at + recordSize_ <= page.Size(); at += recordSize_) {
            const ByteReader record = page.Slice(at, recordSize_);
            if (record.U32(0) != kEndMark) {
                table_.AddReading(CurrentValues::FromCard(record));
                table_.ShowVariables(CardBlock(run_.Answer.Firmware, record));
                table_.SaveNewest();
            } else if (!run_.Options.IgnoreFlashCorrect) {
                return false;
            }
        }
        return true;
    }

    void Log(const QString& pattern, int page)
    {
        if (!run_.Options.ShowErrorOnlyInProcess)
            LogStep(run_, pattern.arg(page + 1).arg(run_.Request.PageCount), pages_.PercentAt(page));
        PumpMessages();
    }

    RunContext& run_;
    CurrentTable& table_;
    std::size_t recordSize_;
    PageRange pages_;
};

} // namespace

bool ReadCurrentValuesFromFlash(RunContext& run)
{
    SetupCurrentGrids(run, CurrentSource::Card);
    const int dataType = run.Answer.DataType;
    const std::size_t recordSize = RecordSizeOf(dataType);
    if (recordSize == 0)
        return Fail(run.Answer,
                    dataType == kTelemetryLog ? ErrorCode::TelemetryLog : ErrorCode::CardTypeUnsupported);

    CurrentTable table(run, CurrentSource::Card);
    table.AddColumns(CardVariables(run));
    table.OpenFiles();
    return CardWalk(run, table, recordSize).Run();
}

} // namespace tamiq
