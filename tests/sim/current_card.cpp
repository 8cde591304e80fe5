#include "sim/current_card.h"

#include "sim/meter/fields.h"
#include "sim/meter/flash.h"

namespace tamiq::sim {

CurrentCard::CurrentCard(const Meter& meter, int dataType)
    : Flash(meter.FlashType, Layout::Card), firmware_(meter.Firmware),
      recordSize_(dataType == kWithDiagnostics ? 64 : 32)
{
    const int lastPage = Flash.PageCount() - 1;
    Flash.Poke(lastPage, 0, ServiceBlock(meter, Layout::Card));
    Flash.Poke(lastPage, 32, Fields(2).U16(0, dataType));
}

void CurrentCard::Store(const CurrentRecord& record, int transducer)
{
    Fields fields(recordSize_);
    fields.U8(0, Stamp(record.When).Second).Minute(1, record.When).ToBcd(0, 6).RunTime(6, record.RunTime);
    fields.U8(10, record.FlagA).U16(11, record.FlagB).U32(14, record.Volume).F32(18, record.Measured.Flow);
    fields.F32(22, record.Measured.Pressure).F32(26, record.Measured.Celsius + kZeroCelsius);
    const int blockAt = firmware_ >= 950 ? 30 : 32;
    const int kept = std::min(recordSize_ - blockAt, static_cast<int>(record.Diagnostics.size()));
    fields.Raw(blockAt, Slice(record.Diagnostics, 0, kept));

    const int place = used_.at(transducer - 1)++;
    const int perPage = Flash.PageSize() / recordSize_;
    const int firstPage = (transducer - 1) * Flash.PageCount() / 4;
    Flash.Poke(firstPage + place / perPage, place % perPage * recordSize_, fields);
}

} // namespace tamiq::sim
