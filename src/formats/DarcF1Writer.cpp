// Writing DARC-F1 data: the model built from an interchange document, and
// its plain (0) or query (1) form as bytes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "core/kvIsotopes.h"
#include "core/kvPeriodicTable.h"
#include "formats/DarcF1File.h"
#include "formats/AromaticKekule.h"
#include "formats/FormatShared.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

// One use of a G-group by a pseudo-atom "G" and the slot number.
struct F1GroupUse {
    // Slot and group are equal until a G-group is used again. With three slots in being, a second
    // use of group 2 gets slot 4 and group 2, and FillUseSlots later copies group 2 into slot 4.
    int32_t slot = 0;           // the number written after "G"
    int32_t group = 0;          // the G-group used
    int32_t structureIndex = 0; // the structure holding the pseudo-atom
    int32_t atom = 0;           // the pseudo-atom's number
    // Order matters here: entry j is matched with entry j of each attachment list of the group,
    // and CheckAttachments throws when the lengths differ.
    std::vector<int32_t> bondIDs;
};

// What the file-level steps of building need from the fragments.
struct F1WriteTables {
    std::map<uint32_t, int32_t> groupNumbers; // group object ID -> number
    // Group numbers start at 1, which leaves 0 to mean free. The vector grows when AddNode meets a
    // repeated use and when MakeGroup claims a new number.
    std::vector<int32_t> useSlots;            // slot i - 1 -> G-group it holds, 0 free
    std::vector<F1GroupUse> uses;
    // Per fragment being added.
    std::map<uint32_t, int32_t> nodeAtoms; // node ID -> atom number, 0 external point
    // These nodes get no atom of their own. AddBonds looks them up here and adds them to the
    // neighbour's hydrogenIsotopes instead of writing a bond.
    std::map<uint32_t, int32_t> isotopeHydrogens; // D (2) and T (3) node IDs
    // The pairs keep the numbers given before Renumber runs, so a reader has to add the
    // structure's delta. They outlive the fragment that made them, because CheckAttachments looks
    // bonds up by ID at the very end.
    std::map<uint32_t, std::pair<int32_t, int32_t>> bondAtoms; // bond ID -> its atoms as first numbered
    std::map<int32_t, int32_t> deltas; // structure index -> shift of its first numbers
    std::map<uint32_t, int32_t> ratios; // fragment ID -> ratio value
    // The number is that of the pseudo-atom. AddNode only queues these nodes; AddFragment turns
    // them into G-groups once the bonds are done.
    std::vector<std::pair<const SVXNode*, int32_t>> groupNodes; // element lists, anonymous groups
    std::vector<const SVXNode*> nicknames;           // nodes standing for their fragments
    std::map<uint32_t, int32_t> expansionPartners;   // external point of a nickname -> outer atom
    int32_t expanding = 0;                           // depth of nickname expansion
    std::vector<std::pair<uint32_t, int32_t>> partners; // external point -> partner atom
};

