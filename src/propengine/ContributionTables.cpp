/*
 * Reads three tables of group contributions from text, keeps them in global arrays and looks up
 * rows by their code. FillContributionTables has to run first: it allocates the arrays, parses the
 * built-in sources through the Read functions and sets the row counts; before that, and after
 * FreeContributionTables, the Find functions return null. A source is taken over whole or not at
 * all, so a malformed line leaves its table empty. The rows that the Find functions return lie
 * inside the arrays and are gone once these are freed.
 */
#include "propengine/ContributionTables.h"

#include "propengine/TextUtilities.h"


namespace propengine {

// Rows are counted from 1 and row 0 stays blank, here and in BrotoFragmentTable, so the last valid
// index equals the row count.
std::unique_ptr<AtomClassRow[]> AtomClassTable;
uint16_t AtomClassRowCount = 0;
std::unique_ptr<BrotoFragmentRow[]> BrotoFragmentTable;
uint16_t BrotoFragmentRowCount = 0;
// Unlike the other two tables, this one is counted from 0.
std::unique_ptr<JobackGroupRow[]> JobackGroupTable;
int32_t JobackGroupRowCount = 0;

// Groups whose second six values are the sums of those of their parts. The texts must match the
// keys of the source character by character, inner blanks included; blanks at the end are added by
// the search. No part is itself a combined key, so the order of the entries does not matter.
const JobackCombination kJobackCombinations[8] = {
    {"-(C=O)-NH2", {">C=O", "N   1A1H1H"}},
    {"-(C=O)-NH-", {">C=O", "N   1A1A1H"}},
    {"-(C*=O)-N*H-", {">C*=O", "N  *1A1A1H"}},
    {"-(C=O)-N<", {">C=O", "N   1A1A1A"}},
    {"-(C*=O)-N*<", {">C*=O", "N  *1A1A1A"}},
    {">NOH", {"N   1A1A1A", "O   1A1H"}},
    {"=N(*)-N(*)H-", {"N  *1A2A", "N  *1A1A1H"}},
    {"-N*=C*-N*H-", {"N  *1A2A", "C  *1A1A2A", "N  *1A1A1H"}},
};

namespace {

// The fields of one source line: the quoted code and the blank-separated words after it.
struct SourceLine {
    // The code and the words are views into the source text and must not outlive it. quoted[i]
    // tells whether words[i] stood in quotes, so both lists have to grow together.
    std::string_view code;
    std::vector<std::string_view> words;
    std::vector<bool> quoted;
};

bool Fail(std::string& error, int line, const std::string& why)
{
    // The result is false in every case, so that a reader can report and leave in one return
    // statement.
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Splits a line without its comment. False with a reason for a malformed one;
// an empty line gives no code and no words.
bool SplitLine(std::string_view line, SourceLine& out, std::string& why)
{
    // A line such as "CH3" 1 2.5 n/a # note, with its code in quotes, gives the code CH3 and the
    // words 1, 2.5 and n/a.
    out = {};
    size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return true;
    if (line[i] != '"') {
        why = "a row starts with its code in double quotes";
        return false;
    }
    const size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) {
        why = "the code has no closing quote";
        return false;
    }
    out.code = line.substr(i + 1, close - i - 1);
    // An empty code must be refused here, because the callers take it as the sign of a blank or
    // comment line and would skip the row silently.
    if (out.code.empty()) {
        why = "the code is empty";
        return false;
    }
    for (const char c : out.code)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
            why = "the code holds a character that is not printable";
            return false;
        }
    i = close + 1;
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        if (i == line.size() || line[i] == '#') break;
        // Quotes are handled before plain words, so blanks and # inside them belong to the field.
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                why = "a quoted field has no closing quote";
                return false;
            }
            out.words.push_back(line.substr(i + 1, end - i - 1));
            out.quoted.push_back(true);
            i = end + 1;
            continue;
        }
        // The character at start is no blank, # or quote, so at least one is taken and the loop
        // moves on. A quote also ends a plain word, even without a blank between them.
        const size_t start = i;
        while (i < line.size() && !blank(line[i]) && line[i] != '#' && line[i] != '"') ++i;
        out.words.push_back(line.substr(start, i - start));
        out.quoted.push_back(false);
    }
    return true;
}

