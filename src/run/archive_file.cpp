#include "run/archive_file.h"

#include "base/file_name.h"
#include "platform/system_reason.h"

#include <QFileInfo>

#include <algorithm>

namespace tamiq {
namespace {

constexpr Firmware kSharesMeterNumber = 970;

/// The path without its extension.
QString StemOf(const RunContext& run, const ArchiveFileKind& kind)
{
    QString name = run.Options.PriborNumber;
    if (kind.NamesTransducer && run.Answer.Firmware == kSharesMeterNumber)
        name += "_ПП" + QString::number(run.Options.PPNumber);

    const bool hasOwnTime = !kind.StampedNow && IsFlashSource(run.Request.ConnectionCode);
    const DateTime time = hasOwnTime ? run.Answer.ImageTime : run.Request.Clock->Now();
    name += kind.Tag + '(' + FormatFileStamp(time) + ')';

    const QString& folder = run.Options.AutoSaveArchFilesDir;
    return (folder.endsWith('/') ? folder : folder + '/') + SafeFileName(name);
}

bool HaveSameContent(const QString& onePath, const QString& otherPath)
{
    QFile one(onePath);
    QFile other(otherPath);
    return one.size() == other.size() && one.open(QIODevice::ReadOnly) && other.open(QIODevice::ReadOnly) &&
           one.readAll() == other.readAll();
}

/// Nobody reads the log of an unattended run, so the fault is told on standard error there too.
void LogLostFile(RunContext& run, const QString& stage, const QString& detail)
{
    LogStep(run, stage, kNoProgress, detail);
    if (run.Options.Unattended)
        run.View.NoteFault(ErrorCaption(ErrorCode::FileSaveFailed),
                           ErrorText(ErrorCode::FileSaveFailed) + '\n' + detail);
}

/// An empty file would pass for an archive without records.
void RemoveIfEmpty(const QString& path)
{
    if (const QFileInfo file(path); file.isFile() && file.size() == 0)
        QFile::remove(path);
}

} // namespace

bool SavesArchiveFiles(const RunOptions& options)
{
    return options.AutoSaveArchFiles && QFileInfo(options.AutoSaveArchFilesDir).isDir();
}

ArchiveFile::ArchiveFile(RunContext& run, const ArchiveFileKind& kind, const QString& header)
    : run_(run), grows_(kind.Grows)
{
    if (!SavesArchiveFiles(run.Options))
        return;

    const QString stem = StemOf(run, kind);
    QString path = stem + ".txt";
    while (QFileInfo(path).isFile()) {
        namesakes_ << path;
        path = stem + '_' + QString::number(namesakes_.size() + 1) + ".txt";
    }

    if (grows_ ? file_.Create(path) : file_.CreateNew(stem + ".txt")) {
        file_.WriteLine(header);
    } else {
        Fail(run.Answer, ErrorCode::FileSaveFailed);
        LogLostFile(run, kind.NotSaved,
                    WithReason("Не удалось создать файл " + file_.Path(), file_.Failure()));
    }
}

ArchiveFile::~ArchiveFile()
{
    if (!IsOpen())
        return;
    if (file_.Flush() && IsRepeated())
        file_.Discard();
    else if (!file_.Close())
        TellOfLoss();
}

void ArchiveFile::WriteRow(std::span<const QString> fields)
{
    if (!IsOpen())
        return;
    constexpr qsizetype kUsualLength = 200;
    QString line;
    line.reserve(kUsualLength);
    for (const QString& field : fields)
        line.append(field).append(u'\t');
    line.chop(1);
    // A description may break its lines as the recorder's own texts do, and a record stays one line.
    file_.WriteRecord(std::move(line));
}

void ArchiveFile::WriteRows(const Grid& grid)
{
    GridRow fields(grid.ColumnCount());
    for (int row = 0; IsOpen() && row < grid.RowCount(); ++row) {
        for (int column = 0; column < grid.ColumnCount(); ++column)
            fields[column] = grid.Cell(row, column);
        WriteRow(fields);
    }
}

void ArchiveFile::Flush()
{
    file_.Flush(); // a loss is remembered, and reported when the file closes
}

bool ArchiveFile::IsRepeated() const
{
    const QString path = file_.WrittenPath();
    return std::ranges::any_of(namesakes_,
                               [&](const QString& taken) { return HaveSameContent(taken, path); });
}

void ArchiveFile::TellOfLoss()
{
    // The cause of a failed reading matters more.
    if (run_.Answer.ErrorCode == ErrorCode::Ok)
        Fail(run_.Answer, ErrorCode::FileSaveFailed);
    if (grows_)
        RemoveIfEmpty(file_.Path()); // a new file is gone already, and the name may be another's
    LogLostFile(run_, ErrorText(ErrorCode::FileSaveFailed),
                WithReason("Не удалось записать файл " + file_.Path(), file_.Failure()));
}

} // namespace tamiq
