// Reading molfiles, R-group files and reaction files (V2000 connection
// tables) into the molfile model. Errors are raised as ffTextError with the
// line being read; unknown S-group codes as std::runtime_error.
#pragma once

#include <istream>

#include "formats/MolfileModel.h"
#include "formats/ffLineReader.h"

// A molfile or R-group file from its first line on.
MDLMolFile Molfile_Read(std::istream& in);
void Molfile_Read(ffLineReader& reader, MDLMolFile& molfile);
// A reaction file ("$RXN" with "$MOL" members).
MDLRxnFile Rxnfile_Read(std::istream& in);
// One connection table, from its counts line through "M  END".
void Molfile_ReadConnTab(ffLineReader& reader, MDLConnTab& table);
