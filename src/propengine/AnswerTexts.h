// The answer texts of the library: the record text of a found-records slot
// (fields each ended by the byte 0x1E) and the copies of answers into the
// caller's buffers, which hold 20000 bytes.
#pragma once

#include "propengine/ResultContainers.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace propengine {

constexpr size_t kAnswerBufferSize = 20000;
constexpr char kFieldSeparator = '\x1E';

// The record text of the slot: the item count, then ten fields per item.
// Texts have the separator and other control bytes replaced by spaces.
std::string RecordText(const CDBVector& records, int32_t slot);

// Writes the record text of the slot into *buffer: 0, or 1 (nothing written)
// when there is no such slot, no buffer, or the text does not fit.
int32_t ComposeAnswerRecords(const CDBVector* records, int32_t slot, char** buffer);

// Copies a report into *buffer, cut at the end of the last line that fits.
void CopyReport(const std::string& report, char** buffer);

} // namespace propengine
