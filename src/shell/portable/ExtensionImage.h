// The names a Windows library exports, read from the bytes of its file, so that the start-up
// scan can tell an extension from any other library without loading it (loading runs the
// library's own code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// At most this many names are read; a table that claims more is refused.
constexpr uint32_t kExtensionImageMaxNames = 65536;

// The exported names in the table's order: false when the bytes are not a library image or its
// export table reaches outside them (names is then empty); true with no names when the image
// exports nothing.
bool ExtensionImage_ExportNames(const uint8_t* bytes, size_t size, std::vector<std::string>& names);
