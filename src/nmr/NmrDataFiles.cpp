/*
 * Reads the substructure and increment data of a nucleus from text or binary files, writes the
 * binary form, compares two data sets and keeps one loaded set per nucleus. Substructure
 * definitions must be read before increments, because each increment table is attached by name to
 * a definition already present. Text definitions have their free valences, conjugation classes and
 * rings computed here, while binary ones carry these results in their fields. The readers return a
 * status and may leave a partly filled set behind on failure; NMR_LoadDataOnce discards such a
 * set, and reuses a good one until the signature of its source files changes.
 */
#include "nmr/NmrDataFiles.h"

#include "nmr/NmrAtomCodes.h"
#include "nmr/NmrRings.h"
#include "nmr/NmrStatus.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// 64 MiB; ReadFile reports a larger file as unreadable.
constexpr size_t kMaxFileSize = 64u << 20;
constexpr size_t kMaxAtomLabel = 8;

bool& TextSwitch() {
    static bool on = false;
    return on;
}

// --- Text lines -------------------------------------------------------------

// Lines end with a line feed; a carriage return before it is dropped, so that
// files written with either convention read alike.
class Lines {
public:
    explicit Lines(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    size_t Remaining() const { return m_text.size() - m_pos; }
    // The next line, and a move past it; false at the end of the text.
    bool Next(std::string_view& line) {
        if (AtEnd()) return false;
        // A last line without a line feed ends at the end of the text, since find then returns
        // npos and min picks the size.
        const size_t end = std::min(m_text.find('\n', m_pos), m_text.size());
        line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_pos = end < m_text.size() ? end + 1 : end;
        ++m_line;
        return true;
    }
    // The 1-based number of the line read last.
    int LineNumber() const { return m_line; }
    // Skips lines that hold only blanks or only a comment, where a name line
    // is expected (a name is never empty).
    void SkipEmpty() {
        // Stops without moving when the line holds a name, so Next still returns that line from
        // its first character. Skipped lines are counted, which keeps the reported error line
        // correct.
        while (!AtEnd()) {
            size_t at = m_pos;
            while (at < m_text.size() &&
                   (m_text[at] == ' ' || m_text[at] == '\t' || m_text[at] == '\r' || m_text[at] == '\0'))
                ++at;
            if (at < m_text.size() && m_text[at] != '\n' && m_text[at] != '{') return;
            const size_t end = m_text.find('\n', at);
            m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            ++m_line;
        }
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    int m_line = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A cursor over one line.
struct Cursor {
    std::string_view line;
    size_t pos = 0;

    void SkipBlanks() {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
    }
    bool AtEnd() const { return pos >= line.size() || line[pos] == '{'; }
    char Peek() const { return pos < line.size() ? line[pos] : '\0'; }
    // A 16-bit integer at the cursor (no blanks skipped).
    bool Integer(int16_t& value) {
        // std::from_chars accepts a minus but no plus, so a leading plus is stepped over here.
        size_t at = pos;
        if (at < line.size() && line[at] == '+') ++at;
        int v = 0;
        const auto result = std::from_chars(line.data() + at, line.data() + line.size(), v);
        // On failure neither the cursor nor the value changes, which lets a caller try another
        // reading at the same place.
        if (result.ec != std::errc{} || v < INT16_MIN || v > INT16_MAX) return false;
        pos = size_t(result.ptr - line.data());
        value = int16_t(v);
        return true;
    }
    // The blanks stay skipped even when no integer follows.
    bool BlankInteger(int16_t& value) {
        SkipBlanks();
        return Integer(value);
    }
};

// A name line: NUL bytes skipped, an optional "!", the name up to "{" or the
// line end, cut to 31 characters with a message.
std::string NameOf(std::string_view line, int16_t* bang) {
    // The NUL bytes go first, so a "!" behind them still counts as the first character. It is
    // removed from the name whether or not the caller asks for the flag. Leading blanks are kept
    // and become part of the name.
    std::string text;
    text.reserve(line.size());
    for (char c : line)
        if (c != '\0') text += c;
    std::string_view view = text;
    if (bang) *bang = 0;
    if (!view.empty() && view[0] == '!') {
        if (bang) *bang = 1;
        view.remove_prefix(1);
    }
    view = TrimRight(view.substr(0, view.find('{')));
    std::string name(view);
    if (name.size() > kNmrMaxDefinitionName) {
        name.resize(kNmrMaxDefinitionName);
        NMR_SetMessage("Substructure name has been truncated to: " + name);
    }
    return name;
}

// Skips to the first letter or digit and compares prefixes in lower case. A line that ends there,
// or goes on with a comment, means the standard model. The prefixes "al" and "ax" need their
// second letter, as "a" alone would not tell the two models apart; any other word is an error.
int16_t ModelOfKeyword(std::string_view rest, int16_t& model) {
    size_t at = 0;
    while (at < rest.size() && rest[at] != '{' && !std::isalnum(static_cast<unsigned char>(rest[at])))
        ++at;
    model = kNmrModelStandard;
    if (at >= rest.size() || rest[at] == '{') return kNmrOk;
    const std::string_view word = rest.substr(at);
    const auto starts = [&](const char* prefix) { return word.substr(0, std::strlen(prefix)) == prefix; };
    if (starts("s"))
        model = kNmrModelStandard;
    else if (starts("al") || starts("b"))
        model = kNmrModelAlphaBeta;
    else if (starts("ax") || starts("e"))
        model = kNmrModelCyclohexane;
    else if (starts("c") || starts("t"))
        model = kNmrModelEthylene;
    else if (starts("d"))
        model = kNmrModelAlphaDelta;
    else
        return kNmrSubTextError;
    return kNmrOk;
}

// An atom line is a label, then an optional column letter with its base value, then an optional
// valence. "C a25 3" gives column a, base 25 and valence 3.
int16_t ReadAtomLine(std::string_view line, const std::string& name, int16_t model, NmrSubstructureAtom& atom,
                     int16_t& valenceOverride) {
    Cursor cursor{line};
    cursor.SkipBlanks();
    const size_t start = cursor.pos;
    while (cursor.pos < line.size() && !IsBlank(line[cursor.pos]) && line[cursor.pos] != '{')
        ++cursor.pos;
    const std::string_view label = line.substr(start, cursor.pos - start);
    if (label.empty() || label.size() > kMaxAtomLabel) return kNmrSubTextError;
    // Hydrogens written inside a label, as in "CH3", are accepted and dropped; only a label that
    // is hydrogen itself is refused.
    atom.code = NMR_AtomCodeFromLabel(label, nullptr);
    if (atom.code == kNmrCodeH) {
        NMR_SetMessage("Do not write H atoms in substructures");
        return kNmrSubTextError;
    }
    if (atom.code == kNmrCodeUnknown) {
        NMR_SetMessage("Unknown element '" + std::string(label) + "' encountered in substructure " + name);
        return kNmrSubTextError;
    }
    cursor.SkipBlanks();
    const char c = cursor.Peek();
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        atom.column = c;
        ++cursor.pos;
        // The number must follow its letter directly, so "a 25" is an error.
        if (!cursor.Integer(atom.base)) return kNmrSubTextError;
        int16_t second = 0;
        // In the cyclohexane model the next number is the second base value, and the valence comes
        // after it: "C a25 30 3" gives 25, 30 and valence 3. A second value of 0 is consumed but
        // not stored.
        if (model == kNmrModelCyclohexane && cursor.BlankInteger(second) && second != 0) atom.base2 = second;
    }
    // 0 stands for "not given" and makes Complete use the default valence of the element.
    valenceOverride = 0;
    if (!cursor.BlankInteger(valenceOverride)) valenceOverride = 0;
    return kNmrOk;
}

// Atoms are counted from 0 here, and -1 stands for the open end written as 0 in the file. The
// bonds wait in this form until all atoms are known.
struct PendingBond {
    int16_t a, b, order;
};

// Six is the number of neighbour slots in an atom and in its binary entry.
int16_t AddNeighbour(NmrSubstructureAtom& atom, int16_t other, int16_t order) {
    if (atom.neighbourCount >= 6) return kNmrSubTextError;
    atom.neighbours[atom.neighbourCount] = other;
    atom.orders[atom.neighbourCount] = order;
    ++atom.neighbourCount;
    return kNmrOk;
}

// Neighbour lists, free valences, classes and rings of a definition read from
// text. The rings are searched in every definition: the environment
// definitions of the sources stand before the increment definitions, rings or
// none, and a definition without rings of its own cannot match a molecule
// without rings anyway.
int16_t Complete(NmrSubstructure& def, const std::vector<PendingBond>& bonds,
                 const std::vector<int16_t>& overrides) {
    std::vector<double> sums(def.atoms.size(), 0.0);
    for (const PendingBond& bond : bonds) {
        // A bond to the open end adds no neighbour. A single one still uses up one valence of the
        // atom; other orders are not counted.
        if (bond.a < 0 || bond.b < 0) {
            const int16_t other = bond.a < 0 ? bond.b : bond.a;
            if (bond.order == 1) sums[size_t(other)] += 1;
            continue;
        }
        // Order 4 counts as one and a half bonds. An atom with three such bonds reaches 4.5, which
        // is set to 4 below so that a carbon shared by two rings comes out with no free valence.
        const double part = bond.order == 4 ? 1.5 : double(bond.order);
        for (const auto& [self, other] : {std::pair{bond.a, bond.b}, std::pair{bond.b, bond.a}}) {
            if (AddNeighbour(def.atoms[size_t(self)], other, bond.order) != kNmrOk) return kNmrSubTextError;
            sums[size_t(self)] += part;
            if (sums[size_t(self)] == 4.5) sums[size_t(self)] = 4;
        }
    }
    for (size_t i = 0; i < def.atoms.size(); ++i) {
        NmrSubstructureAtom& atom = def.atoms[i];
        const int16_t valence = overrides[i] != 0 ? overrides[i] : NMR_DefaultValence(atom.code);
        // A carbon with two order-4 bonds has 4 - 3 = 1 valence left. A half is cut off (2.5
        // becomes 2), and an overused atom gets 0 rather than a negative number.
        atom.valence = int16_t(std::max(0, int(double(valence) - sums[i])));
    }
    // The classes are computed only now that the neighbour lists and valences of all atoms are
    // complete.
    for (int i = 0; i < def.AtomCount(); ++i)
        NMR_ConjugationClass(def.atoms.data(), i);
    def.ringCount = 0;
    std::vector<NmrRing> rings;
    if (FindSubRings(def, rings) < 0) return kNmrNoMemory;
    def.ringCount = int16_t(rings.size());
    NMR_RingMembership(def.atoms.data(), def.AtomCount(), rings);
    // Aromatic perception comes last, after the ring membership has been entered in the atoms.
    for (const NmrRing& ring : rings)
        NMR_PerceiveAromaticRing(def.atoms.data(), ring, NmrRingForm::Pattern);
    return kNmrOk;
}

// Reads one definition in fixed order: the counts with the model word, the related names, the
// atoms, the bonds and a separator line. It joins the data set only when all of it has succeeded,
// so a failure adds no partial definition.
int16_t ReadDefinition(Lines& lines, std::string_view nameLine, NmrDataSet& data) {
    NmrSubstructure def;
    def.name = NameOf(nameLine, &def.bang);
    std::string_view line;
    if (!lines.Next(line)) return kNmrSubTextError;
    Cursor counts{line};
    int16_t atomCount = 0, bondCount = 0, relatedCount = 0;
    // At least one atom is required, while the numbers of bonds and related names may be 0, though
    // they must be written.
    if (!counts.BlankInteger(atomCount) || !counts.BlankInteger(bondCount) ||
        !counts.BlankInteger(relatedCount) || atomCount < 1 || bondCount < 0 || relatedCount < 0)
        return kNmrSubTextError;
    if (ModelOfKeyword(line.substr(counts.pos), def.model) != kNmrOk) return kNmrSubTextError;
    def.bondCount = bondCount;
    for (int16_t r = 0; r < relatedCount; ++r) {
        if (!lines.Next(line)) return kNmrSubTextError;
        std::string_view name = line;
        while (!name.empty() && IsBlank(name.front()))
            name.remove_prefix(1);
        // The "!" is dropped so that the name equals the stored definition name, which NameOf also
        // strips of it.
        if (!name.empty() && name[0] == '!') name.remove_prefix(1);
        name = TrimRight(name.substr(0, name.find('{')));
        if (name.size() > kNmrMaxRelatedName) return kNmrSubTextError;
        def.relatedNames.emplace_back(name);
    }
    std::vector<int16_t> overrides;
    overrides.reserve(size_t(atomCount));
    def.atoms.reserve(size_t(atomCount));
    for (int16_t i = 0; i < atomCount; ++i) {
        if (!lines.Next(line)) return kNmrSubTextError;
        NmrSubstructureAtom atom;
        int16_t valence = 0;
        const int16_t status = ReadAtomLine(line, def.name, def.model, atom, valence);
        if (status != kNmrOk) return status;
        def.atoms.push_back(atom);
        overrides.push_back(valence);
    }
    std::vector<PendingBond> bonds;
    bonds.reserve(size_t(bondCount));
    for (int16_t b = 0; b < bondCount; ++b) {
        if (!lines.Next(line)) return kNmrSubTextError;
        Cursor cursor{line};
        int16_t a = 0, c = 0, order = 0;
        if (!cursor.BlankInteger(a) || !cursor.BlankInteger(c) || !cursor.BlankInteger(order))
            return kNmrSubTextError;
        // Atoms are numbered from 1 in the file, and 0 is the open end. A bond from an atom to
        // itself, or from the open end to itself, is refused by the equality test.
        if (a < 0 || c < 0 || a > atomCount || c > atomCount || a == c || order < 1 || order > 4)
            return kNmrSubTextError;
        if (a == 0 || c == 0) {
            // The attachment is the atom singly bonded to the open end: "0 3 1" sets it to 2 and
            // stores the bond as (-1, 2, 1). With several such bonds the last one counts.
            if (order == 1) def.attachment = int16_t((a == 0 ? c : a) - 1);
            bonds.push_back({int16_t(a - 1), int16_t(c - 1), order});
            continue;
        }
        bonds.push_back({int16_t(a - 1), int16_t(c - 1), order});
    }
    // The content is not checked, and the line may be missing at the end of the text.
    lines.Next(line); // the separator line
    const int16_t status = Complete(def, bonds, overrides);
    if (status != kNmrOk) return status;
    // The index is the place the definition is about to take, so it must be noted before the push.
    if (data.firstRingFree < 0 && def.ringCount == 0) data.firstRingFree = int(data.definitions.size());
    data.definitions.push_back(std::move(def));
    return kNmrOk;
}

// The table goes to the first definition of that name, replacing one attached earlier. Without
// such a definition the table is dropped with a message, and the reading goes on.
void AttachTable(NmrDataSet& data, const std::string& name, NmrIncrementTable&& table) {
    const int at = data.Find(name);
    if (at < 0) {
        NMR_SetMessage("Substructure definition of increment table '" + name + "' not found");
        return;
    }
    data.definitions[size_t(at)].increments = std::move(table);
}

// The name starts in the first column and runs to the first blank, then one value per column
// follows. "OMe 12 -3 _" with three columns gives 12, -3 and kNmrNoValue. Text behind the last
// column is ignored if a blank separates it.
int16_t ReadRow(std::string_view line, int16_t columns, NmrIncrementRow& row) {
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    std::string_view name = line.substr(0, end);
    if (name.size() > kNmrMaxRowName) {
        name = name.substr(0, kNmrMaxRowName);
        NMR_SetMessage("Substituent name has been truncated to: " + std::string(name));
    }
    row.name = std::string(name);
    Cursor cursor{line, end};
    for (int16_t c = 0; c < columns; ++c) {
        cursor.SkipBlanks();
        int16_t value = 0;
        if (cursor.Peek() == '_') {
            ++cursor.pos;
            value = kNmrNoValue;
        } else if (!cursor.Integer(value)) {
            return kNmrIncTextError;
        }
        // A value must end at a blank or the line end, so "12a" is an error and not a 12.
        if (cursor.pos < line.size() && !IsBlank(line[cursor.pos])) return kNmrIncTextError;
        row.values[c] = value;
    }
    return kNmrOk;
}

// After the column count, rows follow up to a line holding only "*". The end of the text before
// that line is an error, and so is a line that starts with "*" but goes on.
int16_t ReadTable(Lines& lines, std::string_view nameLine, NmrDataSet& data) {
    const std::string name = NameOf(nameLine, nullptr);
    std::string_view line;
    if (!lines.Next(line)) return kNmrIncTextError;
    Cursor counts{line};
    NmrIncrementTable table;
    if (!counts.BlankInteger(table.columns) || table.columns < 1 || table.columns > kNmrMaxColumns)
        return kNmrIncTextError;
    while (true) {
        if (!lines.Next(line)) return kNmrIncTextError;
        if (TrimRight(line) == "*") break;
        if (!line.empty() && line[0] == '*') return kNmrIncTextError;
        NmrIncrementRow row;
        const int16_t status = ReadRow(line, table.columns, row);
        if (status != kNmrOk) return status;
        table.rows.push_back(std::move(row));
    }
    AttachTable(data, name, std::move(table));
    return kNmrOk;
}

// --- Binary fields ----------------------------------------------------------

int16_t Word(std::string_view bytes, size_t at) {
    // Low byte first, whatever the byte order of the machine. The casts through uint8_t stop a
    // negative char from spreading its sign into the high byte: FE FF gives -2.
    return int16_t(uint16_t(uint8_t(bytes[at])) | uint16_t(uint16_t(uint8_t(bytes[at + 1])) << 8));
}

void PutWord(std::string& bytes, size_t at, int16_t value) {
    bytes[at] = char(uint16_t(value) & 0xFF);
    bytes[at + 1] = char(uint16_t(value) >> 8);
}

// A NUL-terminated name within a field of size bytes; false when unterminated.
bool FieldName(std::string_view bytes, size_t at, size_t size, std::string& name) {
    // An unterminated field is refused so that a name cannot run on into the fields behind it.
    const std::string_view field = bytes.substr(at, size);
    const size_t end = field.find('\0');
    if (end == std::string_view::npos) return false;
    name.assign(field.substr(0, end));
    return true;
}

void PutName(std::string& bytes, size_t at, const std::string& name) {
    // The terminator is not written: the buffer must be filled with NUL bytes and the name must be
    // shorter than its field.
    std::memcpy(&bytes[at], name.data(), name.size());
}

// The entry holds the code, valence and neighbour count, six neighbours from byte 6, six orders
// from byte 18, and three ring and conjugation words from byte 30. The column letter takes the
// single byte 36, so the two base values stand at the odd offsets 37 and 39.
int16_t ReadBinaryAtom(std::string_view entry, int16_t atomCount, NmrSubstructureAtom& atom) {
    atom.code = Word(entry, 0);
    atom.valence = Word(entry, 2);
    atom.neighbourCount = Word(entry, 4);
    if (atom.code < 0 || atom.code > kNmrCodeLast || atom.neighbourCount < 0 || atom.neighbourCount > 6)
        return kNmrSubBinaryError;
    for (int j = 0; j < 6; ++j) {
        atom.neighbours[j] = Word(entry, size_t(6 + 2 * j));
        atom.orders[j] = Word(entry, size_t(18 + 2 * j));
        // Only the slots in use are checked. Later code indexes the atoms with these numbers, so
        // they must lie inside the definition.
        if (j < atom.neighbourCount && (atom.neighbours[j] < 0 || atom.neighbours[j] >= atomCount ||
                                        atom.orders[j] < 1 || atom.orders[j] > 4))
            return kNmrSubBinaryError;
    }
    atom.conjugation = Word(entry, 30);
    atom.ringCount = Word(entry, 32);
    atom.smallestRing = Word(entry, 34);
    atom.column = entry[36];
    atom.base = Word(entry, 37);
    atom.base2 = Word(entry, 39);
    return kNmrOk;
}

// Moves at past the definition once its atoms are read, and leaves it at no usable place on
// failure, when the caller gives up.
int16_t ReadBinaryDefinition(std::string_view bytes, size_t& at, NmrSubstructure& def) {
    if (bytes.size() - at < kNmrSubHeaderSize) return kNmrSubBinaryError;
    const std::string_view header = bytes.substr(at, kNmrSubHeaderSize);
    if (!FieldName(header, 0, 32, def.name) || def.name.size() > kNmrMaxDefinitionName)
        return kNmrSubBinaryError;
    const int16_t atomCount = Word(header, 32);
    // An atom count below 1 has a status of its own, apart from the general error of the binary
    // form.
    if (atomCount < 1) return kNmrAlignment;
    def.bondCount = Word(header, 34);
    def.ringCount = Word(header, 36);
    def.bang = Word(header, 38);
    def.model = Word(header, 40);
    def.attachment = Word(header, 42);
    if (def.attachment < -1 || def.attachment >= atomCount || def.ringCount < 0) return kNmrSubBinaryError;
    for (int k = 0; k < kNmrMaxRelatedPositions; ++k) {
        def.relatedPositions[k] = Word(header, size_t(44 + 2 * k));
        // Only negative positions can be refused here, as a position may point to a definition
        // that is still to come.
        if (def.relatedPositions[k] < 0) return kNmrSubBinaryError;
    }
    at += kNmrSubHeaderSize;
    // Atom entries are stored in even numbers: 5 atoms take 6 entries, and the last is skipped
    // unread.
    const size_t entries = size_t(atomCount) + size_t(atomCount % 2);
    // Tested before the atoms are allocated, by dividing the bytes left, so a wrong count in a
    // short file is refused early.
    if ((bytes.size() - at) / kNmrSubAtomSize < entries) return kNmrSubBinaryError;
    def.atoms.resize(size_t(atomCount));
    for (int16_t i = 0; i < atomCount; ++i) {
        const int16_t status = ReadBinaryAtom(bytes.substr(at + size_t(i) * kNmrSubAtomSize, kNmrSubAtomSize),
                                              atomCount, def.atoms[size_t(i)]);
        if (status != kNmrOk) return status;
    }
    at += entries * kNmrSubAtomSize;
    return kNmrOk;
}

// What the matching made of the data set before a reading is made again.
void ForgetMatchingState(NmrDataSet& data) {
    data.environmentIndex = {};
    data.parsedRows.clear();
}

// Tells a file that does not open (found is false) from one that opens but cannot be read whole
// (readable is false). An empty file is readable. The bytes returned are empty in both failing
// cases.
std::string ReadFile(const std::string& path, bool& found, bool& readable) {
    found = false;
    readable = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    found = true;
    std::string bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size >= 0 && size_t(size) <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(size_t(size));
            readable = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
    }
    std::fclose(file);
    if (!readable) bytes.clear();
    return bytes;
}

} // namespace

