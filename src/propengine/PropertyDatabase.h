// The database of measured values as the request flow sees it: the database
// object, the lookup of a molecule by its canonical code and the two readers of
// a found structure's values. Until the database files are read record by
// record, an open database holds no structures and every lookup finds nothing.
#pragma once

#include "propengine/Molecule.h"
#include "propengine/ResultContainers.h"

#include <cstdint>
#include <string>

namespace propengine {

class CDBBaseProc {
public:
    // Opens the database files baseName.* in path (a backslash is added when
    // path does not end in one). Raises EDBError for an empty path or base name.
    CDBBaseProc(const std::string& path, const std::string& baseName);

    std::string DataPath;
    std::string BaseName;
    bool StructuresOnly = true;
    int32_t StructureCount = 0;
};

// True when the file of the library's path form (backslashes) exists.
bool DatabaseFileExists(const std::string& path);

// The structure number of molecule m in the database, -1 when it is not there.
void LookUpStructure(CDBBaseProc& database, CBaseFunc& molecule, uint8_t m, int32_t& structureNumber);
// Adds the measured values of the structure to the slot; false for a negative
// structure number.
bool SearchDatabaseRecords(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, CDBVector& found,
                           std::string& report, int32_t slot, uint16_t fieldSet, int32_t structureNumber, uint8_t m);
// Appends the database report of the structure; false for a negative number.
bool BuildDatabaseReport(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, std::string& report,
                         uint16_t fieldSet, int32_t structureNumber, uint8_t m);

} // namespace propengine
