/*
 * Parses V2000 molfiles, R-group files and reaction files line by line from one shared line
 * reader. The reaction reader calls the molfile reader for each member, and that calls the
 * connection table reader, which takes counts, atoms, bonds, atom lists, text entries and the
 * property block in that fixed order. Each stage must consume exactly its own lines, since the
 * next one starts wherever the reader stands. The counts line decides how many records follow, and
 * later records refer to atoms and bonds by 1-based number. Bad input mostly ends in the reader's
 * Fail with one of the messages below.
 */
#include "formats/MolfileReader.h"

#include <functional>

#include "core/kvIsotopes.h"

namespace {

const char kNotMolfile[] = "This does not appear to be an MDL Molfile.";
const char kUnexpectedEnd[] = "Unexpected end of file.";
const char kBadCount[] = "Number of atoms or bonds must be at least 1 but less than 10000.";
const char kBondAtomRange[] = "Atom number in bond record is out of range.";
const char kAtomRange[] = "Atom number is out of range.";
const char kBondRange[] = "Bond number is out of range.";
const char kAtomicNumberRange[] = "Atomic number must be at least 1 but less than 109.";
const char kNoSGroup[] = "Can't find specified SGroup";
const char kBadConnectivity[] = "Unrecognized sgroup connectivity";
const char kNotRxnfile[] = "This does not appear to be an MDL Rxnfile.";

// Only V2000 connection tables are read; a table of another version (V3000
// keeps its atoms and bonds on "M  V30" lines) must not pass for an empty one.
std::string UnreadableVersion(const std::string& kind, const std::string& version)
{
    return kind + " version " + version + " cannot be read; only V2000 files are supported.";
}

// The version tag at a position of a line ("V2000", "V3000", ...), or "".
std::string VersionTag(const std::string& line, size_t start)
{
    // A tag is 'V' and four digits. Anything else gives an empty string, which the callers take as
    // no version stated and read as V2000.
    if (line.size() < start + 5 || line[start] != 'V') return std::string();
    const std::string tag = line.substr(start, 5);
    for (size_t i = 1; i < tag.size(); ++i)
        if (tag[i] < '0' || tag[i] > '9') return std::string();
    return tag;
}

constexpr int32_t kMaxCount = 9999;

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Reads a property block and its records for one connection table.
class PropertyBlockReader {
public:
    // Keeps references only. The table's atoms and bonds must already be filled, because property
    // lines look them up by number.
    PropertyBlockReader(ffLineReader& reader, MDLConnTab& table) : r(reader), t(table) {}
    void Read();

private:
    MDLAtom& CheckedAtom(int32_t number) const;
    void CheckBond(int32_t number) const;
    MDLSGroup& SGroupNumbered(int32_t number) const;
    void AtomEntries(const std::function<void(MDLAtom&, int32_t)>& set) const;
    void SGroupEntries(const std::function<void(MDLSGroup&, int32_t)>& set) const;
    void SGroupList(std::vector<int32_t> MDLSGroup::*list, bool atomsList) const;
    bool ReadMLine(); // false at "M  END"
    void ReadSGroupLine(const std::string& tag);

