// Sugars longer than one configurational stem names: two stems joined into
// one chain (D-glycero-D-gulo-heptose: glycero gives the carbons farthest
// from the carbonyl), and a chain-length word with a ketose ending that
// inserts the ketone carbon (D-arabino-hex-2-ulose is D-fructose).
#include <map>
#include <string>

#include "core/kvText.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsDescriptor(const LigandNode* n) { return n && (n->type == kTypeUnknown || n->type == kTypeOrdinal); }
bool IsStem(const LigandNode* n) { return n && n->type == kTypeSugar; }
bool IsChainStem(const LigandNode* n) {
    return IsStem(n) && n->subtype != kSubTrivial && n->subtype != kSubDisugar;
}

std::string Position(int k) { return std::to_string(k); }
std::string OxygenOf(int k) { return "o" + std::to_string(k); }

// The chain's carbon names from position `from` on, with the names of
// their oxygens, raised by `by`.
void RaiseChainLocants(LigandNode& s, int from, int by) {
    std::map<std::string, int16_t> raised;
    for (const auto& [name, atom] : s.locants) {
        const bool oxygen = name.size() > 1 && name[0] == 'o';
        const std::string digits = oxygen ? name.substr(1) : name;
        if (!digits.empty() && digits.size() < 6 && kvIsIntegerText(digits.c_str())) {
            const int k = static_cast<int>(kvParseLong(digits.c_str()));
            if (k >= from) {
                raised[oxygen ? OxygenOf(k + by) : Position(k + by)] = atom;
                continue;
            }
        }
        raised.emplace(name, atom);
    }
    s.locants.swap(raised);
}

// The stem before s continues s's chain: s gives up its last carbon, the
// earlier stem its carbonyl carbon, and the earlier stem's carbons follow
// s's. False when a position the join needs is missing.
bool JoinStems(nomTree& tree, LigandNode* p, LigandNode* s) {
    const int n = s->HighestNumericLocant();
    const int16_t lastOxygen = s->FindLocant(OxygenOf(n), false, false);
    if (n < 2 || lastOxygen < 0 || p->FindLocant("o1", false, false) < 0 || p->FindLocant("1", false, false) < 0 ||
        p->FindLocant("2", false, false) < 0)
        return false;
    s->RemoveAtom(lastOxygen);
    s->RemoveAtom(s->FindLocant(Position(n), false, false));
    // The carbons left to the earlier stem keep their arrangement: the
    // removed carbonyl carbon's place goes to the last carbon of s.
    p->RemoveAtom(p->FindLocant("o1", false, false));
    p->RemoveAtom(p->FindLocant("1", false, false));
    RaiseChainLocants(*p, 2, n - 2);
    tree.MergeAmbigs(p);
    const int16_t top = p->FindLocant(Position(n), false, false);
    const int16_t end = s->FindLocant(Position(n - 1), false, false);
    if (top < 0 || end < 0) return false;
    const auto offset = static_cast<int16_t>(s->AtomCount());
    s->AddComponent(*p);
    s->AddBond(end, static_cast<int16_t>(offset + top), 1);
    s->name = p->name + "-" + s->name;
    tree.Remove(p);
    tree.changed = true;
    return true;
}

// The ketone carbon of a 2-ulose goes between carbons 1 and 2: the
// aldehyde carbon keeps number 1 as a hydroxymethyl carbon. The new carbon
// takes the place of carbon 1 among carbon 2's neighbours, last as that
// one was first, which leaves carbon 2's arrangement as it was.
bool InsertKetoneAtTwo(LigandNode& s) {
    const int16_t c1 = s.FindLocant("1", false, false);
    const int16_t c2 = s.FindLocant("2", false, false);
    const int16_t o1 = s.FindLocant("o1", false, false);
    const int16_t aldehyde = c1 >= 0 && o1 >= 0 ? s.fragment.FindBond(c1, o1) : -1;
    if (c2 < 0 || aldehyde < 0 || s.fragment.FindBond(c1, c2) < 0) return false;
    s.SetBondOrder(aldehyde, 1);
    s.RemoveBond(c1, c2);
    RaiseChainLocants(s, 2, 1);
    const auto carbon = static_cast<int16_t>(s.AtomCount());
    LigandNode carbonyl("carbonyl", kTypeRoot, kSubRoot, "C,x,=O,x");
    s.AddComponent(carbonyl);
    s.AddBond(c1, carbon, 1);
    s.AddBond(carbon, c2, 1);
    s.AddLocant("2", carbon);
    s.AddLocant("o2", static_cast<int16_t>(carbon + 1));
    return true;
}

// The ketose ending after the chain-length word m: its locants (2 when
// none is written) name where each ketone carbon goes; a ketone carbon
// elsewhere than at 2 is refused. False when the ending is not there.
bool ApplyKetoseEnding(nomTree& tree, LigandNode* s, LigandNode* m) {
    LigandNode* u = m->next;
    while (IsDescriptor(u) && kvIsIntegerText(u->name.c_str()))
        u = u->next;
    if (IsMultiplier(u) && IsSugarEnder(u->next) && u->next->subtype == kSubUlose) {
        u->next->name = u->name + u->next->name;
        u->next->count = u->value;
        LigandNode* next = u->next;
        tree.Remove(u);
        u = next;
    }
    if (!IsSugarEnder(u) || u->subtype != kSubUlose) return false;
    std::string positions;
    for (int k = 0; k < u->count; ++k) {
        LigandNode* written = IsDescriptor(m->next) && m->next != u ? m->next : nullptr;
        const std::string at = written ? written->name : "2";
        if (at != "2" || !InsertKetoneAtTwo(*s)) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + at + "'");
        positions += (positions.empty() ? "" : ",") + at;
        if (written) tree.Remove(written);
    }
    m->name += "-" + positions + "-" + u->name;
    tree.Remove(u);
    return true;
}

} // namespace

void nomTree::JoinHigherSugarStems() {
    for (LigandNode* s = root; s; s = s->next) {
        if (!IsChainStem(s) || !IsChainStem(s->prev)) continue;
        if (!JoinStems(*this, s->prev, s)) throw ChemNameExceptionVerbose(2, "Could not identify locant '1'");
    }
}

void nomTree::ApplySugarChainWords() {
    for (LigandNode* s = root; s; s = s->next) {
        if (!IsChainStem(s)) continue;
        LigandNode* m = s->next;
        while (IsDescriptor(m))
            m = m->next;
        if (!m || (m->type != kTypeMultSugar && m->type != kTypePrefix)) continue;
        LigandNode* e = m->next;
        while (IsDescriptor(e))
            e = e->next;
        if (IsSugarEnder(e) || IsMultiplier(e)) {
            LigandNode* u = e;
            if (IsMultiplier(u)) u = u->next;
            if (IsSugarEnder(u) && u->subtype == kSubUlose && !ApplyKetoseEnding(*this, s, m))
                throw ChemNameExceptionVerbose(2, "Could not identify locant '" + m->name + "'");
        }
        if (m->type == kTypeMultSugar && m->value == s->HighestNumericLocant() && m == s->next) {
            // The chain-length word says how long the chain now is.
            s->name += "-" + m->name;
            Remove(m);
            changed = true;
        } else if (m->type == kTypeMultSugar) {
            ReplaceByAlternative(m);
        }
    }
}
