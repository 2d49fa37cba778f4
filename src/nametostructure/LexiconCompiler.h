// The lexicon's readable sources compiled into the file that
// nomConverter::LoadLexicon reads. A source holds one entry a line,
//     name <TAB> type name <TAB> subtype name <TAB> value <TAB> definition
// (value "-" keeps the number the definition gives), spelling pairs as
//     @spelling <TAB> key <TAB> replacement
// and comment lines beginning with "#". Runs of tabs count as one.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "nametostructure/LexiconFormat.h"
#include "nametostructure/NameTokens.h"

class nomLexiconCompiler {
public:
    struct Entry {
        std::string where; // "file:line" of the source line
        std::string definition;
        nomToken token;
    };

    // Reads one source text; the entries and spelling pairs it holds are
    // kept, and every faulty line adds a message "file:line: what".
    void AddSource(const std::string& text, const std::string& fileName);
    // The same for a file; false (with a message) when it cannot be read.
    bool AddFile(const std::string& path);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const std::vector<std::pair<std::string, std::string>>& Spellings() const { return m_spellings; }
    const std::vector<std::string>& Errors() const { return m_errors; }

    // The file's bytes; false when any source line was refused (the messages
    // are in Errors) or the whole does not fit the format.
    bool Write(std::vector<uint8_t>& bytes);
    bool WriteFile(const std::string& path);

    // Names and numbers the format can hold.
    static constexpr size_t kMaxNameBytes = 127;
    static constexpr int kMaxFragmentAtoms = 127;
    static constexpr int kMaxValue = 2047;

private:
    void AddLine(const std::vector<std::string>& fields, const std::string& where);
    void AddEntry(const std::vector<std::string>& fields, const std::string& where);
    void AddSpelling(const std::vector<std::string>& fields, const std::string& where);
    void Refuse(const std::string& where, const std::string& what) {
        m_errors.push_back(where + ": " + what);
    }

    std::vector<Entry> m_entries;
    std::vector<std::pair<std::string, std::string>> m_spellings;
    std::set<std::pair<std::string, int>> m_namesAndTypes;
    std::set<std::string> m_spellingKeys;
    std::vector<std::string> m_errors;
};
