#pragma once

#include "platform/text_file.h"
#include "run/run_context.h"

#include <span>

namespace tamiq {

struct ArchiveFileKind {
    QString Tag;                 ///< "_Days_Save_"
    QString NotSaved;            ///< the stage of the log row when the file cannot be created
    bool NamesTransducer = true; ///< for firmware 970, whose transducers share a meter number
    bool StampedNow = false;     ///< even when the source is a card or an image, which have their own time
    /// A log of readings that grows for as long as the run lasts is written under its name, each reading as
    /// it comes, so that what was read outlives the program. Every other file appears whole or not at all.
    bool Grows = false;
};

/// The options want text files, and their folder exists.
bool SavesArchiveFiles(const RunOptions& options);

/// A tab-separated text file in the auto-save folder, open for as long as this object lives.
///
/// Nothing is written when the options want no file or the folder is missing. A file that cannot be created
/// or written is logged and leaves `FileSaveFailed` in the answer, but the reading goes on: the file goes,
/// and of a growing one what reached it stays, unless that is nothing. An earlier file of the same name is
/// never lost: when its content differs, the new one's name ends in "_2", "_3" and so on.
class ArchiveFile {
public:
    ArchiveFile(RunContext& run, const ArchiveFileKind& kind, const QString& header);
    ArchiveFile(const ArchiveFile&) = delete;
    ~ArchiveFile();

    bool IsOpen() const { return file_.IsOpen(); }
    void WriteRow(std::span<const QString> fields);
    void WriteRows(const Grid& grid);
    /// Hands the lines so far to the system, so that they outlive the program.
    void Flush();

private:
    bool IsRepeated() const;
    void TellOfLoss();

    RunContext& run_;
    bool grows_;
    TextFile file_;
    QStringList namesakes_; ///< the paths that were already taken
};

} // namespace tamiq
