// nomWordMatcher: the lexicon word that begins each position of one text.
// Results are kept per position, so that the matcher's tests of what follows
// a candidate never search one position twice; the search at one position
// examines at most a fixed number of table entries, so the answer does not
// depend on the machine's speed.
#pragma once

#include <string>
#include <vector>

class nomConverter;
class nomToken;

class nomWordMatcher {
public:
    nomWordMatcher(nomConverter& lexicon, const std::string& text);

    // The accepted lexicon word at the start of text[position...], or none.
    const nomToken* At(size_t position);

    // Table entries examined so far (all positions).
    long Steps() const { return m_steps; }

private:
    const nomToken* Search(size_t position);
    // False for a word that stands only after a stem of its own kind (the
    // "ic" and "acid" of a cyanic acid stem, the "ano" of a chain stem)
    // when no such stem ends at the position.
    bool FollowsItsStem(size_t position, const nomToken* word, int depth = 0);
    bool CountsReplacementStem(size_t position, const nomToken* word) const;

    nomConverter& m_lexicon;
    std::string m_text;
    std::vector<const nomToken*> m_results;
    std::vector<bool> m_known;
    std::vector<size_t> m_wordEnds; // the first separator at or after each position
    long m_steps = 0;
};
