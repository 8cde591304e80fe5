#pragma once

#include "run/run_context.h"

// "Сохранить в fl2-файл". A run that stops midway leaves its partial file.
namespace tamiq {

/// Saves a recorder's memory, a card or a raw dump as an FL2 image.
bool ReadMemoryToFl2File(RunContext& run);

/// Deciphers an FL2 image into a raw one.
bool ExportImageToRawFile(RunContext& run);

} // namespace tamiq