namespace {

// Checked for the query form only, as the plain form writes no G-groups.
constexpr int32_t kMaxGroups = 20;
constexpr int32_t kMaxGroupAtoms = 999;
// The largest value a signed 16-bit word can hold. It caps coordinates, ratios and the record
// counts written ahead of lists.
constexpr int32_t kMaxWord = 32767;
// 256 * 127 is 32512, which leaves 255 for the code and topology before the negated word would
// pass the signed 16-bit range.
constexpr int32_t kMaxConnectionIndex = 127;

// InTable searches for the key between two bars, so the bars at both ends of the string are
// needed, and a new entry must be closed by one too. Thus "c1" finds "|c1|" and never the start of
// "|c10|".
const char* const kGroupTable = "|me|co2|cs2|ace|no2|cn|so3|po3|po4|et|npr|nbu|ipr|ibu|sbu|tbu|ph|so2|co1|obe|mbe|pbe|"
                                "c1|c2|c3|c4|c5|c6|c7|c8|c9|c10|c11|c12|c13|c14|c15|c16|c17|c18|c19|c20|";
const char* const kAminoAcids = "|abu|ala|arg|asn|asp|asu|cys|gln|glp|glu|gly|hcy|his|hse|ile|leu|lys|met|nle|nva|"
                                "orn|phe|pro|sar|ser|sta|thr|trp|tyr|val|";

struct WrittenNameBit {
    const char* name;
    int32_t bit;
};

// AddNode tries these as endings of a nickname, one after another, and ORs their bits together, so
// the bits must stay distinct.
const WrittenNameBit kWrittenQualifiers[] = {
    {"MON", 0x2000}, {"FU", 0x1000},  {"LO", 0x0400},  {"MID", 0x0200}, {"HI", 0x0100},
    {"UNS", 0x0020}, {"SAT", 0x0010}, {"BRA", 0x0002}, {"STR", 0x0001},
};

struct Prefix {
    const char* text;
    int32_t value;
    // The label must have more characters than this, so a bare "L-" stays as text instead of
    // becoming empty.
    size_t longerThan;
};

// No prefix here begins another one, so the order of the rows does not affect which one matches.
const Prefix kPrefixes[] = {
    {"L-", 0, 2}, {"l-", 0, 2}, {"D-", 1, 2}, {"d-", 1, 2},
    {"DL-", 2, 3}, {"dl-", 2, 3}, {"Dl-", 2, 3}, {"dL-", 2, 3},
};

struct OrderCode {
    int32_t order, code;
};

// An order that is not listed, 1 among them, becomes F1Code::Single in CodeOf.
const OrderCode kOrderCodes[] = {
    {2, F1Code::Double}, {3, F1Code::SingleOrDouble}, {4, F1Code::Triple}, {256, F1Code::Triple},
    {128, F1Code::Aromatic}, {129, F1Code::SingleOrAromatic}, {130, F1Code::DoubleOrAromatic},
};

struct DisplayStereo {
    int32_t display, stereo;
};

// Bond displays (Bold, wedges, wavy, hashes, dots) and their stereo values.
const DisplayStereo kDisplayStereo[] = {
    {5, F1Stereo::Wedged}, {6, F1Stereo::Wedged}, {7, F1Stereo::Wedged}, {9, F1Stereo::Wedged},
    {10, F1Stereo::Wedged}, {8, F1Stereo::Wavy},  {11, F1Stereo::Wavy},  {12, F1Stereo::Wavy},
    {1, F1Stereo::Hashed}, {2, F1Stereo::Hashed}, {3, F1Stereo::Hashed}, {4, F1Stereo::Hashed},
    {13, F1Stereo::Hashed}, {14, F1Stereo::Hashed},
};

// Displays named at the end node: begin and end swap first.
bool EndDisplay(int32_t display)
{
    return display == 4 || display == 7 || display == 10 || display == 12;
}

// Writes the low byte first. Negative values get 65536 added because division rounds toward zero:
// for -300, -300 / 256 would give -1 and a high byte of 255, whereas 65236 / 256 gives the right
// 254. Bits above the lowest 16 are dropped.
void PutWord(std::string& out, int32_t value)
{
    const int32_t v = value < 0 ? value + 65536 : value;
    out += char(value & 0xFF);
    out += char((v / 256) & 0xFF);
}

// Cuts longer text and pads shorter text with blanks, so the result has exactly width characters
// and the fields after it keep their positions.
std::string Fixed(const std::string& text, size_t width)
{
    std::string result = text.substr(0, width);
    result.resize(width, ' ');
    return result;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A key that itself contains a bar could match across two entries, as "me|co2" would, so AddNode
// rejects such labels before calling. An empty key searches for "||", which neither table
// contains.
bool InTable(const char* table, const std::string& key)
{
    return std::string(table).find("|" + key + "|") != std::string::npos;
}

// Only a single text child counts as the label. With none or several the node is treated as
// unlabelled, unless it is a generic nickname, which supplies its own name.
std::string LabelText(const SVXNode& node)
{
    const SVXChildRange texts = node.FindChildrenByTag(SVXObj::Text);
    if (std::distance(texts.begin(), texts.end()) == 1)
        return static_cast<const SVXText*>(texts.begin()->second.get())->Text.str;
    return node.NodeType == SVXNodeType::GenericNickname ? node.Details().GenericNickname : std::string();
}

// The cast is unchecked, so T must be the class that goes with the tag. The pointers are borrowed
// from the parent, which must outlive the result.
template <class T> std::vector<const T*> Children(const SVXObject& parent, uint16_t tag)
{
    std::vector<const T*> result;
    for (const auto& entry : parent.FindChildrenByTag(tag))
        result.push_back(static_cast<const T*>(entry.second.get()));
    return result;
}

int32_t CodeOf(const SVXBond& bond)
{
    if (bond.Order == SVXBond::kAnyOrder || (bond.Order & 0xFFFF) == 0xFFFF) return F1Code::AnyBits;
    for (const OrderCode& row : kOrderCodes)
        if (row.order == bond.Order) return row.code;
    return F1Code::Single;
}

// 0 is a real setting, ring or chain, so an unset topology needs -1. F1File::Serialize replaces
// that -1 from the ring test when it writes the query form.
int32_t TopologyOf(int32_t svx)
{
    switch (svx) {
    case 1: return 2;  // Ring
    case 2: return 1;  // Chain
    case 3: return 0;  // RingOrChain
    default: return -1;
    }
}

int32_t Truncate(double value)
{
    // Written as a negated comparison so that NaN also ends up here; converting NaN to an integer
    // would be undefined.
    if (!(value > -kMaxWord)) return -kMaxWord;
    return value > kMaxWord ? kMaxWord : static_cast<int32_t>(value);
}

// The hydrogens an element node carries when NumHydrogens is not given: the
// carbon rule for an unlabelled carbon, else the element's implied valence
// less its bonds (less the radical's electrons).
int32_t ImpliedHydrogens(const SVXNode& node, bool labelled)
{
    const int32_t bonds = SVXNode_ValenceSum(node, false);
    // An unlabelled carbon with two single bonds gets 4 - 2 = 2 hydrogens. This return comes
    // before the radical is considered.
    if (node.Element == 6 && !labelled) return std::max(4 - bonds, 0);
    const int32_t valence = SVXNode_ValenceSum(node, true);
    // A negative valence counts as no implied valence and gives no hydrogens. With valence 3, one
    // bond and radical 2 the count is 3 - 1 - 1 = 1; the final max keeps crowded atoms at 0.
    int32_t count = valence < 0 ? 0 : valence - bonds;
    const int32_t radical = node.Details().Radical;
    count -= radical == 1 || radical == 3 ? 2 : radical == 2 ? 1 : 0;
    return std::max(count, 0);
}

// Three outcomes must be kept apart: a positive atom number, 0 for an open external connection
// point, and -1 for a node without an atom. AddBonds keeps a bond that ends at 0 but drops one
// that ends at -1.
int32_t AtomOf(const F1WriteTables& tables, const SVXNode* node)
{
    if (!node) return -1;
    auto found = tables.nodeAtoms.find(node->GetObjectID());
    return found == tables.nodeAtoms.end() ? -1 : found->second;
}

// A record is 8 bytes: two letters and three words. F1File::Serialize relies on that size to count
// the records, so a longer record would break the count.
std::string Keyword(const char* name, int32_t structure, int32_t atom, int32_t value)
{
    std::string out(name, 2);
    PutWord(out, structure);
    PutWord(out, atom);
    PutWord(out, value);
    return out;
}

// Every structure of a page, those in groups after the page's own.
std::vector<const SVXFragment*> PageFragments(const SVXObject& page);

} // namespace

// ---- serialising ----

std::string F1Atom::Serialize(int32_t form) const
{
    // The formula text wins over the symbol, the symbol over the element number, and a bare atom
    // is written as C. What is chosen is raised to upper case and cut or padded to four
    // characters.
    std::string text = !formulaText.empty() ? formulaText : !symbolText.empty() ? symbolText
                       : element > 0 ? Elements_GetByNumber(element).Symbol() : std::string("C");
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string out = Fixed(text, 4);
    // Charge and radical flag share a word: charge -1 with a radical gives 1000 - 1 = 999.
    PutWord(out, charge + 1000 * radical);
    // Hydrogens sit in the high byte and free sites in the low one, so 3 hydrogens with 1 free
    // site give 769. The plain form leaves the word at 0.
    PutWord(out, form == 0 ? 0 : 256 * hydrogenCount + freeSites);
    PutWord(out, Truncate(x));
    PutWord(out, Truncate(y));
    PutWord(out, int32_t(bonds.size()));
    for (const F1Bond& bond : bonds) {
        PutWord(out, bond.partner);
        // In the plain form a code not named below is written as 4, and so is an aromatic bond
        // whose Kekule order is not 2. In the query form the code itself is kept.
        if (form == 0) {
            // The plain form has no aromatic bond: its Kekule form is written.
            const int32_t word = bond.kekuleOrder == 2 && bond.code == F1Code::Aromatic ? 32
                                 : bond.code == F1Code::Double         ? 32
                                 : bond.code == F1Code::Triple       ? 128
                                 : bond.code == F1Code::PairedFirst  ? 20
                                 : bond.code == F1Code::PairedSecond ? 28
                                                                     : 4;
            PutWord(out, word);
        } else {
            // Multiplying the code by 4 leaves the two low bits for topology, which runs from 0 to
            // 2.
            const int32_t value = 4 * bond.code + std::max(bond.topology, 0);
            // The word holds -(256 * index + value), so an index up to 127.
            if (bond.connectionIndex > kMaxConnectionIndex)
                throw ffBinaryError("No more than 127 connections per Alt Group are allowed in F1 files.");
            // The sign tells a reader that the bond leads to a numbered connection. Value 6 at
            // connection 2 becomes -(512 + 6) = -518, while the same bond inside the structure is
            // written as 6.
            PutWord(out, bond.connectionIndex >= 1 ? -(256 * bond.connectionIndex + value) : value);
        }
        PutWord(out, bond.stereo);
    }
    return out;
}

std::string F1Atom::KeywordRecords(int32_t form, int32_t structureIndex) const
{
    std::string out;
    if (isotopeMass != 0) out += Keyword("AM", structureIndex, number, isotopeMass);
    if (hydrogenIsotopes != 0) out += Keyword("DT", structureIndex, number, hydrogenIsotopes);
    if (qualifiers != 0) out += Keyword("CR", structureIndex, number, qualifiers);
    // A valence of 0 is meaningful, so unlike the other fields this one is tested against -1, the
    // value DativeCode sets to suppress the record.
    if (form == 0 && abnormalValence >= 0) out += Keyword("AV", structureIndex, number, abnormalValence);
    if (form == 0 && configurationPrefix != 0) out += Keyword("PC", structureIndex, number, configurationPrefix);
    if (form != 0 && translation != 0) out += Keyword("TR", structureIndex, number, translation);
    return out;
}

std::string F1Structure::Serialize(int32_t form) const
{
    // In the query form F1File::Serialize also sends the main structure through here, so the limit
    // of 999 applies to it as well as to the G-groups.
    if (form != 0 && atoms.size() > size_t(kMaxGroupAtoms))
        throw ffBinaryError("No more than 999 atoms per Alt Group are allowed in F1 files.");
    if (atoms.size() > size_t(kMaxWord)) throw ffBinaryError("No more than 32767 atoms are allowed in F1 files.");
    std::string out;
    PutWord(out, index);
    PutWord(out, int32_t(atoms.size()));
    for (const F1Atom& atom : atoms)
        out += atom.Serialize(form);
    return out;
}

std::string F1Structure::KeywordRecords(int32_t form) const
{
    std::string out;
    for (const F1Atom& atom : atoms)
        out += atom.KeywordRecords(form, index);
    return out;
}

std::string F1GroupAttachment::Serialize() const
{
    std::string out;
    for (int32_t value : {groupIndex, groupAtom, userIndex, userAtom})
        PutWord(out, value);
    return out;
}

std::string F1VariableAttachment::Serialize() const
{
    std::string out;
    PutWord(out, structureIndex);
    PutWord(out, atom);
    PutWord(out, int32_t(atoms.size()));
    for (int32_t number : atoms)
        PutWord(out, number);
    return out;
}

// Writes the header, the structures, the attachment records, the keyword records and the closing
// part in a fixed order. Each list is preceded by its count, so a section cannot be left out
// without writing a zero in its place.
std::string F1File::Serialize(int32_t form) const
{
    const bool query = form != 0;
    if (query && groups.size() > size_t(kMaxGroups))
        throw ffBinaryError("No more than 20 Alt Groups are allowed in F1 files.");
    if (groupAttachments.size() > size_t(kMaxWord) || variableAttachments.size() > size_t(kMaxWord))
        throw ffBinaryError("Too many records for an F1 file.");
    // Works on copies, because the next step fills in topologies for the query form and this const
    // method must leave the model with its unset marks.
    std::vector<F1Structure> structures{main};
    if (query) structures.insert(structures.end(), groups.begin(), groups.end());
    if (query)
        for (F1Structure& s : structures)
            for (F1Atom& atom : s.atoms)
                for (F1Bond& bond : atom.bonds)
                    if (bond.topology < 0) bond.topology = s.BondInRing(bond) >= 2 ? 2 : 1;

    std::string out = Fixed(programID, 12);
    // Both branches yield 12 bytes, 8 + 4 or 12, so the date begins at the same offset in either
    // form.
    out += query ? Fixed(shortName, 8) + Fixed(formMarker, 4) : Fixed(documentName, 12);
    out += Fixed(date, 12);
    PutWord(out, query ? std::min(21, int32_t(groups.size()) + 1) : 0);
    if (!query && main.atoms.empty()) {
        for (int i = 0; i < 5; ++i)
            PutWord(out, 0);
        return out + "$$$$";
    }
    for (const F1Structure& s : structures)
        out += s.Serialize(form);
    if (query) {
        PutWord(out, int32_t(groupAttachments.size()));
        for (const F1GroupAttachment& record : groupAttachments)
            out += record.Serialize();
    } else {
        PutWord(out, 0);
    }
    PutWord(out, int32_t(variableAttachments.size()));
    for (const F1VariableAttachment& record : variableAttachments)
        out += record.Serialize();
    // Collected into a separate string first, since the number of records has to be written before
    // the records themselves.
    std::string keywords;
    if (!query && main.racemic) keywords += Keyword("RA", 0, 0, 0);
    for (const F1Structure& s : structures)
        keywords += s.KeywordRecords(form);
    if (keywords.size() / 8 > size_t(kMaxWord)) throw ffBinaryError("Too many records for an F1 file.");
    PutWord(out, int32_t(keywords.size() / 8));
    out += keywords;
    if (!query) {
        PutWord(out, int32_t(main.ratios.size()));
        for (int32_t ratio : main.ratios) {
            PutWord(out, ratio);
            PutWord(out, ratio);
        }
    } else {
        for (int i = 0; i < 3; ++i)
            PutWord(out, 1);
    }
    return out + "$$$$";
}

// ---- building from a document ----

namespace {

// A label that only shows its element with hydrogens and charge ("Na+", "OH",
// "NH3+", "O--"), perhaps after the atom's own mass number ("13CH3",
// "15NH2"): the atom is written as the element, its charge, hydrogens and
// isotope going in their own fields (the four-character atom text would cut
// the label short).
bool LabelOfElement(const std::string& label, int32_t element, int32_t isotope)
{
    const std::string symbol = Elements_GetByNumber(element).Symbol();
    size_t mass = 0;
    while (mass < label.size() && std::isdigit(static_cast<unsigned char>(label[mass])))
        ++mass;
    // Leading digits are accepted only when they repeat the atom's own isotope. "13CH3" passes for
    // isotope 13, but fails when no isotope is set, because the label would then say something the
    // fields do not.
    if (mass > 0 && (isotope <= 0 || label.substr(0, mass) != std::to_string(isotope))) return false;
    if (label.compare(mass, symbol.size(), symbol) != 0) return false;
    size_t at = mass + symbol.size();
    // For hydrogen itself a following H is not taken as a hydrogen count, so "HH" is rejected by
    // the final test.
    if (at < label.size() && label[at] == 'H' && symbol != "H") {
        ++at;
        while (at < label.size() && std::isdigit(static_cast<unsigned char>(label[at])))
            ++at;
    }
    // This second run of digits takes the charge number in a label such as "Na2+", where no H came
    // before it.
    while (at < label.size() && std::isdigit(static_cast<unsigned char>(label[at])))
        ++at;
    while (at < label.size() && (label[at] == '+' || label[at] == '-'))
        ++at;
    // Leftover characters mean that the label shows more than the element. "COOH" stops after the
    // C, at index 1 of 4, and so keeps its own text.
    return at == label.size();
}

} // namespace

// The returned reference lasts only until the next Append on this structure, which may move the
// vector. AddNode works out numbers for its records by the same formula beforehand, so nothing may
// be appended in between.
F1Atom& F1Structure::Append(F1Atom atom)
{
    atom.number = int32_t(atoms.size()) + atomOffset + 1;
    atoms.push_back(std::move(atom));
    atomCount = int32_t(atoms.size());
    return atoms.back();
}

// Turns one node into one atom and notes its number in nodeAtoms. Some nodes return early without
// an atom: unlabelled D and T, excluding element lists, element list nicknames, external points,
// and nicknames to be expanded. With counting set, no group uses, variable attachments or
// nicknames are recorded, since NumberGroups only wants the number of atoms.
void F1Structure::AddNode(const SVXNode& node, F1File& file, F1WriteTables& tables, bool counting)
{
    const uint32_t id = node.GetObjectID();
    F1Atom atom;
    std::string text = LabelText(node);
    const bool labelled = !text.empty();
    atom.element = node.Element >= 1 && node.Element <= 103 ? node.Element : 6;
    // FreeSites gives the count directly. The other kinds give a total, from which the existing
    // bonds are taken: a total of 4 on a node with 3 bonds leaves 1, and never less than 0.
    if (node.Details().SubstituentKind == SVXProp::FreeSites)
        atom.freeSites = node.Details().SubstituentCount;
    else if (node.Details().SubstituentKind != 0)
        atom.freeSites = std::max(int32_t(node.Details().SubstituentCount) - int32_t(node.bonds.size()), 0);
    const int32_t translation = node.Details().Translation;
    atom.translation = translation == 1 ? 30 : translation == 2 ? 3 : translation == 3 ? 44 : 0;
    // The prefix goes before the table lookups so that they see the bare name. "D-Ala" stores
    // prefix 1 and leaves "Ala", which is then found among the amino acids and finally written as
    // "ALA ".
    for (const Prefix& prefix : kPrefixes)
        if (text.size() > prefix.longerThan && text.compare(0, std::string(prefix.text).size(), prefix.text) == 0) {
            atom.configurationPrefix = prefix.value;
            text = text.substr(std::string(prefix.text).size());
            break;
        }
    int32_t type = node.NodeType;
    const bool amino = text.size() == 3 && text.find('|') == std::string::npos && InTable(kAminoAcids, Lower(text));
    if (amino) type = SVXNodeType::Element;
    // Only the first three characters are lowered for the lookup, so "CO2" is found as "co2". A
    // name that is not found becomes "X?", but Formula and GenericNickname nodes still print their
    // label, as formulaText takes precedence over symbolText.
    if (node.Element == 0 && !amino && text.size() > 1 && text.find('|') == std::string::npos) {
        const std::string key = Lower(text.substr(0, 3)) + text.substr(std::min<size_t>(3, text.size()));
        if (InTable(kGroupTable, key))
            type = SVXNodeType::Element;
        else text = "X?";
    }
    atom.symbolText = text;
    // Positions are fixed-point numbers with 16 fraction bits, so 131072 means 2.0. The y axis is
    // turned over here, and later steps that place atoms must allow for it.
    if (node.KnownPosition()) {
        // Negated in 64 bits: the most negative position has no positive int32_t.
        atom.x = node.Position().x / 65536.0;
        atom.y = double(-int64_t(node.Position().y)) / 65536.0;
    }
    switch (type) {
    case SVXNodeType::Element: {
        atom.charge = SVXNode_IntegerCharge(node);
        atom.radical = node.Details().Radical >= 1 && node.Details().Radical <= 3 ? 1 : 0;
        atom.isotopeMass = node.Details().Isotope;
        // node.NodeType is tested rather than type, because type was also set to Element for known
        // groups such as "Ph", whose text has to survive. A label like "NH3+" on a nitrogen is
        // reduced to "N".
        if (!labelled || (!amino && node.NodeType == SVXNodeType::Element && LabelOfElement(text, atom.element, atom.isotopeMass)))
            atom.symbolText = Elements_GetByNumber(atom.element).Symbol();
        // The absolute charge is added to the bond sum: charge +1 with a sum of 4 gives 5.
        if (node.Details().AbnormalValence)
            atom.abnormalValence = std::abs(atom.charge) + SVXNode_ValenceSum(node, false);
        atom.hydrogenCount = node.NumHydrogens >= 0 ? node.NumHydrogens : ImpliedHydrogens(node, labelled);
        // Only an unlabelled D or T is folded into its neighbour. A labelled one goes on and
        // becomes an ordinary atom.
        if (node.Element == 1 && (node.Details().Isotope == 2 || node.Details().Isotope == 3) && !labelled) {
            tables.isotopeHydrogens[id] = node.Details().Isotope;
            return;
        }
        break;
    }
    case SVXNodeType::ElementList:
    case SVXNodeType::AnonymousAlternativeGroup:
        if (type == SVXNodeType::ElementList && node.Details().ElementListExcludes) return;
        // A pseudo-atom "G" and the number of the G-group made from it later.
        atom.symbolText = "G";
        atom.formulaText.clear();
        // This is the number that Append will give the atom below, taken early because the atom
        // does not exist yet.
        tables.groupNodes.emplace_back(&node, int32_t(atoms.size()) + atomOffset + 1);
        break;
    case SVXNodeType::ElementListNickname:
    case SVXNodeType::ExternalConnectionPoint:
        if (type == SVXNodeType::ExternalConnectionPoint) {
            auto partner = tables.expansionPartners.find(id);
            // During nickname expansion the point takes the number of the atom outside, so inner
            // bonds attach to it directly. Otherwise 0 marks it as an open connection.
            tables.nodeAtoms[id] = partner == tables.expansionPartners.end() ? 0 : partner->second;
        }
        return;
    case SVXNodeType::Formula:
    case SVXNodeType::GenericNickname:
        atom.formulaText = LabelText(node);
        // Endings are peeled off until none matches or fewer than four characters remain.
        // "ARYFUMON" loses MON, then FU, leaving "ARY" with bits 0x2000 | 0x1000 = 0x3000; in
        // "ARY;MON" the semicolon is dropped on the way.
        while (type == SVXNodeType::GenericNickname && atom.formulaText.size() >= 4) {
            std::string& f = atom.formulaText;
            if (f.back() == ';') {
                f.pop_back();
                continue;
            }
            const WrittenNameBit* found = nullptr;
            for (const WrittenNameBit& q : kWrittenQualifiers)
                if (f.size() >= std::string(q.name).size() &&
                    f.compare(f.size() - std::string(q.name).size(), std::string::npos, q.name) == 0) {
                    found = &q;
                    break;
                }
            if (!found) break;
            f.resize(f.size() - std::string(found->name).size());
            atom.qualifiers |= found->bit;
        }
        break;
    case SVXNodeType::MultiAttachment:
        atom.formulaText = "#";
        break;
    case SVXNodeType::VariableAttachment: {
        atom.symbolText = "#";
        if (!counting) {
            F1VariableAttachment record;
            record.structureIndex = index;
            record.atom = int32_t(atoms.size()) + atomOffset + 1;
            // The minus sign separates node IDs from atom numbers, which are positive. AddFragment
            // relies on it to see which entries still need to be resolved.
            for (int32_t attached : node.Details().Attachments)
                record.atoms.push_back(-attached); // node IDs, resolved after the bonds
            file.variableAttachments.push_back(std::move(record));
        }
        break;
    }
    case SVXNodeType::NamedAlternativeGroup: {
        auto known = tables.groupNumbers.find(uint32_t(node.Details().AltGroupID));
        if (counting || node.Details().AltGroupID == 0) {
            atom.formulaText = LabelText(node);
        } else if (known == tables.groupNumbers.end()) {
            atom.symbolText = "G";
        } else {
            int32_t slot = known->second;
            // The first use takes the group's own slot. A later one appends a slot that names the
            // same group, and FillUseSlots gives it a copy, so that every use has atoms of its
            // own.
            if (size_t(slot) <= tables.useSlots.size() && tables.useSlots[size_t(slot - 1)] == 0) {
                tables.useSlots[size_t(slot - 1)] = slot;
            } else {
                tables.useSlots.push_back(known->second);
                slot = int32_t(tables.useSlots.size());
            }
            atom.symbolText = "G" + std::to_string(slot);
            F1GroupUse use{slot, known->second, index, int32_t(atoms.size()) + atomOffset + 1, {}};
            for (int32_t bond : node.Details().BondOrdering)
                use.bondIDs.push_back(bond);
            // Without an explicit ordering just the first bond is used, whereas MakeGroup takes
            // all bonds in that case.
            if (use.bondIDs.empty() && !node.bonds.empty())
                use.bondIDs.push_back(int32_t(node.bonds.front()->GetObjectID()));
            tables.uses.push_back(use);
        }
        break;
    }
    default:
        if (!node.FindChildrenByTag(SVXObj::Fragment).empty()) {
            // Expansion waits until all nodes of the fragment have numbers, because ExpandNickname
            // has to look up the atoms across the nickname's bonds.
            if (!counting) tables.nicknames.push_back(&node);
            return;
        }
        break;
    }
    if (atom.symbolText.empty() && atom.formulaText.empty()) atom.symbolText = "C";
    F1Atom& added = Append(atom);
    tables.nodeAtoms[id] = added.number;
    if (labelled || node.Details().HydrogenDotOrDash == 0 || counting) return;
    // An H-dot or H-dash becomes an explicit hydrogen in the open direction.
    if (added.hydrogenCount >= 1) --added.hydrogenCount;
    int32_t distance = 0;
    const double angle = SVXNode_OpenDirection(node, &distance);
    F1Atom hydrogen;
    hydrogen.element = 1;
    hydrogen.symbolText = "H";
    hydrogen.x = added.x + distance / 65536.0 * std::cos(angle);
    // Subtracted because added.y is already turned over from the page's direction.
    hydrogen.y = added.y - distance / 65536.0 * std::sin(angle);
    const int32_t stereo =
        node.Details().HydrogenDotOrDash == SVXProp::HDot ? F1Stereo::Wedged : F1Stereo::Hashed;
    // Copied out because the Append below may reallocate the atoms and leave the reference "added"
    // dangling; the atom is reached again through its number.
    const int32_t self = added.number;
    F1Atom& h = Append(hydrogen);
    atoms[size_t(self - atomOffset - 1)].bonds.push_back(F1Bond{self, h.number, F1Code::Single, stereo, 0, -1});
    // Both ends hold an entry for the bond. The factor marks the stereo value as seen from the
    // second atom, the same convention AddBonds follows.
    h.bonds.push_back(F1Bond{h.number, self, F1Code::Single, stereo * F1Stereo::SecondAtomFactor, 0, -1});
}

// The steps depend on each other: nodes get numbers, nicknames need those numbers for their outer
// atoms, bonds need the atoms, and attachments and G-groups need the bonds. The tables cleared
// here belong to one fragment, so callers that recurse must save them first.
void F1Structure::AddFragment(const SVXFragment& fragment, F1File& file, F1WriteTables& tables, bool counting)
{
    tables.nodeAtoms.clear();
    tables.isotopeHydrogens.clear();
    tables.partners.clear();
    tables.groupNodes.clear();
    tables.nicknames.clear();
    for (const SVXNode* node : Children<SVXNode>(fragment, SVXObj::Node))
        AddNode(*node, file, tables, counting);
    // A copy, because expanding a nickname calls AddFragment again, which clears the list being
    // walked.
    const std::vector<const SVXNode*> nicknames = tables.nicknames;
    for (const SVXNode* nickname : nicknames)
        ExpandNickname(*nickname, file, tables);
    AddBonds(fragment, tables);
    if (counting) return;
    for (F1VariableAttachment& record : file.variableAttachments) {
        if (record.structureIndex != index) continue;
        std::vector<int32_t> numbers;
        for (int32_t number : record.atoms) {
            // Positive entries were resolved when an earlier fragment of this structure was added,
            // and they stay as they are. A node that has no atom is dropped from the list.
            if (number > 0) {
                numbers.push_back(number);
                continue;
            }
            auto found = tables.nodeAtoms.find(uint32_t(-number));
            if (found != tables.nodeAtoms.end() && found->second > 0) numbers.push_back(found->second);
        }
        record.atoms = numbers;
    }
    for (const SVXGraphic* graphic : Children<SVXGraphic>(fragment, SVXObj::Graphic))
        if (graphic->GraphicType == 7 && graphic->SymbolType == 10) racemic = true;
    // Inside a nickname the external points are joined to the surrounding atoms, so they are no
    // open ends of this structure and must not add a list.
    if (tables.expanding == 0) AddAttachmentList(fragment, tables);
    // Copied for the same reason as the nicknames. The pseudo-atom's pointer stays valid during
    // MakeGroup, which appends to a structure of its own and not to this one.
    const std::vector<std::pair<const SVXNode*, int32_t>> groupNodes = tables.groupNodes;
    for (const auto& [node, number] : groupNodes)
        if (F1Atom* pseudo = FindAtom(number)) MakeGroup(*node, *pseudo, file, tables);
}

// The fragments of a nickname take its place; their external connection
// points, in connection order, stand for the atoms across its bonds in order.
void F1Structure::ExpandNickname(const SVXNode& node, F1File& file, F1WriteTables& tables)
{
    if (tables.expanding >= 32) return; // nicknames nested beyond reason
    std::vector<int32_t> outer;
    std::vector<int32_t> bondIDs(node.Details().BondOrdering.begin(), node.Details().BondOrdering.end());
    if (bondIDs.empty())
        for (const SVXBond* bond : node.bonds)
            bondIDs.push_back(int32_t(bond->GetObjectID()));
    for (int32_t id : bondIDs)
        for (const SVXBond* bond : node.bonds)
            if (int32_t(bond->GetObjectID()) == id) {
                const SVXNode* other = bond->BeginNode() == &node ? bond->EndNode() : bond->BeginNode();
                // The entry may be -1 or 0 when the neighbour has no atom here. It is stored all
                // the same, so that the positions still line up with the connection points.
                outer.push_back(AtomOf(tables, other));
            }
    // The recursive AddFragment overwrites the per-fragment tables, which the outer fragment still
    // needs for its bonds. Group uses, slots and bond atoms gather over the whole file, so they
    // are carried across the restore; the depth count falls back with the rest.
    const F1WriteTables saved = tables;
    ++tables.expanding;
    for (const SVXFragment* fragment : Children<SVXFragment>(node, SVXObj::Fragment)) {
        std::vector<int32_t> points(fragment->ConnectionOrder.begin(), fragment->ConnectionOrder.end());
        if (points.empty())
            for (const SVXNode* inner : Children<SVXNode>(*fragment, SVXObj::Node))
                if (inner->NodeType == SVXNodeType::ExternalConnectionPoint)
                    points.push_back(int32_t(inner->GetObjectID()));
        tables.expansionPartners.clear();
        // If the nickname hangs on atom 3, its first point maps to 3, and an inner bond from that
        // point to atom 8 becomes a bond 3-8. The outer bond is skipped in AddBonds, as the
        // nickname node has no atom.
        for (size_t k = 0; k < points.size() && k < outer.size(); ++k)
            if (outer[k] > 0) tables.expansionPartners[uint32_t(points[k])] = outer[k];
        AddFragment(*fragment, file, tables, false);
    }
    const auto uses = tables.uses;
    const auto slots = tables.useSlots;
    const auto bondAtoms = tables.bondAtoms;
    tables = saved;
    tables.uses = uses;
    tables.useSlots = slots;
    tables.bondAtoms = bondAtoms;
}

// An element list or anonymous alternative group becomes a new G-group
// whose alternatives are the listed elements or the group's fragments.
void F1Structure::MakeGroup(const SVXNode& node, F1Atom& pseudo, F1File& file, F1WriteTables& tables)
{
    // Takes the larger of the two sizes, since either may have grown ahead of the other: 3 slots
    // and 2 groups give number 4.
    const int32_t number = int32_t(std::max(tables.useSlots.size(), file.groups.size())) + 1;
    F1GroupUse use{number, number, index, pseudo.number, {}};
    for (int32_t bond : node.Details().BondOrdering)
        use.bondIDs.push_back(bond);
    if (use.bondIDs.empty())
        for (const SVXBond* bond : node.bonds)
            use.bondIDs.push_back(int32_t(bond->GetObjectID()));
    pseudo.symbolText = "G" + std::to_string(number);
    // The number is taken before the alternatives are added, which may make G-groups of their own.
    if (file.groups.size() < size_t(number)) file.groups.resize(size_t(number));
    if (tables.useSlots.size() < size_t(number)) tables.useSlots.resize(size_t(number), 0);
    tables.useSlots[size_t(number - 1)] = number;
    F1Structure group;
    group.index = number;
    group.alternativeCount = 0;
    if (node.NodeType == SVXNodeType::ElementList) {
        for (int16_t element : node.Details().ElementList) {
            if (element < 1 || element > 103) continue;
            F1Atom atom;
            atom.element = element;
            atom.symbolText = Elements_GetByNumber(element).Symbol();
            F1Atom& added = group.Append(atom);
            // Partner 0 stands for the atom outside and k for the connection. For elements N and O
            // with two bonds, each alternative is one atom with two open bonds, and the lists are
            // {1, 1} and {2, 2}.
            for (size_t k = 1; k <= use.bondIDs.size(); ++k)
                added.bonds.push_back(F1Bond{added.number, 0, F1Code::Single, 0, int32_t(k), -1});
            group.attachmentLists.push_back(std::vector<int32_t>(use.bondIDs.size(), added.number));
            ++group.alternativeCount;
        }
    } else {
        // Saved and merged back as in ExpandNickname, because the alternatives are fragments that
        // reuse the same tables.
        const F1WriteTables saved = tables;
        for (const SVXFragment* fragment : Children<SVXFragment>(node, SVXObj::Fragment)) {
            group.AddFragment(*fragment, file, tables, false);
            ++group.alternativeCount;
        }
        const std::vector<F1GroupUse> uses = tables.uses;
        const std::vector<int32_t> slots = tables.useSlots;
        const auto bondAtoms = tables.bondAtoms;
        tables = saved;
        tables.uses = uses;
        tables.useSlots = slots;
        tables.bondAtoms = bondAtoms;
    }
    // Stored by index at the end. Nested groups may have resized file.groups in the meantime,
    // which would have invalidated a reference taken earlier.
    file.groups[size_t(number - 1)] = std::move(group);
    tables.uses.push_back(use);
}


void F1Structure::AddBonds(const SVXFragment& fragment, F1WriteTables& tables)
{
    const SVXKekuleForm kekule = SVXFragment_KekuleForm(fragment);
    for (const SVXBond* bond : Children<SVXBond>(fragment, SVXObj::Bond)) {
        const SVXNode* beginNode = bond->BeginNode();
        const SVXNode* endNode = bond->EndNode();
        // The swap has to come before the entries are built, because the plain stereo value goes
        // to the begin atom and the factored one to the end atom.
        if (EndDisplay(bond->Details().Display)) std::swap(beginNode, endNode);
        const auto isotopeOf = [&tables](const SVXNode* node) {
            auto found = node ? tables.isotopeHydrogens.find(node->GetObjectID()) : tables.isotopeHydrogens.end();
            return found == tables.isotopeHydrogens.end() ? 0 : found->second;
        };
        const int32_t beginIsotope = isotopeOf(beginNode), endIsotope = isotopeOf(endNode);
        if (beginIsotope != 0 && endIsotope != 0) {
            // H-D or D-T alone: one of them becomes an atom after all.
            F1Atom atom;
            atom.element = 1;
            atom.isotopeMass = beginIsotope;
            atom.symbolText = beginIsotope == 2 ? "D" : "T";
            tables.nodeAtoms[beginNode->GetObjectID()] = Append(atom).number;
            // Once erased, this node counts as a normal atom, so the test below finds only the
            // other isotope left. D-D thus becomes one atom "D" carrying one deuterium.
            tables.isotopeHydrogens.erase(beginNode->GetObjectID());
        }
        int32_t begin = AtomOf(tables, beginNode), end = AtomOf(tables, endNode);
        if (isotopeOf(beginNode) != 0 || isotopeOf(endNode) != 0) {
            const int32_t isotope = std::max(isotopeOf(beginNode), isotopeOf(endNode));
            // Deuterium counts 256 and tritium 1 in the same field, so two D and one T on an atom
            // give 513. No bond is written for them.
            if (F1Atom* other = FindAtom(isotopeOf(beginNode) != 0 ? end : begin))
                other->hydrogenIsotopes += isotope == 2 ? 256 : 1;
            continue;
        }
        if (begin < 0 || end < 0) continue;
        F1Bond entry;
        entry.atom = begin;
        entry.partner = end;
        entry.code = CodeOf(*bond);
        if (const auto found = kekule.orders.find(bond); found != kekule.orders.end()) entry.kekuleOrder = found->second;
        // DativeCode may also change charges and hydrogen counts on both atoms, so it must run
        // just once per bond.
        if (bond->Order == SVXBondOrder::Dative) entry.code = DativeCode(begin, end);
        for (const DisplayStereo& row : kDisplayStereo)
            if (row.display == bond->Details().Display) entry.stereo = row.stereo;
        entry.topology = TopologyOf(bond->Details().Topology);
        const SVXNode* point = begin == 0 ? beginNode : end == 0 ? endNode : nullptr;
        if (point) {
            const std::vector<int32_t>& order = fragment.ConnectionOrder;
            const auto at = std::find(order.begin(), order.end(), int32_t(point->GetObjectID()));
            // Connections count from 1: with the order {40, 41}, point 41 gets 2. A point that is
            // not listed gets one more than the length of the order, which is 1 when the order is
            // empty.
            entry.connectionIndex = int32_t(at - order.begin()) + 1;
            tables.partners.emplace_back(point->GetObjectID(), begin == 0 ? end : begin);
        }
        tables.bondAtoms[bond->GetObjectID()] = {begin, end};
        // The bond is stored at both of its ends, turned round for the second. An external end has
        // no atom, so the entry with the connection index is stored only at the inner one.
        if (F1Atom* atom = begin > 0 ? FindAtom(begin) : nullptr) atom->bonds.push_back(entry);
        if (F1Atom* atom = end > 0 ? FindAtom(end) : nullptr) {
            std::swap(entry.atom, entry.partner);
            entry.stereo *= F1Stereo::SecondAtomFactor;
            atom->bonds.push_back(entry);
        }
    }
}

// A dative bond: a double bond from a chalcogen below oxygen; else a single
// bond, with a charge pair unless a metal donates to a carbon.
int32_t F1Structure::DativeCode(int32_t begin, int32_t end)
{
    F1Atom* from = begin > 0 ? FindAtom(begin) : nullptr;
    F1Atom* to = end > 0 ? FindAtom(end) : nullptr;
    // With one end open there is no second atom to balance the charge, so neither side is changed.
    if (!from || !to) return F1Code::Single;
    const int32_t e = from->element;
    if (e == 16 || e == 34 || e == 52 || e == 84) return F1Code::Double;
    if (Element_IsMetal(e) && to->element == 6) {
        // Cancels any valence recorded by AddNode, so that no AV record is written for this
        // carbon.
        to->abnormalValence = -1;
    } else {
        // The donor goes up by one and the acceptor down by one, which keeps the total charge. The
        // hydrogen counts set in AddNode fall by one each, though not below 0.
        ++from->charge;
        --to->charge;
        from->hydrogenCount = std::max(from->hydrogenCount - 1, 0);
        to->hydrogenCount = std::max(to->hydrogenCount - 1, 0);
    }
    return F1Code::Single;
}

// Adds one list per fragment, holding the inner atom at each connection point in connection order.
// CheckAttachments later pairs these entries with the bonds of the group's use, so their order
// carries meaning.
void F1Structure::AddAttachmentList(const SVXFragment& fragment, F1WriteTables& tables)
{
    std::vector<int32_t> points(fragment.ConnectionOrder.begin(), fragment.ConnectionOrder.end());
    // With no connection order, only the first bonded point is taken, so the fragment counts as
    // having a single attachment.
    if (points.empty() && !tables.partners.empty()) points.push_back(int32_t(tables.partners.front().first));
    if (points.empty()) return;
    std::vector<int32_t> list;
    for (int32_t point : points) {
        auto found = std::find_if(tables.partners.begin(), tables.partners.end(),
                                  [point](const auto& entry) { return entry.first == uint32_t(point); });
        // Reached when a listed point has no bond that AddBonds kept.
        if (found == tables.partners.end()) throw ffBinaryError("A G-group cannot be connected to an attachment node.");
        list.push_back(found->second);
    }
    attachmentLists.push_back(list);
}

F1File::F1File(const SVXDocument& document)
    : programID("SKELVANE 4.5"), documentName(Fixed(document.name.str, 12)), formMarker("#02 ")
{
    shortName = documentName.substr(0, 8);
    DateRecord now;
    Date_Now(now);
    for (int32_t field : {now.year % 100, int32_t(now.month), int32_t(now.day), int32_t(now.hour),
                          int32_t(now.minute), int32_t(now.second)}) {
        // Clamping holds each field to two digits, so the date has 12 characters: a month of 7
        // gives "07".
        const int32_t v = std::clamp(field, 0, 99);
        date += char('0' + v / 10);
        date += char('0' + v % 10);
    }
    main.index = 0;
    const std::vector<const SVXPage*> pages = Children<SVXPage>(document, SVXObj::Page);
    // A document without pages still yields a writable file: the header is set and the structures
    // stay empty.
    if (pages.empty()) return;
    const SVXPage& page = *pages.front();
    F1WriteTables tables;
    // Must come before any fragment is added, because AddNode looks up group numbers and slots
    // when it meets a node that uses a named group.
    NumberGroups(page, tables);
    FragmentRatios(page, tables);
    // The page's structures, then those the drawing keeps in groups (a structure grouped with
    // its ratio label, or with anything else, is as much a part of the page).
    for (const SVXFragment* fragment : PageFragments(page)) {
        main.AddFragment(*fragment, *this, tables, false);
        auto ratio = tables.ratios.find(fragment->GetObjectID());
        // One entry per fragment, in the order the fragments were added, with 1 for those that
        // carry no ratio label.
        main.ratios.push_back(ratio == tables.ratios.end() ? 1 : ratio->second);
    }
    for (const SVXNamedAlternativeGroup* group :
         Children<SVXNamedAlternativeGroup>(page, SVXObj::NamedAlternativeGroup)) {
        const int32_t number = tables.groupNumbers[group->GetObjectID()];
        F1Structure structure;
        structure.index = number;
        // A provisional offset, which puts the group after the structure before it. It need not be
        // exact, since Renumber corrects it, but the atoms must be numbered from the offset stored
        // in the structure.
        structure.atomOffset = number == 1 ? main.atomCount
                                           : groups[size_t(number - 2)].atomOffset + groups[size_t(number - 2)].atomCount;
        for (const SVXFragment* fragment : Children<SVXFragment>(*group, SVXObj::Fragment)) {
            structure.AddFragment(*fragment, *this, tables, false);
            ++structure.alternativeCount;
        }
        // NumberGroups sets -1 to mark a reserved slot that has not been filled.
        if (groups[size_t(number - 1)].alternativeCount < 0) groups[size_t(number - 1)] = std::move(structure);
    }
    // The order is binding: copies must exist before Renumber so that they receive their own
    // numbers, and CheckAttachments needs the shifted lists and the deltas that Renumber leaves
    // behind.
    FillUseSlots(tables);
    Renumber(tables);
    CheckAttachments(tables);
    structureCount = int32_t(groups.size());
    FitCoordinates();
}

// Gives the named groups the first numbers and reserves their slots, so groups made from element
// lists come after them. The fragments go through a scratch structure of which only the atom count
// is kept.
void F1File::NumberGroups(const SVXObject& page, F1WriteTables& tables)
{
    for (const SVXNamedAlternativeGroup* group :
         Children<SVXNamedAlternativeGroup>(page, SVXObj::NamedAlternativeGroup)) {
        const int32_t number = int32_t(groups.size()) + 1;
        tables.groupNumbers[group->GetObjectID()] = number;
        F1Structure scratch;
        for (const SVXFragment* fragment : Children<SVXFragment>(*group, SVXObj::Fragment))
            scratch.AddFragment(*fragment, *this, tables, true);
        F1Structure slot;
        slot.index = number;
        slot.alternativeCount = -1;
        slot.atomCount = scratch.atomCount;
        groups.push_back(slot);
        tables.useSlots.push_back(0);
    }
}

// Slots taken by a second use of a G-group get a copy of that G-group.
void F1File::FillUseSlots(F1WriteTables& tables)
{
    if (groups.size() < tables.useSlots.size()) groups.resize(tables.useSlots.size());
    for (size_t i = 1; i <= tables.useSlots.size(); ++i) {
        const int32_t k = tables.useSlots[i - 1];
        // 0 is a slot nobody used, and k equal to i is a group in its own slot; neither needs a
        // copy.
        if (k == 0 || k == int32_t(i)) continue;
        const F1Structure& source = groups[size_t(k - 1)];
        // A G followed by a digit is a pseudo-atom for another G-group, whose slot the copy would
        // share. Ga and Ge pass, since a letter follows their G.
        for (const F1Atom& atom : source.atoms)
            if (atom.symbolText.size() >= 2 && atom.symbolText[0] == 'G' &&
                std::isdigit(static_cast<unsigned char>(atom.symbolText[1])))
                throw ffBinaryError("A G-group can be used only once if it contains other G-groups, "
                                    "anonymous alternative groups, or element lists.");
        F1Structure copy = source;
        copy.index = int32_t(i);
        groups[i - 1] = std::move(copy);
    }
    // Restores the rule that the index is the position plus 1, on which the deltas are keyed, and
    // clears the -1 of slots that were never filled.
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].index = int32_t(i + 1);
        if (groups[i].alternativeCount < 0) groups[i].alternativeCount = 0;
    }
}

