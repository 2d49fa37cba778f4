/*
 * Parses a text table of elements and isotopes and answers lookups by atomic number or symbol.
 * Elements_Load gets the text through the host's reader, ParseText hands it line by line to
 * LineParser, and the new table takes over only when every line parses. Lookups share one
 * process-wide table, which is empty until a load succeeds. Replacing or clearing it destroys its
 * entries, so entry pointers and references from earlier lookups must not be kept across a load or
 * clear. There is no locking here.
 */
#include "core/kvIsotopes.h"

#include "core/kvLocale.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace {

constexpr int kSlots = 110; // atomic numbers 1..109; slot 0 stays empty
constexpr size_t kMaxReportedChars = 80;

// The longest text accepted for each field. A longer field fails its line instead of being cut,
// but a label of up to 15 characters is accepted and then stored as its first four.
struct FieldLimits {
    static constexpr size_t symbol = 3;
    static constexpr size_t number = 3;
    static constexpr size_t mass = 15;
    static constexpr size_t valence = 3;
    static constexpr size_t label = 15;
};

// Ordered by the first three characters of the symbol.
struct SymbolLess {
    bool operator()(const ElementInfo* a, const ElementInfo* b) const {
        // Three characters are compared although the array holds four, so labels that differ only
        // in the fourth share one key.
        return std::strncmp(a->symbol, b->symbol, 3) < 0;
    }
};

struct Table {
    // Owns the entries that the two indexes below point to. Holding them by pointer keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<ElementInfo>> entries;
    const ElementInfo* byNumber[kSlots] = {};
    std::set<const ElementInfo*, SymbolLess> bySymbol;
};

// Stands in for missing atomic numbers, so lookups by number can return a reference without a null
// case. It is not part of a table and outlives reloads.
const ElementInfo& EmptyEntry()
{
    static const ElementInfo empty = [] {
        ElementInfo e;
        e.symbol[0] = 'X';
        e.valences.count = 1;
        return e;
    }();
    return empty;
}

std::unique_ptr<Table>& CurrentTable()
{
    // Starts as an empty table, so callers can use the pointer without a null check.
    static std::unique_ptr<Table> table = std::make_unique<Table>();
    return table;
}

kvIsotopeTableHost& Host()
{
    static kvIsotopeTableHost host;
    return host;
}

size_t SymbolLength(const char (&symbol)[4])
{
    size_t n = 0;
    // The bound matters because a label of four characters fills the array and leaves no
    // terminating zero.
    while (n < 4 && symbol[n] != '\0')
        ++n;
    return n;
}

void CopySymbol(char (&target)[4], const std::string& text)
{
    // Clearing first zeroes the bytes after a short symbol, which SymbolLength relies on to find
    // its end.
    std::memset(target, 0, sizeof target);
    std::memcpy(target, text.data(), std::min(text.size(), sizeof target));
}

// --- Parsing ----------------------------------------------------------------

// Mass numbers are kept in 16 bits by the labelled-isotope entries.
constexpr double kMaxMassNumber = INT16_MAX;

// Masses and abundances: a number the file may hold ("inf", "nan" and negative
// values are not).
bool NonNegative(double value)
{
    return std::isfinite(value) && value >= 0.0;
}

using Fields = std::vector<std::string>;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',';
}