// --- Data set ---------------------------------------------------------------

int NmrDataSet::Find(std::string_view name, size_t from) const {
    // Names may occur more than once, and the first at or behind from wins. A caller passes a
    // start to reach the definition that belongs to a later section.
    for (size_t i = from; i < definitions.size(); ++i)
        if (definitions[i].name == name) return int(i);
    return -1;
}

std::vector<std::string> NmrDataSet::RelatedNames(const NmrSubstructure& definition) const {
    // Definitions read from text carry names, those read from binary carry positions. A position
    // of 0 is an unused slot, so the first definition cannot be named as related.
    if (!definition.relatedNames.empty()) return definition.relatedNames;
    std::vector<std::string> names;
    for (int16_t p : definition.relatedPositions)
        if (p > 0 && size_t(p) < definitions.size()) names.push_back(definitions[size_t(p)].name);
    return names;
}

int FindSubRings(const NmrSubstructure& definition, std::vector<NmrRing>& rings) {
    rings.clear();
    const std::vector<NmrRingAtomView> views = NMR_RingViews(definition.atoms.data(), definition.AtomCount());
    // The walk has a limit on steps and rings. If it does not finish, the rings found so far are
    // dropped and -1 is returned, so a caller cannot mistake a part for the whole.
    if (NMR_WalkRings(views, 0, 2 * views.size(), kNmrMaxRings, rings) != NmrRingWalk::Done) {
        NMR_SetMessage("For programmer: 'level' in FindSubRings exceeds arrays");
        rings.clear();
        return -1;
    }
    return int(rings.size());
}

