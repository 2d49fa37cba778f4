// Italic N locants of substituents on heteroatoms.
#include "naming/SubstituentLocants.h"

namespace tavlex {

void MarkHeteroatomLocant(const NameTreeNode& child, const LocantList& parentLocants, std::string& locant,
                          bool qualifier, bool withPrimes) {
    const EngineState& s = Engine();
    if (Bond(child.parentAtom, child.childAtom)) return;
    if (parentLocants[1].empty()) {
        if (!s.ChainFlagB) {
            locant = ">";
            return;
        }
        locant = "?";
        if (const GroupRecord* g = s.NameParts[1])
            for (int k = 0; k < g->attachmentCount && k < int(g->attachments.size()); ++k)
                if (g->attachments[size_t(k)] == child.childAtom && Bond(child.childAtom, g->endAtom2))
                    locant += '\'';
        return;
    }
    for (size_t b = 0; b < parentLocants.size(); ++b) {
        if (parentLocants[b].empty() || parentLocants[b] != locant) continue;
        if (qualifier && s.ChainFlagA)
            locant = ">" + (withPrimes ? std::string(b, '\'') : std::string());
        else
            locant = ">%" + parentLocants[b] + "&";
        if (locant.size() > kMaxLocantText) locant.resize(kMaxLocantText);
        return;
    }
}

} // namespace tavlex
