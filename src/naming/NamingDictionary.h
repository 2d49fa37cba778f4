// The naming dictionary: its index of ring-system keys, the reading of one
// fragment pattern, the working graph of the structure and the two pattern
// matchers (the group matcher consumes what it matches, the ring matcher maps
// a ring pattern onto a ring system).
#pragma once

#include <cstdint>
#include <string>

#include "naming/EngineState.h"

namespace tavlex {

// The dictionary file's name in the dictionary folder.
constexpr const char* kDictionaryFileName = "TVLRD21.QXW";
// Largest dictionary file that is read.
constexpr size_t kMaxDictionaryBytes = size_t(64) << 20;

// Reads the file into DictionaryFile; false (and nothing open) when it cannot
// be read or is larger than the bound.
bool OpenDictionaryFile(const std::string& path);
// Takes the bytes of a dictionary in memory as the open file.
void UseDictionaryBytes(std::vector<uint8_t> bytes);
void CloseDictionaryFile();

// The first two 32-bit values of the file: the index end and the first
// entry's data offset (the file size when the index is empty). False when the
// file is too short or the values lie outside it.
bool ReadGroupSectionBounds(int32_t& start, int32_t& end);

// Finds the entry of the key: entryEnd is the next entry's data offset or the
// file size; DictionaryEntryStart and DictionaryPosition become the entry's
// data offset. False when no entry has all 18 bytes equal, or when the index
// is damaged.
bool LookupDictionaryEntry(const RingSystemKey& key, int32_t& entryEnd);

// Reads the record at `position` (the callers pass DictionaryPosition) into
// Pattern and its name text into nameOut, and advances position past it.
// Records that do not fit the section end, the file or the pattern tables are
// refused: false, with ErrorCode 309 and position left where it was.
bool ReadPatternRecord(NamePart& nameOut, int32_t& position, int32_t sectionEnd);

// Target graph of the atoms of the set.
void BuildTargetGraph(const AtomSet& atomSet);

// One occurrence of the pattern over target atoms m down to 1, consumed.
bool MatchGroupPattern(int m);

// One mapping of the ring pattern; scanStart is the next target atom to try
// as the image of pattern atom 1 and is lowered past each mapping found.
bool MatchRingPattern(int& scanStart, int filterMode, const AtomSet& allowed);

} // namespace tavlex