// --- Readers ----------------------------------------------------------------

int16_t NMR_ReadSubstructureText(std::string_view text, NmrDataSet& data) {
    // Appends to the definitions already in the set, so a caller who wants a fresh set must clear
    // it first. The matching caches are dropped because they were made from the old content.
    ForgetMatchingState(data);
    try {
        Lines lines(text);
        while (true) {
            lines.SkipEmpty();
            // One or two characters left over at the end are no definition and are passed over.
            if (lines.Remaining() < 3) return kNmrOk;
            std::string_view nameLine;
            lines.Next(nameLine);
            const int16_t status = ReadDefinition(lines, nameLine, data);
            if (status != kNmrOk) {
                // The line read last, which is the faulty one or, if the text ended too early, the
                // final one. Definitions read before it stay in the set.
                data.errorLine = lines.LineNumber();
                return status;
            }
        }
    } catch (const std::bad_alloc&) {
        return kNmrNoMemory;
    }
}

int16_t NMR_ReadSubstructureBinary(std::string_view bytes, NmrDataSet& data) {
    ForgetMatchingState(data);
    try {
        size_t at = 0;
        while (at < bytes.size()) {
            NmrSubstructure def;
            const int16_t status = ReadBinaryDefinition(bytes, at, def);
            if (status != kNmrOk) return status;
            if (data.firstRingFree < 0 && def.ringCount == 0)
                data.firstRingFree = int(data.definitions.size());
            data.definitions.push_back(std::move(def));
        }
        // Related positions can point forwards, so their upper limit can be tested only after the
        // whole file is read.
        for (const NmrSubstructure& def : data.definitions)
            for (int16_t p : def.relatedPositions)
                if (size_t(p) >= data.definitions.size()) return kNmrSubBinaryError;
        return kNmrOk;
    } catch (const std::bad_alloc&) {
        return kNmrNoMemory;
    }
}