    ffLineReader& r;
    MDLConnTab& t;
    // These flags last for one property block, so that only its first CHG or ISO line wipes the
    // values taken from the atom lines.
    bool m_chargesCleared = false;
    bool m_isotopesCleared = false;
};

MDLAtom& PropertyBlockReader::CheckedAtom(int32_t number) const
{
    MDLAtom* atom = t.AtomPtr(number);
    // The dereference below relies on Fail not returning.
    if (!atom) r.Fail(kAtomRange);
    return *atom;
}

void PropertyBlockReader::CheckBond(int32_t number) const
{
    if (!t.ValidBond(number)) r.Fail(kBondRange);
}

MDLSGroup& PropertyBlockReader::SGroupNumbered(int32_t number) const
{
    // Looks up by the number the file gave, not by position, and takes the first match. The STY
    // line that creates a group must therefore come before the lines that describe it. The
    // reference points into the vector and must not be kept across another STY line, which may
    // reallocate it.
    for (MDLSGroup& group : t.sgroups)
        if (group.fileNumber == number) return group;
    r.Fail(kNoSGroup);
}

void PropertyBlockReader::AtomEntries(const std::function<void(MDLAtom&, int32_t)>& set) const
{
    // The entry count is in columns 6 to 8, and each entry takes 8 columns. In "M  CHG  2   3   1
    // 5  -1" entry 0 has atom 3 at column 10 and value 1 at column 14; entry 1 has atom 5 at 18
    // and value -1 at 22.
    const int32_t n = r.IntAt(6, 3);
    for (int32_t k = 0; k < n; ++k)
        set(CheckedAtom(r.IntAt(size_t(10 + 8 * k), 3)), r.IntAt(size_t(14 + 8 * k), 3));
}

void PropertyBlockReader::SGroupEntries(const std::function<void(MDLSGroup&, int32_t)>& set) const
{
    // Same layout as AtomEntries, but the callback gets the entry's index instead of its value,
    // because some tags hold text there and others a number. The callback reads column 14 + 8k
    // itself.
    const int32_t n = r.IntAt(6, 3);
    for (int32_t k = 0; k < n; ++k)
        set(SGroupNumbered(r.IntAt(size_t(10 + 8 * k), 3)), k);
}

void PropertyBlockReader::SGroupList(std::vector<int32_t> MDLSGroup::*list, bool atomsList) const
{
    // One group per line: its number, a count, then members 4 columns apart from column 14.
    // Numbers are appended, so a long list may be spread over several lines of the same tag. Each
    // number is checked before it is stored.
    MDLSGroup& group = SGroupNumbered(r.IntAt(7, 3));
    const int32_t n = r.IntAt(10, 3);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t number = r.IntAt(size_t(14 + 4 * k), 3);
        if (atomsList)
            CheckedAtom(number);
        else
            CheckBond(number);
        (group.*list).push_back(number);
    }
}

