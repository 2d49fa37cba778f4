// The ChemNote writer: an ffTextStructure filled from a document as a
// ChemNote molecule file.
#pragma once

#include <string>

#include "formats/ffTextStructure.h"

// The molecule file text; every line ends with the current line end.
std::string ffTextStructure_WriteChemNote(const ffTextStructure& table);