// The definitions must be in the set already, since a table whose definition is not found is
// dropped with a message.
int16_t NMR_ReadIncrementText(std::string_view text, NmrDataSet& data) {
    ForgetMatchingState(data);
    try {
        Lines lines(text);
        while (true) {
            lines.SkipEmpty();
            std::string_view nameLine;
            if (!lines.Next(nameLine)) return kNmrOk;
            const int16_t status = ReadTable(lines, nameLine, data);
            if (status != kNmrOk) {
                data.errorLine = lines.LineNumber();
                return status;
            }
        }
    } catch (const std::bad_alloc&) {
        return kNmrIncTextNoMemory;
    }
}

int16_t NMR_ReadIncrementBinary(std::string_view bytes, NmrDataSet& data) {
    ForgetMatchingState(data);
    try {
        size_t at = 0;
        while (at < bytes.size()) {
            if (bytes.size() - at < kNmrIncHeaderSize) return kNmrIncBinaryError;
            const std::string_view header = bytes.substr(at, kNmrIncHeaderSize);
            std::string name;
            NmrIncrementTable table;
            table.columns = Word(header, 32);
            const int16_t rows = Word(header, 34);
            if (!FieldName(header, 0, 32, name) || name.size() > kNmrMaxDefinitionName || table.columns < 1 ||
                table.columns > kNmrMaxColumns || rows < 0)
                return kNmrIncBinaryError;
            at += kNmrIncHeaderSize;
            // The row count is checked against the bytes left before memory is taken for the rows.
            if ((bytes.size() - at) / kNmrIncRowSize < size_t(rows)) return kNmrIncBinaryError;
            table.rows.resize(size_t(rows));
            for (NmrIncrementRow& row : table.rows) {
                const std::string_view record = bytes.substr(at, kNmrIncRowSize);
                if (!FieldName(record, 0, 48, row.name) || row.name.size() > kNmrMaxRowName)
                    return kNmrIncBinaryError;
                // A row record has the same size for any number of columns. Only the columns in
                // use are read, and the others keep their initial value.
                for (int16_t c = 0; c < table.columns; ++c)
                    row.values[c] = Word(record, size_t(48 + 2 * c));
                at += kNmrIncRowSize;
            }
            AttachTable(data, name, std::move(table));
        }
        return kNmrOk;
    } catch (const std::bad_alloc&) {
        return kNmrIncTextNoMemory;
    }
}

