#include "archive/readers/page_readers.h"
#include "archive/readers/page_stage.h"
#include "archive/readers/readers.h"
#include "archive/readers/transducer_question.h"
#include "archive/tables/composition.h"
#include "archive/tables/constants_texts.h"
#include "archive/tables/gas_change_texts.h"
#include "run/archive_file.h"

// The two small archives: the changes of the contract constants, and those of the gas.
namespace tamiq {
namespace {

struct ChangeArchive {
    ArchiveName Name;
    Grid RunGrids::*Table;
    WorkPage Page;
    const char* Tag;
    const char* Header;
    const char* NotSaved;
};

constexpr ChangeArchive kConstants = {
    .Name = ArchiveName("архива констант"),
    .Table = &RunGrids::asConstArch,
    .Page = WorkPage::ConstantsArchive,
    .Tag = "_Constants_Save_",
    .Header = "№ п/п\tСобытие\tДата и время\tTнар, ч\tОписание",
    .NotSaved = "Процесс сохранения архива изменения констант не начат!",
};

constexpr ChangeArchive kGasChanges = {
    .Name = ArchiveName("архива изменений состава газа"),
    .Table = &RunGrids::asGCA_Arch,
    .Page = WorkPage::GasArchive,
    .Tag = "_GasChange_Save_",
    .Header = "№ п/п\tТип газа\tДата и время\tTнар, ч\tСостав",
    .NotSaved = "Процесс сохранения архива изменения состава газа не начат!",
};

constexpr StageProgress kChangesProgress = {.Log = {0, 100}, .Gauge = {0, 100}};

/// Stores a record, and adds its row to the table and its line to the file.
using TakeChange = std::function<void(int index, ByteReader entry, Grid& table, ArchiveFile& file)>;

bool ReadChanges(RunContext& run, const ChangeArchive& archive, const Ring& ring, const RingArea& area,
                 ErrorCode fault, const TakeChange& take)
{
    if (ring.Count == 0)
        return EndWithoutEntries(run, ring, fault);
    Grid& table = run.Grids.*archive.Table;
    ArchiveFile file(run, {archive.Tag, archive.NotSaved}, archive.Header);
    return RunStage(
        run, ring,
        {archive.Name, archive.Name.Request(), area, run.Request.PPNumber, fault, kChangesProgress},
        [&](int index, ByteReader entry) { take(index, entry, table, file); },
        [&] { ShowTable(run, archive.Page, table, table.RowCount() - 1); });
}

template <typename Record>
bool ReadConstants(RunContext& run, const Ring& ring, const RingArea& area, ErrorCode fault,
                   std::vector<Record>& records, Record (*read)(ByteReader),
                   GridRow (*decode)(const RunContext&, const Record&, int))
{
    records.assign(ring.Count, {});
    const auto take = [&](int index, ByteReader entry, Grid& table, ArchiveFile& file) {
        records[index] = read(entry);
        GridRow row = decode(run, records[index], index + 1);
        file.WriteRow(row);
        table.AppendRow(std::move(row));
    };
    return ReadChanges(run, kConstants, ring, area, fault, take);
}

/// Which of the common block's four pointers serves the request's channel. A small memory has one ring, whose
/// pointer is that of the transducer on the recorder's display. Nothing when the reading is not to go on.
std::optional<int> ChoosePointer(RunContext& run, const MemoryMap& map)
{
    const int channel = run.Request.PPNumber;
    if (!HasAreasFor(map, channel)) {
        Fail(run.Answer, ErrorCode::NotSupported);
        return std::nullopt;
    }
    if (map.AreaPerTransducer)
        return channel - 1;

    const CommonBlock800& block = run.Answer.Common800;
    if (!run.Answer.Firmware.In({{801, 899}, {970, 999}, {609, 629}}))
        return 0;
    if (block.DisplayedPP < kTransducerCount)
        return block.DisplayedPP;
    const bool goesOn =
        IsVirtualChannel(channel) || block.IsConnected(channel) || AgreesToReadUnconnected(run);
    return goesOn ? std::optional(0) : std::nullopt;
}

bool ReadConstants32(RunContext& run, const MemoryMap& map, ErrorCode fault)
{
    const std::optional<int> pointer = ChoosePointer(run, map);
    if (!pointer)
        return false;
    const Ring ring = RingBefore(run.Answer.Common800.ConstantsRings[*pointer], kConstantsRingSize);
    return ReadConstants(run, ring, map.Constants, fault, run.Answer.pConstArch32, ReadConstRec32,
                         DecodeConstantsRecord32);
}

bool ReadGasChanges(RunContext& run, const MemoryMap& map, ErrorCode fault)
{
    std::vector<sGasChangeRec>& records = run.Answer.pGasChangeArch;
    records.clear();
    run.Grids.asGCA_Arch.ClearRows();
    const std::optional<int> pointer = ChoosePointer(run, map);
    if (!pointer)
        return false;

    const Ring ring = RingBefore(run.Answer.Common800.GasChangeRings[*pointer], kGasChangeRingSize);
    records.resize(ring.Count);
    const auto take = [&](int index, ByteReader entry, Grid& table, ArchiveFile& file) {
        records[index] = ReadGasChangeRec(entry);
        if (const auto name = UserMediumNameOf(records[index], run.Answer.Firmware))
            run.Answer.UserMediumName = *name;
        const sGasChangeRec* const previous = index > 0 ? &records[index - 1] : nullptr;
        const auto row = DecodeGasChangeRecord(run, records[index], previous, table.RowCount() + 1);
        if (!row)
            return;
        table.AppendRow(row->Cells);
        if (row->Error == ErrorCode::Ok) {
            file.WriteRow(row->Cells);
            return;
        }
        Fail(run.Answer, row->Error);
        const QString stage = "Ошибка %1 при декодировании строки %2 архива изменения среды!";
        LogStep(run, stage.arg(static_cast<int>(row->Error)).arg(index + 1), kNoProgress,
                ErrorText(row->Error));
    };
    return ReadChanges(run, kGasChanges, ring, map.GasChanges, fault, take);
}

} // namespace

bool ReadConstantsArchiveFlash7(RunContext& run)
{
    return ReadConstants32(run, kFlash7Map, ErrorCode::ConstantsError);
}

bool ReadConstantsArchiveFlash3(RunContext& run)
{
    return ReadConstants32(run, kFlash3Map, ErrorCode::ConstantsFlash3Error);
}

bool ReadConstantsArchive400(RunContext& run)
{
    // One step before lap 0, position 0.
    constexpr RingPointer kNothingWritten = {.Lap = 255, .Position = kConstants400RingSize - 1};
    const RingPointer pointer = run.Answer.Common400.ConstantsRing;
    return pointer == kNothingWritten ||
           ReadConstants(run, RingThrough(pointer, kConstants400RingSize), kConstants400Area,
                         ErrorCode::Constants400Error, run.Answer.pConst400Arch, ReadConst400Rec,
                         DecodeConstantsRecord64);
}

bool ReadGasChangeArchiveFlash7(RunContext& run)
{
    return ReadGasChanges(run, kFlash7Map, ErrorCode::GasChangeError);
}

bool ReadGasChangeArchiveFlash3(RunContext& run)
{
    return ReadGasChanges(run, kFlash3Map, ErrorCode::GasChangeFlash3Error);
}

} // namespace tamiq
