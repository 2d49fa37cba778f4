// Helpers of the export tests: a file's bytes, the shipped element table the export's isotope
// host reads, and the binary interchange stream of a tree.
#pragma once

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"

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
    std::ostringstream out;
    out.write(kSVXMagic, sizeof kSVXMagic);
    const char order[4] = {4, 3, 2, 1};
    out.write(order, sizeof order);
    out.write(std::string(kSVXHeaderSize - sizeof kSVXMagic - sizeof order, '\0').data(),
              static_cast<std::streamsize>(kSVXHeaderSize - sizeof kSVXMagic - sizeof order));
    SVXostream sink(out);
    document.Write(sink);
    return out.str();
}

}  // namespace cliptest