// --- Writers ----------------------------------------------------------------

bool NMR_WriteSubstructureBinary(const NmrDataSet& data, std::string& bytes, std::string& error) {
    // On a false return the bytes may hold the definitions written so far, and must not be used as
    // a file.
    bytes.clear();
    for (const NmrSubstructure& def : data.definitions) {
        // A NUL inside the name would end it early on reading, and a definition without atoms
        // would be refused by the reader.
        if (def.name.size() > kNmrMaxDefinitionName || def.name.find('\0') != std::string::npos ||
            def.atoms.empty()) {
            error = "definition '" + def.name + "' cannot be written";
            return false;
        }
        std::string header(kNmrSubHeaderSize, '\0');
        PutName(header, 0, def.name);
        PutWord(header, 32, def.AtomCount());
        PutWord(header, 34, def.bondCount);
        PutWord(header, 36, def.ringCount);
        PutWord(header, 38, def.bang);
        PutWord(header, 40, def.model);
        PutWord(header, 42, def.attachment);
        // Names are turned into positions, whichever form the definition was read from. If several
        // definitions share a name, the position of the first is written.
        const std::vector<std::string> related = data.RelatedNames(def);
        if (related.size() > size_t(kNmrMaxRelatedPositions)) {
            error = "definition '" + def.name + "' names more than 5 related substructures";
            return false;
        }
        for (size_t k = 0; k < related.size(); ++k) {
            const int p = data.Find(related[k]);
            // Position 0 marks an unused slot in the file, so a reference to the first definition
            // cannot be expressed and fails like an unknown name.
            if (p <= 0) {
                error = "related substructure '" + related[k] + "' of '" + def.name +
                        "' is not a definition after the first one";
                return false;
            }
            PutWord(header, 44 + 2 * k, int16_t(p));
        }
        bytes += header;
        // An odd number of atoms gets one more entry of zero bytes, matching what
        // ReadBinaryDefinition skips.
        const size_t entries = def.atoms.size() + def.atoms.size() % 2;
        for (size_t i = 0; i < entries; ++i) {
            std::string entry(kNmrSubAtomSize, '\0');
            if (i < def.atoms.size()) {
                const NmrSubstructureAtom& atom = def.atoms[i];
                const int16_t words[18] = {atom.code,          atom.valence,       atom.neighbourCount,
                                           atom.neighbours[0], atom.neighbours[1], atom.neighbours[2],
                                           atom.neighbours[3], atom.neighbours[4], atom.neighbours[5],
                                           atom.orders[0],     atom.orders[1],     atom.orders[2],
                                           atom.orders[3],     atom.orders[4],     atom.orders[5],
                                           atom.conjugation,   atom.ringCount,     atom.smallestRing};
                for (size_t w = 0; w < 18; ++w)
                    PutWord(entry, 2 * w, words[w]);
                entry[36] = atom.column;
                PutWord(entry, 37, atom.base);
                PutWord(entry, 39, atom.base2);
            }
            bytes += entry;
        }
    }
    return true;
}

