// The suffix of a component's principal groups and the join of parent,
// suffix and functional-class parts: "butane-1,4-diol", "terephthalic acid",
// "succinic acid ethyl ester methyl ester".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "naming/RetainedAcidNames.h"

namespace tavlex {

// A group entry split at its separator: the suffix form and the functional
// class the separator sets ("?" amide, ":" hydrazide, "@" oxime) when the
// name has none yet.
struct GroupEntry {
    std::string suffix;
    char separator = 0;
    uint8_t functionalClass = 0;
};
GroupEntry ReadGroupEntry(std::string_view entry, uint8_t functionalClass = 0);

// The locant list and the suffix of the principal groups whose locants are
// given (one each; empty locants are not cited): one group keeps its
// suffix, several get their locants in order and the multiplying prefix of
// their count ("1,4" and "diol"; "bis", "tris", "tetrakis" … before
// "hydroperoxide" and "disulfane"; nitrile oxides with the italic N of
// each oxide, "dicarbonitrile /,/'-dioxide"); the chain forms of the thio,
// seleno and telluro acids as "-bis-thioic acid".
bool BuildSuffix(std::string_view suffix, std::vector<std::string> locants, std::string& locantList,
                 std::string& multiplied);

// True for the thio, seleno and telluro acids and the acids that name the
// chalcogen bearing their hydrogen ("thioic S-acid"): a structure with
// several of them that cannot be named with their multiplied suffix is named
// again without them (as sulfanyl ketones and thiones).
bool MultipliedFormNotFormed(std::string_view suffix);

// The multiplying prefix of a count ("di", "tri"; with bisForm "bis", "tris",
// "tetrakis"); empty below 2.
std::string Multiplier(size_t count, bool bisForm);

// One functional-class part of a name ("ethyl ester") and the locant of the
// group it belongs to.
struct ClassPart {
    std::string locant;
    std::string text;
    // The part's substituent carries groups of its own without locants
    // ("trichloromethyl"): multiplied in brackets, as "dichloromethyl"
    // would name another group.
    bool substituted = false;
};

// The italic element codes that cite the atom of an ester bond: "=" (O),
// "^" (S), 177 (O-O), 178 (Se), 179 (Te).
bool IsElementLocant(char c);

// Parts cited by the element of their ester bond: in the order of their
// elements, then alphabetical, the second part of an element takes "'",
// the third "''" ("O", "O'", "O''", "S").
void PrimeRepeatedElementLocants(std::vector<ClassPart>& parts);

// The parts as they follow the parent's name, each after a blank: equal
// parts once with the multiplying prefix of their count ("diethyl ester",
// "bis-(2-chloro-ethyl) ester"), in alphabetical order; with citeLocants
// each with the locants of its groups ("4-ethyl ester").
std::string JoinClassParts(std::vector<ClassPart> parts, bool citeLocants);

// The single ester of a symmetric diacid: "monoethyl ester", and "mono-"
// before a compound part ("mono-(2-chloro-ethyl) ester", "mono-#tert!-butyl").
std::string MonoClassPart(std::string_view part);

} // namespace tavlex
