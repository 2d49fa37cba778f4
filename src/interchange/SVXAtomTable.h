// The interchange tree of a parsed atom table: the atom and bond records the
// text structure readers produce, the transform that places the atoms in
// drawing coordinates, and SVXBuildFromAtomTable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interchange/SVXTypes.h"

class SVXDocument;

struct ParsedAtomRecord {
    int32_t number = 0;      // from 1
    double x = 0, y = 0, z = 0;  // file units
    std::string symbol;
    int16_t isotope = 0;
    int32_t charge = 0;      // whole charges
    int32_t radical = 0;
    int16_t hydrogens = 0;
    std::string label;       // empty when none
};

struct ParsedBondRecord {
    int32_t number = 0;      // from 1
    int32_t begin = 0, end = 0;  // atom numbers
    int32_t order = 0;
    int32_t display = 0;
    int32_t display2 = 0;
    int32_t doublePosition = 0;  // the file's position code
};

// Atom and bond records in file order.
struct ParsedAtomTable {
    std::vector<ParsedAtomRecord> atoms;
    std::vector<ParsedBondRecord> bonds;
};

// Places atoms from the smallest x and largest y of the records, so that y
// grows downwards; a scale that would make the drawing wider or taller than
// 32767 points is reduced to 30000 / extent.
class AtomTableTransform {
public:
    AtomTableTransform(const std::vector<ParsedAtomRecord>& atoms, double scale);
    double Scale() const { return scale_; }
    // 16.16 drawing points, truncated toward zero.
    SVXPoint Map(const ParsedAtomRecord& atom) const;

private:
    double minX_ = 0, maxY_ = 0;
    double scale_;
};

// A document (ID 0) with one page (ID 0) holding a node per atom (and its label
// text) and a bond per bond record, with IDs 1, 2, 3 ... in creation order.
// Records with a repeated number, and numbers outside the records, are
// skipped. Element symbols are looked up in the loaded periodic table.
std::unique_ptr<SVXDocument> SVXBuildFromAtomTable(const ParsedAtomTable& table);