// Tables are written in the order of their definitions, each under the definition's name, which
// the reader uses to find its place again. Definitions without a table leave no trace.
bool NMR_WriteIncrementBinary(const NmrDataSet& data, std::string& bytes, std::string& error) {
    bytes.clear();
    for (const NmrSubstructure& def : data.definitions) {
        if (!def.increments) continue;
        const NmrIncrementTable& table = *def.increments;
        // The row count is stored in a signed 16-bit word, hence the upper limit.
        if (table.columns < 1 || table.columns > kNmrMaxColumns || table.rows.size() > size_t(INT16_MAX)) {
            error = "increment table '" + def.name + "' cannot be written";
            return false;
        }
        std::string header(kNmrIncHeaderSize, '\0');
        PutName(header, 0, def.name);
        PutWord(header, 32, table.columns);
        PutWord(header, 34, int16_t(table.rows.size()));
        bytes += header;
        for (const NmrIncrementRow& row : table.rows) {
            if (row.name.size() > kNmrMaxRowName || row.name.find('\0') != std::string::npos) {
                error = "row '" + row.name + "' of table '" + def.name + "' is too long";
                return false;
            }
            std::string record(kNmrIncRowSize, '\0');
            PutName(record, 0, row.name);
            for (int16_t c = 0; c < table.columns; ++c)
                PutWord(record, size_t(48 + 2 * c), row.values[c]);
            bytes += record;
        }
    }
    return true;
}

