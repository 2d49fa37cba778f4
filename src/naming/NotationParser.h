// The parser of the line notation: normalisation of the text, then the
// structure grammar (options, paths of numbered atoms and bonds, ranges,
// attribute lists, group blocks), then hydrogen folding and dense
// renumbering. It reports one parser error number and what it read; what the
// naming engine accepts of it is decided by the reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlex {

constexpr int kNotationNone = 99;

struct NotationAtom {
    int number = 0;      // as written
    uint8_t element = 6; // atomic number; an atom without a symbol is carbon
    uint8_t kind = 0;    // nonzero for generic atoms, abbreviations, group references
    bool negated = false;
    int charge = kNotationNone;
    int mass = 0;
    int unpaired = kNotationNone;
    int valence = kNotationNone;
    int ringMark = 0;
    int attachments = 0;
    int hydrogens = kNotationNone;
    int deuterium = kNotationNone;
    int tritium = kNotationNone;
};

// Bond flag bits.
enum : uint16_t {
    kNotationSingle = 2,
    kNotationDouble = 4,
    kNotationTriple = 8,
    kNotationAny = 14,
    kNotationAromatic = 64,
    kNotationStereoA = 4096,
    kNotationStereoB = 8192,
};

struct NotationBond {
    int a = 0, b = 0; // indices into atoms, from 0
    uint16_t flags = 0;
};

struct NotationParse {
    int error = 0;   // parser error number, 0 when none
    int refusal = 0; // 214, 215 or 219 set while parsing
    int32_t chargeHint = 0;
    bool groupBlock = false;
    std::vector<NotationAtom> atoms; // densely numbered, in order of their numbers
    std::vector<NotationBond> bonds;
    int fragments = 0;
};

// Longest notation taken from the envelope.
constexpr size_t kMaxNotationLength = 30000;

// The normalised text (blanks, comments, skipped sections and coordinate
// blocks removed, upper case); false with the parser error number.
bool NormaliseNotation(std::string_view text, std::string& out, int& error);

// Parses a notation ending in "@".
NotationParse ParseNotation(std::string_view notation);

} // namespace tavlex
