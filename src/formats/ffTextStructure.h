// ffTextStructure: the atom and bond table that the ChemNote, connection-
// table text and SMD readers fill (and their writers print); its records
// convert to the interchange library's atom table.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "formats/ffTextError.h"
#include "interchange/SVXAtomTable.h"

class ffLineReader;

struct ffTextAtom {
    int32_t number = 0;
    double x = 0.0, y = 0.0, z = 0.0; // file units after the reader's scaling, y up
    std::string symbol;
    int32_t isotope = 0; // mass number, 0 natural
    int32_t charge = 0;
    int32_t radical = 0;    // interchange Radical value
    int32_t hydrogens = -1; // -1 not stated
    std::string label;      // shown for the atom, empty none
    // Hydrogens the document implies for an element atom (its stated count,
    // else what its valence leaves); filled by the writers' table build.
    int32_t impliedHydrogens = 0;
    bool element = false; // an element atom of the document (the writers' build)
};

struct ffTextBond {
    int32_t number = 0;
    int32_t atom1 = 0, atom2 = 0;
    int32_t order = 0; // interchange Order bits
    int32_t display = 0;
    int32_t display2 = 0;
    int32_t doublePosition = -1; // 0/1/2 automatic right/left/centre, 8/9/10 user set, -1 none

    // The orders the text writers write as single bonds, with the drawing's
    // stereo display: single, dative, any-order and query single forms.
    bool WritesAsSingle() const {
        switch (order) {
        case 1: case 3: case 0x40: case 0x81: case 0x82:
        case 0x1000: case 0x2000: case 0x4000: case 0x8000: case -1:
            return true;
        default:
            return false;
        }
    }
};

class ffTextStructure {
public:
    enum Mode : int { kChemNote = 0, kConnTabText = 1, kSMD = 2 };

    ffTextStructure() = default;
    // Reads the whole text in the given mode, then fixes the carbon labels.
    // Raises ffTextError.
    ffTextStructure(std::istream& in, int mode);

    // The records as the interchange library's atom table; its
    // SVXBuildFromAtomTable makes the document of them.
    ParsedAtomTable AtomTable() const;

    std::string title;
    int32_t atomCount = 0;
    int32_t bondCount = 0;
    std::vector<ffTextAtom> atoms;
    std::vector<ffTextBond> bonds;

private:
    void ReadChemNote(ffLineReader& r);
    void ReadConnTabText(ffLineReader& r);
    void ReadSMD(ffLineReader& r);
    void ReadSMDTable(ffLineReader& r, int32_t offset);
    void ReadSMDCoordinates(ffLineReader& r, int32_t offset);
    void ReadSMDLabels(ffLineReader& r, int32_t offset);
    void FixCarbonLabels();
    void FoldTerminalHydrogens();
    ffTextAtom& NewAtom();
    ffTextBond& NewBond();
};
