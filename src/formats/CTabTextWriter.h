// The text writers' side of ffTextStructure: filling the table from an
// interchange document (coordinates centred, the standard bond length
// measuring 1.5, y down) and writing it as connection-table text.
#pragma once

#include <string>

#include "formats/ffTextStructure.h"

class SVXDocument;

// Fills an empty table from the document's name and first page.
void ffTextStructure_FromSVXDocument(ffTextStructure& table, const SVXDocument& document);

// The connection-table text; every line ends with the current line end.
std::string ffTextStructure_WriteConnectionTable(const ffTextStructure& table);
