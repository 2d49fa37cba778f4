/*
 * Keeps element records in a vector indexed by atomic number and translates between numbers,
 * symbols and text. The built-in rows are loaded by a step registered with the core's
 * initialisation, and ReadFile can replace them with a tab-separated file, whose data lines go
 * through ReadLine, CleanLine, SplitTabs and ReadFields before SetElement stores them. WriteFile
 * writes only after a complete read, with saving switched on and some element modified. The list
 * functions turn sets of numbers into text such as NOT[C,N] and back, through SymbolOf and
 * NumberOf.
 */
#include "core/kvPeriodicTable.h"

#include "core/kvAtom.h"
#include "core/kvCore.h"
#include "core/kvGlobals.h"
#include "core/kvPeriodicTableData.h"
#include "core/kvSet.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <memory>

namespace {
constexpr int kListSize = 219; // element lists cover the numbers 0..218
constexpr int kLastListNumber = 218;
constexpr int kNotThreshold = 108; // longer lists are written as NOT + complement
constexpr int kLineBuffer = 255;   // a table file line holds at most 254 characters
constexpr int kHighestFileNumber = 239;
constexpr int kLowestCompleteTable = 228; // a complete file defines numbers above this
constexpr int kMaxValence = INT16_MAX;     // valences are kept in 16 bits

// Normal valences of elements 0..103, used by the connection table's check.
// clang-format off
constexpr int8_t kNormalValence[] = {
    0,                                                  // 0
    1, 0,                                               // H He
    1, 2, 3, 4, 3, 2, 1, 0,                             // Li .. Ne
    1, 2, 3, 4, 5, 6, 1, 0,                             // Na .. Ar
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2, 2, 3, 4, 5, 2, 1, 0,   // K .. Kr
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 3, 2, 1, 0,   // Rb .. Xe
    1, 2, 3,                                            // Cs Ba La
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,        // Ce .. Hf
    5, 6, 7, 4, 3, 4, 1, 2, 3, 4, 3, 2, 1, 0,           // Ta .. Rn
    1, 2, 3, 4, 5, 6,                                   // Fr Ra Ac Th Pa U
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                    // Np .. Lr
};
// clang-format on
static_assert(sizeof kNormalValence == 104);

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A numeric field is read up to its first blank or '(' ("1.00794(7)").
std::string NumericPart(const std::string& field) {
    return field.substr(0, field.find_first_of(" ("));
}

// An empty field counts as 0 and succeeds, so a blank column is no error. The whole numeric part
// must be consumed: 12(3) gives 12, while 12a fails because from_chars stops before the a.
bool ParseInteger(const std::string& field, int& value) {
    const std::string text = NumericPart(field);
    value = 0;
    if (text.empty()) return true;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

// Either '.' or ',' is taken as the decimal point, whatever the user's
// locale, so a table written under one locale reads under another.
bool ParseReal(const std::string& field, kvRealNum& value) {
    std::string text = NumericPart(field);
    if (text.empty()) return true;
    const size_t comma = text.find(',');
    // The comma becomes a point only when there is no point already: 1,5 reads as 1.5, but 1,234.5
    // keeps its comma and fails the end check below.
    if (comma != std::string::npos && text.find('.') == std::string::npos) text[comma] = '.';
    double v = 0.0;
    const char* begin = text.data();
    if (*begin == '+') ++begin;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(begin, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
    value = kvRealNum(v);
    const size_t point = text.find('.');
    const size_t exponent = text.find_first_of("eE");
    // The precision is one unit of the last decimal written: 1.00794 has five decimals and gives
    // 0.00001. Without a point, or with an exponent, no precision is set here.
    if (point != std::string::npos && exponent == std::string::npos) {
        double precision = 1.0;
        for (size_t i = point + 1; i < text.size(); ++i)
            precision /= 10.0;
        value.SetPrecision(precision);
    }
    // Keeps the field's own spelling, comma and trailing zeros included, which RealText later
    // returns instead of a reformatted number.
    value.SetText(NumericPart(field));
    return true;
}

// Empty fields are kept, because ReadFields goes by position: n tabs give n + 1 fields, and an
// empty line gives one empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string RealText(const kvRealNum& number) {
    if (!number.Text().empty()) return number.Text();
    return kvFormatArgs("%.10g", {number.Value()});
}

// Writes text to a new file beside path and then puts it in path's place, so
// that a failed write leaves the old file whole.
bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close comes first in the test so that the file is closed even after a short write. Its
    // result counts too, since buffered text may fail to reach the disk only then.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::remove(temporary.c_str());
    return !ec;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads one line into text; false at the end of the file. tooLong is set for
// a line that does not fit the line buffer (the rest of it is not read).
bool ReadLine(std::FILE* file, std::string& text, bool& tooLong) {
    char buffer[kLineBuffer];
    tooLong = false;
    if (!std::fgets(buffer, sizeof buffer, file)) return false;
    text = buffer;
    const bool ended = !text.empty() && text.back() == '\n';
    // A line of 253 characters and its newline just fills the buffer. A full buffer without a
    // newline counts as too long, while a short last line without one is accepted.
    if (!ended && static_cast<int>(text.size()) >= kLineBuffer - 1) {
        tooLong = true;
        // Skip the rest of the line, so that it cannot pass for further lines.
        int c = 0;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
    }
    return true;
}

std::string CleanLine(std::string text) {
    // A # starts a comment wherever it stands, even inside a field. Trailing tabs survive the
    // trimming below, as they delimit empty columns.
    const size_t hash = text.find('#');
    if (hash != std::string::npos) text.erase(hash);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// One record as read from a line of the table file.
struct LineRecord {
    int fields = 0;
    int number = 0;
    std::string symbol, name, discoverer, colour, extra;
    int valences[3] = {0, 0, 0};
    kvRealNum mass{0.0}, heat{0.0}, ionisation{0.0}, electronegativity{0.0};
    kvRealNum melting{0.0}, boiling{0.0}, density{0.0};
    int radius = 0;
};

// Reads the fields in column order until one is missing or fails; a failure
// leaves its error in fieldError.
void ReadFields(const std::vector<std::string>& f, LineRecord& r, kvErr*& fieldError) {
    auto integer = [&](size_t i, int& out, int limit = INT_MAX) {
        if (!ParseInteger(f[i], out) || out < -limit || out > limit) {
            fieldError = new kvErr(2045, f[i]);
            return false;
        }
        return true;
    };
    auto real = [&](size_t i, kvRealNum& out) {
        if (!ParseReal(f[i], out)) {
            fieldError = new kvErr(2046, f[i]);
            return false;
        }
        return true;
    };
    kvRealNum* reals[] = {&r.mass,    &r.heat,    &r.ionisation, &r.electronegativity,
                          &r.melting, &r.boiling, &r.density};
    for (size_t i = 0; i < f.size(); ++i) {
        bool ok = true;
        if (i == 0)
            ok = integer(i, r.number);
        else if (i == 1)
            r.symbol = f[i];
        else if (i == 2)
            r.name = f[i];
        else if (i <= 5)
            ok = integer(i, r.valences[i - 3], kMaxValence);
        else if (i <= 12)
            ok = real(i, *reals[i - 6]);
        else if (i == 13)
            ok = integer(i, r.radius);
        else if (i == 14)
            r.discoverer = f[i];
        else if (i == 15)
            r.colour = f[i];
        else {
            for (size_t j = 16; j < f.size(); ++j)
                r.extra += (j > 16 ? "\t" : "") + f[j];
            r.fields = static_cast<int>(f.size());
            return;
        }
        if (!ok) return;
        // Counts the columns read so far. If the mass in column 6 fails, fields stays at 6, and
        // ReadLines can still use the number, symbol, name and valences.
        r.fields = static_cast<int>(i + 1);
    }
}

// Ascending, with the zeros last.
void SortValences(int (&v)[3]) {
    std::sort(std::begin(v), std::end(v), [](int a, int b) {
        // Zero means no valence and must not sort as the smallest: 0, 5, 3 becomes 3, 5, 0. Two
        // zeros compare as equal, as std::sort requires.
        if (a == 0 || b == 0) return a != 0 && b == 0;
        return a < b;
    });
}
} // namespace

namespace {
void LoadBuiltInTable() {
    kvPeriodicTable::Instance().LoadBuiltIn();
}
// The comma expression registers the loader while static objects are initialised. The table itself
// is filled only when the core runs its initialisation steps.
[[maybe_unused]] const bool kBuiltInRegistered = (kvCore_AddInitStep(LoadBuiltInTable), true);
} // namespace

kvPeriodicTable& kvPeriodicTable::Instance() {
    static kvPeriodicTable table;
    return table;
}

std::string kvPeriodicTable::SymbolOf(int n) const {
    return IsValid(n) ? m_elements[n].Symbol() : std::string("?");
}

// The match is case-sensitive, and 0 means null, empty or unknown. The common one-letter symbols
// are answered without the search, so they resolve even while the table is empty; other symbols
// take the lowest number that matches.
int kvPeriodicTable::NumberOf(const char* symbol) const {
    if (!symbol || !*symbol) return 0;
    if (symbol[1] == '\0') {
        static const struct {
            char c;
            int n;
        } shortcuts[] = {{'C', 6}, {'H', 1}, {'N', 7}, {'O', 8}, {'P', 15}, {'S', 16}};
        for (const auto& s : shortcuts) {
            if (s.c == symbol[0]) return s.n;
        }
    }
    for (int n = 1; n <= Count(); ++n) {
        if (m_elements[n].Symbol() == symbol) return n;
    }
    return 0;
}

// This fixed table is separate from the valences in the element records: for phosphorus, 15, it
// gives 5, while the built-in record starts with 3. Numbers outside 0 to 103 give 0.
int kvPeriodicTable::NormalValence(int n) {
    return n >= 0 && n < 104 ? kNormalValence[n] : 0;
}

bool Element_IsMetal(int number) {
    // Groups 1 and 2 (hydrogen excepted), the transition metals, lanthanides and actinides, and
    // the metals of the p block: Al, Ga, In, Sn, Tl, Pb, Bi and Po. The metalloids (B, Si, Ge,
    // As, Sb, Te, At) and the non-metals are not metals; the heaviest elements count as metals.
    return number == 3 || number == 4 || (number >= 11 && number <= 13) || (number >= 19 && number <= 31) ||
           (number >= 37 && number <= 50) || (number >= 55 && number <= 84) || number > 86;
}

// Grows the table to reach n, filling any gap with default records, so that the index stays equal
// to the atomic number. Growing may move the vector's storage, so references obtained from Element
// must not be kept across this call. A negative n is ignored.
void kvPeriodicTable::SetElement(int n, const kvElement& record) {
    if (n < 0) return;
    if (static_cast<size_t>(n) >= m_elements.size()) m_elements.resize(n + 1);
    m_elements[n] = record;
}

void kvPeriodicTable::LoadBuiltIn() {
    size_t count = 0;
    const kvBuiltInElement* rows = kvBuiltInElements(count);
    for (size_t i = 0; i < count; ++i) {
        const kvBuiltInElement& row = rows[i];
        kvRealNum mass;
        ParseReal(row.massText, mass);
        // Parsing the text supplies the spelling and the precision, for example 24.3050 with
        // 0.0001; the value is then set from the row's own double.
        mass.Value() = row.mass;
        const kvRealNum zero(0.0);
        SetElement(row.number, kvElement(row.number, row.symbol, std::string(), row.v1, row.v2, row.v3, mass,
                                         zero, zero, zero, zero, zero, std::string(), std::string()));
    }
}

bool kvPeriodicTable::operator==(const kvPeriodicTable& other) const {
    if (Count() != other.Count()) return false;
    for (int n = 1; n <= Count(); ++n) {
        if (m_elements[n] != other.m_elements[n]) return false;
    }
    return true;
}

// --- Table file -----------------------------------------------------------------

bool kvPeriodicTable::ReadFile(kvErrDisposition err) {
    // The old records go first, because ReadLines rejects a number that is already defined. After
    // a failure the table is therefore empty or only partly the file's, and LoadBuiltIn has to be
    // called to get the built-in elements back.
    m_elements.clear();
    // Until this read succeeds the contents are not the file's: a table left
    // half-read must never be written back over it.
    m_loadedFromFile = false;
    FilePtr file(std::fopen(m_path.c_str(), "r"));
    if (!file) return kvErr_DeliverCode(err, 2043, m_path);
    int highest = 0;
    if (!ReadLines(file.get(), err, highest)) return false;
    // A file counts as complete when its highest accepted number is at least 229; gaps below that
    // are not checked.
    if (highest > kLowestCompleteTable) {
        m_loadedFromFile = true;
        return true;
    }
    return kvErr_DeliverCode(err, 2041, m_path);
}

bool kvPeriodicTable::ReadLines(std::FILE* file, kvErrDisposition err, int& highest) {
    std::string text;
    bool tooLong = false;
    int32_t lineNumber = 0;
    bool inHeader = true;
    while (ReadLine(file, text, tooLong)) {
        ++lineNumber;
        // Header lines are skipped up to the first line that starts with a digit, and an overlong
        // one among them is no error. They still count in lineNumber, so messages give the
        // position in the file.
        if (inHeader && !(!text.empty() && text[0] >= '0' && text[0] <= '9')) continue;
        inHeader = false;
        if (tooLong) {
            return kvErr_Deliver(err, kvErr::Format("Line %ld of periodic table %s is too long (max is %d).",
                                                    lineNumber, m_path, kLineBuffer));
        }
        const std::string line = CleanLine(text);
        if (line.empty()) continue;

        LineRecord record;
        kvErr* lineError = nullptr;
        ReadFields(SplitTabs(line), record, lineError);
        // A record needs at least its number, symbol and name. A number that is already defined is
        // refused, so the first of two lines for one element wins.
        const bool acceptable = record.fields >= 3 && record.number >= 1 &&
                                record.number <= kHighestFileNumber && !IsValid(record.number);
        if (!lineError && !acceptable) lineError = new kvErr(2042);
        if (lineError) {
            kvErr* chain =
                kvErr_Wrap(kvErr_Wrap(lineError, 2010, m_path), 2040, lineNumber, line.substr(0, 100));
            // Ignoring the report does not always drop the line: if the first three fields were
            // read, the element is still stored with what the record holds.
            if (chain->ReportAndDelete(kvReport_Abort | kvReport_Ignore, 0) == kvReport_Abort) return false;
        }
        if (!acceptable) continue;
        SortValences(record.valences);
        kvElement element(record.number, record.symbol, record.name, record.valences[0], record.valences[1],
                          record.valences[2], record.mass, record.melting, record.boiling, record.density,
                          record.ionisation, record.heat, record.discoverer, record.extra);
        int colour = 0;
        if (!record.colour.empty() && ParseInteger(record.colour, colour)) element.SetColor(colour);
        element.SetElectronegativity(record.electronegativity);
        element.SetMetallicRadius(record.radius);
        SetElement(record.number, element);
        highest = std::max(highest, record.number);
    }
    return true;
}

bool kvPeriodicTable::WriteFile(kvErrDisposition err) {
    if (m_path.empty() || !m_saveChanges || !m_loadedFromFile) return true;
    // The request to save is replaced by the facts: it stays on only if some element was modified.
    // With nothing modified it ends up off, and SetSaveChanges must switch it on again before a
    // later write.
    m_saveChanges = false;
    for (int n = 1; n <= Count(); ++n)
        m_saveChanges = m_saveChanges || m_elements[n].IsModified();
    if (!m_saveChanges) return true;

    std::string out = "No\tSym\tName\tv1\tv2\tv3\tMass\tDH298\tI\tE (Pauling)\tMP\tBP\tDens.\tr (met)\t"
                      "Discoverer (year)\tColor\n";
    // The literal is split after each \xB0 because the C that follows is a hexadecimal digit and
    // would be read as part of the escape.
    out += "\t\t\t\t\t\t(Daltons)\t(kJ mol-1)\t(eV)\t\t(\xB0"
           "C)\t(\xB0"
           "C)\t(g cm-3)\t(pm)\n";
    int previous = -1;
    for (int n = 1; n <= Count(); ++n) {
        const kvElement& e = m_elements[n];
        if (!e.IsDefined()) continue;
        if (previous == -1 || n != previous + 1) out += std::string(16, '\t') + "\n";
        previous = n;
        int v1 = 0, v2 = 0, v3 = 0;
        e.GetValences(v1, v2, v3);
        out += std::to_string(n) + '\t' + e.Symbol() + '\t' + e.Name() + '\t' + std::to_string(v1) + '\t' +
               std::to_string(v2) + '\t' + std::to_string(v3) + '\t' + RealText(e.Mass()) + '\t' +
               RealText(e.HeatOfFormation()) + '\t' + RealText(e.IonisationEnergy()) + '\t' +
               RealText(e.Electronegativity()) + '\t' + RealText(e.MeltingPoint()) + '\t' +
               RealText(e.BoilingPoint()) + '\t' + RealText(e.Density()) + '\t' +
               std::to_string(e.MetallicRadius()) + '\t' + e.Discoverer() + '\t' + std::to_string(e.Color()) +
               '\n';
    }
    return WriteWhole(m_path, out) || kvErr_DeliverCode(err, 2044);
}

// --- Element lists ------------------------------------------------------------------

std::string kvPeriodicTable::ElementListText(const kvSet& list, bool allowNot, bool brackets) const {
    std::string text;
    const kvSet* members = &list;
    kvSet complement;
    // A list of 109 members is the first to be written through its complement. Without allowNot
    // even a longer list is spelled out in full.
    if (allowNot && list.Count() > kNotThreshold) {
        text = "NOT";
        complement = ComplementOfList(list);
        members = &complement;
    }
    if (brackets) text += '[';
    bool first = true;
    for (int16_t n = members->FirstMember(); n != -1; n = members->NextMember(n)) {
        if (!first) text += ',';
        first = false;
        text += SymbolOf(n);
    }
    if (brackets) text += ']';
    return text;
}

// Accepts the bracketed and NOT forms of ElementListText, and also blanks or tabs between symbols
// and a missing pair of brackets. Unknown symbols are dropped without an error, so NOT [C,Xx]
// gives the numbers 1 to 218 without 6.
kvSet kvPeriodicTable::ParseElementList(const std::string& source) const {
    std::string text = TrimBlanks(source);
    const bool negated = text.compare(0, 3, "NOT") == 0;
    if (negated) text = TrimBlanks(text.substr(3));
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);

    kvSet list;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(" ,\t", pos);
        if (start == std::string::npos) break;
        const size_t end = text.find_first_of(" ,\t", start);
        const std::string token = text.substr(start, end == std::string::npos ? end : end - start);
        const int n = NumberOf(token);
        if (n != 0) list.Add(n);
        pos = end == std::string::npos ? text.size() : end;
    }
    if (!negated) return list;
    kvSet sized(list);
    sized.Resize(kListSize);
    return ComplementOfList(sized);
}

// Works on the numbers 1 to 218, so 0 is never in the result: the complement of {6} has 217
// members. A list holding kvType_QueryOther has an empty complement. The halogen and metal types
// stand for whole groups, whose members are taken out too.
kvSet kvPeriodicTable::ComplementOfList(const kvSet& list) {
    kvSet result(kListSize);
    if (list.Contains(kvType_QueryOther)) return result;
    for (int n = 1; n <= kLastListNumber; ++n) {
        if (!list.Contains(n)) result.Add(n);
    }
    const kvGlobals& globals = kvGlobals::Instance();
    if (list.Contains(kvType_Halogen)) result.Subtract(globals.Halogens);
    if (list.Contains(kvType_Metal)) result.Subtract(globals.Metals);
    return result;
}
