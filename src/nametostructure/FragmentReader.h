// The linear fragment notation of the lexicon: a SMILES-like text that
// describes the structure of a parent or substituent token. ReadFragment
// turns such a text into a core molecule and reports where in the text each
// atom's symbol stands, so that the builder can hang locant names on atoms.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvSet.h"

// A core molecule that also keeps, while it is read, the ring-closure
// locants still open. A molecule handed back by ReadFragment has none open.
class MolWithLocants : public kvMolecule {
public:
    struct OpenLocant {
        int16_t atom = -1;     // the atom at which the locant was opened
        int32_t position = -1; // text position of the locant's last character
    };
    using LocantMap = std::map<std::string, OpenLocant>;

    MolWithLocants() = default;
    ~MolWithLocants() override = default;

    // The stored atom or position, -1 when the locant is not open.
    int16_t LocantAtom(const std::string& locant) const;
    int32_t LocantPosition(const std::string& locant) const;
    // Inserts or overwrites.
    void SetLocant(const std::string& locant, int16_t atom, int32_t position);
    void RemoveLocant(const std::string& locant);
    bool HasLocants() const { return !m_locants.empty(); }
    const LocantMap& OpenLocants() const { return m_locants; }

private:
    LocantMap m_locants; // ordered byte-wise: "01" before "1"
};

// Option bit of ReadFragment: open ring-closure locants are capped with
// placeholder atoms (code 231) instead of failing.
constexpr uint32_t kFragmentLenient = 1;

// Pseudo-element codes the notation makes: '*' and the cap of an open locant.
constexpr int kFragmentAnyAtom = kvType_QueryAny;
constexpr int kFragmentLocantCap = 231;

// Reads the text into a new molecule, or answers none after delivering the
// error by the disposition. atomPositions (when given) receives, for every
// atom created, the text position of its symbol; positionAtoms (when given,
// at least as long as the text) receives, for every text position, the atom
// whose symbol begins there, -1 elsewhere.
std::unique_ptr<MolWithLocants> ReadFragment(const char* text, uint32_t options, int32_t* atomPositions,
                                             int16_t* positionAtoms, kvErrDisposition err);

// With bit 0 of the options: a leading bond symbol ('-', '=', '#') gets an
// unspecified atom "[*]" in front, a trailing one gets "[*]" after it.
void BracketDanglingBonds(std::string& text, uint32_t options);

// When the cursor stands on a decimal digit: moves it over the run of digits,
// stores the run's value and answers true; otherwise false, nothing moved.
bool ReadFragmentNumber(const char*& cursor, long& result);

// The state of one read. Callers use ReadFragment; the reader's own maps are
// open for inspection.
class SmilesReader {
public:
    // The reader's errors; ReadFragment turns them into core errors.
    class stm_exception : public std::runtime_error {
    public:
        explicit stm_exception(const std::string& message) : std::runtime_error(message) {}
    };

    struct BondMark {
        int16_t before = -1; // the atom before the mark
        int16_t after = -1;  // the atom after it
        char mark = '/';     // '/' or '\'
    };
    struct ParityMark {
        int16_t atom = -1;
        uint8_t flag = 1; // 1 for '@', 0 for '@@'
    };
    // One mark seen from an atom: the other atom of the mark and the mark's
    // direction from this side.
    struct MarkEnd {
        int16_t atom = -1;
        int16_t neighbour = -1;
        int direction = 0;
    };

    // Deepest nesting of branches a text may have.
    static constexpr int kMaxBranchDepth = 200;
    // Largest formal charge and bracket hydrogen count an atom may get.
    static constexpr int kMaxCharge = 127;
    static constexpr int kMaxHydrogenCount = 255;
    // Most atoms one text may make (a lexicon fragment has a few dozen; the
    // core's connection table grows with the square of the atom count).
    static constexpr int kMaxAtoms = 4000;

    SmilesReader(MolWithLocants* molecule, const char* text, uint32_t options, int32_t* atomPositions,
                 int16_t* positionAtoms);

    // The whole read: the text, aromatic rings, stereo marks, valences.
    void Read();
    // Caps every open ring-closure locant with an atom of code 231.
    void CapOpenLocants();

    const std::map<int16_t, int32_t>& AtomPositions() const { return m_atomPositions; }
    const std::map<int16_t, std::pair<int32_t, int32_t>>& RingBondPositions() const { return m_ringBonds; }
    const std::vector<BondMark>& BondMarks() const { return m_bondMarks; }
    const std::vector<ParityMark>& ParityMarks() const { return m_parityMarks; }

private:
    enum class Last { Start, Atom, OpenBracket, Branch, Bond, RingClosure, Charge, Dot, Percent, Parity };
    struct Chain;

    void ScanChain(size_t begin, size_t end, int16_t current, int depth);
    // An atom (or a bracket hydrogen count) whose symbol begins at the position;
    // the cursor already stands after the symbol.
    void ScanAtom(Chain& chain, int element, size_t at);
    void ScanSymbol(Chain& chain);
    void ScanDigits(Chain& chain);
    void ScanCharge(Chain& chain);
    void ScanParity(Chain& chain);
    void ScanBranch(Chain& chain);
    void CloseRing(Chain& chain, const std::string& locant, int32_t last);

    void AddBondMark(int& order, int16_t before, int16_t after);
    std::vector<MarkEnd> CollectBondMarks(int16_t atom) const;
    bool ResolveBondMarks(int16_t atom, MarkEnd& result, kvSet& ends) const;
    void ApplyAromaticity();
    void ApplyBondMarks();
    void ApplyParityMarks();
    void ApplyValences();

    std::string Rest(size_t from, size_t end) const;

    uint32_t m_options;
    int32_t* m_atomPositionArray;
    int16_t* m_positionAtomArray;
    const char* m_text;
    size_t m_length;
    MolWithLocants* m_molecule;
    kvSet m_aromatic;
    std::vector<BondMark> m_bondMarks;
    std::vector<ParityMark> m_parityMarks;
    std::map<int16_t, int32_t> m_atomPositions;
    std::map<int16_t, std::pair<int32_t, int32_t>> m_ringBonds;
};
