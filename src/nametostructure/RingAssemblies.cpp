// Prefixes that build or change the whole structure: ring assemblies (bi,
// ter: 2,2'-bipyridine, o-terphenyl), per- (perfluorohexane, perhydro) and
// the n- of a straight chain (n-hexane).
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsOrthoMetaPara(const LigandNode* n) {
    return IsLocant(n) && (n->name == "o" || n->name == "m" || n->name == "p");
}

// Ring copies joined to the assembly: at the written locant pairs, at the
// positions o-, m-, p- give (1 to 1, then 2', 3' or 4' to 1), or by default.
void JoinRings(nomTree& tree, LigandNode* n, LigandNode* r, LigandNode* locants, int order) {
    const int rings = n->value;
    std::string corner;
    LigandNode* position = nullptr;
    if (!locants && IsOrthoMetaPara(n->prev)) {
        position = n->prev;
        corner = "1";
        n->name = position->name + "-" + n->name;
    }
    const LigandNode ring(*r);
    r->name = n->name + r->name;
    std::string assembly;
    for (int i = 1; i < rings; ++i) {
        LigandNode copy(ring);
        if (locants && IsLocant(locants->next)) {
            LigandNode* inNew = locants->next;
            r->JoinAtLocants(copy, order, locants->name, inNew->BaseName());
            assembly += (assembly.empty() ? "" : ":") + locants->name + "," + inNew->name;
            LigandNode* after = inNew->next;
            tree.Remove(locants);
            tree.Remove(inNew);
            locants = IsLocant(after) && after != n ? after : nullptr;
        } else if (!corner.empty()) {
            r->JoinAtLocants(copy, order, corner, "1");
            corner = i == 1 ? std::string(position->name == "o" ? "2" : position->name == "m" ? "3" : "4") + "'"
                            : corner + "'";
        } else {
            r->JoinAtLocants(copy, order, "", "");
        }
    }
    if (position) tree.Remove(position);
    r->count = 1;
    if (!assembly.empty()) r->name = assembly + "-" + r->name;
}

} // namespace

// "hydrogen" (counted by a multiplier before it) or "bi" before the anion of
// a polybasic acid: that many of its acid oxygens keep their hydrogen
// (sodium hydrogen carbonate, sodium bisulfite, sodium dihydrogen phosphate).
static void KeepAcidHydrogens(nomTree& tree) {
    for (LigandNode* h = tree.root; h && h->next;) {
        LigandNode* a = h->next;
        const bool bi = h->type == kTypePrefix && h->subtype == kSubRingMult && h->name == "bi";
        const bool hydrogen = (IsRootLike(h) || IsCounterion(h)) && h->name == "hydrogen" && a->separator == ' ';
        if ((!bi && !hydrogen) || !IsRootLike(a) || IsSubstituent(a) || a->count != 1) {
            h = a;
            continue;
        }
        LigandNode* m = h->prev;
        const bool counted = hydrogen && IsMultiplier(m) && m->subtype == kSubPrefix && m->value > 1;
        const int kept = counted ? m->value : hydrogen ? h->count : 1;
        tree.MergeAmbigs(a);
        if (a->SiteCount() <= kept) {
            h = a;
            continue;
        }
        // The kept hydrogen is bonded as an atom, so that the charge balance
        // does not take it; the final build makes it implicit again.
        for (int k = 0; k < kept; ++k) {
            const auto site = std::prev(a->sites.end());
            const int16_t oxygen = site->first;
            a->sites.erase(site);
            LigandNode proton("hydrogen", kTypeRoot, kSubRoot, "[H],x");
            const auto at = static_cast<int16_t>(a->AtomCount());
            a->AddComponent(proton);
            a->AddBond(oxygen, at, 1);
        }
        // The other acid oxygens carry the anion's charge, or, after ester
        // groups (ethyl hydrogen sulfate), stay sites that take them.
        const LigandNode* before = counted ? m->prev : h->prev;
        if (!(before && IsSubstituent(before) && !IsMetal(before)))
            while (a->LowerFirstSiteCharge())
                a->sites.erase(a->sites.begin());
        a->name = (counted ? m->name : std::string()) + h->name + (hydrogen ? " " : "") + a->name;
        a->separator = counted ? m->separator : h->separator;
        if (counted) tree.Remove(m);
        tree.Remove(h);
        tree.changed = true;
        h = a;
    }
}

