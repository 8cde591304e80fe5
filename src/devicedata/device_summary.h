#pragma once

#include "device/answer.h"
#include "run/run_options.h"

namespace tamiq {

/// The texts that the device-data grids, report heads and file names share. What the run has not read, or the
/// meter does not have, is empty.
struct DeviceSummary {
    QString MeterName;      ///< "Велзо-КМ9", as the grid and the window caption give it
    QString MeterNumber;    ///< the recorder's number in the 800 family, else the transducer's
    QString PPSerialNumber; ///< the transducer's factory number
    QString BaudRate;

    QString Diameter;  ///< mm; the nominal size of a Векта
    QString InnerSize; ///< mm; the bluff body's diameter, or the ray path of a Векта
    QString FlowMin;
    QString FlowMax;
    QString PressureRange; ///< "80 ... 1600"
    QString PressureUnit;  ///< "кПа" or "МПа"
    QString TemperatureRange;
    QString CheckSums;

    QString Medium;
    QString Method;
    QString Density;

    QString CountsAtBadSignal;   ///< "Да" or "Нет"
    QString ContractTemperature; ///< °C; "N/A" when a Векта has none
    QString ContractPressure;    ///< kPa
};

DeviceSummary SummarizeDevice(const sAnswer& answer, const Precision& digits);

/// The block that stands for the run's channel: of a virtual channel, its first member's.
const PPDataBlock& ShownPPBlock(const sAnswer& answer);

// Single texts of the summary, for those who need no more.
QString MeterNameOf(const sAnswer& answer);
QString BaudRateOf(const sAnswer& answer);
QString PressureUnitOf(const sAnswer& answer);

} // namespace tamiq
