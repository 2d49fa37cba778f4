// nomConverter: the name-to-structure engine. It holds the lexicon (word
// table and spelling table), prepares the text of a name, cuts it into
// lexicon words, parses it into a tree and runs the conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nametostructure/NameTokens.h"
#include "nametostructure/NameTree.h"

class kvMolecule;

// The longest name the converter reads, in characters: several times the
// longest systematic names of natural products and peptides. A longer text is
// refused before any step runs on it ("The name has 70,007 characters; at most
// 10,000 can be read"), since the steps that cut and join its words grow
// faster than its length.
constexpr size_t kNameMaxCharacters = 10000;

class nomConverter {
public:
    using WordTable = std::multimap<std::string, std::unique_ptr<nomToken>, std::less<>>;
    using SpellingTable = std::map<std::string, std::string>;
    using GroupPasses = std::function<void(nomTree&)>;

    nomConverter();
    ~nomConverter();
    nomConverter(const nomConverter&) = delete;
    nomConverter& operator=(const nomConverter&) = delete;

    // Reads the lexicon file into both tables; false when the file cannot be
    // read or is damaged (the tables are then empty, or as they were when the
    // file could not be opened).
    bool LoadLexicon(const std::string& path);
    // The same from the bytes of a lexicon file.
    bool LoadLexiconData(const uint8_t* data, size_t size);
    // Loaded once the word table holds an entry.
    bool IsLoaded() const { return !m_words.empty(); }

    // Lookups in the word table. FindExact and FindAlternative complete the
    // entry they return; the entries stay owned by the table.
    int Count(const std::string& word) const;
    bool Find(const std::string& word) const;
    const nomToken* FindExact(const std::string& word);
    const nomToken* FindAlternative(const nomToken* token);
    // The word matcher: the lexicon word that begins the text.
    const nomToken* FindPrefix(const std::string& text);

    // The text steps before parsing, in place.
    void ApplySpellings(std::string& text) const;
    void ReorderInvertedName(std::string& text) const;

    // A bracket-free stretch cut into lexicon words; the words of a
    // descriptor bracket's content; the whole name as a tree.
    nomTree TokeniseSegment(const std::string& text);
    nomTree SplitWords(const std::string& text);
    nomTree Parse(const std::string& text);

    // The whole conversion; a new molecule or none, with the message.
    std::unique_ptr<kvMolecule> ConvertName(const std::string& name, std::string& message, bool layout,
                                            bool verbose, bool qualifiers);

    // The Windows code page of names that arrive as ANSI text (UTF-8 text is
    // recognised as such); 1252 unless set.
    void SetAnsiCodePage(uint32_t codePage) { m_ansiCodePage = codePage; }
    uint32_t AnsiCodePage() const { return m_ansiCodePage; }

    // Replaces the passes run on the tree of a parsed bracket group (phrase
    // joins, transform series, stereo resolution); for isolating the parser.
    void SetGroupPasses(GroupPasses passes) { m_groupPasses = std::move(passes); }

    const WordTable& Words() const { return m_words; }
    const SpellingTable& Spellings() const { return m_spellings; }

    // The deepest bracket nesting a name may have.
    static constexpr int kMaxBracketDepth = 40;
    // Entries the word matcher may examine for one position of a text.
    static constexpr int kMatcherStepBudget = 10000;

private:
    friend class nomWordMatcher;

    void Complete(nomToken& token);
    // A name of neutral components cut at its "compound with" joint (plain text up to start,
    // and from rest on): each converted alone, the molecules side by side.
    std::unique_ptr<kvMolecule> ConvertComponents(const std::string& plain, size_t start, size_t rest,
                                                  const std::vector<int>& origins, std::string& message,
                                                  bool layout, bool verbose, bool qualifiers);
    nomTree ParseGroup(const std::string& text, int depth);
    void RunGroupPasses(nomTree& group);

    WordTable m_words;
    std::vector<uint8_t> m_file; // the lexicon's bytes, for completing entries
    SpellingTable m_spellings;
    GroupPasses m_groupPasses;
    uint32_t m_ansiCodePage = 1252;
};

// The number of leading locant characters ("0123456789'") of a text.
int LeadingLocantLength(const std::string& text);