void PropertyBlockReader::ReadSGroupLine(const std::string& tag)
{
    if (tag == "STY") {
        // Only this tag creates groups. The tags below look up an existing one and fail if it was
        // not declared.
        const int32_t n = r.IntAt(6, 3);
        for (int32_t k = 0; k < n; ++k) {
            MDLSGroup group;
            group.fileNumber = r.IntAt(size_t(10 + 8 * k), 3);
            group.type = MDL_SGroupTypeCode(r.Substring(size_t(14 + 8 * k), 3));
            t.sgroups.push_back(group);
        }
    } else if (tag == "SST") {
        SGroupEntries([&](MDLSGroup& g, int32_t k) {
            g.subtype = MDL_SGroupSubtypeCode(r.Substring(size_t(14 + 8 * k), 3));
        });
    } else if (tag == "SLB") {
        SGroupEntries([&](MDLSGroup& g, int32_t k) { g.labelNumber = r.IntAt(size_t(14 + 8 * k), 3); });
    } else if (tag == "SCN") {
        SGroupEntries([&](MDLSGroup& g, int32_t k) {
            const std::string text = r.Substring(size_t(14 + 8 * k), 3);
            if (text == "HH ")
                g.connectivity = 0;
            else if (text == "HT ")
                g.connectivity = 1;
            else if (text == "EU ")
                g.connectivity = 2;
            else
                r.Fail(kBadConnectivity);
        });
    } else if (tag == "SAL") {
        SGroupList(&MDLSGroup::atoms, true);
    } else if (tag == "SBL") {
        SGroupList(&MDLSGroup::crossingBonds, false);
    } else if (tag == "SPA") {
        SGroupList(&MDLSGroup::parentAtoms, true);
    } else if (tag == "SMT") {
        SGroupNumbered(r.IntAt(7, 3)).subscript = r.Substring(11);
    } else if (tag == "CRS") {
        MDLSGroup& g = SGroupNumbered(r.IntAt(7, 3));
        for (int i = 0; i < 3; ++i) {
            const int32_t bond = r.IntAt(size_t(14 + 4 * i), 3);
            // Zero marks an unused place and is stored as it is; only a real bond number is
            // checked.
            if (bond != 0) CheckBond(bond);
            g.correspondence[i] = bond;
        }
    } else if (tag == "SDI") {
        MDLSGroup& g = SGroupNumbered(r.IntAt(7, 3));
        // One line describes one bracket with four reals at columns 13, 23, 33 and 43. Lines
        // append, so a pair of brackets gives 8 values.
        for (size_t i = 0; i < 4; ++i)
            g.displayCoords.push_back(r.RealAt(13 + 10 * i, 10));
    } else if (tag == "SBV") {
        MDLSGroup& g = SGroupNumbered(r.IntAt(7, 3));
        MDLBondVector vector{r.IntAt(11, 3), r.RealAt(14, 10), r.RealAt(24, 10)};
        CheckBond(vector.bond);
        g.bondVectors.push_back(vector);
    } else if (tag == "SDT") {
        MDLSGroup& g = SGroupNumbered(r.IntAt(7, 3));
        g.fieldName = r.Substring(11, 30);
        g.fieldType = r.CharAt(42);
        g.units = r.Substring(43, 20);
        g.queryType = r.CharAt(64);
        g.queryOperator = r.Substring(65);
    } else if (tag == "SDD") {
        // Laid out as the writer writes it.
        MDLSGroup& g = SGroupNumbered(r.IntAt(7, 3));
        g.displayX = r.RealAt(11, 10);
        g.displayY = r.RealAt(21, 10);
        for (size_t i = 0; i < 3; ++i)
            g.displayChars[i] = r.CharAt(35 + i);
        g.displayLength = r.IntAt(41, 3);
        g.displayChars2[0] = r.CharAt(51);
        g.displayChars2[1] = r.CharAt(53);
    } else if (tag == "SCD" || tag == "SED") {
        // Every SCD or SED line adds its own string of up to 69 characters; the pieces are not
        // joined here.
        SGroupNumbered(r.IntAt(7, 3)).data.push_back(r.Substring(11, 69));
    } else if (tag == "SPL") {
        SGroupEntries([&](MDLSGroup& g, int32_t k) { g.parentSGroup = r.IntAt(size_t(14 + 8 * k), 3); });
    } else if (tag == "SNC") {
        SGroupEntries([&](MDLSGroup& g, int32_t k) { g.componentNumber = r.IntAt(size_t(14 + 8 * k), 3); });
    } else if (tag == "SBT") {
        SGroupEntries([&](MDLSGroup& g, int32_t k) { g.bracketStyle = r.IntAt(size_t(14 + 8 * k), 3); });
    }
}

