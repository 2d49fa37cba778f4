// The program's nickname table: kept in the nickname file of the items folder, re-read when
// another instance changed the file, written back after every change, and asked by the label
// parser for the longest nickname that begins a label.
#pragma once

#include <cstdint>
#include <string>

#include "settings/portable/NicknameStore.h"

constexpr int16_t kNicknameFileNameStringId = 64;  // "VH Skelvane Nicknames.dat"
constexpr int16_t kNicknameWritingStringId = 67;   // "Writing nicknames file"
constexpr int16_t kNicknameCorruptMessage = 657;   // "The Nicknames file appears to be corrupted."
constexpr int16_t kNicknameLockedMessage = 658;    // "^0" file is locked or cannot be written. ...

// The program-wide table (created empty before start-up).
NicknameStore& Nicknames_Table();

// Makes the table the one labels read nicknames from, and reads the file.
void Nicknames_Install();

// Brings the table up to date with the file: nothing when its write time is the one last read;
// otherwise its records are merged in. A missing file is silent; other failures are shown.
int16_t Nicknames_ReadIfChanged();

// Writes the whole table into the file (a temporary file that replaces it when complete).
int16_t Nicknames_Write();

// Whether the file can be written; when not, message 658 is shown.
bool Nicknames_CheckWritable();

// The nickname with the longest name that begins text; out (when given) gets a copy.
bool Nicknames_FindLongestPrefix(const std::string& text, NicknameDefinition* out);

// The file's full path in the items folder.
std::string Nicknames_FilePath();

// Forgets the once-a-run messages and the file time (tests).
void Nicknames_ResetForTest();