void nomTree::BuildRingAssemblies() {
    KeepAcidHydrogens(*this);
    for (LigandNode* n = root; n;) {
        LigandNode* r = n->next;
        if (n->type != kTypePrefix || n->subtype != kSubRingMult) {
            n = r;
            continue;
        }
        // An -oline ring after the prefix takes its double bond at its own
        // locant first (2,2'-bi-2-oxazoline).
        if (IsLocant(r) && r->next && r->next->subtype == kSubOline) {
            LigandNode* x = r->next;
            MergeAmbigs(x);
            if (x->FindLocant(r->name, false, false) >= 0 && x->FindNextLocant(r->name) >= 0) {
                LigandNode ene("ene", kTypeSuffix, kSubBondChange, "2");
                x->SetBondOrderAtLocants(ene, *this, r->name, std::string());
                x->name = r->name + "-" + x->name;
                x->subtype = kSubRoot;
                Remove(r);
                r = x;
            }
        }
        if (!IsRootLike(r) || !(r->RingCount() > 0 || !IsSubstituent(r) || LocantCountBefore(n) == 2)) {
            n->subtype = kSubPrefix;
            n = r;
            continue;
        }
        // The name's stereo terms are the assembly's: settled on the ring
        // before it is copied, they would take the one copy's atom and fix
        // its bonds before the hydro prefixes ((R)-2,3-dihydro-1H,1'H-[1,2']biindenyl).
        std::vector<StereoObj> held = std::move(stereoTerms);
        stereoTerms.clear();
        MergeAmbigs(r);
        stereoTerms.insert(stereoTerms.begin(), held.begin(), held.end());
        int order = 1;
        if (r->freeValences.size() == 1) {
            order = r->FirstFreeValenceOrder();
            r->freeValences.clear();
        }
        r->count = 2 * n->value - 2;
        LigandNode* locants = FirstOfCountLocants(n, r);
        if (locants && r->name == "phenyl" && locants->name != "1") locants = nullptr;
        JoinRings(*this, n, r, locants, order);
        Remove(n);
        changed = true;
        n = r;
    }
    AttachSuffixes();
    ApplyChargeSuffixes();
}

// The first carbon of the node that still has a free hydrogen; -1 when none.
static int16_t CarbonWithHydrogen(LigandNode* n) {
    for (int16_t a = 0; a < n->AtomCount(); ++a)
        if (n->AtomElement(a) == 6 && n->FreeHydrogens(a, false) > 0) return a;
    return -1;
}

void nomTree::ApplyPerPrefixes() {
    for (LigandNode* x = root; x;) {
        LigandNode* r = x->next;
        if (x->type != kTypePermult) {
            x = r;
            continue;
        }
        LigandNode* chain = IsOneLetter(r, "n") && IsAcyclicChainRoot(r->next) &&
                                    r->next->HighestNumericLocant() > 2
                                ? r->next
                                : nullptr;
        LigandNode* target = chain ? chain : r;
        if (!IsRootLike(target)) {
            x = r;
            continue;
        }
        MergeAmbigs(target);
        if (target->TotalFreeHydrogens() <= 0) {
            x = r;
            continue;
        }
        if (x->subtype == kSubHydroRoot && target->CountSaturableAromaticAtoms(false) > 0) {
            for (int16_t b = 0; b < target->fragment.GetNB(); ++b)
                if (target->BondOrder(b) == 6) target->SetBondOrder(b, 1);
        } else {
            MergeAmbigs(x);
            // Each group takes one hydrogen on carbon: the hydrogens of the
            // parent's characteristic groups stay (perfluorooctanoic acid
            // keeps its OH, an amide its NH2).
            for (int16_t a = CarbonWithHydrogen(target); a >= 0; a = CarbonWithHydrogen(target)) {
                LigandNode group(*x);
                const int16_t end = group.FirstFreeValenceAtom();
                const int order = std::max(1, group.FirstFreeValenceOrder());
                group.freeValences.clear();
                const auto offset = static_cast<int16_t>(target->AtomCount());
                target->AddComponent(group);
                target->AddBond(a, static_cast<int16_t>(offset + end), order);
            }
        }
        target->name = "per" + x->name + (chain ? "-n-" : "-") + target->name;
        if (chain) Remove(r);
        LigandNode* after = target;
        Remove(x);
        changed = true;
        x = after->next;
    }
}

namespace {

// A whole-word group on an unbranched chain of three or more carbons
// (butoxy): its carbons are numbered along the chain from the linking
// atom, none with more than two neighbours.
bool IsNormalChainGroup(LigandNode* group) {
    if (!IsRootLike(group) || !IsSubstituent(group) || group->subtype != kSubRoot) return false;
    const int highest = group->HighestNumericLocant();
    int carbons = 0;
    for (int16_t a = 0; a < group->AtomCount(); ++a) {
        if (group->AtomElement(a) == 1) continue;
        if (group->IsRingAtom(a)) return false;
        if (group->AtomElement(a) == 6) ++carbons;
    }
    if (highest <= 2 || carbons != highest) return false;
    for (int k = 1; k <= highest; ++k) {
        const int16_t atom = group->FindLocant(std::to_string(k), false, false);
        if (atom < 0 || group->AtomElement(atom) != 6) return false;
        if (group->NeighbourCount(atom) > 2) return false;
    }
    return true;
}

} // namespace

bool nomTree::JoinNormalChainMark(LigandNode* chain) {
    LigandNode* mark = chain ? chain->prev : nullptr;
    if (!IsOneLetter(mark, "n") || !IsLocant(mark) ||
        !((IsAcyclicChainRoot(chain) && chain->HighestNumericLocant() > 2) || IsNormalChainGroup(chain)))
        return false;
    chain->name = "n-" + chain->name;
    Remove(mark);
    return true;
}

void nomTree::JoinNormalPrefix() {
    for (LigandNode* n = root; n;) {
        LigandNode* q = n->next;
        if (IsOneLetter(n, "n") && (IsAcyclicChainRoot(q) || IsTrivialParent(q)) && q->HighestNumericLocant() > 2 &&
            q->locants.count("omega")) {
            q->name = "n-" + q->name;
            if (n->separator == ' ') q->separator = ' ';
            Remove(n);
            changed = true;
        }
        n = q;
    }
}
