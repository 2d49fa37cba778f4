// The nickname file: the program-wide nicknames as one big-endian file of the items folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "text/portable/NicknameGroups.h"

// One entry of the table: the definition the label parser expands and the drawing node type of
// each of its atoms (15 label atom, 1 element, 16 attachment point).
struct Nickname {
    NicknameDefinition definition;
    std::vector<int8_t> nodeTypes;
    int8_t NodeType(size_t atom) const;
};

// Ordered by name, compared as unsigned bytes.
using NicknameMap = std::map<std::string, Nickname>;

constexpr const char* kNicknameFileName = "VH Skelvane Nicknames.dat";
constexpr int16_t kNicknameFileCorrupt = 657; // "The Nicknames file appears to be corrupted."
constexpr int16_t kNicknameFileEnd = -39;     // the file ends inside a record
constexpr size_t kNicknameNameField = 64;     // bytes of a record's name field (63 and a zero)
constexpr size_t kNicknameMaxRefs = 24;       // bond references an atom or label element keeps

// How a read ended: the status and whether the header was wrong (the caller tells that once a run).
struct NicknameReadResult {
    int16_t status = 0;
    bool badHeader = false;
    size_t added = 0; // records put into the table
};

// Merges the records of the file's bytes into the table: a name already there keeps its entry.
// Reading stops at the first corrupt or cut record; the records before it stay. An empty file
// holds no nicknames.
NicknameReadResult NicknameFile_Read(const uint8_t* data, size_t size, NicknameMap& table);

// The whole file of the table, in name order ("SKLV", "SCAB", count, records). progress, when
// given, is called after each record.
std::string NicknameFile_Write(const NicknameMap& table, void (*progress)(void*) = nullptr,
                               void* context = nullptr);
