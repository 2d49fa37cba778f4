// The state of the property library between calls and the work of its
// exported functions: initialisation, the single-property calculation, the
// full report and the full query. Failures pass as exceptions; the exported
// functions catch them.
#pragma once

#include "propengine/Molecule.h"
#include "propengine/PropertyDatabase.h"
#include "propengine/ResultContainers.h"

#include <cstdint>
#include <memory>
#include <string>

namespace propengine {

extern std::unique_ptr<CDrawAction> WorkingMolecule;
extern std::unique_ptr<CDBBaseProc> PropertyDatabase;
extern std::unique_ptr<CDBVector> FoundRecords;

// Sets the data folder from the library path and creates the working molecule
// and, when its code file is there, the database; true when the database opened.
bool InitLibraryState(const char* path);
void ReleaseLibraryState();

int32_t InitLibrary(const char* path);
void DestroyLibrary();
int32_t CalculateProperty(const char* text, uint8_t property, uint8_t method, double& value, double& error);
int32_t GenerateFullReport(const char* text, char** report);
int32_t QueryRequestFull(const char* text, char** records, char** report);

// Reads the molfile text into the working molecule: 0 for exactly one
// molecule, 7 for none or for 100 atoms or more, 9 for several.
int32_t ReadStructure(const char* text);
// Fills a slot with the measured and estimated values of the structure: 0, or
// 1 when nothing was found (the slot is then freed), 7 or 9 from the reading.
int32_t RunFullQuery(const char* text, int32_t& slot, std::string& report);

} // namespace propengine
