// Sugars longer than one configurational stem names: two stems joined into
// one chain (D-glycero-D-gulo-heptose: glycero gives the carbons farthest
// from the carbonyl), and a chain-length word with a ketose ending that
// inserts the ketone carbon (D-arabino-hex-2-ulose is D-fructose).
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// A carbon put into the chain at position `at`, between the carbons of
// positions at - 1 and at, whose positions from `at` on are raised by one:
// the ketone carbon of a ulose (the aldehyde carbon then becomes a
// hydroxymethyl or hydroxy-bearing carbon) or the methylene of a deoxy
// position. The new carbon takes the place of the carbon at `at` among the
// neighbours of the one before, and the place of the one before among the
// neighbours of the one at `at`, each time last, which leaves the
// arrangement at both carbons as it was (the carbon before was bonded to the
// one after it last, the one after to the one before it first).
bool InsertChainCarbon(LigandNode& s, int at, bool ketone) {
    const int16_t before = s.FindLocant(Position(at - 1), false, false);
    const int16_t after = s.FindLocant(Position(at), false, false);
    if (at < 2 || before < 0 || after < 0 || s.fragment.FindBond(before, after) < 0) return false;
    if (ketone) {
        // The aldehyde of the stem gives way to the ketone.
        const int16_t c1 = s.FindLocant("1", false, false);
        const int16_t o1 = s.FindLocant("o1", false, false);
        const int16_t aldehyde = c1 >= 0 && o1 >= 0 ? s.fragment.FindBond(c1, o1) : -1;
        if (aldehyde >= 0 && s.BondOrder(aldehyde) == 2) s.SetBondOrder(aldehyde, 1);
    }
    s.RemoveBond(before, after);
    RaiseChainLocants(s, at, 1);
    const auto carbon = static_cast<int16_t>(s.AtomCount());
    LigandNode unit(ketone ? "carbonyl" : "methylene", kTypeRoot, kSubRoot, ketone ? "C,x,=O,x" : "C,x");
    s.AddComponent(unit);
    s.AddBond(before, carbon, 1);
    s.AddBond(carbon, after, 1);
    s.AddLocant(Position(at), carbon);
    if (ketone) s.AddLocant(OxygenOf(at), static_cast<int16_t>(carbon + 1));
    return true;
}

// The ketose ending after the chain-length word m: its locants (2 when
// none is written) name where each ketone carbon goes. False when the ending is not there.
bool ApplyKetoseEnding(nomTree& tree, LigandNode* s, LigandNode* m) {
    LigandNode* u = m->next;
    while (IsDescriptor(u) && kvIsIntegerText(u->name.c_str()))
        u = u->next;
    // The multiplier of the ketone positions, read as a word of its own
    // before the ending (hexo-2,5-diulose).
    const int count = IsMultiplier(u) ? u->value
                      : IsDescriptor(u) && u->name == "di" ? 2
                      : IsDescriptor(u) && u->name == "tri" ? 3
                                                           : 0;
    if (count > 0 && IsSugarEnder(u->next) && u->next->subtype == kSubUlose) {
        u->next->name = u->name + u->next->name;
        u->next->count = count;
        LigandNode* next = u->next;
        tree.Remove(u);
        u = next;
    }
    if (!IsSugarEnder(u) || u->subtype != kSubUlose) return false;
    std::string positions;
    for (int k = 0; k < u->count; ++k) {
        LigandNode* written = IsDescriptor(m->next) && m->next != u ? m->next : nullptr;
        const std::string at = written ? written->name : "2";
        const int position = kvIsIntegerText(at.c_str()) && at.size() < 4 ? static_cast<int>(kvParseLong(at.c_str())) : 0;
        if (!InsertChainCarbon(*s, position, true))
            throw ChemNameExceptionVerbose(2, "Could not identify locant '" + at + "'");
        positions += (positions.empty() ? "" : ",") + at;
        if (written) tree.Remove(written);
    }
    m->name += "-" + positions + "-" + u->name;
    static const std::string kAcid = "onicacid";
    if (u->name.size() > kAcid.size() && u->name.compare(u->name.size() - kAcid.size(), kAcid.size(), kAcid) == 0) {
        // A ulosonic acid: carbon 1 is the acid carbon, its aldehyde kept
        // for the aldonic acid ending the word leaves behind.
        const int16_t c1 = s->FindLocant("1", false, false);
        const int16_t o1 = s->FindLocant("o1", false, false);
        const int16_t bond = c1 >= 0 && o1 >= 0 ? s->fragment.FindBond(c1, o1) : -1;
        if (bond < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '1'");
        s->SetBondOrder(bond, 2);
        u->name = kAcid;
        u->subtype = kSubOn;
        u->count = 1;
        return true;
    }
    tree.Remove(u);
    return true;
}

// The deoxy positions of a sugar named by a configurational prefix and a
// chain length longer than the prefix's stem (2,6-dideoxy-D-ribo-hexose):
// from the lowest locant on, a position inside the chain gets a methylene
// carbon put in, and the last position of the lengthened chain loses its
// hydroxyl oxygen. Once the chain has the length its word says, the
// positions left are ordinary deoxy positions of that chain (the 5 of
// 5-amino-3,5-dideoxy-D-glycero-D-galacto-non-2-ulosonic acid, whose stems
// name its centre at 5): they stay with the deoxy word for the sugar's own
// deoxy step. Nothing when no deoxy word goes with the stem.
void InsertDeoxyPositions(nomTree& tree, LigandNode* s, int length) {
    LigandNode* d = nomTree::DeoxyWordOf(s);
    if (!d) return;
    if (d->prev && d->prev->type == kTypePrefix) {
        d->name = d->prev->name + d->name;
        d->count = d->prev->value;
        tree.Remove(d->prev);
    }
    std::vector<std::pair<int, LigandNode*>> positions;
    LigandNode* x = d->prev;
    for (int k = 0; k < std::max(1, d->count) && IsDescriptor(x) && x->name.size() < 4 &&
                    kvIsIntegerText(x->name.c_str());
         ++k, x = x->prev)
        positions.emplace_back(static_cast<int>(kvParseLong(x->name.c_str())), x);
    if (positions.empty()) return;
    std::sort(positions.begin(), positions.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string written;
    int left = static_cast<int>(positions.size());
    for (const auto& [position, token] : positions) {
        const int n = s->HighestNumericLocant();
        if (n >= length) break;
        const int16_t oxygen = s->FindLocant(OxygenOf(position), false, false);
        if (position == n && oxygen >= 0)
            s->RemoveAtom(oxygen);
        else if (position >= n || !InsertChainCarbon(*s, position, false))
            throw ChemNameExceptionVerbose(2, "Could not find attachment candidate for -" + s->name);
        written += (written.empty() ? "" : ",") + token->name;
        tree.Remove(token);
        --left;
    }
    tree.changed = true;
    if (left > 0) {
        d->count = left;
        if (!written.empty()) s->name = written + "-" + s->name;
        return;
    }
    s->name = written + "-" + d->name + "-" + s->name;
    tree.Remove(d);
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
        if (m->type == kTypeMultSugar && m->value > s->HighestNumericLocant()) InsertDeoxyPositions(*this, s, m->value);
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
