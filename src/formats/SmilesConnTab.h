// LinearConnTab: the linear connection table between line notations and
// interchange trees. The SMILES reader fills it, the tree builder flattens a
// document into it, and the SMILES and SLN writer prints it.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class SVXDocument;
class SVXBond;
class SVXFragment;
struct LinearConnTabBuild;

// The most atoms one line of SMILES may hold: about what one read of the
// interchange document it becomes can hold (a node and a bond an atom, see
// kSVXMaxReadObjects), far beyond any molecule drawn by hand. The reader counts
// the atoms of the text before it builds anything and refuses a longer one
// ("The SMILES has 10,000,000 atoms; at most 1,000,000 can be read").
constexpr int64_t kSmilesMaxAtoms = 1000000;
// The atoms a line of SMILES makes, counted from its text alone (what follows
// a blank does not count).
int64_t LinearConnTab_CountSmilesAtoms(const std::string& line);

// Raised by the SMILES reader; the message is shown to the user.
class ffSMILESError : public std::runtime_error {
public:
    explicit ffSMILESError(const std::string& message) : std::runtime_error(message) {}
};

// Bond type codes shared by the reader, the tree builder and the writer.
namespace LinearBond {
constexpr int32_t kSingle = 1;
constexpr int32_t kDouble = 2;
constexpr int32_t kTriple = 3;
constexpr int32_t kUp = 4;   // "/"
constexpr int32_t kDown = 5; // "\"
constexpr int32_t kUpOrUnspecified = 6;
constexpr int32_t kDownOrUnspecified = 7;
constexpr int32_t kSingleOrDouble = 8;
constexpr int32_t kSingleOrAromatic = 9;
constexpr int32_t kDoubleOrAromatic = 10;
constexpr int32_t kAromatic = 11;
constexpr int32_t kAny = 12;
constexpr int32_t kAnyInRing = 13;
constexpr int32_t kDoubleWavy = 14; // written only
} // namespace LinearBond

struct LinearConnAtom {
    int32_t index = -1;
    int32_t isotope = 0;  // mass number, 0 none
    int32_t element = -1; // atomic number; 0 any-atom or label atom
    std::string label;
    int32_t hydrogenCount = -1; // -1 not stated; the writer side may hold negative codes
    int32_t charge = 0;
    int32_t valenceCode = 0; // writer side
    int32_t geometry = 0;    // writer side; 7 tetrahedral
    int32_t mapNumber = -1;
    std::vector<int32_t> stereoList;  // bond indices, -1 an implicit neighbour
    int8_t substituentLimit = -1;     // writer side
    int32_t ringBondRestriction = -1; // writer side
    std::vector<int16_t> elementList; // writer side
    uint8_t elementListNegated = 0;   // writer side
    std::vector<int32_t> bondList;    // the atom's bonds in written order
};

struct LinearConnBond {
    int32_t index = -1;
    int32_t type = LinearBond::kSingle;
    int32_t atom1 = -1;
    int32_t atom2 = -1;
    std::vector<int32_t> stereoList; // bond indices with -1 fillers
    int32_t topology = 0;            // writer side: 1 ring, 2 chain
};

class LinearConnTab {
public:
    // Reads the first line of the stream as SMILES (reaction SMILES included).
    // Throws ffSMILESError.
    void ReadSMILES(std::istream& in);
    void ReadSMILESText(const std::string& line);
    // A new interchange document holding the table; the caller owns it.
    std::unique_ptr<SVXDocument> MakeSVXDocument() const;

    // Fills an empty table from the document's first page.
    void FromSVXDocument(const SVXDocument& document);
    void AddFragment(const SVXFragment& fragment, LinearConnTabBuild& build, int32_t abbreviationID);

    // One line of SMILES (with query forms) or SLN. Directions of single bonds
    // next to stereo double bonds are set in the table. Throws ffSMILESError
    // ("more than 99 rings open at once") when ring numbers run out.
    std::string WriteSMILES();
    std::string WriteSLN();

    int32_t AtomCount() const { return static_cast<int32_t>(atoms.size()); }
    int32_t BondCount() const { return static_cast<int32_t>(bonds.size()); }
    LinearConnAtom& Atom(int32_t i) { return atoms.at(static_cast<size_t>(i)); }
    const LinearConnAtom& Atom(int32_t i) const { return atoms.at(static_cast<size_t>(i)); }
    LinearConnBond& Bond(int32_t i) { return bonds.at(static_cast<size_t>(i)); }
    const LinearConnBond& Bond(int32_t i) const { return bonds.at(static_cast<size_t>(i)); }
    // Appends with the next index; returns it.
    int32_t AppendAtom(LinearConnAtom atom);
    int32_t AppendBond(LinearConnBond bond);

    std::vector<LinearConnAtom> atoms;
    std::vector<LinearConnBond> bonds;
    int32_t reactantAtomEnd = 0;
    int32_t reactantBondEnd = 0;
    std::vector<int32_t> componentAtomStarts;
    std::vector<int32_t> componentBondStarts;

private:
    void AddBondFromSVX(const SVXBond& bond, LinearConnTabBuild& build);
};
