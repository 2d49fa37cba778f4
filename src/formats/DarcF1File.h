// DARC-F1 exchange data in memory: one file of the plain or query form with
// its main structure, G-groups and records, read from a byte stream and
// converted into an interchange document.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class SVXDocument;
class SVXObject;
class SVXFragment;
class SVXNode;
class F1File;
struct F1WriteTables;

// One bond entry at one atom (every bond between two atoms is stored at both).
struct F1Bond {
    int32_t atom = 0;            // number of the atom holding the entry
    int32_t partner = 0;         // other atom; 0 an external connection
    int32_t code = 1;            // internal bond code
    int32_t stereo = 0;          // stereo word as on file
    int32_t connectionIndex = 0; // 1-based among the fragment's external connections
    int32_t topology = -1;       // -1 not given, 0 ring or chain, 1 chain, 2 ring
    int32_t kekuleOrder = 0;     // an aromatic bond's order in the Kekule form, 0 none
};

// Internal bond codes.
namespace F1Code {
constexpr int32_t Single = 1, Any = 2, Aromatic = 4, SingleOrAromatic = 5, Double = 8,
                  SingleOrDouble = 9, DoubleOrAromatic = 12, Triple = 32, AnyBits = 63,
                  PairedFirst = 64, PairedSecond = 128;
}

// Stereo values of a bond entry: the value sits at the bond's first atom and
// eight times the value at its second atom. Reader and writer share them.
namespace F1Stereo {
constexpr int32_t Wavy = 1, Hashed = 2, Wedged = 4, SecondAtomFactor = 8;
}

struct F1Atom {
    int32_t number = -1;
    double x = 0, y = 0, z = 0;   // file units, y upward
    std::string symbolText;       // empty for a plain element
    std::string formulaText;      // preferred by the writer
    int32_t element = 0;
    int32_t isotopeMass = 0;      // "AM"
    int32_t hydrogenIsotopes = 0; // "DT": 256 x deuterium + tritium
    int32_t charge = 0;
    int32_t radical = 0;
    int32_t hydrogenCount = 0;
    int32_t freeSites = 0;
    int32_t abnormalValence = -1; // "AV"
    uint8_t pairedDirection = 0;
    int32_t configurationPrefix = 0; // "PC": 0 none or L-, 1 D-, 2 DL-
    int32_t qualifiers = 0;          // "CR" bits
    int32_t translation = 0;         // "TR"
    std::vector<F1Bond> bonds;

    // The atom record in the plain (0) or query (1) form.
    std::string Serialize(int32_t form) const;
    // The atom's keyword records, 8 bytes each.
    std::string KeywordRecords(int32_t form, int32_t structureIndex) const;
};

// The main structure (index 0) or G-group k (index k).
class F1Structure {
public:
    int32_t index = -1;
    int32_t alternativeCount = 0;
    int32_t atomCount = 0;
    int32_t atomOffset = 0;
    std::vector<int32_t> ratios;
    std::vector<F1Atom> atoms;
    std::vector<std::vector<int32_t>> attachmentLists;
    bool racemic = false;

    // The atom with that file-wide number, or a scratch atom in its initial
    // state when the number lies outside this structure.
    const F1Atom& AtomByNumber(int32_t number) const;
    F1Atom* FindAtom(int32_t number);
    // Whether the bond lies on a ring: 2 when it does, 0 when not.
    int32_t BondInRing(const F1Bond& bond) const;

    // Appends the atoms and bonds of one fragment (numbered after those
    // already here) and records what the file-level steps need.
    void AddFragment(const SVXFragment& fragment, F1File& file, F1WriteTables& tables, bool counting);
    // The structure block and its keyword records (8 bytes each).
    std::string Serialize(int32_t form) const;
    std::string KeywordRecords(int32_t form) const;

private:
    void AddNode(const SVXNode& node, F1File& file, F1WriteTables& tables, bool counting);
    void AddBonds(const SVXFragment& fragment, F1WriteTables& tables);
    void AddAttachmentList(const SVXFragment& fragment, F1WriteTables& tables);
    int32_t DativeCode(int32_t begin, int32_t end);
    void ExpandNickname(const SVXNode& node, F1File& file, F1WriteTables& tables);
    void MakeGroup(const SVXNode& node, F1Atom& pseudo, F1File& file, F1WriteTables& tables);

public:
    // Appends an atom numbered after those already here.
    F1Atom& Append(F1Atom atom);
};

struct F1GroupAttachment {
    int32_t groupIndex = 0;
    int32_t groupAtom = 0;
    int32_t userIndex = 0;
    int32_t userAtom = 0; // or the negative 1-based position of an external bond

    std::string Serialize() const;
};

struct F1VariableAttachment {
    int32_t structureIndex = 0;
    int32_t atom = 0;
    std::vector<int32_t> atoms;

    std::string Serialize() const;
};

class F1File {
public:
    // Reads one exchange file from a stream at its first byte; throws ffBinaryError.
    explicit F1File(std::istream& in);

    // A new document (owned by the caller) with one page holding the
    // converted structures; throws ffBinaryError.
    std::unique_ptr<SVXDocument> ToSVX() const;

    // Builds the model from the first page of a document; throws ffBinaryError.
    explicit F1File(const SVXDocument& document);
    // The data in the plain (0) or query (1) form; throws ffBinaryError and
    // then returns nothing.
    std::string Serialize(int32_t form) const;

    std::string programID;
    std::string documentName;
    std::string shortName;
    std::string formMarker;
    std::string date;
    int32_t structureCount = 0;
    F1Structure main;
    std::vector<F1Structure> groups;
    std::vector<F1GroupAttachment> groupAttachments;
    std::vector<F1VariableAttachment> variableAttachments;

    // The structure a record's index names: 0 the main structure, k G-group k.
    F1Structure* StructureByIndex(int32_t index);
    const F1Structure* StructureByIndex(int32_t index) const;

private:
    void ReadStructure(std::istream& in, int32_t blockCount, int32_t offset);
    void ReadRecords(std::istream& in);
    void ReadKeyword(std::istream& in);
    void ReadTail(std::istream& in);
    void CleanUp(F1Structure& structure);
    void NumberGroups(const SVXObject& page, F1WriteTables& tables);
    void FragmentRatios(const SVXObject& page, F1WriteTables& tables) const;
    void FillUseSlots(F1WriteTables& tables);
    void CheckAttachments(const F1WriteTables& tables);
    void Renumber(F1WriteTables& tables);
    void FitCoordinates();
};

// One 16-bit word, low byte first; values above 32768 become negative.
// Throws ffBinaryError "Unexpected end of file." when a byte is missing.
int32_t F1_ReadWord(std::istream& in);