// Atoms are numbered through the file: every structure's atoms follow those
// of the structures before it.
void F1File::Renumber(F1WriteTables& tables)
{
    std::map<int32_t, int32_t> deltas;
    int32_t next = 0;
    // Leaves 0, the open connection, and negative values as they are, because neither is an atom
    // number.
    auto shift = [](int32_t& number, int32_t delta) {
        if (number > 0) number += delta;
    };
    std::vector<F1Structure*> structures{&main};
    for (F1Structure& group : groups)
        structures.push_back(&group);
    for (F1Structure* s : structures) {
        // If main has 5 atoms and the next group was numbered 1 to 3 from offset 0, its delta is 5
        // and its atoms become 6 to 8.
        const int32_t delta = next - s->atomOffset;
        deltas[s->index] = delta;
        for (F1Atom& atom : s->atoms) {
            shift(atom.number, delta);
            for (F1Bond& bond : atom.bonds) {
                shift(bond.atom, delta);
                shift(bond.partner, delta);
            }
        }
        for (std::vector<int32_t>& list : s->attachmentLists)
            for (int32_t& number : list)
                shift(number, delta);
        s->atomOffset = next;
        s->atomCount = int32_t(s->atoms.size());
        next += s->atomCount;
    }
    for (F1VariableAttachment& record : variableAttachments) {
        shift(record.atom, deltas[record.structureIndex]);
        for (int32_t& number : record.atoms)
            shift(number, deltas[record.structureIndex]);
    }
    // Kept because the uses and bondAtoms still hold the old numbers.
    tables.deltas = deltas;
}