bool PropertyBlockReader::ReadMLine()
{
    const std::string tag = r.Substring(3, 3);
    if (tag == "END") return false;
    if (tag == "CHG") {
        // The property block replaces the charges and radicals of the atom lines, so the first CHG
        // line clears both for the whole table. Later ones must only add: with 8 entries to a
        // line, ten charges take two lines, and clearing again would lose the first eight.
        if (!m_chargesCleared)
            for (MDLAtom& atom : t.atoms)
                atom.charge = atom.radical = 0;
        m_chargesCleared = true;
        AtomEntries([](MDLAtom& a, int32_t v) { a.charge = v; });
    } else if (tag == "RAD") {
        AtomEntries([](MDLAtom& a, int32_t v) { a.radical = v; });
    } else if (tag == "ISO") {
        // Cleared once, for the same reason as the charges. The values here are absolute masses,
        // unlike the differences on the atom lines.
        if (!m_isotopesCleared)
            for (MDLAtom& atom : t.atoms)
                atom.massNumber = 0;
        m_isotopesCleared = true;
        AtomEntries([](MDLAtom& a, int32_t v) { a.massNumber = v; });
    } else if (tag == "RBD" || tag == "RBC") {
        AtomEntries([](MDLAtom& a, int32_t v) { a.ringBondCount = v; });
    } else if (tag == "SUB") {
        AtomEntries([](MDLAtom& a, int32_t v) { a.substitutionCount = v; });
    } else if (tag == "UNS") {
        AtomEntries([](MDLAtom& a, int32_t v) { a.unsaturated = v != 0; });
    } else if (tag == "LIN") {
        // Link entries are 16 columns wide, with four numbers each, so AtomEntries with its
        // 8-column step cannot read them.
        const int32_t n = r.IntAt(6, 3);
        for (int32_t k = 0; k < n; ++k) {
            MDLAtom& atom = CheckedAtom(r.IntAt(size_t(10 + 16 * k), 3));
            atom.linkRepeat = r.IntAt(size_t(14 + 16 * k), 3);
            atom.linkNeighbour1 = r.IntAt(size_t(18 + 16 * k), 3);
            atom.linkNeighbour2 = r.IntAt(size_t(22 + 16 * k), 3);
        }
    } else if (tag == "ALS") {
        CheckedAtom(r.IntAt(7, 3));
    } else if (tag == "APO") {
        AtomEntries([](MDLAtom& a, int32_t v) { a.attachmentPoint = v; });
    } else if (tag == "AAL") {
        MDLAtom& atom = CheckedAtom(r.IntAt(7, 3));
        atom.attachmentOrderCount = r.IntAt(10, 3);
        // The count says how many neighbour and order pairs the line holds. Pairs beyond the
        // second are ignored, as the atom has room for two.
        if (atom.attachmentOrderCount > 0) {
            atom.orderNeighbour1 = r.IntAt(14, 3);
            atom.order1 = r.IntAt(18, 3);
        }
        if (atom.attachmentOrderCount > 1) {
            atom.orderNeighbour2 = r.IntAt(22, 3);
            atom.order2 = r.IntAt(26, 3);
        }
    } else if (tag == "RGP") {
        AtomEntries([](MDLAtom& a, int32_t v) { a.rgroupNumber = v; });
    } else if (tag == "LOG") {
        // The values follow the order of the fields in MDLRLogic, so reordering that struct would
        // silently swap them.
        t.rlogic.push_back({r.IntAt(10, 3), r.IntAt(14, 3), r.IntAt(18, 3) != 0, r.Substring(22)});
    } else if (r.Substring(3, 7) == "SDS EXP") {
        // The longer tag fills columns 3 to 9, which moves the count from column 6 to 10. Group
        // numbers then follow 4 columns apart.
        const int32_t n = r.IntAt(10, 3);
        for (int32_t k = 0; k < n; ++k)
            SGroupNumbered(r.IntAt(size_t(14 + 4 * k), 3)).expanded = true;
    } else {
        // A tag that is not known there either is passed over without an error.
        ReadSGroupLine(tag);
    }
    return true;
}

// The whole block up to "M  END" (or the end of the text, or an empty line):
// the obsolete property-line count of the counts line is not trusted, since
// writers that leave it 0 or 1 would otherwise lose every charge and isotope.
void PropertyBlockReader::Read()
{
    for (;;) {
        if (!r.ReadLine() || r.Line().empty()) return;
        const std::string& line = r.Line();
        if (line[0] == 'A') {
            // The atom number has to be taken before the next ReadLine, because the alias stands
            // alone on the following line.
            MDLAtom& atom = CheckedAtom(r.IntAt(3, 3));
            r.ReadLine();
            atom.alias = r.Line();
        } else if (line[0] == 'V') {
            CheckedAtom(r.IntAt(3, 3)).value = r.Substring(7);
        } else if (line[0] == 'G') {
            // This record has a second line of free text. It is consumed here so that it is not
            // mistaken for a property line.
            r.ReadLine();
        } else if (line.compare(0, 6, "S  SKP") == 0) {
            // The line tells how many of the following lines to skip, whatever they contain.
            const int32_t n = r.IntAt(6, 3);
            for (int32_t i = 0; i < n; ++i)
                r.ReadLine();
        } else if (line[0] == 'M') {
            if (!ReadMLine()) return;
        }
    }
}

