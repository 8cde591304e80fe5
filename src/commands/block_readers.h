#pragma once

#include "device/answer.h"
#include "device/flash_service_block.h"
#include "device/request.h"

#include <optional>

// What a run reads before its archives, in this order. A transducer's data are those of `request.PPNumber`.
namespace tamiq {

/// Cards, dumps and images only: firmware, model, data type and memory layout from the service block.
bool ReadFlashHeader(sRequest& request, sAnswer& answer);

/// The common block of the firmware's family, which may settle the firmware itself. A block with a bad CRC
/// is kept and fails with -9; the 900 family passes all the same.
bool ReadCommonBlock(sRequest& request, sAnswer& answer);

/// Asks a Векта's transducer itself, over a live link and after the common block. Nothing when it cannot be
/// asked or does not answer.
std::optional<TransducerKind> AskTransducerKind(sRequest& request, sAnswer& answer);

bool ReadPlantNames(sRequest& request, sAnswer& answer);

/// The transducer's parameter block, with its check bytes and flow limits.
bool ReadConstantsPages(sRequest& request, sAnswer& answer);

/// The same block as the diagnostics need it.
bool ReadDiagnosticsPages(sRequest& request, sAnswer& answer);

/// The twelve characters by which the parameter block is checked; empty for firmware that has none.
QString FormatParamCheckSums(const sAnswer& answer);

/// The extra parameters of the newest transducers, into `PPExtraRecord`.
bool ReadExtraParamRecord(sRequest& request, sAnswer& answer);

/// Where a transducer keeps its mini-archive in its own memory.
struct MiniArchivePlace {
    int FirstWord = 0;
    int RecordCount = 0;
};

/// Nothing for a device type without a mini-archive.
std::optional<MiniArchivePlace> MiniArchivePlaceOf(int deviceType);

/// The transducer's mini-archive from the recorder's copy of its memory, into `MiniArchRecords`.
bool ReadPPDataTable(sRequest& request, sAnswer& answer);

/// The transducer's factory number alone, over a live link, into `PPBlock`.
bool ReadPPFactoryNumber(sRequest& request, sAnswer& answer);

} // namespace tamiq
