#include "flash/media/image_output.h"
#include "flash/runs/image_runs.h"
#include "flash/runs/saving_steps.h"

#include <QDir>
#include <QFileInfo>

namespace tamiq {
namespace {

FileQuestion RawFileQuestion(const sRequest& request)
{
    const bool ofCard = request.ConnectionCode == ConnectionCode::Fl2Card;
    const QFileInfo source(request.SourceFileName);
    return {.Filter = "Файл-образ флэшки (*.bin);;Файл-образ регистратора (*.reg);;Все файлы (*)",
            .ProposedPath = source.dir().filePath(source.completeBaseName() + (ofCard ? ".bin" : ".reg")),
            .FilterIndex = ofCard ? 0 : 1};
}

} // namespace

bool ExportImageToRawFile(RunContext& run)
{
    OpeningSteps steps(run, SavingPlan(run, kFileReadingCancelled));
    if (!steps.BeginAndConnect() || !IdentifyMemory(run, steps) || !steps.GoOn() || !steps.ReadServiceBlock())
        return false;
    const auto path = AskWhereToSave(run, RawFileQuestion(run.Request));
    if (!path)
        return false;

    ImageOutput output;
    const PageLoop loop{.Last = run.Request.PageCount - 1,
                        .CancelText = kFileReadingCancelled,
                        .FailureText = kPageNotRead,
                        .Move = PageReader(run),
                        .Store = [&](ByteView page) { return CheckOutput(run, output, output.Write(page)); }};
    return CheckOutput(run, output, output.Create(*path)) && RunPageLoop(run, loop) &&
           FinishFile(run, output);
}

} // namespace tamiq
