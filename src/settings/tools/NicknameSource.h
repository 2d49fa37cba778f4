// The readable source of the default nicknames: one nickname a line, its name and its fragment
// as a line formula of bonds and rings (Kekulé form, bracket atoms for charges and other
// elements); the first atom carries the attachment by a single bond. Lines that are empty or
// start with "#" are skipped.
#pragma once

#include <string>
#include <vector>

#include "settings/portable/NicknameFile.h"

struct NicknameSourceError {
    int line = 0;
    std::string message;
};

// The fragment of one line's notation, laid out in the plane with bonds of bondLength points;
// throws NicknameSourceError (line 0) when it cannot be read.
Nickname NicknameSource_Fragment(const std::string& name, const std::string& notation, double bondLength);

// Every nickname of a source text; throws NicknameSourceError with its line.
std::vector<Nickname> NicknameSource_Read(const std::string& text, double bondLength);
