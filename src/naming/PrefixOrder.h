// Ordering and multiplication of the prefixes of one parent: alphanumerical
// order, identical prefixes merged under a multiplying prefix with their
// joined locants ("2,3-dimethyl", "1,2,4-tris-(2-chloroethyl)"), and the
// locants of small parents dropped or written as element locants.
#pragma once

#include <string>

#include "naming/AcylNames.h"
#include "naming/ComponentAssembly.h"

namespace tavlex {

enum PrefixOrderMode : int { kMergePrefixes = 0, kStripLocants = 1, kSortOnly = 2 };

// What the ordering reads of the parent besides the list.
struct PrefixParent {
    int substitutablePositions = 0; // hydrogen positions still free
    int bondOrder = 0;              // of the bond to the parent's own parent
};

// The entries 0..count-1 of the list with their two byte arrays. The parent
// tag may become "ExPERT" (fully substituted) or "METHADIAMINE".
void OrderPrefixList(PrefixTexts& prefixes, PrefixAtoms& attachments, PrefixAtoms& second, int& count,
                     std::string& parentTag, const PrefixParent& parent, int mode);

// The leading run of locant characters of an entry.
std::string TakeLocantPart(std::string_view text);
// The character behind the first "#" of the entry (from its second
// character on); 0 when there is none.
char ItalicInitial(std::string_view entry);
// True for a simple prefix (no "(" and no compound mark); italic when it
// begins with an italic sec, tert, o, m or p word.
bool ClassifyForMultiplying(std::string_view rest, bool& italic);

} // namespace tavlex
