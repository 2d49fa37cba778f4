// Acyl names of carbon substituents that carry an oxo-type group on their
// attachment carbon: "pentanoyl" for "1-oxo-pentyl", "benzoyl" for
// "phenylcarbonyl", "cyclohexanecarbonyl", "hex-2-enethioyl", "oxalyl".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlex {

constexpr int kMaxPrefixes = 44;
// The prefixes of one parent (texts of up to 240 characters) and, per entry,
// the parent atom or chain position it is attached at.
using PrefixTexts = std::array<std::string, kMaxPrefixes>;
using PrefixAtoms = std::array<uint8_t, kMaxPrefixes>;

// An oxo prefix at position 1 of a chain and the acyl endings that replace
// the chain's final "yl" with it: after an "-enyl"/"-ynyl" ending, or
// otherwise ("1-oxo" makes "propanoyl" and "propenoyl").
struct OxoEnding {
    std::string_view prefix, afterEne, otherwise;
};

inline constexpr OxoEnding kOxoEndings[] = {
    {"1-oxo", "oyl", "anoyl"},
    {"1-imioxo", "imidoyl", "animidoyl"},
    {"1-thioxo", "ethioyl", "anethioyl"},
    {"1-selenoxo", "selenoyl", "aneselenoyl"},
    {"1-telluroxo", "telluroyl", "anetelluroyl"},
};

// Mode 0: the text's final "phenyl" becomes "benzene" + ending; mode 1:
// appends the benzoyl form of the ending ("benzoyl", "thiobenzoyl", ...).
void AppendBenzeneAcylName(std::string_view ending, std::string& text, int mode);
// Folds a carbonyl-type ending into a carbonyl, carbamoyl or carboxy name at
// the end of the text ("oxalyl", "aminooxalyl", "thioxoacetyl"); true when
// it applied.
bool MergeAcylIntoAcetyl(std::string_view oxoWord, std::string& text);
// Rewrites a substituent name into its acyl name with the carbonyl-type
// ending ("carbonyl", "carbothioyl", "carboselenoyl", "carbotelluroyl",
// "carboximidoyl"); fusedOrHeteroRing for a fused or heterocyclic ring.
void FormAcylName(std::string_view ending, std::string& text, int benzeneMode, bool fusedOrHeteroRing);

// The prefix list of a chain parent whose entry at index is a "1-oxo"-type
// prefix, with the parent's own texts.
struct AcylConversion {
    PrefixTexts& prefixes;
    PrefixAtoms& attachments;
    std::string& parentTag;  // up to 15 characters
    std::string& parentName;
    int& prefixCount;
};
// Turns the chain parent into its acyl name and removes the oxo prefix.
// acylText is the prefix joined to the parent tag after the retained
// substituent names, replaced whether one of them applied. A one-carbon
// parent ("methyl") takes its first remaining prefix into the acyl name: the
// parent becomes the token "CARBONYL" and the prefix count 0.
void ConvertOxoPrefixToAcyl(AcylConversion c, int index, bool fusedOrHeteroRing, bool replaced,
                            const std::string& acylText);

} // namespace tavlex