// The fields of one line, without its comment.
Fields SplitFields(const std::string& line)
{
    Fields fields;
    const size_t end = std::min(line.find('#'), line.size());
    size_t i = 0;
    while (i < end) {
        if (IsSeparator(line[i])) {
            ++i;
        } else if (line[i] == '(' || line[i] == ')') {
            // Each parenthesis is a field of its own even without spaces around it: "(2 3)" gives
            // "(", "2", "3" and ")".
            fields.emplace_back(1, line[i++]);
        } else {
            const size_t start = i;
            while (i < end && !IsSeparator(line[i]) && line[i] != '(' && line[i] != ')')
                ++i;
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

class LineParser {
public:
    // The current element is held by reference and outlasts a line, so isotope lines belong to the
    // last element read before them.
    LineParser(Table& table, ElementInfo*& current) : m_table(table), m_current(current) {}

    // False at a bad line.
    bool Parse(const Fields& fields)
    {
        m_fields = &fields;
        m_next = 0;
        // One line may hold several records. A blank or comment-only line has no fields and
        // passes.
        while (m_next < fields.size()) {
            // The first character chooses the record: A to Z starts an element, 1 to 9 an isotope,
            // and anything else fails the line. Fields are never empty, so index 0 exists.
            const char first = fields[m_next][0];
            bool ok = false;
            if (first >= 'A' && first <= 'Z')
                ok = ParseElement();
            else if (first >= '1' && first <= '9')
                ok = ParseIsotope();
            if (!ok)
                return false;
        }
        return true;
    }

private:
    bool Take(size_t limit, std::string& field)
    {
        // A field that is missing or too long is left in place and fails the caller.
        if (m_next >= m_fields->size() || (*m_fields)[m_next].size() > limit)
            return false;
        field = (*m_fields)[m_next++];
        return true;
    }

    bool TakeValue(ElementValences& valences)
    {
        std::string field;
        if (!Take(FieldLimits::valence, field) || field == "(" || field == ")")
            return false;
        if (valences.count >= ElementValences::kMaxValues)
            return false;
        const int value = std::atoi(field.c_str());
        // The field has at most three characters, so atoi cannot overflow; this test turns away
        // values such as 200 that do not fit in int8_t.
        if (value < INT8_MIN || value > INT8_MAX)
            return false;
        valences.values[valences.count++] = int8_t(value);
        return true;
    }

    bool ParseValences(ElementValences& valences)
    {
        if (m_next >= m_fields->size())
            return false;
        // Valences are either one bare number or a list in parentheses. An empty list "()" is
        // accepted and leaves the count as it was.
        if ((*m_fields)[m_next] != "(")
            return TakeValue(valences);
        ++m_next;
        while (m_next < m_fields->size() && (*m_fields)[m_next] != ")")
            if (!TakeValue(valences))
                return false;
        // The fields ran out before the closing parenthesis, so the list is incomplete.
        if (m_next >= m_fields->size())
            return false;
        ++m_next; // ")"
        return true;
    }

    bool ParseElement()
    {
        auto entry = std::make_unique<ElementInfo>();
        std::string symbol, number, mass, ignored;
        // The operands run left to right, and that order is the field order: symbol, number, mass,
        // valences, then two fields that are read and dropped. "C 6 12.011 4 0 0" is a complete
        // record.
        if (!Take(FieldLimits::symbol, symbol) || !Take(FieldLimits::number, number) ||
            !Take(FieldLimits::mass, mass) || !ParseValences(entry->valences) ||
            !Take(FieldLimits::valence, ignored) || !Take(FieldLimits::valence, ignored))
            return false;
        const int z = std::atoi(number.c_str());
        // The range check guards the index into byNumber, and a second element with the same
        // number fails the line.
        if (z < 1 || z >= kSlots || m_table.byNumber[z])
            return false;
        CopySymbol(entry->symbol, symbol);
        entry->atomicNumber = z;
        entry->mass = std::strtod(mass.c_str(), nullptr);
        if (!NonNegative(entry->mass))
            return false;
        // The raw pointers are taken before Add moves the owner; the element itself stays where it
        // is.
        m_current = entry.get();
        m_table.byNumber[z] = entry.get();
        Add(std::move(entry));
        return true;
    }

    bool ParseIsotope()
    {
        std::string mass, abundance, label;
        if (!m_current || !Take(FieldLimits::mass, mass) || !Take(FieldLimits::mass, abundance))
            return false;
        IsotopeInfo isotope;
        isotope.mass = std::strtod(mass.c_str(), nullptr);
        isotope.abundance = std::strtod(abundance.c_str(), nullptr);
        // Testing the mass for a finite value first keeps infinity and NaN away from the rounding.
        // A mass of 0.4 rounds to 0 and is refused.
        if (!NonNegative(isotope.abundance) || !NonNegative(isotope.mass) ||
            std::floor(isotope.mass + 0.5) < 1 || std::floor(isotope.mass + 0.5) > kMaxMassNumber)
            return false;
        // The mass number is the mass rounded to the nearest whole number: 34.97 gives 35.
        isotope.massNumber = int32_t(std::floor(isotope.mass + 0.5));
        // The label may be left out only at the end of a line, because a following field is always
        // taken as the label.
        if (m_next < m_fields->size() && !Take(FieldLimits::label, label))
            return false;
        CopySymbol(isotope.label, label);
        m_current->isotopes.push_back(isotope);
        if (!label.empty())
            AddLabelled(isotope);
        return true;
    }

    // Gives a labelled isotope its own entry, found under the label as its symbol. It copies the
    // element's valences as they stand now and is not entered in byNumber, which keeps the element
    // itself.
    void AddLabelled(const IsotopeInfo& isotope)
    {
        auto entry = std::make_unique<ElementInfo>();
        entry->mass = isotope.mass;
        entry->atomicNumber = m_current->atomicNumber;
        entry->massNumber = int16_t(isotope.massNumber);
        entry->valences = m_current->valences;
        std::memcpy(entry->symbol, isotope.label, sizeof entry->symbol);
        entry->isotopes.push_back(isotope);
        Add(std::move(entry));
    }

    // An entry whose symbol key is taken stays owned but is not looked up.
    void Add(std::unique_ptr<ElementInfo> entry)
    {
        // The insert must come before the move, which leaves entry null.
        m_table.bySymbol.insert(entry.get());
        m_table.entries.push_back(std::move(entry));
    }

    Table& m_table;
    ElementInfo*& m_current;
    const Fields* m_fields = nullptr;
    size_t m_next = 0;
};

void ReportBadLine(int32_t lineNumber, const std::string& line)
{
    const kvIsotopeTableHost& host = Host();
    const size_t shown = std::min(line.size(), kMaxReportedChars);
    if (host.reportLineError)
        host.reportLineError(lineNumber, line.data(), int32_t(shown));
}

// Parses into a fresh table; the current one is replaced only on success.
int16_t ParseText(const std::string& text)
{
    // Held through the whole parse because strtod takes its decimal point from the current numeric
    // locale.
    kvPushNumericLocale numeric;
    auto table = std::make_unique<Table>();
    ElementInfo* current = nullptr;
    LineParser parser(*table, current);
    int32_t lineNumber = 1;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string line = text.substr(pos, end - pos);
        if (!parser.Parse(SplitFields(line))) {
            ReportBadLine(lineNumber, line);
            // Leaving here discards the new table, so the table in use stays unchanged.
            return kElements_BadLine;
        }
        pos = end;
        // A CR, an LF or a CR LF pair ends one line. Taking the pair as one break keeps the
        // reported line numbers right.
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n' && (pos == end || text[pos - 1] == '\r'))
            ++pos;
        ++lineNumber;
    }
    CurrentTable() = std::move(table);
    return 0;
}

const ElementInfo* Slot(int number)
{
    if (number < 1 || number >= kSlots)
        return nullptr;
    return CurrentTable()->byNumber[number];
}

}  // namespace

// --- ElementInfo ------------------------------------------------------------

std::string ElementInfo::Symbol() const
{
    return std::string(symbol, SymbolLength(symbol));
}

const IsotopeInfo* ElementInfo::MainIsotope() const
{
    const IsotopeInfo* best = nullptr;
    // The strict comparison keeps the first of equally abundant isotopes; an empty list gives
    // null.
    for (const IsotopeInfo& isotope : isotopes)
        if (!best || isotope.abundance > best->abundance)
            best = &isotope;
    return best;
}

double ElementInfo::MainIsotopeMass() const
{
    const IsotopeInfo* main = MainIsotope();
    return main ? main->mass : mass;
}

const ElementValences& ElementInfo::Valences(int charge) const
{
    if (charge == 0 || valences.count == 0)
        return valences;
    // A charged atom borrows the valences of the element with the same number of electrons:
    // nitrogen, 7, with charge +1 uses those of 6, carbon. A result outside the table gives the
    // empty entry.
    return Elements_GetByNumber(atomicNumber - charge).valences;
}

// --- Table ------------------------------------------------------------------

void Elements_SetHost(const kvIsotopeTableHost& host)
{
    Host() = host;
}

int16_t Elements_Load()
{
    // Goes to the reader as true while no symbols are loaded. On return it decides whether the
    // text is parsed; false with status 0 keeps the current table.
    bool force = CurrentTable()->bySymbol.empty();
    const kvIsotopeTableHost& host = Host();
    if (!host.readIfNewer)
        return kElements_NoReader;
    std::string text;
    const int16_t status = host.readIfNewer(&force, &text);
    if (status != 0)
        return status;
    return force ? ParseText(text) : int16_t(0);
}

void Elements_Clear()
{
    CurrentTable() = std::make_unique<Table>();
}

const ElementInfo& Elements_GetByNumber(int number)
{
    const ElementInfo* entry = Slot(number);
    return entry ? *entry : EmptyEntry();
}

const ElementInfo& Elements_GetByNumberRaw(int number)
{
    return Elements_GetByNumber(number);
}

double Elements_AverageMass(int number)
{
    return Elements_GetByNumber(number).mass;
}

double Elements_MainIsotopeMass(int number)
{
    return Elements_GetByNumber(number).MainIsotopeMass();
}

const ElementInfo* Elements_FindSymbolPrefix(const char* text, unsigned length)
{
    if (!text || length == 0)
        return nullptr;
    const ElementInfo* best = nullptr;
    size_t bestLength = 0;
    for (const ElementInfo* entry : CurrentTable()->bySymbol) {
        if (entry->symbol[0] != text[0])
            continue;
        const size_t n = SymbolLength(entry->symbol);
        // The longest matching symbol wins, so "Cl2" finds Cl rather than C when both are loaded.
        // The length test keeps the comparison inside the text, which needs no terminating zero.
        if (n <= length && n > bestLength && std::strncmp(entry->symbol, text, n) == 0) {
            best = entry;
            bestLength = n;
        }
    }
    return best;
}

int Elements_LookupSymbol(const char* text, int length, char* symbolLength, bool allowIsotopes)
{
    // A length of zero or less is stopped here, since a negative one would become huge as
    // unsigned.
    const ElementInfo* entry = length > 0 ? Elements_FindSymbolPrefix(text, unsigned(length)) : nullptr;
    // The length is reported even when the match is an isotope that is then refused with 0, so a
    // length above 0 does not mean success.
    if (symbolLength)
        *symbolLength = entry ? char(SymbolLength(entry->symbol)) : char(0);
    if (!entry || (!entry->IsElement() && !allowIsotopes))
        return 0;
    return entry->atomicNumber;
}

int Elements_FromSymbolString(const std::string& text, char* symbolLength, bool allowIsotopes)
{
    return Elements_LookupSymbol(text.c_str(), int(text.size()), symbolLength, allowIsotopes);
}
