// Substituent locants on group parents and the italic N locants of
// substituents on heteroatoms.
#include "naming/SubstituentLocants.h"

#include <vector>

#include "naming/LocantServices.h"

namespace tavlex {

// Works out position labels for substituents: fixed labels on a group parent, and marked forms for
// a child whose atom is not bonded to its parent atom. AssignSubstituentLocants passes ring and
// chain parents on to AssignLowestLocants and runs GroupLocants on a group, which writes into the
// caller's locants and zeroes attachments as entries are settled. CollectChildLocants builds the
// sorted list that MarkHeteroatomLocant searches, so it has to run before that search.
void MarkHeteroatomLocant(const NameTreeNode& child, const LocantList& parentLocants, std::string& locant,
                          bool qualifier, bool withPrimes) {
    const EngineState& s = Engine();
    if (Bond(child.parentAtom, child.childAtom)) return;
    // CollectChildLocants packs its results from entry 0, so an empty entry 1 stands for fewer
    // than two locants: there is nothing to tell apart and no parent locant is cited.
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
        // Unused slots are skipped, or an empty locant would match one. The index of the match
        // gives the number of primes: with {"1", "4"} and locant "4", b is 1 and the result is
        // ">'" or, in the superscript form, ">%4&". Without a match the locant stays as it was.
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

namespace tavlex {
namespace {

// Labels the prefixes of one group. A zero in attachments means settled, so 0 can never be a real
// attachment atom. The assignment holds references, so labels and zeroes reach the caller's
// arrays.
struct GroupLocants {
    LocantAssignment& a;
    const GroupRecord& g;

    int At(int i) const { return a.attachments[size_t(i)]; }
    void Give(int i, const std::string& locant) { a.locants[size_t(i)] = locant; }
    void Consume(int i) { a.attachments[size_t(i)] = 0; }
    bool Open(int i) const { return a.attachments[size_t(i)] != 0; }
    int Atom(int k) const { return k < g.atomCount ? g.atoms[size_t(k)] : 0; }

    // Entries from..n-1 attached at the atom get the locant and are consumed.
    void GiveAllAt(int from, int atom, const std::string& locant) {
        for (int i = from; i < a.count; ++i)
            if (Open(i) && At(i) == atom) {
                Give(i, locant);
                Consume(i);
            }
    }
    // Leaves the entries open, so it fits only as a closing step: a later pass over open entries
    // would overwrite these labels.
    void GiveRest(int from, const std::string& locant) {
        for (int i = from; i < a.count; ++i)
            if (Open(i)) Give(i, locant);
    }

    void OneOrThree() {
        const int first = At(0);
        for (int i = 0; i < a.count; ++i)
            Give(i, At(i) == first ? "1" : "3");
    }

    // Interior entries are labelled and consumed first; then the first entry still open decides
    // which end is 1. With ends 5 and 9 and attachments {9, 7, 5} the labels are "1", "2", "3".
    void CentralAtom(int endA, int endB) {
        for (int i = 0; i < a.count; ++i)
            if (Open(i) && At(i) != endA && At(i) != endB) {
                Give(i, "2");
                Consume(i);
            }
        int x = 0;
        for (int i = 0; i < a.count && !x; ++i)
            if (Open(i)) x = At(i);
        if (!x) return;
        for (int i = 0; i < a.count; ++i)
            if (Open(i)) Give(i, At(i) == x ? "1" : "3");
    }

    // Callers consume the entries of the unprimed position beforehand, since every entry still
    // open gets a primed label here. The atom of the first open entry takes one prime, whatever
    // other atoms remain take two.
    void PrimedNitrogen() {
        int x = 0;
        for (int i = 0; i < a.count; ++i)
            if (Open(i)) {
                if (!x) x = At(i);
                if (At(i) == x) {
                    Give(i, "/'");
                    Consume(i);
                }
            }
        GiveRest(0, "/''");
    }

    void Run() {
        const int code = g.groupClass;
        const char letter = char(g.marker);
        const int n = a.count;
        if (n <= 0) return;
        if (code == 0) {
            if (letter == 'S') {
                Give(0, "/");
                if (n > 1) Give(1, "/'");
            }
        } else if (code == 26) {
            if (letter == '6') CentralAtom(g.endAtom1, g.endAtom2);
            if (letter == '7') OneOrThree();
            if (g.multiplicity == 255)
                for (int i = 0; i < n; ++i)
                    Give(i, At(i) == At(0) ? "1" : "2");
            if (g.multiplicity == 254) OneOrThree();
            if (g.multiplicity == 253) CentralAtom(g.endAtom1, g.endAtom2);
        } else if (code >= 157 && code <= 160) {
            const int two = Atom(1);
            if (At(0) == two) {
                Give(0, "2");
                if (n > 1) Give(1, "1");
                if (n > 1) GiveAllAt(2, At(1), "1");
                // Entries 0 and 1 were not consumed; starting at 2 is what keeps their labels.
                // With second atom 4 and attachments {4, 6, 6, 8} the labels are 2, 1, 1, 3.
                GiveRest(2, "3");
            } else {
                Give(0, "1");
                GiveAllAt(1, At(0), "1");
                for (int i = 1; i < n; ++i)
                    if (Open(i)) Give(i, At(i) == two ? "2" : "3");
            }
        } else if (code >= 161 && code <= 164) {
            Give(0, "1");
            GiveAllAt(1, At(0), "1");
            GiveRest(1, "3");
            bool same = true;
            for (int i = 1; i < n; ++i)
                same = same && a.prefixes[size_t(i)] == a.prefixes[0];
            if (same && n > 2) a.parentTag = "GROUP";
        } else if (code == 165) {
            if (letter == '3') {
                const int third = Atom(2);
                if (At(0) == third) {
                    Give(0, "/''");
                    if (n > 1) Give(1, "/");
                    if (n > 1) GiveAllAt(2, At(1), "/");
                    GiveRest(2, "/'");
                } else {
                    Give(0, "/");
                    GiveAllAt(1, At(0), "/");
                    for (int i = 1; i < n; ++i)
                        if (Open(i)) Give(i, At(i) == third ? "/''" : "/'");
                }
            } else if (letter == 'P') {
                GiveAllAt(0, Atom(0), "/");
                PrimedNitrogen();
            } else if (letter == 'S') {
                Give(0, "/");
                GiveAllAt(1, At(0), "/");
                // Consumed only now because the call above still reads the atom of entry 0. Left
                // open, the entry would be relabelled by PrimedNitrogen.
                Consume(0);
                PrimedNitrogen();
            }
        } else if (code == 183) {
            for (int i = 0; i < n; ++i)
                if (Open(i) && At(i) != g.endAtom1 && At(i) != g.endAtom2) {
                    Give(i, "`");
                    Consume(i);
                }
            int x = 0;
            for (int i = 0; i < n && !x; ++i)
                if (Open(i)) x = At(i);
            if (!x) return;
            GiveAllAt(0, x, "/");
            GiveRest(0, "/'");
        }
    }
};

} // namespace

void AssignSubstituentLocants(LocantAssignment a) {
    if (a.parent.kind != kGroupNode) {
        AssignLowestLocants(a);
        return;
    }
    const GroupRecord* g = static_cast<const GroupRecord*>(a.parent.record);
    if (!g || a.count <= 0) return;
    // Counts the first prefix plus those with the same text on an atom other than the first one's.
    // From three on, the first three atoms are rotated before labelling: {5, 7, 9} becomes {7, 9,
    // 5}.
    int m = 1;
    for (int i = 1; i < a.count; ++i)
        if (a.prefixes[size_t(i)] == a.prefixes[0] && a.attachments[size_t(i)] != a.attachments[0]) ++m;
    if (m >= 3 && a.count >= 3) {
        const uint8_t first = a.attachments[0];
        a.attachments[0] = a.attachments[1];
        a.attachments[1] = a.attachments[2];
        a.attachments[2] = first;
    }
    GroupLocants{a, *g}.Run();
}

void CollectChildLocants(const NameTreeNode* node, LocantList& out) {
    // Clearing every slot keeps locants of an earlier call from matching in MarkHeteroatomLocant;
    // a null node therefore leaves the list empty.
    for (std::string& l : out)
        l.clear();
    std::vector<LocantText> found;
    for (const NameTreeNode* n = node; n && found.size() < out.size(); n = n->nextSibling)
        found.push_back(AtomLocant(n->position, n->parentKind, Engine().RingParentList));
    if (found.size() > 1) SortLocantTexts(found.data(), int(found.size()));
    for (size_t k = 0; k < found.size(); ++k)
        out[k] = found[k].Str();
}

} // namespace tavlex
