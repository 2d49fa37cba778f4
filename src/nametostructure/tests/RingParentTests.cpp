// Ring parents built from parts of a name: von Baeyer and spiro descriptors
// over a chain, heteroatom prefixes before a ring stem or any parent, and
// whole names against the structures a reference converter gives
// (tools/refs/stereo_names_opsin.py, ring_names.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvPeriodicTable.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/tests/ShippedLexicon.h"

// Defined beside the stereo-name comparison.
void CheckAgainstReference(const std::string& list, int least);

namespace {

std::unique_ptr<kvMolecule> Convert(const std::string& name, std::string& message) {
    message.clear();
    return ShippedLexicon().ConvertName(name, message, true, true, true);
}

} // namespace

TEST(RingNames, AgreeWithTheReferenceConverter) { CheckAgainstReference("ring_names", 36); }

// Descriptors whose numbers do not fit the parent chain are refused with
// the text of the descriptor and the parent as written.
TEST(RingNames, ContradictoryDescriptorsAreRefused) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"bicyclo[2.2.2]heptane", "Contradictory multicyclic definition: 'bicyclo[2.2.2]heptane'"},
        {"spiro[4.4]decane", "Contradictory spirocyclic definition: 'spiro[4.4]decane'"},
        {"tricyclo[2.2.1.0(0,6)]heptane", "Contradictory multicyclic definition: 'tricyclo[2.2.1.0(0,6)]heptane'"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_FALSE(Convert(c.name, message)) << c.name;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
}

// Ring stems and ring-count words read only in their own place: a stem with
// no heteroatom prefix falls back to its other reading, and bi before a ring
// substituent multiplies it.
TEST(RingNames, PartsOutsideTheirPatternKeepOtherReadings) {
    for (const char* name : {"bicyclohexyl", "hexane", "cyclohexanol", "2-methylpropane", "pyridine"}) {
        std::string message;
        EXPECT_TRUE(Convert(name, message)) << name << ": " << message;
    }
    std::string message;
    EXPECT_FALSE(Convert("ole", message));
    EXPECT_FALSE(Convert("bicyclo", message));
}