// Stops at the first difference and describes it if the caller passed a string. Equal sets leave
// the string as it was. The nucleus and the source paths are not compared.
bool NMR_SameData(const NmrDataSet& a, const NmrDataSet& b, std::string* difference) {
    const auto differ = [&](const std::string& what) {
        if (difference) *difference = what;
        return false;
    };
    if (a.definitions.size() != b.definitions.size()) return differ("number of definitions");
    if (a.firstRingFree != b.firstRingFree) return differ("first ring-free definition");
    for (size_t i = 0; i < a.definitions.size(); ++i) {
        const NmrSubstructure& x = a.definitions[i];
        const NmrSubstructure& y = b.definitions[i];
        const auto differIn = [&](const char* what) {
            return differ("definition " + std::to_string(i) + " '" + x.name + "': " + what);
        };
        if (x.name != y.name) return differIn("name");
        if (x.bondCount != y.bondCount || x.ringCount != y.ringCount || x.bang != y.bang ||
            x.model != y.model || x.attachment != y.attachment)
            return differIn("header");
        // Compared by name, so a set read from text, which holds names, can equal its binary form,
        // which holds positions.
        if (a.RelatedNames(x) != b.RelatedNames(y)) return differIn("related substructures");
        if (x.atoms != y.atoms) return differIn("atoms");
        if (x.increments != y.increments) return differIn("increment table");
    }
    return true;
}

// --- Loading ----------------------------------------------------------------

void NMR_SetTextDataFromCurrentFolder(bool on) {
    // The switch is part of the source signature, so a change makes NMR_LoadDataOnce read the
    // files again.
    TextSwitch() = on;
}

bool NMR_TextDataFromCurrentFolder() {
    return TextSwitch();
}

namespace {

struct Source {
    const char* textName;   // "substr." or "increm."
    const char* binaryName; // "sub." or "inc."
    int16_t missing, unreadable;
};

// The bytes of one data set, from the text form under the developer switch
// or from the binary file of the folder; sets isText and the source.
int16_t ReadSource(std::string_view folder, const char* suffix, const Source& source, std::string& bytes,
                   bool& isText, std::string& read) {
    bool found = false, readable = false;
    isText = false;
    // With the switch on, a text file that does not open falls through to the binary file. One
    // that is there but cannot be read is an error and is not replaced by the binary data.
    if (TextSwitch()) {
        const std::string name = std::string(source.textName) + suffix;
        bytes = ReadFile(name, found, readable);
        if (found) {
            isText = true;
            read = name + " (current folder)";
            return readable ? int16_t(kNmrOk) : source.unreadable;
        }
    }
    // The folder is joined to the file name as it is, so it must end with its separator. An empty
    // folder gives a path relative to the current one.
    const std::string path = std::string(folder) + source.binaryName + suffix;
    if (folder.size() > kNmrMaxFolder || path.size() > kNmrMaxFolder) return source.missing;
    bytes = ReadFile(path, found, readable);
    // For the binary file both failures, not found and not readable, give the same status.
    if (!found || !readable) return source.missing;
    read = path;
    return kNmrOk;
}

} // namespace