bool ReadNumber(std::string_view word, int16_t& number)
{
    // Five digits at most keep the sum far from an int overflow; 32768 to 99999 are refused by the
    // last line. There is no sign, so negative numbers are refused too.
    if (word.empty() || word.size() > 5) return false;
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    number = static_cast<int16_t>(value);
    return value <= 32767;
}

bool ReadValue(std::string_view word, Real6& value, double limit = 1000)
{
    // The text n/a stands for a missing value and is stored as a special constant, without the
    // limit being applied to it.
    if (word == "n/a") {
        value = Real6::From(kNotAvailableValue);
        return true;
    }
    double parsed = 0;
    // The limit itself is outside the range on both sides: with 1000, 999.9 passes and 1000 does
    // not.
    if (!ParseReal(word, parsed) || parsed <= -limit || parsed >= limit) return false;
    value = Real6::From(parsed);
    return true;
}

// Reads every row of a source: set(row, line) fills one row from its fields.
template <typename Row, typename Set>
bool ReadSource(std::string_view text, size_t capacity, size_t codeLength, size_t values, std::vector<Row>& rows,
                std::string& error, Set set)
{
    // Rows are collected until the first bad line; every failure clears them again, so the caller
    // gets the whole source or nothing.
    rows.clear();
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // After the last line start lies beyond the text, which also ends the loop when that line
        // is blank and the break at the bottom is not reached.
        start = end + 1;
        ++lineNumber;
        SourceLine fields;
        std::string why;
        if (!SplitLine(line, fields, why)) {
            rows.clear();
            return Fail(error, lineNumber, why);
        }
        if (fields.code.empty()) continue;
        if (fields.code.size() > codeLength) {
            rows.clear();
            return Fail(error, lineNumber, "the code \"" + std::string(fields.code) + "\" is too long");
        }
        // The row number comes in addition to the values, hence one word more.
        if (fields.words.size() != values + 1) {
            rows.clear();
            return Fail(error, lineNumber, "a row holds its number and " + std::to_string(values) + " values");
        }
        if (rows.size() >= capacity) {
            rows.clear();
            return Fail(error, lineNumber, "more rows than the table holds");
        }
        Row row;
        if (!set(row, fields, why)) {
            rows.clear();
            return Fail(error, lineNumber, why);
        }
        rows.push_back(row);
        if (end == text.size()) break;
    }
    return true;
}

} // namespace

bool ReadAtomClassSource(std::string_view text, std::vector<AtomClassRow>& rows, std::string& error)
{
    std::string previous;
    bool first = true;
    // One row less than the capacity is accepted, since row 0 of the table stays blank.
    return ReadSource(text, kAtomClassCapacity - 1, 11, 4, rows, error,
                      [&](AtomClassRow& row, const SourceLine& f, std::string& why) {
                          row.Code.Assign(f.code);
                          if (!ReadNumber(f.words[0], row.Class)) {
                              why = "the class is not a number";
                              return false;
                          }
                          // The order of these pointers is the order of the columns in the source;
                          // exchanging two of them would mix up the values without an error.
                          Real6* fields[] = {&row.MrCrippen, &row.MrViswanadhan, &row.LogPCrippen,
                                             &row.LogPViswanadhan};
                          for (int i = 0; i < 4; ++i)
                              if (!ReadValue(f.words[static_cast<size_t>(i) + 1], *fields[i])) {
                                  why = "value " + std::to_string(i + 1) + " is not a number below 1000";
                                  return false;
                              }
                          const std::string code(f.code);
                          // FindAtomClassRow halves the table and relies on ascending codes. The
                          // test is strict, so a repeated code is refused as well.
                          if (!first && !(previous < code)) {
                              why = "the code \"" + code + "\" does not sort after \"" + previous + "\"";
                              return false;
                          }
                          first = false;
                          previous = code;
                          return true;
                      });
}

bool ReadBrotoFragmentSource(std::string_view text, std::vector<BrotoFragmentRow>& rows, std::string& error)
{
    // The codes may come in any order here, because FindBrotoFragmentRow goes through the rows one
    // by one; of two equal codes the first is found.
    return ReadSource(text, kBrotoFragmentCapacity - 1, 31, 2, rows, error,
                      [](BrotoFragmentRow& row, const SourceLine& f, std::string& why) {
                          row.Code.Assign(f.code);
                          if (!ReadNumber(f.words[0], row.Fragment)) {
                              why = "the fragment number is not a number";
                              return false;
                          }
                          if (!ReadValue(f.words[1], row.Value) || !ReadValue(f.words[2], row.Error)) {
                              why = "a value is not a number below 1000";
                              return false;
                          }
                          return true;
                      });
}

