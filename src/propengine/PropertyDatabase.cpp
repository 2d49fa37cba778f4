#include "propengine/PropertyDatabase.h"

#include "propengine/EngineErrors.h"

#include <fstream>

namespace propengine {

namespace {
// The library keeps paths with backslashes; the host opens them in its own form.
std::string HostPath(std::string path)
{
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\') c = '/';
#endif
    return path;
}
} // namespace

bool DatabaseFileExists(const std::string& path)
{
    std::ifstream file(HostPath(path), std::ios::binary);
    return static_cast<bool>(file);
}

CDBBaseProc::CDBBaseProc(const std::string& path, const std::string& baseName)
{
    if (path.empty()) throw EDBError("Database path not found " + path + baseName);
    if (baseName.empty()) throw EDBError("Database file not found " + path + baseName);
    DataPath = path;
    if (DataPath.back() != '\\') DataPath += '\\';
    BaseName = baseName;
}

void LookUpStructure(CDBBaseProc&, CBaseFunc&, uint8_t, int32_t& structureNumber)
{
    // No structure record is read yet: the code index is empty.
    structureNumber = -1;
}

bool SearchDatabaseRecords(CDBBaseProc&, uint8_t, CBaseFunc&, CDBVector&, std::string&, int32_t, uint16_t,
                           int32_t structureNumber, uint8_t)
{
    return structureNumber >= 0;
}

bool BuildDatabaseReport(CDBBaseProc&, uint8_t, CBaseFunc&, std::string&, uint16_t, int32_t structureNumber, uint8_t)
{
    return structureNumber >= 0;
}

} // namespace propengine