// The choice between text and binary is made anew for the increments, so one set can combine a
// text file with a binary one.
int16_t NMR_ReadSubstructures(std::string_view folder, int16_t nucleus, NmrDataSet& data) {
    std::string bytes;
    bool isText = false;
    const int16_t status = ReadSource(folder, NMR_NucleusSuffix(nucleus),
                                      {"substr.", "sub.", kNmrSubBinaryMissing, kNmrSubTextUnreadable}, bytes,
                                      isText, data.substructureSource);
    if (status != kNmrOk) return status;
    return isText ? NMR_ReadSubstructureText(bytes, data) : NMR_ReadSubstructureBinary(bytes, data);
}

int16_t NMR_ReadIncrements(std::string_view folder, int16_t nucleus, NmrDataSet& data) {
    std::string bytes;
    bool isText = false;
    const int16_t status = ReadSource(folder, NMR_NucleusSuffix(nucleus),
                                      {"increm.", "inc.", kNmrIncBinaryMissing, kNmrIncTextUnreadable}, bytes,
                                      isText, data.incrementSource);
    if (status != kNmrOk) return status;
    return isText ? NMR_ReadIncrementText(bytes, data) : NMR_ReadIncrementBinary(bytes, data);
}

// Starts from an empty set, since the readers append. The order is fixed: the increment tables
// look for their definitions by name. After a failure the set may be partly filled.
int16_t NMR_LoadData(std::string_view folder, int16_t nucleus, NmrDataSet& data) {
    data = NmrDataSet{};
    data.nucleus = nucleus;
    const int16_t status = NMR_ReadSubstructures(folder, nucleus, data);
    if (status != kNmrOk) return status;
    return NMR_ReadIncrements(folder, nucleus, data);
}

namespace {

// What a data set was read from: the candidate files of the nucleus with
// their size and time of last change (a file that is not there is recorded
// as such), the folder and the text switch.
std::string SourceSignature(std::string_view folder, int16_t nucleus) {
    // Two signatures are equal when the folder, the switch and the size and time of each candidate
    // file agree. The contents are not read, so a change that keeps both size and time goes
    // unnoticed.
    const std::string suffix = NMR_NucleusSuffix(nucleus);
    std::vector<std::filesystem::path> files;
    if (TextSwitch()) {
        // If the current folder cannot be determined, the path is empty and the names stay
        // relative.
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        files.push_back(here / ("substr." + suffix));
        files.push_back(here / ("increm." + suffix));
    }
    files.push_back(std::string(folder) + "sub." + suffix);
    files.push_back(std::string(folder) + "inc." + suffix);
    std::string signature = std::string(folder) + (TextSwitch() ? "\n1" : "\n0");
    for (const std::filesystem::path& file : files) {
        std::error_code sizeError, timeError;
        const auto size = std::filesystem::file_size(file, sizeError);
        const auto time = std::filesystem::last_write_time(file, timeError);
        signature += "\n" + file.string() + " ";
        // A missing file is written as "-", so the signature changes when it appears later, for
        // instance a text file that would then take precedence.
        if (sizeError || timeError)
            signature += "-";
        else
            signature += std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
    }
    return signature;
}

struct LoadedData {
    // Empty means that nothing valid is loaded.
    std::string signature;
    std::string message; // the message the reading set, given again on every use
    NmrDataSet data;
};

LoadedData& Loaded(int16_t nucleus) {
    // One slot for carbon-13, and one that every other nucleus value shares.
    static LoadedData loaded[2];
    return loaded[nucleus == kNmrNucleusC13 ? 1 : 0];
}

} // namespace

// Gives out a pointer to the shared set, which the caller must not free. Its content stays until a
// later call for the same slot finds another signature, or until NMR_ForgetLoadedData empties it.
// On failure the pointer is left as it was.
int16_t NMR_LoadDataOnce(std::string_view folder, int16_t nucleus, const NmrDataSet*& data) {
    LoadedData& loaded = Loaded(nucleus);
    const std::string signature = SourceSignature(folder, nucleus);
    if (!loaded.signature.empty() && loaded.signature == signature) {
        // Repeats the message of the first reading, so a reused set warns just as a fresh one
        // does. The last character of the stored text is left off when it is set again.
        if (!loaded.message.empty()) NMR_SetMessage(loaded.message.substr(0, loaded.message.size() - 1));
        data = &loaded.data;
        return kNmrOk;
    }
    // Cleared before the reading, so that after a failure no signature fits the emptied set and
    // the next call reads the files again.
    loaded.signature.clear();
    const std::string before = NMR_PendingMessage();
    const int16_t status = NMR_LoadData(folder, nucleus, loaded.data);
    if (status != kNmrOk) {
        loaded.data = NmrDataSet{};
        return status;
    }
    loaded.signature = signature;
    // The text is kept only if the reading changed the pending message; a message already waiting
    // before it is not taken for one of the reading.
    loaded.message = NMR_PendingMessage() != before ? NMR_PendingMessage() : std::string();
    data = &loaded.data;
    return kNmrOk;
}

// Empties both slots. Pointers given out by NMR_LoadDataOnce still lead to the same objects, but
// these are now empty sets.
void NMR_ForgetLoadedData() {
    for (int16_t nucleus : {kNmrNucleusH1, kNmrNucleusC13}) {
        Loaded(nucleus).signature.clear();
        Loaded(nucleus).data = NmrDataSet{};
    }
}