bool ReadJobackGroupSource(std::string_view text, std::vector<JobackGroupRow>& rows, std::string& error)
{
    // The rows are gathered in a separate list and handed over at the very end, so a failure on
    // the way leaves the result empty.
    rows.clear();
    // The key, the name and 12 values, or the name, 6 values and "sum".
    std::vector<JobackGroupRow> read;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        SourceLine f;
        std::string why;
        if (!SplitLine(line, f, why)) return Fail(error, lineNumber, why);
        if (f.code.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (f.code.size() > kJobackKeyLength) return Fail(error, lineNumber, "the key is longer than 12 characters");
        if (f.words.empty() || !f.quoted[0] || f.words[0].size() > 31)
            return Fail(error, lineNumber, "the key is followed by the group name in double quotes");
        // Word 0 is the name, words 1 to 6 are values and word 7 is the plain word sum. In quotes
        // it does not count, and the row is then refused for its length.
        const bool summed = f.words.size() == 8 && !f.quoted[7] && f.words[7] == "sum";
        if (f.words.size() != 13 && !summed)
            return Fail(error, lineNumber, "a row holds the name and 12 values, or 6 values and \"sum\"");
        if (read.size() >= kJobackGroupCapacity) return Fail(error, lineNumber, "more rows than the table holds");
        JobackGroupRow row;
        std::string key(f.code);
        // Keys are filled up with blanks to the full length, and both searches do the same with
        // the text they look for; without this a short key would not match.
        key.resize(kJobackKeyLength, ' ');
        row.Key.Assign(key);
        row.Name.Assign(f.words[0]);
        for (int i = 0; i < 12; ++i) {
            if (summed && i >= 6) break;
            const size_t w = static_cast<size_t>(i) + 1;
            // The first six values go to First and the others to Second: i = 7 reads word 8 into
            // Second[1].
            Real6& value = i < 6 ? row.First[i] : row.Second[i - 6];
            if (f.quoted[w] || !ReadValue(f.words[w], value, 1e7))
                return Fail(error, lineNumber, "value " + std::to_string(i + 1) + " is not a number");
        }
        read.push_back(row);
        if (end == text.size()) break;
    }
    // The sums are made after the last line, so a combined group may stand before its parts in the
    // source.
    if (!CombineJobackGroups(read, error)) return false;
    rows = std::move(read);
    return true;
}

bool CombineJobackGroups(std::vector<JobackGroupRow>& rows, std::string& error)
{
    auto find = [&](std::string_view key) -> JobackGroupRow* {
        std::string padded(key);
        padded.resize(kJobackKeyLength, ' ');
        for (JobackGroupRow& row : rows)
            if (row.Key.View() == padded) return &row;
        return nullptr;
    };
    for (const JobackCombination& c : kJobackCombinations) {
        JobackGroupRow* combined = find(c.Key);
        // A combination whose own row is missing is passed over, while a missing part of a present
        // one is an error.
        if (!combined) continue;
        long double sums[6] = {0, 0, 0, 0, 0, 0};
        for (const std::string_view part : c.Parts) {
            // Empty entries fill up the combinations that have fewer parts.
            if (part.empty()) continue;
            const JobackGroupRow* row = find(part);
            if (!row) {
                error = "the combined group \"" + std::string(c.Key) + "\" needs the group \"" + std::string(part) + "\"";
                return false;
            }
            for (int i = 0; i < 6; ++i) sums[i] += row->Second[i].Value();
        }
        // The sums are added in long double and converted once. Second is overwritten even if the
        // source gave values for this key, while First stays as it was read.
        for (int i = 0; i < 6; ++i) combined->Second[i] = Real6::From(sums[i]);
    }
    return true;
}

