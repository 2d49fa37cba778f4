#include "propengine/ContributionTables.h"

#include "propengine/TextUtilities.h"

#include <cstdlib>

namespace propengine {

std::unique_ptr<AtomClassRow[]> AtomClassTable;
uint16_t AtomClassRowCount = 0;
std::unique_ptr<BrotoFragmentRow[]> BrotoFragmentTable;
uint16_t BrotoFragmentRowCount = 0;

namespace {

// The fields of one source line: the quoted code and the blank-separated words after it.
struct SourceLine {
    std::string_view code;
    std::vector<std::string_view> words;
};

bool Fail(std::string& error, int line, const std::string& why)
{
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Splits a line without its comment. False with a reason for a malformed one;
// an empty line gives no code and no words.
bool SplitLine(std::string_view line, SourceLine& out, std::string& why)
{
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
        const size_t start = i;
        while (i < line.size() && !blank(line[i]) && line[i] != '#') ++i;
        out.words.push_back(line.substr(start, i - start));
    }
    return true;
}

bool ReadNumber(std::string_view word, int16_t& number)
{
    if (word.empty() || word.size() > 5) return false;
    int value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    number = static_cast<int16_t>(value);
    return value <= 32767;
}

bool ReadValue(std::string_view word, Real6& value)
{
    if (word == "n/a") {
        value = Real6::From(kNotAvailableValue);
        return true;
    }
    double parsed = 0;
    if (!ParseReal(word, parsed) || parsed <= -1000 || parsed >= 1000) return false;
    value = Real6::From(parsed);
    return true;
}

// Reads every row of a source: set(row, line) fills one row from its fields.
template <typename Row, typename Set>
bool ReadSource(std::string_view text, size_t capacity, size_t values, std::vector<Row>& rows, std::string& error,
                Set set)
{
    rows.clear();
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        SourceLine fields;
        std::string why;
        if (!SplitLine(line, fields, why)) {
            rows.clear();
            return Fail(error, lineNumber, why);
        }
        if (fields.code.empty()) continue;
        if (fields.code.size() > sizeof(Row::Code) - 1) {
            rows.clear();
            return Fail(error, lineNumber, "the code \"" + std::string(fields.code) + "\" is too long");
        }
        if (fields.words.size() != values + 1) {
            rows.clear();
            return Fail(error, lineNumber, "a row holds its number and " + std::to_string(values) + " values");
        }
        if (rows.size() >= capacity) {
            rows.clear();
            return Fail(error, lineNumber, "more rows than the table holds");
        }
        Row row;
        row.Code.Assign(fields.code);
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
    return ReadSource(text, kAtomClassCapacity - 1, 4, rows, error,
                      [&](AtomClassRow& row, const SourceLine& f, std::string& why) {
                          if (!ReadNumber(f.words[0], row.Class)) {
                              why = "the class is not a number";
                              return false;
                          }
                          Real6* fields[] = {&row.MrCrippen, &row.MrViswanadhan, &row.LogPCrippen,
                                             &row.LogPViswanadhan};
                          for (int i = 0; i < 4; ++i)
                              if (!ReadValue(f.words[static_cast<size_t>(i) + 1], *fields[i])) {
                                  why = "value " + std::to_string(i + 1) + " is not a number below 1000";
                                  return false;
                              }
                          const std::string code(f.code);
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
    return ReadSource(text, kBrotoFragmentCapacity - 1, 2, rows, error,
                      [](BrotoFragmentRow& row, const SourceLine& f, std::string& why) {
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

bool FillContributionTables()
{
    if (!AtomClassTable) AtomClassTable = std::make_unique<AtomClassRow[]>(kAtomClassCapacity);
    if (!BrotoFragmentTable) BrotoFragmentTable = std::make_unique<BrotoFragmentRow[]>(kBrotoFragmentCapacity);
    for (int i = 0; i < kAtomClassCapacity; ++i) AtomClassTable[i] = AtomClassRow{};
    for (int i = 0; i < kBrotoFragmentCapacity; ++i) BrotoFragmentTable[i] = BrotoFragmentRow{};
    AtomClassRowCount = 0;
    BrotoFragmentRowCount = 0;
    std::string error;
    std::vector<AtomClassRow> classes;
    std::vector<BrotoFragmentRow> fragments;
    const bool classesRead = ReadAtomClassSource(kAtomClassSource, classes, error);
    const bool fragmentsRead = ReadBrotoFragmentSource(kBrotoFragmentSource, fragments, error);
    for (size_t i = 0; i < classes.size(); ++i) AtomClassTable[i + 1] = classes[i];
    for (size_t i = 0; i < fragments.size(); ++i) BrotoFragmentTable[i + 1] = fragments[i];
    AtomClassRowCount = static_cast<uint16_t>(classes.size());
    BrotoFragmentRowCount = static_cast<uint16_t>(fragments.size());
    return classesRead && fragmentsRead;
}

void FreeContributionTables()
{
    AtomClassTable.reset();
    BrotoFragmentTable.reset();
    AtomClassRowCount = 0;
    BrotoFragmentRowCount = 0;
}

const AtomClassRow* FindAtomClassRow(std::string_view code)
{
    if (!AtomClassTable || AtomClassRowCount == 0) return nullptr;
    int lo = 1;
    int hi = AtomClassRowCount;
    int mid = 1;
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
