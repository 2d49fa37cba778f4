// The in-memory molfile model shared by the molfile, R-group file and
// reaction-file readers and writers: connection table, molfile, reaction file
// and their records, all with the file's own 1-based numbering and codes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct MDLAtom {
    int32_t number = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    std::string symbol;
    int32_t massNumber = 0; // absolute isotope mass, 0 natural
    int32_t charge = 0;
    int32_t radical = 0; // 0 none, 1 singlet, 2 doublet, 3 triplet
    int32_t stereoParity = 0;
    int32_t hydrogenCount = 0; // the file's field less one
    int32_t valence = 0;
    int32_t ringBondCount = 0;     // 0 not set, -1 none, -2 as drawn, 2..4
    int32_t substitutionCount = 0; // 0 not set, -1, -2, or a count
    bool unsaturated = false;
    bool stereoCare = false;
    bool h0Designator = false;
    int32_t componentType = 1;
    int32_t componentNumber = 0;
    int32_t mappingNumber = 0;
    int32_t inversionRetention = 0; // 0 none, 1 inversion, 2 retention
    bool exactChange = false;
    bool listExcludes = false;     // a "T" (excluding) atom list
    std::vector<int32_t> atomList; // atomic numbers
    std::string alias;
    std::string value;
    int32_t linkRepeat = 1;
    int32_t linkNeighbour1 = 0, linkNeighbour2 = 0;
    int32_t attachmentPoint = 0; // 0 none, 1 first, 2 second, 3 both
    int32_t attachmentOrderCount = 0;
    int32_t orderNeighbour1 = 0, order1 = 0;
    int32_t orderNeighbour2 = 0, order2 = 0;
    int32_t rgroupNumber = 0; // 0 none
};

struct MDLBond {
    int32_t number = 0;
    int32_t atom1 = 0, atom2 = 0;
    int32_t reserved1 = 0, reserved2 = 0;
    int32_t type = 0;
    int32_t stereo = 0;
    int32_t topology = 0;
    int32_t reactingCentre = 0;
};

struct MDLSText {
    double x = 0.0, y = 0.0;
    std::string text;
};

struct MDLRLogic {
    int32_t rgroup = 0;
    int32_t ifRgroup = 0;
    bool restH = false;
    std::string occurrence;
};

struct MDLBondVector {
    int32_t bond = 0;
    double x = 0.0, y = 0.0;
};

// S-group type and subtype codes of the "M  STY" and "M  SST" lines.
enum MDLSGroupType : int32_t {
    kSgSUP = 0,
    kSgMUL,
    kSgSRU,
    kSgMON,
    kSgMER,
    kSgCOP,
    kSgCRO,
    kSgMOD,
    kSgGRA,
    kSgCOM,
    kSgMIX,
    kSgFOR,
    kSgDAT,
    kSgANY,
    kSgGEN,
};
enum MDLSGroupSubtype : int32_t { kSstCOP = 0, kSstALT, kSstRAN, kSstBLO };

struct MDLSGroup {
    int32_t fileNumber = 0;
    int32_t type = kSgSUP;
    int32_t subtype = kSstCOP;
    int32_t labelNumber = 0;
    int32_t connectivity = 0; // 0 "HH ", 1 "HT ", 2 "EU "
    bool expanded = false;
    std::vector<int32_t> atoms;
    std::vector<int32_t> crossingBonds;
    std::vector<int32_t> parentAtoms;
    std::string subscript;
    int32_t correspondence[3] = {0, 0, 0};
    std::vector<double> displayCoords; // x1 y1 x2 y2 per bracket
    std::vector<MDLBondVector> bondVectors;
    std::string fieldName;
    char fieldType = 0;
    std::string units;
    char queryType = 0;
    std::string queryOperator;
    double displayX = 0.0, displayY = 0.0;
    char displayChars[3] = {0, 0, 0};
    int32_t displayLength = 0;
    char displayChars2[2] = {0, 0};
    std::vector<std::string> data;
    int32_t parentSGroup = 0;
    int32_t componentNumber = 0;
    int32_t bracketStyle = 0; // 0 square, 1 round
};

class MolfileToSVX;

// One connection table.
class MDLConnTab {
public:
    MDLConnTab() = default;
    MDLConnTab(const MDLConnTab&) = default;
    MDLConnTab& operator=(const MDLConnTab&) = default;
    virtual ~MDLConnTab() = default;

    // Converts the attached R-groups; a plain table has none.
    virtual void ConvertRGroups(MolfileToSVX&) const {}

    // Records by 1-based number; any other number gives a blank record.
    const MDLAtom& Atom(int32_t number) const;
    const MDLBond& Bond(int32_t number) const;
    MDLAtom* AtomPtr(int32_t number);
    bool ValidAtom(int32_t number) const { return number >= 1 && number <= int32_t(atoms.size()); }
    bool ValidBond(int32_t number) const { return number >= 1 && number <= int32_t(bonds.size()); }

    int32_t atomCount = 0;
    int32_t bondCount = 0;
    int32_t atomListCount = 0;
    bool chiral = false;
    int32_t stextCount = 0;
    int32_t componentCount = 0; // the counts line's field less one
    int32_t reactantCount = 0, productCount = 0, intermediateCount = 0;
    int32_t version = 0; // 0 unknown, 1 V2000, 2 V3000
    std::vector<MDLAtom> atoms;
    std::vector<MDLBond> bonds;
    std::vector<MDLSText> stexts;
    std::vector<MDLRLogic> rlogic;
    std::vector<MDLSGroup> sgroups;
    std::map<int32_t, int32_t> atomMap; // interchange object ID -> atom number
};

// An R-group: its number in the file and its member tables.
struct MDLRGroup {
    int32_t number = 0;
    std::vector<MDLConnTab> members;
};

// A molfile or R-group file.
class MDLMolFile : public MDLConnTab {
public:
    void ConvertRGroups(MolfileToSVX& conversion) const override;

    std::string nameLine;
    std::string programLine;
    std::string commentLine;
    std::vector<MDLRGroup> rgroups;
};

// A reaction file.
class MDLRxnFile {
public:
    std::string header;
    std::string header2;
    int32_t reactantCount = 0;
    int32_t productCount = 0;
    std::vector<MDLMolFile> reactants;
    std::vector<MDLMolFile> products;
};

// The code of an S-group type or subtype text; throws std::runtime_error
// "unexpected code" for a text outside the table.
int32_t MDL_SGroupTypeCode(const std::string& text);
int32_t MDL_SGroupSubtypeCode(const std::string& text);
// The text of a type code, "GEN" outside the table.
const char* MDL_SGroupTypeText(int32_t code);

// Builds "M  " property lines of one tag: at most 8 (atom, value) entries a line.
class MDLPropertyLine {
public:
    explicit MDLPropertyLine(const char* tag) : m_tag(tag) {}
    void Add(int32_t atom, int32_t value);
    // The lines, each ended by eol; empty without entries.
    std::string Text(const std::string& eol) const;

private:
    static constexpr size_t kEntriesPerLine = 8;
    std::string m_tag;
    std::vector<int32_t> m_values; // atom, value pairs
};

// A number right-aligned in width columns. A number wider than its columns would move every field
// after it (and the reader would take it and them for other values): it raises std::runtime_error
// with the message of the export that fails.
std::string MDL_Field(int32_t value, int width = 3);
// A real with four decimals, right-aligned in 10 columns.
std::string MDL_Real(double value);