bool FillContributionTables()
{
    // Arrays that already exist are used again, so a repeated call keeps their addresses and
    // replaces their contents.
    if (!AtomClassTable) AtomClassTable = std::make_unique<AtomClassRow[]>(kAtomClassCapacity);
    if (!BrotoFragmentTable) BrotoFragmentTable = std::make_unique<BrotoFragmentRow[]>(kBrotoFragmentCapacity);
    if (!JobackGroupTable) JobackGroupTable = std::make_unique<JobackGroupRow[]>(kJobackGroupCapacity);
    // All rows are blanked first, so that a shorter or failed reading leaves nothing of an earlier
    // one behind.
    for (int i = 0; i < kJobackGroupCapacity; ++i) JobackGroupTable[i] = JobackGroupRow{};
    JobackGroupRowCount = 0;
    for (int i = 0; i < kAtomClassCapacity; ++i) AtomClassTable[i] = AtomClassRow{};
    for (int i = 0; i < kBrotoFragmentCapacity; ++i) BrotoFragmentTable[i] = BrotoFragmentRow{};
    AtomClassRowCount = 0;
    BrotoFragmentRowCount = 0;
    std::string error;
    std::vector<AtomClassRow> classes;
    std::vector<BrotoFragmentRow> fragments;
    // Each result is kept in its own variable, so all three sources are read even if one fails;
    // joined directly with &&, a failure would skip the rest.
    const bool classesRead = ReadAtomClassSource(kAtomClassSource, classes, error);
    const bool fragmentsRead = ReadBrotoFragmentSource(kBrotoFragmentSource, fragments, error);
    std::vector<JobackGroupRow> groups;
    const bool groupsRead = ReadJobackGroupSource(kJobackGroupSource, groups, error);
    for (size_t i = 0; i < groups.size(); ++i) JobackGroupTable[i] = groups[i];
    JobackGroupRowCount = static_cast<int32_t>(groups.size());
    // The shift by one leaves row 0 blank, which is where the search expects it.
    for (size_t i = 0; i < classes.size(); ++i) AtomClassTable[i + 1] = classes[i];
    for (size_t i = 0; i < fragments.size(); ++i) BrotoFragmentTable[i + 1] = fragments[i];
    AtomClassRowCount = static_cast<uint16_t>(classes.size());
    BrotoFragmentRowCount = static_cast<uint16_t>(fragments.size());
    return classesRead && fragmentsRead && groupsRead;
}

void FreeContributionTables()
{
    // The counts go to zero together with the arrays, so that no count promises rows that are
    // gone. FillContributionTables can build the tables again.
    AtomClassTable.reset();
    BrotoFragmentTable.reset();
    JobackGroupTable.reset();
    JobackGroupRowCount = 0;
    AtomClassRowCount = 0;
    BrotoFragmentRowCount = 0;
}

const AtomClassRow* FindAtomClassRow(std::string_view code)
{
    // The loop below looks at a row before it tests the bounds; with no rows mid would be 0 and
    // the blank row would be compared.
    if (!AtomClassTable || AtomClassRowCount == 0) return nullptr;
    int lo = 1;
    int hi = AtomClassRowCount;
    int mid = 1;
    // A binary search over rows 1 to AtomClassRowCount. With five rows, a code beyond the last one
    // is compared with rows 3, 4 and 5; then lo is 6, hi is 5, and the result is null.
    do {
        mid = (lo + hi) / 2;
        const std::string_view row = AtomClassTable[mid].Code.View();
        if (row == code) return &AtomClassTable[mid];
        if (code > row) lo = mid + 1;
        else hi = mid - 1;
    } while (hi >= lo);
    return nullptr;
}

const BrotoFragmentRow* FindBrotoFragmentRow(std::string_view code)
{
    if (!BrotoFragmentTable) return nullptr;
    for (int i = 1; i <= BrotoFragmentRowCount; ++i)
        if (BrotoFragmentTable[i].Code.View() == code) return &BrotoFragmentTable[i];
    return nullptr;
}

} // namespace propengine

namespace propengine {

const JobackGroupRow* FindJobackGroupRow(std::string_view code)
{
    // A longer code has to be turned away before the resize, which would cut it to the key length
    // and might make it match another group.
    if (!JobackGroupTable || code.size() > kJobackKeyLength) return nullptr;
    std::string key(code);
    key.resize(kJobackKeyLength, ' ');
    for (int32_t i = 0; i < JobackGroupRowCount; ++i)
        if (JobackGroupTable[i].Key.View() == key) return &JobackGroupTable[i];
    return nullptr;
}

} // namespace propengine
