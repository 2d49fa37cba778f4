// The molfile subset of the NMR prediction: header, counts line, atom and
// bond blocks and the alias and charge lines of the property block. Lines end
// with a line feed when the text holds one, else with a carriage return.
#include "nmr/NmrMolecule.h"
#include "nmr/NmrStatus.h"

#include "core/kvIsotopes.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Turns molfile text into atom and bond records in one forward pass. LineCursor hands out lines
// and Fields takes the numbers from one line, while the block reader drives both in fixed order:
// header, counts, atoms, bonds, properties. The counts size the record vectors first, and the line
// readers then fill them in place. Each helper returns a status, and the first one that isn't
// kNmrOk ends the read. Bond atoms stay 1-based until the last step, and the public function
// empties both vectors after a failure.
constexpr size_t kMinimumText = 20;
constexpr long kMaxCount = 999;

// Line() looks without moving and Next() moves, so a caller may read the same line repeatedly. The
// terminator is chosen once for the whole text. A terminator at the very end of the text does not
// produce an extra empty line, because AtEnd() is then already true.
class LineCursor {
public:
    explicit LineCursor(std::string_view text)
        : m_text(text), m_terminator(text.find('\n') != std::string_view::npos ? '\n' : '\r') {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The current line without its terminator (and without a carriage
    // return before a line feed), and a move past it.
    std::string_view Line() const {
        // On a last line without a terminator, find gives npos, and the minimum turns that into
        // the text's end.
        const size_t end = std::min(m_text.find(m_terminator, m_pos), m_text.size());
        std::string_view line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
    void Next() {
        const size_t end = m_text.find(m_terminator, m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    }

private:
    std::string_view m_text;
    char m_terminator;
    size_t m_pos = 0;
};

// Reading numbers from a line, locale-free.
class Fields {
public:
    explicit Fields(std::string_view line) : m_line(line) {}

    void SkipBlanks() {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t'))
            ++m_pos;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_pos >= m_line.size();
    }
    // Parsing stops at the first character that doesn't belong to the number. On failure the value
    // keeps what the caller put there and the position has moved past blanks at most.
    bool Integer(long& value) {
        SkipBlanks();
        size_t at = m_pos;
        // from_chars accepts a minus sign but no plus sign, so a plus is stepped over here.
        if (at < m_line.size() && m_line[at] == '+') ++at;
        const char* first = m_line.data() + at;
        const char* last = m_line.data() + m_line.size();
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc{}) return false;
        m_pos = size_t(result.ptr - m_line.data());
        return true;
    }
    bool Real(float& value) {
        SkipBlanks();
        size_t at = m_pos;
        if (at < m_line.size() && m_line[at] == '+') ++at;
        double d = 0;
        const char* first = m_line.data() + at;
        const char* last = m_line.data() + m_line.size();
        const auto result = std::from_chars(first, last, d);
        if (result.ec != std::errc{}) return false;
        m_pos = size_t(result.ptr - m_line.data());
        value = float(d);
        return true;
    }
    size_t& Pos() { return m_pos; }
    std::string_view Line() const { return m_line; }

private:
    std::string_view m_line;
    size_t m_pos = 0;
};

// Leading blanks are allowed but the rest of the field must be a number: " 12" gives 12, while "12
// " fails because the trailing blank is left over. The minimum on the start keeps substr from
// throwing on a short line.
bool ThreeDigitField(std::string_view line, size_t at, long& value) {
    std::string_view field = line.substr(std::min(at, line.size()), 3);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    if (field.empty()) return false;
    const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
    return result.ec == std::errc{} && result.ptr == field.data() + field.size();
}

// Two counts that may stand without a blank in two 3-character fields.
bool ReadPair(std::string_view line, long& first, long& second) {
    Fields fields(line);
    if (!fields.Integer(first)) first = 0;
    // Fields without a blank between them read as one large number: " 99100" gives 99100, which
    // exceeds 999, so the columns are read again as 99 and 100. Either way the first count ends up
    // at 999 or less.
    if (first > kMaxCount) return ThreeDigitField(line, 0, first) && ThreeDigitField(line, 3, second);
    if (!fields.Integer(second)) second = 0;
    return true;
}

bool IsLabelChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
}

void SetLabel(NmrAtom& atom, std::string_view text) {
    std::memset(atom.label, 0, sizeof atom.label);
    // The cleared array and the limit of one less than its size keep the label zero-terminated,
    // and nothing of a longer earlier label survives when an alias replaces it.
    std::memcpy(atom.label, text.data(), std::min(text.size(), sizeof atom.label - 1));
}

// The three coordinates are required. Mass difference and charge code may be absent and then count
// as zero.
int16_t ReadAtomLine(std::string_view line, int16_t number, NmrAtom& atom) {
    Fields fields(line);
    atom.number = number;
    if (!fields.Real(atom.x) || !fields.Real(atom.y) || !fields.Real(atom.z)) return kNmrMolfileError;
    size_t& pos = fields.Pos();
    while (pos < line.size() &&
           !((line[pos] >= 'A' && line[pos] <= 'Z') || (line[pos] >= 'a' && line[pos] <= 'z') ||
             (line[pos] >= '0' && line[pos] <= '9')))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && IsLabelChar(line[pos])) {
        if (pos - start == size_t(kNmrMaxLabel)) return kNmrLabelTooLong;
        ++pos;
    }
    SetLabel(atom, line.substr(start, pos - start));
    if (fields.AtEnd()) return kNmrOk;
    long massDifference = 0, chargeCode = 0;
    if (!fields.Integer(massDifference))
        massDifference = 0;
    else if (!fields.Integer(chargeCode))
        chargeCode = 0;
    // Hydrogen with mass difference 1 is expressed by the label D alone; its isotope field stays
    // 0.
    if (massDifference == 1 && std::strcmp(atom.label, "H") == 0) {
        SetLabel(atom, "D");
    } else if (massDifference != 0) {
        const int z = Elements_LookupSymbol(atom.label, int(std::strlen(atom.label)), nullptr, true);
        // Adding 0.5 before the cast rounds a positive mass to the nearest integer: a main isotope
        // mass of 12.0 with difference 1 gives 13.5, stored as 13. The clamp comes first because
        // casting an out-of-range double is undefined.
        const double mass = Elements_GetByNumber(z).MainIsotopeMass() + double(massDifference) + 0.5;
        atom.isotope = int16_t(std::clamp(mass, double(INT16_MIN), double(INT16_MAX)));
    }
    // Code 1 becomes charge 3, code 3 becomes 1 and code 5 becomes -1. Zero means no charge given
    // and must be excluded, or it would turn into 4.
    if (chargeCode != 0 && chargeCode > -100 && chargeCode < 100) atom.charge = int16_t(4 - chargeCode);
    return kNmrOk;
}

int16_t ReadBondLine(std::string_view line, long atomCount, NmrBond& bond) {
    Fields fields(line);
    long a = 0, b = 0, order = 0, stereo = 0;
    if (!fields.Integer(a)) return kNmrMolfileError;
    if (a > kMaxCount) {
        if (!ThreeDigitField(line, 0, a) || !ThreeDigitField(line, 3, b)) return kNmrMolfileError;
        // Order and stereo are read from column 6 on, behind the two atom fields, however far the
        // joined digits ran. "120121  1" thus gives atoms 120 and 121 with order 1.
        fields = Fields(line.substr(std::min<size_t>(6, line.size())));
    } else if (!fields.Integer(b)) {
        return kNmrMolfileError;
    }
    // Checked while still 1-based, so the later decrement yields valid indices into the atom
    // vector. A bond from an atom to itself is rejected.
    if (a < 1 || b < 1 || a > atomCount || b > atomCount || a == b) return kNmrMolfileError;
    if (!fields.Integer(order)) order = 0;
    if (!fields.Integer(stereo)) stereo = 0;
    bond.atom1 = int16_t(std::min(a, b));
    bond.atom2 = int16_t(std::max(a, b));
    // The clamp just makes the value fit 16 bits; an order outside 1 to 4 is not rejected here.
    bond.order = int16_t(std::clamp(order, -1000L, 1000L));
    bond.stereo = int16_t(std::clamp(stereo, -1000L, 1000L));
    return kNmrOk;
}

// Runs to a line starting with '$' or to the end of the text, and skips lines it doesn't
// recognise. The atom vector must be filled already, since entries address atoms by 1-based
// number.
int16_t ReadProperties(LineCursor& cursor, NmrMolecule& molecule) {
    bool chargesCleared = false;
    while (!cursor.AtEnd()) {
        const std::string_view line = cursor.Line();
        if (!line.empty() && line[0] == '$') break;
        if (line.size() >= 2 && line[0] == 'A' && line[1] == ' ') {
            Fields fields(line.substr(1));
            long n = 0;
            if (!fields.Integer(n) || n < 1 || n > long(molecule.atoms.size())) return kNmrMolfileError;
            // The alias text is the line after the "A" line. The cursor is left on it, and the
            // common Next() below passes it, so it isn't itself taken for a property.
            cursor.Next();
            if (cursor.AtEnd()) return kNmrMolfileError;
            const std::string_view alias = cursor.Line();
            if (alias.size() > size_t(kNmrMaxLabel)) return kNmrLabelTooLong;
            SetLabel(molecule.atoms[size_t(n - 1)], alias);
        } else if (line.size() >= 6 && line[0] == 'M' && line.substr(3, 3) == "CHG") {
            // The first charge line replaces every charge of the atom block;
            // its pairs name an atom and its charge.
            if (!chargesCleared)
                for (NmrAtom& atom : molecule.atoms)
                    atom.charge = 0;
            // Later charge lines add to the first one's charges instead of wiping them.
            chargesCleared = true;
            Fields fields(line.substr(6));
            long count = 0;
            if (!fields.Integer(count)) count = 0;
            // A line with fewer pairs than its count is accepted, but half a pair is an error. "M
            // CHG  2   1   1   3  -1" gives atom 1 charge 1 and atom 3 charge -1.
            for (long i = 0; i < count && !fields.AtEnd(); ++i) {
                long n = 0, charge = 0;
                if (!fields.Integer(n) || !fields.Integer(charge)) return kNmrMolfileError;
                if (n < 1 || n > long(molecule.atoms.size())) return kNmrMolfileError;
                molecule.atoms[size_t(n - 1)].charge = int16_t(std::clamp(charge, -99L, 99L));
            }
        }
        cursor.Next();
    }
    return kNmrOk;
}

int16_t ReadBlocks(NmrMolecule& molecule, std::string_view text) {
    if (text.size() < kMinimumText) return kNmrNoMolecule;
    LineCursor cursor(text);
    // The three header lines are passed whatever they hold; the counts line is the fourth.
    for (int i = 0; i < 3; ++i)
        cursor.Next();
    if (cursor.AtEnd()) return kNmrNoMolecule;
    long atomCount = 0, bondCount = 0;
    if (!ReadPair(cursor.Line(), atomCount, bondCount) || atomCount < 1) return kNmrNoMolecule;
    if (bondCount < 0 || bondCount > kMaxCount) return kNmrMolfileError;
    // Both counts are at most 999 here, which bounds the allocation and lets atom numbers fit 16
    // bits.
    molecule.atoms.assign(size_t(atomCount), NmrAtom{});
    molecule.bonds.assign(size_t(bondCount), NmrBond{});
    cursor.Next();
    for (long i = 0; i < atomCount; ++i) {
        if (cursor.AtEnd()) return kNmrMolfileError;
        const int16_t status = ReadAtomLine(cursor.Line(), int16_t(i + 1), molecule.atoms[size_t(i)]);
        if (status != kNmrOk) return status;
        cursor.Next();
    }
    for (long i = 0; i < bondCount; ++i) {
        if (cursor.AtEnd()) return kNmrMolfileError;
        const int16_t status = ReadBondLine(cursor.Line(), atomCount, molecule.bonds[size_t(i)]);
        if (status != kNmrOk) return status;
        cursor.Next();
    }
    const int16_t status = ReadProperties(cursor, molecule);
    if (status != kNmrOk) return status;
    // Reached after every block was read successfully, so each bond is shifted exactly once.
    for (NmrBond& bond : molecule.bonds) {
        --bond.atom1;
        --bond.atom2;
    }
    return kNmrOk;
}

} // namespace

// Touches atoms and bonds alone; the nucleus and folder a caller set beforehand survive.
int16_t NMR_ReadMolfile(NmrMolecule& molecule, std::string_view text) {
    molecule.atoms.clear();
    molecule.bonds.clear();
    const int16_t status = ReadBlocks(molecule, text);
    // A failed read can leave partly filled records and 1-based bonds behind, which must not reach
    // the graph steps.
    if (status != kNmrOk) {
        molecule.atoms.clear();
        molecule.bonds.clear();
    }
    return status;
}
