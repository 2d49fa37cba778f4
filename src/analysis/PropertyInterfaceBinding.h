// The program's binding of the property request interface vh_inter: found in the NALVEX folder
// beside the program, loaded once by its full path, its six entry points resolved, and
// initialised with the estimation library that sits beside it. Released at exit.
#pragma once

#include <string>

#include "propinterface/vh_inter.h"

// The entry points the program uses; all set while the interface is bound.
struct PropertyInterfaceEntries {
    decltype(&dll_init) init = nullptr;
    decltype(&dll_close) close = nullptr;
    decltype(&QP_PostRequest_full) postFull = nullptr;
    decltype(&QP_QueryRequest_full) queryFull = nullptr;
    decltype(&QP_CancelRequest) cancel = nullptr;
    decltype(&QP_GenerateFullReport_from_mol) reportFromMolfile = nullptr;
};

// Loads vh_inter and resolves its entry points: the module, or none when a name of the string
// table is empty, the file is missing, it cannot be loaded or an entry point is missing.
void* BindPropertyInterface();
// True while vh_inter is loaded; binds it once and initialises it with the estimation library.
bool EnsurePropertyInterface();
// The bound entry points; none while the interface is not bound.
const PropertyInterfaceEntries* PropertyInterface_Entries();
// Full path of the estimation library, set when vh_inter was loaded.
const std::string& PropertyLibraryPath();
// The exit procedure: closes and unloads vh_inter.
void PropertyInterface_Release();

// Tests: the folder taken for the program's (with a trailing backslash); none goes back to the
// program's own. Releases a bound interface first.
void PropertyInterface_SetProgramFolderForTests(const std::string* folder);