// One record per bond of a G-group's pseudo-atom, for each alternative.
void F1File::CheckAttachments(const F1WriteTables& tables)
{
    for (const F1GroupUse& use : tables.uses) {
        // Looked up by slot rather than by group, so a repeated use refers to the atoms of its own
        // copy.
        const F1Structure& group = groups[size_t(use.slot - 1)];
        for (const std::vector<int32_t>& list : group.attachmentLists) {
            if (list.size() != use.bondIDs.size())
                throw ffBinaryError("Number of G-group attachments is inconsistent with use of G-group.");
            for (size_t j = 0; j < list.size(); ++j) {
                const uint32_t id = uint32_t(use.bondIDs[j]);
                auto ends = tables.bondAtoms.find(id);
                // Used when the bond is unknown or leads outside the structure: the second bond
                // then gives -2, its connection number negated.
                int32_t user = -int32_t(j + 1);
                if (ends != tables.bondAtoms.end()) {
                    // Both sides of the comparison are old numbers. For bond 4-7 with the
                    // pseudo-atom at 7 the other end is 4, and only then is the delta added;
                    // list[j] was already shifted by Renumber.
                    const int32_t other = ends->second.first == use.atom ? ends->second.second : ends->second.first;
                    auto delta = tables.deltas.find(use.structureIndex);
                    if (other > 0) user = other + (delta == tables.deltas.end() ? 0 : delta->second);
                }
                groupAttachments.push_back(F1GroupAttachment{use.slot, list[j], use.structureIndex, user});
            }
        }
    }
}

