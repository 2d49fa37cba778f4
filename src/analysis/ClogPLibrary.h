// The outside ClogP library bb-clogp.dll, used when it is installed: its folder comes from the
// registry, it is tried once per run, loaded by its full path (the process's current directory
// is never changed) and asked for ClogP and CMR of a SMILES text.
#pragma once

#include <optional>
#include <string>

// True when the library is loaded with both entry points; the first call looks for it.
bool LoadClogPLibrary();
// ClogP or CMR of the SMILES text, none when the library is not loaded or the call fails.
std::optional<float> ClogP_CalcLogP(const std::string& smiles);
std::optional<float> ClogP_CalcCmr(const std::string& smiles);

// The exit procedures: unload the library, release the folder text.
void ClogP_Unload();
void ClogP_ReleaseFolder();

// Tests: the folder taken instead of the registry's (none: the registry again). Unloads the
// library and forgets that it was tried.
void ClogP_SetFolderForTests(const std::string* folder);
