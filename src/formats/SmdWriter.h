// The SMD writer: an ffTextStructure filled from a document (coordinates
// centred, 1.5 per standard bond, y down) as SMD text.
#pragma once

#include <string>

#include "formats/FormatShared.h"
#include "formats/ffTextStructure.h"

// The SMD text, dated now; every line ends with the current line end.
std::string ffTextStructure_WriteSMD(const ffTextStructure& table);
// The same with a given creation date.
std::string ffTextStructure_WriteSMD(const ffTextStructure& table, const DateRecord& date);
