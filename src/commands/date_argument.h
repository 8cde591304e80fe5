#pragma once

#include "base/bytes.h"
#include "base/date_time.h"

namespace tamiq {

/// Day, month and year from 2000, as function 70 takes a date.
inline Bytes DateArgument(Date date)
{
    const CivilTime civil = ToCivil(date);
    return ByteWriter().U8(civil.Day).U8(civil.Month).U8(civil.Year - kBaseYear).Take();
}

} // namespace tamiq