void F1File::FitCoordinates()
{
    std::vector<F1Atom*> all;
    for (F1Atom& atom : main.atoms)
        all.push_back(&atom);
    for (F1Structure& group : groups)
        for (F1Atom& atom : group.atoms)
            all.push_back(&atom);
    if (all.empty()) return;
    double minX = all[0]->x, maxX = minX, minY = all[0]->y, maxY = minY;
    for (const F1Atom* atom : all) {
        minX = std::min(minX, atom->x);
        maxX = std::max(maxX, atom->x);
        minY = std::min(minY, atom->y);
        maxY = std::max(maxY, atom->y);
    }
    const double sx = maxX != minX ? 800.0 / (maxX - minX) : 1.0;
    const double sy = maxY != minY ? 600.0 / (maxY - minY) : 1.0;
    // One scale for both axes keeps the shape of the drawing: an extent of 10 by 5 allows 80 and
    // 120, so 80 is used. An axis without extent counts as 1.0, which avoids a division by zero.
    const double s = std::min(sx, sy);
    for (F1Atom* atom : all) {
        atom->x = (atom->x - minX) * s;
        atom->y = (atom->y - minY + 50) * s;
    }
}

namespace {

// "x", "n" or "n/d" with n not 0: the ratio pair of a fragment's label.
bool ParseRatio(const std::string& text, int32_t& n, int32_t& d)
{
    if (text == "x") {
        n = 255;
        d = 1;
        return true;
    }
    size_t i = 0;
    auto digits = [&text, &i](int32_t& value) {
        const size_t start = i;
        value = 0;
        // Stops once the value reaches 100000, so it cannot overflow. The digits left unread make
        // the final length test fail, and the overlong number is rejected.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000)
            value = value * 10 + (text[i++] - '0');
        return i > start;
    };
    if (!digits(n)) return false;
    d = 1;
    if (i < text.size() && text[i] == '/') {
        ++i;
        if (!digits(d)) return false;
        // A denominator of zero is read as 1, so "3/0" means 3 and callers never divide by zero.
        if (d == 0) d = 1;
    }
    return i == text.size() && n != 0;
}

// Goes down into nested groups, listing the fragments of a group before those of the groups inside
// it.
void GroupedFragments(const SVXObject& parent, std::vector<const SVXFragment*>& out)
{
    for (const SVXGroup* group : Children<SVXGroup>(parent, SVXObj::Group)) {
        for (const SVXFragment* fragment : Children<SVXFragment>(*group, SVXObj::Fragment))
            out.push_back(fragment);
        GroupedFragments(*group, out);
    }
}

void CollectRatios(const SVXObject& parent, std::map<uint32_t, std::pair<int32_t, int32_t>>& pairs)
{
    // A structure that carries its ratio label itself, as reading such a file makes it.
    for (const SVXFragment* fragment : Children<SVXFragment>(parent, SVXObj::Fragment)) {
        const std::vector<const SVXText*> texts = Children<SVXText>(*fragment, SVXObj::Text);
        int32_t n = 0, d = 1;
        if (texts.size() == 1 && ParseRatio(texts[0]->Text.str, n, d)) pairs[fragment->GetObjectID()] = {n, d};
    }
    for (const SVXGroup* group : Children<SVXGroup>(parent, SVXObj::Group)) {
        const std::vector<const SVXFragment*> fragments = Children<SVXFragment>(*group, SVXObj::Fragment);
        const std::vector<const SVXText*> texts = Children<SVXText>(*group, SVXObj::Text);
        int32_t n = 0, d = 1;
        // A label is tied to a structure only when the group holds exactly one of each; otherwise
        // it would be unclear which structure it belongs to.
        if (fragments.size() == 1 && texts.size() == 1 && ParseRatio(texts[0]->Text.str, n, d))
            pairs[fragments[0]->GetObjectID()] = {n, d};
        // Runs after the group's label has been stored, so a ratio text held by the fragment
        // itself replaces it.
        CollectRatios(*group, pairs);
    }
}

std::vector<const SVXFragment*> PageFragments(const SVXObject& page)
{
    std::vector<const SVXFragment*> fragments = Children<SVXFragment>(page, SVXObj::Fragment);
    GroupedFragments(page, fragments);
    return fragments;
}

} // namespace

void F1File::FragmentRatios(const SVXObject& page, F1WriteTables& tables) const
{
    std::map<uint32_t, std::pair<int32_t, int32_t>> pairs; // ordered by fragment ID
    // Only fragments with a readable label get a pair; the constructor writes 1 for the others.
    CollectRatios(page, pairs);
    int64_t u = 1;
    for (const auto& [id, pair] : pairs)
        if (pair.first != 255 && u % pair.second != 0 && u < 100000) u *= pair.second;
    for (const auto& [id, pair] : pairs)
        tables.ratios[id] = pair.first == 255 ? 255 : int32_t(std::min<int64_t>(pair.first * u, kMaxWord));
}
