// The embedded object an embedded-object record carries: the bytes of its compound-file storage,
// taken as a storage only when the file header is one the system's storage reader is made for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CSVXObject;

// Whether the bytes begin with a sound compound-file header (signature, byte order, a sector
// size of 512 or 4096 bytes, 64-byte mini sectors) and hold at least one sector after it.
bool OleStorage_HeaderIsSound(const uint8_t* bytes, size_t size);

enum class OleBlock { None, Sound, Damaged };
// The record's OLE block in bytes, and whether it can be handed to the storage reader.
OleBlock OleRecord_Block(const CSVXObject& record, std::vector<uint8_t>& bytes);
