// Helpers of the export tests: a file's bytes, the shipped element table the export's isotope
// host reads, and the binary interchange stream of a tree.
#pragma once

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"
#include "interchange/tests/SVXTestSupport.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/tests/ShippedFileSupport.h"

namespace cliptest {

using shipped_test::ReadFile;
using shipped_test::ReadShippedTable;

// The binary interchange stream of a tree, as a selection's interchange data holds it (and the
// seeds of the export fuzz target).
inline std::string BytesOf(const SVXDocument& document) {
    return svxtest::WriteStream(document);
}

}  // namespace cliptest
