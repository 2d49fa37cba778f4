// The compiler of the naming dictionary: readable sources, one record a line,
// into the dictionary file's bytes (index of ring-system keys, the group
// section, then each entry's records).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavlex {

struct DictionarySource {
    std::string name; // for messages
    std::string text;
};

// One class code of the registry of group classes: records carry a pattern
// class, the engine gives an engine class itself, an open class is known to
// the engine's rules without an authored group yet.
enum class GroupClassStatus : uint8_t { kPattern, kEngine, kOpen };

struct GroupClassEntry {
    int code = 0;
    GroupClassStatus status = GroupClassStatus::kPattern;
    int records = 0; // group records of this class
};

struct DictionaryCompileResult {
    bool ok = false;
    std::string error; // "<source>:<line>: <what>" when not ok
    std::vector<uint8_t> bytes;
    std::vector<GroupClassEntry> classes; // the registry, by ascending code
};

// Source lines:
//   # comment
//   section groups | section ions | section classes
//   section ring <rings> <atoms> [<Symbol><count> ...]
//   (section classes: <code> pattern|engine|open <what the class holds>)
//   <flag> <class> <code> "<text>" | <atom> ; <atom> ; ...
//   (ring sections: <flag> <class> "<text>" | ..., without the code)
// flag "-" writes 0xFD (no per-atom data), "q" 0xFE (a charge per atom), a
// number that byte (a locant per atom). An atom is its element (a symbol, a
// number, "*" for any, "R" for 10), then any of k<kind> p<parent> b<backtrack>
// n<min>-<max> (or n<count>) u<unsaturation> s<sum> c<atom>,<atom>
// q<charge> l<locant> (a number and at most one letter: a..j, A..D or a
// double quote). The parent defaults to 1, the backtrack to the previous
// position. Texts take \xHH, \" and \\. A ring record is refused when its
// atoms other than attachments differ from the section key in composition
// or ring count, or when one of them has no locant. When the sources hold a
// class registry, a group record must carry a registered pattern class and
// every pattern class needs a group record.
DictionaryCompileResult CompileDictionary(const std::vector<DictionarySource>& sources);

} // namespace tavlex