void ReadAtomLine(ffLineReader& r, MDLAtom& atom)
{
    if (!r.ReadLine()) r.Fail(kUnexpectedEnd);
    atom.x = r.RealAt(0, 10);
    atom.y = r.RealAt(10, 10);
    atom.z = r.RealAt(20, 10);
    atom.symbol = TrimRight(r.Substring(31, 3));
    // A blank symbol column is taken as a sign that the text is not a molfile at all.
    if (atom.symbol.empty()) r.Fail(kNotMolfile);
    // The field is an offset from the element's main isotope, while the model keeps an absolute
    // mass. Adding 0.5 before the cast rounds to the nearest whole number: a main mass of 34.97
    // with a difference of 2 gives 37.47 and so 37. A difference of 0 leaves massNumber at 0, the
    // natural mixture.
    const int32_t massDifference = r.IntAt(34, 2);
    if (massDifference != 0) {
        char length = 0;
        const int number = Elements_LookupSymbol(atom.symbol.c_str(), int(atom.symbol.size()), &length, true);
        atom.massNumber = int32_t(Elements_MainIsotopeMass(number) + massDifference + 0.5);
    }
    const int32_t chargeCode = r.IntAt(36, 3);
    // The code counts down from 4: 1 is +3, 3 is +1, 5 is -1 and 7 is -3. Code 4 itself would come
    // out as no charge and means a doublet radical instead; 0 means uncharged.
    if (chargeCode == 4)
        atom.radical = 2;
    else if (chargeCode != 0)
        atom.charge = 4 - chargeCode;
    atom.stereoParity = r.IntAt(39, 3);
    atom.hydrogenCount = r.IntAt(42, 3) - 1;
    atom.stereoCare = r.IntAt(45, 3) != 0;
    atom.valence = r.IntAt(48, 3);
    atom.h0Designator = r.IntAt(51, 3) != 0;
    atom.componentType = r.IntAt(54, 3);
    atom.componentNumber = r.IntAt(57, 3);
    atom.mappingNumber = r.IntAt(60, 3);
    atom.inversionRetention = r.IntAt(63, 3);
    atom.exactChange = r.IntAt(66, 3) != 0;
}

void ReadBondLine(ffLineReader& r, MDLBond& bond)
{
    if (r.AtEnd()) {
        r.ReadLine();
        r.Fail(kUnexpectedEnd);
    }
    r.ReadLine();
    bond.atom1 = r.IntAt(0, 3);
    bond.atom2 = r.IntAt(3, 3);
    // expectedCount holds the atom count of the table being read. ApplyCarbonLabels later uses
    // these numbers as indices without checking, so a bond outside the range must not get through.
    if (bond.atom1 < 1 || bond.atom1 > r.expectedCount || bond.atom2 < 1 || bond.atom2 > r.expectedCount ||
        bond.atom1 == bond.atom2)
        r.Fail(kBondAtomRange);
    bond.type = r.IntAt(6, 3);
    bond.stereo = r.IntAt(9, 3);
    bond.topology = r.IntAt(15, 3);
    bond.reactingCentre = r.IntAt(18, 3);
}

void ReadAtomListLine(ffLineReader& r, MDLConnTab& table)
{
    if (!r.ReadLine()) r.Fail(kUnexpectedEnd);
    // Column 9 holds the number of entries, so a shorter line cannot be a list.
    if (r.Line().size() < 10) r.Fail(kNotMolfile);
    MDLAtom* atom = table.AtomPtr(r.IntAt(0, 3));
    if (!atom) r.Fail(kAtomRange);
    atom->listExcludes = r.CharAt(4) == 'T';
    const char countChar = r.CharAt(9);
    if (countChar < '0' || countChar > '9') r.Fail(kNotMolfile);
    // The count is a single digit, so a list holds at most 9 elements, each in 4 columns from
    // column 10.
    for (int k = 0; k < countChar - '0'; ++k) {
        const int32_t number = r.IntAt(size_t(10 + 4 * k), 4);
        if (number < 1 || number > 109) r.Fail(kAtomicNumberRange);
        atom->atomList.push_back(number);
    }
}

void ReadSTextEntry(ffLineReader& r, MDLConnTab& table)
{
    if (!r.ReadLine()) r.Fail(kUnexpectedEnd);
    MDLSText entry;
    entry.x = r.RealAt(0, 10);
    entry.y = r.RealAt(10, 10);
    // Each entry takes two lines. Without this read, the next record would start one line early.
    r.ReadLine();
    table.stexts.push_back(entry);
}

