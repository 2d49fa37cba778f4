// The template files the scan of the items folder has seen in this run: a file is known while it
// has not been written since it was remembered. Emptied at exit.
#pragma once

#include <cstddef>

class VwFileSpec;

// Remembers a copy of the file unless it is known already.
void RememberedFiles_Add(const VwFileSpec& spec);
// True when the file (name and folder without regard to case) is remembered and not written
// since; a file written since is forgotten.
bool RememberedFiles_Contains(const VwFileSpec& spec);
size_t RememberedFiles_Count();
