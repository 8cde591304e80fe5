#pragma once

#include "devicedata/open_device.h"
#include "flash/runs/page_loop.h"

// What the two runs that save a file share.
namespace tamiq {

inline const QString kSavingCancelled = "Процесс чтения данных из регистратора/флэшки в файл прерван!";
inline const QString kFileReadingCancelled = "Процесс чтения данных из файла прерван!";
inline const QString kPageNotRead = "Ошибка при чтении данных из регистратора";
inline const QString kFileNotSaved = "Файл не сохранен";

OpeningPlan SavingPlan(const RunContext& run, const QString& cancelText);

/// Identifies the source, and refuses a memory that no FL2 image can hold.
bool IdentifyMemory(RunContext& run, OpeningSteps& steps);

/// Nothing when the user cancels, which ends the run.
std::optional<QString> AskWhereToSave(RunContext& run, FileQuestion question);

/// Reports the outcome of an operation on an `Fl2Writer` or an `ImageOutput`, unless it is success.
template <typename Output>
bool CheckOutput(RunContext& run, const Output& output, ErrorCode code)
{
    if (code == ErrorCode::Ok)
        return true;
    Fail(run.Answer, code, output.SystemReason());
    if (code == ErrorCode::FileSaveFailed)
        return ReportFailure(run, kFileNotSaved);
    return LogFailure(run, "Ошибка при чтении данных из регистратора/флэшки");
}

/// Closes the file, and says that it is written.
template <typename Output>
bool FinishFile(RunContext& run, Output& output)
{
    if (!CheckOutput(run, output, output.Close()))
        return false;
    LogQuietly(run, "Файл записан", kStepDone);
    return Succeed(run.Answer);
}

} // namespace tamiq
