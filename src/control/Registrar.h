// The registrar of the control's registry script (resource type "REGISTRY"): keys under a root
// with their default and named string values, "%NAME%" replacements, and on unregistration the
// removal of the keys marked ForceRemove (with all their subkeys) and of keys left empty;
// NoRemove keys are never removed.
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {guid} = s 'text'
//           {
//               InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' }
//           }
//       }
//   }
#pragma once

#include <windows.h>

#include <map>
#include <string>

// Runs the script: register (true) or unregister (false). S_OK, or the first failure (a script
// that does not parse gives E_INVALIDARG and writes nothing).
HRESULT Registrar_Run(const std::string& script, const std::map<std::string, std::string>& replacements,
                      bool registering);
