#include "report/run/report_file_name.h"

#include "devicedata/device_summary.h"

namespace tamiq {

QString ReportFileName(const RunContext& run, const QString& tag)
{
    const int channel = run.Request.PPNumber;
    const bool namesChannel = run.Answer.Firmware == 970 || IsVirtualChannel(channel);
    QString number = SummarizeDevice(run.Answer, run.Options.Digits).PPSerialNumber;
    // Where no transducer's block named the meter, the run named it, and its text files, itself.
    if (number.isEmpty())
        number = run.Options.PriborNumber;
    return number + (namesChannel ? "_ПП" + QString::number(channel) : "") + tag + '(' +
           FormatFileStamp(run.Request.Clock->Now()) + ").pdf";
}

} // namespace tamiq