// Isolated carbons show as methane and the middle carbon of a cumulene as C;
// an attachment carbon of an R-group member is not methane.
void ApplyCarbonLabels(MDLConnTab& table)
{
    std::vector<int32_t> degree(table.atoms.size(), 0);
    // Starts out true and so also holds for an atom without bonds; it tells something only
    // together with the degree.
    std::vector<bool> allDouble(table.atoms.size(), true);
    for (const MDLBond& bond : table.bonds)
        for (int32_t end : {bond.atom1, bond.atom2}) {
            ++degree[size_t(end - 1)];
            if (bond.type != 2) allDouble[size_t(end - 1)] = false;
        }
    for (size_t i = 0; i < table.atoms.size(); ++i) {
        MDLAtom& atom = table.atoms[i];
        const bool plainCarbon =
            atom.symbol == "C" && atom.charge == 0 && atom.radical == 0 && atom.massNumber == 0;
        // A lone carbon whose alias is just "C" is relabelled too, while a different alias from
        // the file is kept.
        if (plainCarbon && degree[i] == 0 && (atom.alias.empty() || atom.alias == "C")) atom.alias = "CH4";
        // Exactly two bonds, both double, mark the middle of a cumulene such as C=C=C.
        if (plainCarbon && degree[i] == 2 && allDouble[i] && atom.alias.empty()) atom.alias = "C";
    }
    for (MDLAtom& atom : table.atoms)
        if (atom.attachmentPoint != 0 && atom.alias == "CH4") atom.alias.clear();
}

void ReadCountsLine(ffLineReader& r, MDLConnTab& table)
{
    if (!r.ReadLine()) r.Fail(kUnexpectedEnd);
    if (r.Line().size() < 13) r.Fail(kNotMolfile);
    const std::string version = VersionTag(r.Line(), 34);
    if (!version.empty() && version != "V2000") r.Fail(UnreadableVersion("Molfile", version));
    table.atomCount = r.IntAt(0, 3);
    table.bondCount = r.IntAt(3, 3);
    // Negative counts must stop here, because they would turn into huge sizes when the vectors are
    // resized. Zero is accepted and leaves the list empty.
    if (table.atomCount < 0 || table.atomCount > kMaxCount || table.bondCount < 0 ||
        table.bondCount > kMaxCount)
        r.Fail(kBadCount);
    table.atomListCount = r.IntAt(6, 3);
    table.chiral = r.CharAt(14) == '1';
    table.stextCount = r.IntAt(15, 3);
    table.componentCount = r.IntAt(18, 3) - 1;
    table.reactantCount = r.IntAt(21, 3);
    table.productCount = r.IntAt(24, 3);
    table.intermediateCount = r.IntAt(27, 3);
    const std::string& line = r.Line();
    if (line.size() > 39 && line.compare(34, 5, "V2000") == 0)
        table.version = 1;
    else if (line.size() >= 40 && line.compare(34, 5, "V3000") == 0)
        table.version = 2;
    else
        table.version = 0;
}

} // namespace

// Expects a fresh table: groups, text entries and atom lists are appended to what is there. On
// return the reader normally stands just after "M  END", which the R-group and reaction readers
// count on to find their next line.
void Molfile_ReadConnTab(ffLineReader& r, MDLConnTab& table)
{
    ReadCountsLine(r, table);
    // Must be set again for each table before its bonds are read, as the reader is shared and
    // would still hold the previous table's count.
    r.expectedCount = table.atomCount;
    table.atoms.resize(size_t(table.atomCount));
    for (int32_t i = 0; i < table.atomCount; ++i) {
        table.atoms[size_t(i)].number = i + 1;
        ReadAtomLine(r, table.atoms[size_t(i)]);
    }
    table.bonds.resize(size_t(table.bondCount));
    for (int32_t i = 0; i < table.bondCount; ++i) {
        table.bonds[size_t(i)].number = i + 1;
        ReadBondLine(r, table.bonds[size_t(i)]);
    }
    for (int32_t i = 0; i < table.atomListCount; ++i)
        ReadAtomListLine(r, table);
    for (int32_t i = 0; i < table.stextCount; ++i)
        ReadSTextEntry(r, table);
    // A new reader object for every table, so its cleared flags start out false.
    PropertyBlockReader(r, table).Read();
    // Has to come last: aliases, charges, isotopes and attachment points from the property block
    // decide which carbons get a label.
    ApplyCarbonLabels(table);
}

