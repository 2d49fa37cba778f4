// Compiling the lexicon's text sources: every line checked, every entry made
// with the token constructor the converter itself uses.
#include "nametostructure/LexiconCompiler.h"

#include <fstream>
#include <sstream>

#include "core/kvText.h"
#include "nametostructure/TokenCodes.h"

namespace {

// Splits at tabs and drops empty fields, so tabs in a row or at either end add nothing and an
// empty field cannot be expressed. Carriage returns are dropped too, which lets text with CRLF
// line ends read the same; spaces stay part of a field.
std::vector<std::string> TabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == '\t') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty()) fields.push_back(field);
    return fields;
}

// The code whose table name is exactly the text, 0 when none is: the
// converter's own lookup by leading characters would quietly give 1.
int ExactCode(const kvCodeNamesMap<long>& table, const std::string& name, int last) {
    // Codes start at 1, which leaves 0 free to mean "no such name"; both callers refuse the line
    // on 0.
    for (int code = 1; code <= last; ++code)
        if (table.Contains(code) && table.Name(code) == name) return code;
    return 0;
}

// The limit of six characters keeps the number well inside an int. 99999 passes here and is
// refused by the range check in AddEntry. On false, value is left as it was.
bool ReadValue(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6 || !kvIsIntegerText(text.c_str())) return false;
    value = static_cast<int>(kvParseLong(text.c_str()));
    return true;
}

} // namespace

void nomLexiconCompiler::AddSource(const std::string& text, const std::string& fileName) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before any line is skipped, so that messages give the true line number even
        // after comments and blank lines.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = TabFields(line);
        // A line of tabs alone, or the lone carriage return of a blank CRLF line, gets this far;
        // AddLine reads fields[0] and needs at least one field.
        if (fields.empty()) continue;
        AddLine(fields, fileName + ":" + std::to_string(number));
    }
}

// An unreadable file also leaves a message, so Write refuses afterwards even if the caller ignores
// the result.
bool nomLexiconCompiler::AddFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_errors.push_back(path + ": cannot be read");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    AddSource(text.str(), path);
    return true;
}

void nomLexiconCompiler::AddLine(const std::vector<std::string>& fields, const std::string& where) {
    if (fields[0] == "@spelling")
        AddSpelling(fields, where);
    else
        AddEntry(fields, where);
}

void nomLexiconCompiler::AddSpelling(const std::vector<std::string>& fields, const std::string& where) {
    if (fields.size() != 3) return Refuse(where, "a spelling line has a key and a replacement");
    const std::string& key = fields[1];
    const std::string& replacement = fields[2];
    if (key.size() > kMaxNameBytes || replacement.size() > kMaxNameBytes)
        return Refuse(where, "spelling longer than 127 bytes");
    // After a one-character key the text is examined again from the next
    // character, so a replacement holding the key would grow without end.
    if (key.size() == 1 && replacement.find(key) != std::string::npos)
        return Refuse(where, "the one-character key \"" + key + "\" reappears in its replacement");
    // The insertion doubles as the duplicate test. It comes after the other checks, so a refused
    // line does not reserve its key.
    if (!m_spellingKeys.insert(key).second) return Refuse(where, "spelling key \"" + key + "\" given twice");
    m_spellings.emplace_back(key, replacement);
}

void nomLexiconCompiler::AddEntry(const std::vector<std::string>& fields, const std::string& where) {
    if (fields.size() != 5) return Refuse(where, "an entry has name, type, subtype, value and definition");
    const std::string& name = fields[0];
    if (name.size() > kMaxNameBytes) return Refuse(where, "name longer than 127 bytes");
    const int type = ExactCode(TokenTypeNames(), fields[1], kTypeTypo);
    if (!type) return Refuse(where, "unknown token type \"" + fields[1] + "\"");
    const int subtype = ExactCode(TokenSubtypeNames(), fields[2], kSubTritio);
    if (!subtype) return Refuse(where, "unknown token subtype \"" + fields[2] + "\"");
    int value = 0;
    const bool valueGiven = fields[3] != "-";
    if (valueGiven && !ReadValue(fields[3], value))
        return Refuse(where, "value \"" + fields[3] + "\" is no number");
    if (value < -kMaxValue || value > kMaxValue) return Refuse(where, "value outside -2047 to 2047");
    // One name may recur under different types. FindExact takes the highest type and
    // FindAlternative steps to a strictly lower one, so a second entry of equal type could never
    // be reached.
    if (m_namesAndTypes.count({name, type}))
        return Refuse(where, "\"" + name + "\" of type " + fields[1] + " given twice");

    const std::string& definition = fields[4];
    Entry entry{where, definition, nomToken(name, type, subtype, definition)};
    nomToken& token = entry.token;
    if (valueGiven) token.value = value;
    // "x,x" may leave the fragment empty; for any other fragment definition, an empty result means
    // that it could not be read.
    if (nomToken::DefinitionIsFragment(type, subtype) && definition != "x,x" && token.fragment.IsEmpty())
        return Refuse(where, "the fragment reader refuses the definition \"" + definition + "\"");
    // The lexicon reader takes atom counts and indices as signed bytes, so 128 atoms would read
    // back as a negative count.
    if (token.fragment.GetNA() > kMaxFragmentAtoms) return Refuse(where, "fragment of more than 127 atoms");
    // Checked again because with "-" the number comes from the definition, and the earlier test
    // saw only 0.
    if (token.value < -kMaxValue || token.value > kMaxValue)
        return Refuse(where, "value outside -2047 to 2047");
    // A trial write of this entry alone ties a format problem to its source line; the bytes are
    // discarded.
    nomLexiconWriter alone;
    alone.AddEntry(token);
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!alone.Write(bytes, problem)) return Refuse(where, problem);

    // Recorded only once every check has passed, so a corrected line later on is not taken for a
    // duplicate.
    m_namesAndTypes.insert({name, type});
    m_entries.push_back(std::move(entry));
}

bool nomLexiconCompiler::Write(std::vector<uint8_t>& bytes) {
    if (!m_errors.empty()) return false;
    nomLexiconWriter writer;
    for (const Entry& entry : m_entries)
        writer.AddEntry(entry.token);
    for (const auto& [key, replacement] : m_spellings)
        writer.AddSpelling(key, replacement);
    std::string problem;
    if (!writer.Write(bytes, problem)) {
        // This message has no source line, and since it joins the errors, later calls to Write
        // fail as well.
        m_errors.push_back(problem);
        return false;
    }
    return true;
}

bool nomLexiconCompiler::WriteFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    // Compiled before the file is opened, as opening truncates it: refused sources leave an
    // existing lexicon untouched.
    if (!Write(bytes)) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()))) {
        m_errors.push_back(path + ": cannot be written");
        return false;
    }
    return true;
}