void Molfile_Read(ffLineReader& r, MDLMolFile& molfile)
{
    r.ReadLine();
    // An R-group file wraps the same header and table in "$" lines. The name line is then the
    // third after "$MDL", and two more wrapper lines stand between the comment and the counts
    // line.
    const bool rgroupFile = r.Line().size() >= 5 && r.Line().compare(0, 4, "$MDL") == 0;
    if (rgroupFile) {
        r.ReadLine();
        r.ReadLine();
        r.ReadLine();
    }
    molfile.nameLine = r.Line();
    r.ReadLine();
    molfile.programLine = r.Line();
    r.ReadLine();
    molfile.commentLine = r.Line();
    if (rgroupFile) {
        r.ReadLine();
        r.ReadLine();
    }
    Molfile_ReadConnTab(r, molfile);
    // A plain molfile ends here without reading ahead, which leaves the next member of a reaction
    // file untouched.
    if (!rgroupFile) return;
    r.ReadLine();
    while (!r.AtEnd()) {
        r.ReadLine();
        if (r.Line() != "$RGP") break;
        MDLRGroup group;
        r.ReadLine();
        group.number = r.IntAt(0, std::string::npos);
        // A missing or non-positive number is replaced by the group's place in the file: after two
        // groups, the next becomes 3.
        if (group.number <= 0) group.number = int32_t(molfile.rgroups.size()) + 1;
        while (!r.AtEnd()) {
            r.ReadLine();
            // The line read here is either the end of the group or the opening line of another
            // member table. The read after the table takes the member's closing line.
            if (r.Line() == "$END RGP") break;
            MDLConnTab member;
            Molfile_ReadConnTab(r, member);
            r.ReadLine();
            group.members.push_back(std::move(member));
        }
        molfile.rgroups.push_back(std::move(group));
    }
}

MDLMolFile Molfile_Read(std::istream& in)
{
    ffLineReader reader(in);
    MDLMolFile molfile;
    Molfile_Read(reader, molfile);
    return molfile;
}

MDLRxnFile Rxnfile_Read(std::istream& in)
{
    ffLineReader r(in);
    MDLRxnFile rxn;
    r.ReadLine();
    if (!(r.Line().size() > 3 && r.Line().compare(0, 4, "$RXN") == 0)) r.Fail(kNotRxnfile);
    rxn.header = r.Line();
    // The version may follow "$RXN" after any number of blanks, so its column is searched for.
    // Without a tag the file is read as V2000.
    const size_t tagStart = r.Line().find_first_not_of(' ', 4);
    const std::string version = tagStart == std::string::npos ? std::string() : VersionTag(r.Line(), tagStart);
    if (!version.empty() && version != "V2000") r.Fail(UnreadableVersion("Reaction file", version));
    // Of the three lines after the first, only the last is kept.
    r.ReadLine();
    r.ReadLine();
    r.ReadLine();
    rxn.header2 = r.Line();
    if (!r.ReadLine()) r.Fail(kUnexpectedEnd);
    rxn.reactantCount = r.IntAt(0, 3);
    rxn.productCount = r.IntAt(3, 3);
    if (rxn.reactantCount < 0 || rxn.productCount < 0) r.Fail(kNotRxnfile);
    // Members are not labelled as reactant or product; only their order and the two counts tell
    // them apart, so the reactants must be read first.
    for (int part = 0; part < 2; ++part) {
        std::vector<MDLMolFile>& list = part == 0 ? rxn.reactants : rxn.products;
        const int32_t count = part == 0 ? rxn.reactantCount : rxn.productCount;
        for (int32_t i = 0; i < count; ++i) {
            // Consumes the separator line before each member without checking its text, so that
            // Molfile_Read starts at the name line.
            if (!r.ReadLine()) r.Fail(kUnexpectedEnd);
            MDLMolFile member;
            Molfile_Read(r, member);
            list.push_back(std::move(member));
        }
    }
    return rxn;
}
