// Suffixes put onto the parent before them: bond-order suffixes (ene, yne)
// raise a bond, characteristic-group suffixes (ol, one, amine ...) are
// attached at their locants; multiplying prefixes of suffixes become their
// counts first.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool TakesItsMultiplier(const LigandNode* p, const LigandNode* q) {
    if (IsSuffix(q) || IsCounterion(q) || q->type == kTypeAcid || q->type == kTypeImide ||
        q->type == kTypeImine || (IsReplacement(q) && p->subtype != kSubKis))
        return true;
    switch (q->type) {
    case kTypePart2Acid:
    case kTypeDeriverAcid:
    case kTypeEster:
    case kTypeChargeGiver:
    case kTypeBasic:
        return true;
    default:
        return false;
    }
}

bool IsSulfurOxideLink(const LigandNode* r) { return r->name == "sulfonyl" || r->name == "sulfinyl"; }

// Carbonyl joined after a whole parent, past its locants and multiplier, is
// the acyl ending of a carboxylic acid on it (cyclohexanecarbonyl chloride,
// pyridine-3-carbonyl chloride), not the linking group of a multiplied
// parent (carbonyldianiline); sulfonyl and sulfinyl likewise (benzenesulfonyl
// chloride, sulfonyldianiline, methanesulfinyl chloride). Sulfonyl and
// sulfinyl link only the copies of a multiplied parent after them; between
// a group and a parent they are the group's ending (ethylsulfinylethane).
void ReadAcylCarbonyls(nomTree& tree) {
    for (LigandNode* r = tree.root; r; r = r->next) {
        if (!IsInfix(r) || !(r->subtype == kSubCarbonyl || IsSulfurOxideLink(r)) || r->separator == ' ') continue;
        if (IsSulfurOxideLink(r) && r->next && !IsMultiplier(r->next) && r->next->count == 1 &&
            r->next->separator != ' ') {
            const nomToken* ending = tree.lexicon ? tree.lexicon->FindAlternative(r) : nullptr;
            if (ending && IsSuffix(ending) && !(IsSuffix(r->prev) && r->prev->subtype == kSubYl))
                r = tree.ReplaceByAlternative(r);
            continue;
        }
        LigandNode* s = r->prev;
        if (IsMultiplier(s) && s->separator != ' ') s = s->prev;
        while (IsLocant(s) && s->separator != ' ')
            s = s->prev;
        // ... and past the parent's ene and yne endings with their locants and multiplier
        // (cyclopent-1-enecarbonyl, cyclohexa-1,3-dienecarbonyl).
        while (IsSuffix(s) && s->subtype == kSubBondChange && s->separator != ' ') {
            s = s->prev;
            if (IsMultiplier(s) && s->separator != ' ') s = s->prev;
            while (IsLocant(s) && s->separator != ' ')
                s = s->prev;
        }
        // A ring group after bi or ter is the parent of an assembly still to be built
        // (biphenyl-4,4'-disulfonyl dichloride, biphenyl-4,4'-dicarbonyl dichloride).
        if (!IsRootLike(s) || (IsSubstituent(s) && !IsRingMultiplier(s->prev)) || IsMetal(s)) continue;
        const nomToken* acyl = tree.lexicon ? tree.lexicon->FindAlternative(r) : nullptr;
        if (!acyl || !IsSuffix(acyl)) continue;
        r = tree.ReplaceByAlternative(r);
    }
}

} // namespace

void nomTree::AbsorbMultipliers() {
    ReadAcylCarbonyls(*this);
    for (LigandNode* p = root; p && p->next;) {
        LigandNode* q = p->next;
        if (!IsMultiplier(p) || p->subtype == kSubRingMult || p->subtype == kSubPermult ||
            !TakesItsMultiplier(p, q)) {
            p = q;
            continue;
        }
        q->count = p->value;
        if (p->value == 1) q->countGiven = 1;
        Remove(p);
        p = q;
    }
}

void LigandNode::SetBondOrderAtLocants(const LigandNode& u, nomTree& tree, const std::string& p,
                                       const std::string& q) {
    int16_t e = -1, d = -1;
    if (!p.empty()) {
        e = FindLocant(p, false, false);
        if (e < 0) e = FindLocant(p, true, true);
        if (!q.empty()) {
            d = FindLocant(q, false, false);
            if (d < 0) d = FindLocant(q, true, true);
        } else {
            d = FindNextLocant(p);
        }
        if (e < 0 || d < 0) throw ChemNameExceptionVerbose(2, "Could not identify locant '" + p + "'");
    } else {
        int need = u.subtype == kSubOline ? 1 : u.value - 1;
        bool fromTerm = false;
        if (u.subtype != kSubOline) {
            for (StereoObj& term : tree.stereoTerms) {
                if (term.used || term.locant.empty() || (term.kind != 6 && term.kind != 7)) continue;
                e = FindLocant(term.locant, false, false);
                if (e < 0) break;
                term.used = 1;
                d = static_cast<int16_t>(e + 1);
                fromTerm = true;
                break;
            }
        }
        if (!fromTerm) {
            e = FindUnsaturationSite(need, 0);
            d = static_cast<int16_t>(e + 1);
        }
    }
    const kvCTab* table = fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    const int16_t bond = table && fragment.IsValidAtomIndex(e) && fragment.IsValidAtomIndex(d)
                             ? table->BondBetween(e, d)
                             : int16_t(-1);
    if (bond < 0) throw ChemNameExceptionVerbose(2, "Could not identify bond '" + p + "'");
    const int old = BondOrder(bond);
    const int order = u.subtype == kSubOline ? 6 : u.value;
    SetBondOrder(bond, order);
    if (order > 1) {
        SetStereoParity(e, 0);
        SetStereoParity(d, 0);
    }
    if ((order == 2 || order == 3) && order > old) {
        for (int16_t* end : {&e, &d}) {
            if (BondOrderSum(*end) <= 4) continue;
            const int16_t h = NeighbourByBond(*end, 1, 1, 99);
            if (h < 0) continue;
            RemoveAtom(h);
            if (end == &e && h < d) --d;
        }
    }
    fragment.DiscardPerception();
    DropTildeLocant();
}

void LigandNode::AddSuffixValence(const LigandNode& suffix, const std::string& locant) {
    const int v = suffix.value;
    int16_t atom = -1;
    if (!locant.empty()) {
        atom = FindLocant(locant, false, false);
    } else if (IsDiacidParent(this) && FreeHydrogens(static_cast<int16_t>(value), false) >= v) {
        atom = static_cast<int16_t>(value);
    } else {
        const auto omega = locants.find("omega");
        if (freeValences.size() == 1 && suffix.count > 1 && omega != locants.end() &&
            FreeHydrogens(omega->second, false) >= v)
            atom = omega->second;
        else
            atom = FindRingValenceAtom(v, suffix.atomOffset);
    }
    if (!fragment.IsValidAtomIndex(atom)) return;
    const auto site = sites.find(atom);
    if (site != sites.end()) sites.erase(site);
    AddFreeValence(atom, v);
    AddGreekStereo(locant, atom, -1);
    DropTildeLocant();
}

// The multiplier written before the alkyl group s (not after locants), if
// any.
static LigandNode* AlkylMultiplier(LigandNode* s) {
    LigandNode* m = s->prev;
    return m && IsMultiplier(m) && m->value >= 2 && !(m->prev && IsLocant(m->prev)) ? m : nullptr;
}

// How many alkyl groups s a one-word group suffix r takes: the value of a
// multiplier written before s, or the count a bracketed s took from its
// multiplier (bis(2-chloroethyl)amine), when r is one atom with the
// hydrogens for them, else 1; 0 when a multiplier asks for more.
static int AlkylCopies(LigandNode* r, LigandNode* s) {
    const LigandNode* m = AlkylMultiplier(s);
    const int wanted = s->count > 1 ? s->count : m ? m->value : 1;
    if (wanted == 1) return 1;
    return r->AtomCount() == 1 && r->FreeHydrogens(0, false) >= wanted - 1 ? wanted : 0;
}

// The name of the amine nitrogen of the given repetition: N, N', N'' ...
static std::string NitrogenName(int repetition) {
    return "n" + std::string(static_cast<size_t>(repetition), '\'');
}

// The first nitrogen with hydrogens of n from atom `from` on, or -1.
static int16_t PieceNitrogen(LigandNode& n, int16_t from = 0) {
    for (int16_t i = from; i < n.AtomCount(); ++i)
        if (n.AtomElement(i) == 7 && n.FreeHydrogens(i, false) > 0) return i;
    return -1;
}

// Takes the names N, N', N'' ... off the parent, returning their atoms in that order.
static std::vector<int16_t> TakeNitrogenNames(LigandNode& s) {
    std::vector<int16_t> atoms;
    for (int repetition = 0;; ++repetition) {
        const auto it = s.locants.find(NitrogenName(repetition));
        if (it == s.locants.end()) break;
        atoms.push_back(it->second);
        s.locants.erase(it);
    }
    return atoms;
}

// Names the atoms with the first of N, N', N'' ... that are still free, in order.
static void GiveNitrogenNamesAfter(LigandNode& s, const std::vector<int16_t>& atoms) {
    int repetition = 0;
    for (const int16_t atom : atoms) {
        while (s.locants.count(NitrogenName(repetition)))
            ++repetition;
        s.AddLocant(NitrogenName(repetition), atom);
    }
}

// Whether q, a group word before the alkyl group of an amine, names a
// further group on the nitrogen (ethylmethylamine, diisopropylethylamine,
// bis(2-chloroethyl)methylamine): a bracketed group, or a hydrocarbon group
// bonding through a carbon outside rings whose other bonds outside rings are
// single (methyl, isopropyl, benzyl). Aryl, cycloalkyl and unsaturated groups
// stay on the alkyl group (diphenylmethylamine, cyclohexylmethylamine).
// Before a bracketed alkyl group every group bonding once through carbon is
// on the nitrogen (cyclohexyl(methyl)amine, (3-nitrophenyl)(methyl)amine), and
// so is every other group bonding once written directly before it
// (chloro(methyl)amine, hydroxy(methyl)amine): the bracket keeps the alkyl group
// whole. So is a group that starts the word set off from the alkyl group by a
// hyphen (chloro-methyl-amine, chloro-benzylamine).
// In an amide word of its own after the acid, groups through an oxygen set off
// by a hyphen are the nitrogen's too (benzoic acid methoxy-methyl-amide).
static bool IsNitrogenAlkyl(LigandNode* q, const LigandNode* s, bool amideWord = false) {
    // An infix group (amino) counts where it stands right before the alkyl group.
    const bool word = IsRootLike(q) || (s && q->next == s && IsParentOrInfix(q));
    const bool startsWord = !q->prev || q->separator == ' ';
    const bool setOff = s && q->next == s && (s->subtype == kSubClosed || (s->afterHyphen && startsWord));
    // An ylidene group set off in this way is the nitrogen's too, doubly bonded
    // (benzylidene-methyl-amine, cyclohexylidene-methyl-amine).
    const int order = q->freeValences.size() == 1 ? q->FirstFreeValenceOrder() : 0;
    if (!word || !IsSubstituent(q) || q->count < 1 || q->freeValences.size() != 1 ||
        !(order == 1 || (order == 2 && setOff && q->count == 1 && !IsMultiplier(q->prev))) || !q->sites.empty() ||
        q->NetCharge() != 0)
        return false;
    const int16_t atom = q->FirstFreeValenceAtom();
    if (order == 2) return q->AtomElement(atom) == 6;
    // A group through an oxygen is the nitrogen's where a hyphen sets the alkyl group off
    // (methoxy-methyl-amide); written against it, it is the alkyl group's (hydroxymethyl-amide).
    if (amideWord && (q->AtomElement(atom) == 6 || (q->AtomElement(atom) == 8 && s && s->afterHyphen)))
        return true;
    if (s && s->subtype == kSubClosed && q->AtomElement(atom) == 6) return true;
    if (setOff) return true;
    if (q->subtype == kSubClosed) return q->AtomElement(atom) == 6 && !q->IsRingAtom(atom);
    return IsSaturatedHydrocarbonGroup(q);
}

// The group words written before the parent s in the same word, each a
// further group on the amine nitrogen, nearest first: the word and its count
// (its multiplier's value or its bracket count). The run ends at a locant, a
// word of another kind or a word break.
static std::vector<std::pair<LigandNode*, int>> NitrogenAlkylsBefore(LigandNode* s, bool amideWord) {
    std::vector<std::pair<LigandNode*, int>> run;
    for (LigandNode* q = s->prev; q && q->next->separator != ' ';) {
        if (!IsNitrogenAlkyl(q, s, amideWord)) break;
        LigandNode* m = q->prev;
        // After a locant and an amino or hydroxy group the word is a
        // compound group that the locant places (3-aminomethyl-benzylamine).
        const bool heteroGroup = m && m->AtomCount() == 1 && m->count == 1 &&
                                 (m->AtomElement(0) == 7 || m->AtomElement(0) == 8 || m->AtomElement(0) == 16);
        if (heteroGroup && IsParentOrInfix(m) && IsLocant(m->prev) && q->separator != ' ') break;
        // So is any group written against a group before the alkyl group, after a locant that
        // names an atom of the alkyl group and none of that group (4-dimethylaminomethyl-phenylamine,
        // 4-chloromethyl-phenylamine; in 4-chlorobenzylmethylamine the 4 is the benzyl's).
        if (m && IsParentOrInfix(m) && IsSubstituent(m) && m->count == 1 && IsLocant(m->prev) && !q->afterHyphen &&
            q->separator != ' ' && q->count == 1 && s->FindLocant(m->prev->name, false, false) >= 0 &&
            q->FindLocant(m->prev->name, false, false) < 0)
            break;
        const bool multiplied = q->count == 1 && m && IsMultiplier(m) && m->value >= 2 &&
                                m->subtype != kSubRingMult && m->subtype != kSubPermult && q->separator != ' ';
        if (IsLocant(multiplied ? m->prev : m)) break;
        run.push_back({q, multiplied ? m->value : q->count});
        q = multiplied ? m->prev : m;
    }
    return run;
}

// Takes the group words before the parent s onto the amine nitrogens of s
// named by `nitrogens`, nearest word first, the nitrogens taking the groups
// in turn (trimethylethylenediamine: N,N,N'); nothing is taken unless every
// nitrogen has the hydrogens for its share. The taken words join s's name.
static void TakeNitrogenAlkyls(nomTree& tree, LigandNode* s, const std::vector<std::string>& nitrogens,
                               bool amideWord = false) {
    // A ring group whose free valence is still its yl ending (cyclopent and yl in
    // cyclopentyl-propyl-amine) is built first, so that its bonding atom is known.
    for (LigandNode* q = s->prev; q && q->next->separator != ' ' && IsRootLike(q); q = q->prev) {
        const LigandNode* ending = q->suffixes;
        if (q->freeValences.empty() && q->RingCount() > 0 && ending && !ending->next &&
            ending->type == kTypeSuffix && ending->subtype == kSubYl && ending->count == 1)
            tree.MergeAmbigs(q);
    }
    // One group written against an infix set off before a bracketed alkyl group
    // (ethoxycarbonylamino-[(E)-propylidene]-amine) is the infix's own: it is joined first, so
    // that the two go on the nitrogen as one group.
    if (LigandNode* q = s->prev; q && s->subtype == kSubClosed && s->afterHyphen && !IsRootLike(q) && IsInfix(q) &&
                                 q->count == 1 && q->freeValences.size() == 1 && q->FirstFreeValenceOrder() == 1 &&
                                 q->FreeHydrogens(q->FirstFreeValenceAtom(), false) > 0) {
        LigandNode* g = q->prev;
        const bool alone = g && (!g->prev || g->separator == ' ');
        if (alone && !q->afterHyphen && IsRootLike(g) && IsSubstituent(g) && g->count == 1 &&
            g->freeValences.size() == 1 && g->FirstFreeValenceOrder() == 1 && g->subtype != kSubClosed) {
            tree.MergeAmbigs(g);
            tree.MergeAmbigs(q);
            LigandNode group(static_cast<const nomToken&>(*g));
            group.ClearLocantNames();
            q->AttachSubstituent(group, std::string(), false);
            q->name = g->name + q->name;
            q->separator = g->separator;
            tree.Remove(g);
        }
    }
    const auto run = NitrogenAlkylsBefore(s, amideWord);
    const int size = static_cast<int>(nitrogens.size());
    int total = 0; // the hydrogens the groups take
    for (const auto& [q, n] : run)
        total += n * q->FirstFreeValenceOrder();
    if (run.empty() || size == 0) return;
    for (int i = 0; i < size; ++i) {
        const int16_t atom = s->FindLocant(nitrogens[static_cast<size_t>(i)], false, false);
        if (atom < 0 || s->FreeHydrogens(atom, false) < total / size + (i < total % size)) return;
    }
    int taken = 0;
    std::string names;
    for (const auto& [q, n] : run) {
        tree.MergeAmbigs(q);
        for (int k = 0; k < n; ++k) {
            LigandNode group(static_cast<const nomToken&>(*q));
            group.count = 1;
            s->AttachSubstituent(group, nitrogens[static_cast<size_t>(taken++ % size)], false);
        }
        LigandNode* m = q->count == 1 && q->prev && IsMultiplier(q->prev) ? q->prev : nullptr;
        names = (m ? m->name : std::string()) + q->name + names;
        if (m) tree.Remove(m);
        tree.Remove(q);
    }
    s->name = names + s->name;
}

// A group word without a locant written directly before the straight alkyl
// group s of an amine (chloroethylamine, phenylethylamine,
// dimethylaminopropylamine) goes on the far end of the chain, as in a
// compound substituent; `end` is the first atom past the chain.
static void TakeGroupAtChainEnd(nomTree& tree, LigandNode* s, int16_t end) {
    LigandNode* q = s->prev;
    if (!q || !IsParentOrInfix(q) || !IsSubstituent(q) || q->count != 1 || q->freeValences.size() != 1 ||
        q->FirstFreeValenceOrder() != 1 || (q->prev && (IsLocant(q->prev) || IsMultiplier(q->prev))) ||
        s->separator == ' ' || !s->freeValences.empty() || !s->sites.empty() || IsNitrogenAlkyl(q, s))
        return;
    // A group with groups of its own after a locant that names none of their atoms, set off
    // from the alkyl group by a hyphen (3-triethoxysilanyl-propylamine), is a compound group
    // that the locant places.
    LigandNode* own = q->prev;
    const LigandNode* first = own ? own->prev : nullptr;
    if (first && IsMultiplier(first)) first = first->prev;
    if (s->afterHyphen && own && IsParentOrInfix(own) && IsSubstituent(own) && own->separator != ' ' &&
        !q->afterHyphen && IsLocant(first) && q->FindLocant(first->name, false, false) < 0 &&
        own->FindLocant(first->name, false, false) < 0)
        return;
    const int16_t last = StraightChainEnd(s, end);
    if (last < 0) return;
    tree.MergeAmbigs(q);
    // Alkyl words before an amino group are on its nitrogen
    // (diethylaminopropylamine).
    // Those after a locant (3-diethylaminopropylamine) wait with the amino
    // group for the prefixes, whose locant it is.
    if (q->AtomCount() == 1 && q->AtomElement(0) == 7) {
        TakeNitrogenAlkyls(tree, q, {"n"});
        if (q->prev && IsNitrogenAlkyl(q->prev, nullptr)) return;
    }
    LigandNode group(static_cast<const nomToken&>(*q));
    s->AddSite(last);
    s->AttachSubstituent(group, std::string(), false);
    s->name = q->name + s->name;
    tree.Remove(q);
}

// Whether the singly bonding group suffix r is one atom with a hydrogen to
// spare for a double bond: after an ylidene group (benzylideneamine,
// isopropylideneamine) it bonds doubly, as the imine, instead of leaving
// the ylidene carbon with an unpaired bond.
static bool RaisesToDoubleBond(LigandNode* r) {
    if (r->AtomCount() != 1 || r->freeValences.size() != 1 || r->FirstFreeValenceOrder() != 1) return false;
    return r->FreeHydrogens(r->freeValences.begin()->first, false) >= 1;
}

// Whether the group suffix r, the last parent word, bonds to the one free
// valence of the substituent s before it instead of replacing a hydrogen.
// A doubly bonding group takes a free valence of order 2 the same way
// (methyleneimine is CH2=NH), on one group only.
static bool EndsAtFreeValence(LigandNode* r, LigandNode* s) {
    if (s->freeValences.size() != 1 || s->suffixes || r->count != 1 || r->subtype == kSubMakeFree ||
        r->freeValences.size() != 1 || r->NetCharge() != 0 || NextParent(r, true))
        return false;
    const int order = s->freeValences.begin()->second;
    if (order == 2 && RaisesToDoubleBond(r)) return s->count == 1 && !AlkylMultiplier(s);
    if (order != r->FirstFreeValenceOrder()) return false;
    if (order == 2) return s->count == 1 && !AlkylMultiplier(s);
    return order == 1 && (s->count == 1 || !AlkylMultiplier(s)) && AlkylCopies(r, s) > 0;
}

// Whether the group suffix r of one atom, counted as many times as the substituent s
// before it has ylidene valences, takes one of them doubly in this repetition, as an
// imine (pentane-2,4-diylidenediamine is pentane-2,4-diimine).
static bool EndsAtYlideneValences(LigandNode* r, LigandNode* s, int repetition) {
    if (r->count < 2 || s->suffixes || NextParent(r, true) || r->NetCharge() != 0 || !RaisesToDoubleBond(r) ||
        static_cast<int>(s->freeValences.size()) != r->count - repetition)
        return false;
    for (const auto& valence : s->freeValences)
        if (valence.second != 2) return false;
    return true;
}

// Whether the group suffix r, counted as many times as the ylene s before it
// has single free valences (hexamethylenediamine), takes one of them in
// this repetition.
// A doubly bonding group (ethylene diimine) also takes a hydrogen of the
// atom that free valence is on, so that the atom keeps its other bonds.
static bool EndsAtYleneValence(LigandNode* r, LigandNode* s, int repetition) {
    const int order = r->freeValences.size() == 1 ? r->FirstFreeValenceOrder() : 0;
    if (s->subtype != kSubYlene || s->suffixes || r->count < 2 || NextParent(r, true) || r->NetCharge() != 0 ||
        order < 1 || order > 2 || static_cast<int>(s->freeValences.size()) != r->count - repetition)
        return false;
    for (const auto& valence : s->freeValences)
        if (valence.second != 1 || s->FreeHydrogens(valence.first, false) < order - 1) return false;
    return true;
}

// Two locants written before an ylene with two free valences name the atoms
// those are on (1,3-propylenediamine); they move there and join its name.
static void PlaceYleneLocants(nomTree& tree, LigandNode* s) {
    LigandNode* second = s->prev;
    LigandNode* first = second ? second->prev : nullptr;
    if (s->freeValences.size() != 2 || !IsLocant(first) || !IsLocant(second) || second->separator != 'a' ||
        s->separator != 'a' || (first->prev && IsLocant(first->prev)))
        return;
    const int16_t one = s->FindLocant(first->name, false, false), other = s->FindLocant(second->name, false, false);
    if (one < 0 || other < 0 || one == other || s->FreeHydrogens(one, true) < 1 || s->FreeHydrogens(other, true) < 1)
        return;
    s->freeValences.clear();
    s->AddFreeValence(one, 1);
    s->AddFreeValence(other, 1);
    s->name = first->name + "," + second->name + "-" + s->name;
    tree.Remove(first);
    tree.Remove(second);
}

// Whether the doubly bonding group suffix r, written as a word of its own,
// stands for the carbonyl oxygen of the whole parent s before it.
// Counted (a quinone diimine), each copy takes the next carbonyl oxygen, when the parent
// has as many.
static bool ReplacesCarbonylOxygen(LigandNode* r, LigandNode* s, int repetition) {
    if (r->separator != ' ' || r->count < 1 || r->freeValences.size() != 1 || r->FirstFreeValenceOrder() != 2 ||
        IsSubstituent(s) || s->suffixes)
        return false;
    int oxygens = 0;
    for (int16_t o = s->NextCarbonylAtom(8, -1); o >= 0; o = s->NextCarbonylAtom(8, o))
        ++oxygens;
    return oxygens >= r->count - repetition && oxygens > 0;
}

// A locant joined after the suffix r that names an atom of s (the written
// form ethan-1-ol-2-yl), unless it is the locant of a further ending after
// it (3-buten-2-one) or of a charge ending ([1,4']bipyridinyl-1-ium), or s
// is a group already, whose ending is the group's link and the locant the
// next prefix's (3-phenylsulfonyl-2-methylpyridine).
static LigandNode* LocantAfterSuffix(LigandNode* r, LigandNode* s) {
    LigandNode* after = r->next;
    // After a yl the locant that starts a list or stands before a group is
    // theirs (1-but-3-enyl-1,2-dihydro, 1-pent-4-enyl-3-phenyl).
    const bool ownedAfterYl = r->subtype == kSubYl && after && after->next &&
                              (IsLocant(after->next) || IsParentOrInfix(after->next) || IsMultiplier(after->next));
    if (!after || !IsLocant(after) || after->separator != 'a' || after->name == "d" || IsSuffix(after->next) ||
        IsSubstituent(s) || ownedAfterYl ||
        (after->next && IsChargeGiver(after->next)) ||
        s->FindLocant(after->name, false, false) < 0)
        return nullptr;
    return after;
}

// Whether the parent after the ending r is the last word of a compound group
// whose chain is named in the older style, the ene or yne locant before the
// stem and the yl at carbon 1 ((2-propynyloxy), (3-butenylthio)).
static bool EndsOlderStyleGroup(const LigandNode* r, const LigandNode* next) {
    const LigandNode* yl = r->next;
    return r->subtype == kSubBondChange && IsSuffix(yl) && yl->subtype == kSubYl && yl->count == 1 &&
           yl->next == next && IsInfix(next) && !next->next;
}

// A locant written before a whole parent rather than before its ending
// (2-butanol, 1,2-propanediol, 1-hexene), when the ending is the last part
// of the name or only an oxime or azine word follows (2-butanone oxime): it
// names the atom the ending goes on.
static LigandNode* LocantBeforeParent(LigandNode* r, LigandNode* s) {
    const LigandNode* next = NextParent(r, false);
    if (IsSubstituent(s) || (next && !IsOximeOrAzineRoot(next) && !EndsOlderStyleGroup(r, next)))
        return nullptr;
    LigandNode* locant = LocantBefore(s, s, -1, false);
    return locant && locant->next == s ? locant : nullptr;
}

// A locant written before a ring parent whose "yl" has none of its own
// (2-pyridinylmethanol, 4-morpholinylethanol, 8-quinolinyl acetate,
// 4-biphenylylacetic acid) names the ring atom of the free valence when the
// ring's atoms differ, as those of a heterocycle or of several rings do; on
// a carbocycle of one ring every atom is alike, and the locant is the
// position of the group (2-cyclohexylethanol).
static LigandNode* LocantBeforeRingGroup(LigandNode* r, LigandNode* s) {
    LigandNode* locant = s->prev;
    if (r->count != 1 || !IsLocant(locant) || locant->next != s || IsLocant(locant->prev) ||
        s->FindLocant(locant->name, false, false) < 0)
        return nullptr;
    const int rings = s->RingCount();
    bool hetero = false;
    for (int16_t atom = 0; atom < s->AtomCount() && !hetero; ++atom)
        hetero = s->AtomElement(atom) != 6 && s->IsRingAtom(atom);
    return rings > 1 || (rings == 1 && hetero) ? locant : nullptr;
}

// A ketone ending without a locant on a chain of three or more carbons
// (butanone, propanone) goes on the first inner carbon that can take it,
// not on a chain end: the parent's site for it.
static void PlaceChainKetone(LigandNode* s, const LigandNode& r) {
    if (r.name != "one" || !s->locants.count("omega") || s->RingCount() > 0 || s->AtomCount() < 3 ||
        !s->sites.empty() || r.freeValences.size() != 1 || r.FirstFreeValenceOrder() != 2)
        return;
    for (int16_t atom = 0; atom < s->AtomCount(); ++atom)
        if (s->AtomElement(atom) == 6 && s->NeighbourCount(atom) >= 2 && s->FreeHydrogens(atom, false) >= 2) {
            s->AddSite(atom);
            return;
        }
}

// An aldehyde ending without a locant stands at a chain end: once the first
// end has taken one (pentanedial), the next goes on the other end, not on the
// inner carbon beside the first (which would make a ketone of it).
static void PlaceChainAldehyde(LigandNode* s, const LigandNode& r) {
    if (r.name != "al" || !s->locants.count("omega") || s->RingCount() > 0 || !s->sites.empty() ||
        r.freeValences.size() != 1 || r.FirstFreeValenceOrder() != 2)
        return;
    const int16_t first = s->FindLocant("1", false, false);
    const int16_t omega = s->locants.at("omega");
    if (first < 0 || omega == first || s->FreeHydrogens(first, false) >= 2) return;
    if (s->AtomElement(omega) == 6 && s->FreeHydrogens(omega, false) >= 2) s->AddSite(omega);
}

// A ketone or thione ending without a locant on a ring numbered from a ring
// nitrogen without hydrogen (pyridinone, quinolinone, pyridinethione) goes on
// the first carbon after the ring's nitrogens, as pyridin-2(1H)-one: never on
// a nitrogen, which cannot take a double bond to oxygen.
static std::string RingKetoneLocant(LigandNode* s, const LigandNode& r) {
    if ((r.name != "one" && r.name != "thione") || s->RingCount() == 0 || !s->sites.empty() ||
        r.freeValences.size() != 1 || r.FirstFreeValenceOrder() != 2)
        return std::string();
    const int16_t first = s->FindLocant("1", false, false);
    if (first < 0 || s->AtomElement(first) != 7 || !s->IsRingAtom(first) || s->FreeHydrogens(first, false) > 0)
        return std::string();
    // The first ring carbon after the nitrogens (3 in pyridazinone).
    for (const char* locant : {"2", "3"}) {
        const int16_t atom = s->FindLocant(locant, false, false);
        if (atom < 0 || !s->IsRingAtom(atom)) return std::string();
        if (s->AtomElement(atom) == 6) return locant;
        if (s->AtomElement(atom) != 7) return std::string();
    }
    return std::string();
}

// A substituent suffix (yl, ylidene): the parent gets a free valence at the
// locant, or by default once it is merged; false when deferred.
bool nomTree::ApplyYlSuffix(LigandNode* r, LigandNode* s, int repetition) {
    LigandNode* locant = LocantBefore(r, s, r->value, false);
    if (!locant) locant = LocantsForSubstituent(r, s, r->value);
    if (locant && locant->next != r && !IsLocant(locant->next)) locant = nullptr;
    if (!locant) locant = LocantAfterSuffix(r, s);
    if (!locant) locant = LocantBeforeRingGroup(r, s);
    if (!locant && !IsTrivialParent(s) && !IsDiacidParent(s) && s->AtomCount() > 1 && s->pending &&
        s->subtype != kSubBranchedAlk && !IsAminoAcidLike(s)) {
        LigandNode* moved = r;
        if (MoveToSuffixes(s, &moved, repetition)) return false;
    }
    s->AddSuffixValence(*r, locant ? locant->name : std::string());
    // A diacid's stem bonds at both acid carbons (succinyl, phthaloyl).
    if (!locant && IsDiacidParent(s) && r->value == 1) s->AddSuffixValence(*r, std::string());
    if (locant) s->name += "-" + locant->name + "-";
    s->name += r->name;
    if (locant) Remove(locant);
    changed = true;
    // The class word radical after the group (methyl radical): the free
    // valence just made is the unpaired electron.
    LigandNode* word = r->next;
    if (word && word->type == kTypeIsotope) word = word->next;
    if (repetition + 1 == r->count && IsRadicalWord(word)) {
        ApplyIsotopeTerms(s, nullptr, 0);
        s->name += " " + word->name;
        Remove(word);
        s->MarkRadical(s->FirstFreeValenceAtom());
        return true;
    }
    if (s->AtomCount() == 1 && s->AtomElement(0) != 6) s->type = kTypeInfix;
    return true;
}

// One repetition of a suffix on its parent; false when the suffix was
// deferred to the parent's own list (the walk then starts again).
bool nomTree::ApplySuffix(LigandNode* r, LigandNode* s, int repetition) {
    if (r->subtype == kSubYl) return ApplyYlSuffix(r, s, repetition);
    if (repetition == 0 && EndsAtYleneValence(r, s, 0)) PlaceYleneLocants(*this, s);
    LigandNode* locant = r->subtype == kSubBondChange
                             ? LocantBefore(r, s, 0, false)
                             : LocantsForSubstituent(r, s, r->FirstFreeValenceOrder());
    if (locant && locant->next != r && !IsLocant(locant->next)) locant = nullptr;
    // Locants before a bracketed group name none of its atoms: they place
    // the group with its suffix (1,4-bis-(4-methylphenyl)sulfonyl).
    if (locant && s->subtype == kSubClosed && r->subtype == kSubMakeFree) {
        LigandNode* l = locant;
        while (IsLocant(l) && l->next != s)
            l = l->next;
        if (IsLocant(l)) locant = nullptr;
    }
    if (!locant) locant = LocantAfterSuffix(r, s);
    if (!locant) locant = LocantBeforeParent(r, s);
    // A bond to a second atom that is not the next one is written with that
    // atom in brackets after the first (estra-1,3,5(10)-triene): the bracketed
    // locant is the bond's other end, not a bond of its own.
    LigandNode* second = nullptr;
    if (r->subtype == kSubBondChange && locant) {
        const auto closedOnParent = [s](const LigandNode* l) {
            return IsLocant(l) && l->subtype == kSubClosed && s->FindLocant(l->name, false, false) >= 0;
        };
        if (closedOnParent(locant) && IsLocant(locant->prev) && locant->prev->subtype != kSubClosed) {
            second = locant;
            locant = locant->prev;
        } else if (closedOnParent(locant->next)) {
            second = locant->next;
        }
    }
    const std::string text = locant ? locant->name : std::string();
    if (r->subtype == kSubBondChange) {
        s->DropTildeLocant();
        if (!locant && repetition == 0 && s->pending) {
            LigandNode* moved = r;
            if (MoveToSuffixes(s, &moved, repetition)) return false;
        }
        s->SetBondOrderAtLocants(*r, *this, text, second ? second->name : std::string());
        if (second) {
            locant->name += "(" + second->name + ")";
            Remove(second);
        }
    } else {
        MergeAmbigs(r);
        ApplyIsotopeTerms(r, nullptr, 0);
        if (!locant && ReplacesCarbonylOxygen(r, s, repetition)) {
            // A word of its own after a ketone (acetone imine): the group
            // takes the place of the carbonyl oxygen, as an oxime does.
            LigandNode piece(static_cast<const nomToken&>(*r));
            s->AttachAtTerminalAtom(piece, s->NextCarbonylAtom(8, -1), false);
            s->name += " " + r->name;
            changed = true;
            return true;
        }
        if (!locant && EndsAtYleneValence(r, s, repetition)) {
            // Each group's atom is named N, N', ... for the prefixes on it.
            LigandNode piece(static_cast<const nomToken&>(*r));
            const auto atom = static_cast<int16_t>(s->AtomCount());
            s->AttachPrefix(piece, std::string(), false);
            if (s->AtomElement(atom) == 7) s->AddLocant(NitrogenName(repetition), atom);
            if (repetition == 0) s->name += r->name;
            if (repetition + 1 == r->count) {
                std::vector<std::string> nitrogens;
                for (int i = 0; i < r->count; ++i)
                    nitrogens.push_back(NitrogenName(i));
                TakeNitrogenAlkyls(*this, s, nitrogens);
            }
            changed = true;
            return true;
        }
        if (!locant && EndsAtYlideneValences(r, s, repetition)) {
            LigandNode piece(static_cast<const nomToken&>(*r));
            piece.freeValences.begin()->second = 2;
            s->AttachPrefix(piece, std::string(), false);
            if (repetition == 0) s->name += r->name;
            changed = true;
            return true;
        }
        if (!locant) JoinNormalChainMark(s);
        if (!locant && EndsAtFreeValence(r, s)) {
            // An alkyl group before a last group word (methylamine, benzylamine):
            // the group takes the alkyl group's free valence.
            // Counted alkyl groups (triethylamine) take the group's hydrogens.
            LigandNode piece(static_cast<const nomToken&>(*r));
            if (s->freeValences.begin()->second == 2 && piece.FirstFreeValenceOrder() == 1)
                piece.freeValences.begin()->second = 2;
            const int copies = AlkylCopies(r, s);
            for (int i = 1; i < copies; ++i) {
                LigandNode alkyl(static_cast<const nomToken&>(*s));
                piece.AttachSubstituent(alkyl, std::string(), false);
            }
            const auto nitrogen = static_cast<int16_t>(s->AtomCount());
            s->AttachPrefix(piece, std::string(), false);
            if (copies > 1 && s->count > 1) {
                s->count = 1;
            } else if (copies > 1) {
                s->name = s->prev->name + s->name;
                Remove(s->prev);
            }
            if (s->AtomElement(nitrogen) == 7 && !s->locants.count("n")) {
                s->AddLocant("n", nitrogen);
                // Every group word of an amide word standing alone is on
                // its nitrogen.
                bool amideWord = r->name == "amide";
                for (LigandNode* q = s; q && amideWord && q->separator != ' '; q = q->prev)
                    amideWord = q->prev && IsRootLike(q->prev) && IsSubstituent(q->prev) && q->prev->count == 1;
                TakeNitrogenAlkyls(*this, s, {"n"}, amideWord);
            }
            TakeGroupAtChainEnd(*this, s, nitrogen);
            s->name += r->name;
            changed = true;
            return true;
        }
        // An acyl group goes on the chain end at once: the prefix it makes is
        // attached before any deferred group would be.
        if (!locant && r->NetCharge() == 0 && s->pending && s->subtype != kSubBranchedAlk &&
            !IsAminoAcidLike(s) && r->subtype != kSubMakeFree) {
            LigandNode* moved = r;
            if (MoveToSuffixes(s, &moved, repetition)) return false;
        }
        LigandNode piece(static_cast<const nomToken&>(*r));
        // A lactone's second locant (butane-1,4-olide) names the atom its
        // ring closes on, the first the acid carbon.
        LigandNode* closing = r->subtype == kSubLactone && locant && IsLocant(locant->next) &&
                                      locant->next->next == r
                                  ? locant->next
                                  : nullptr;
        // The nitrogen of the principal group is the N of the name: nitrogens the parent
        // already has (the amino of 4-amino-N-methylbutanamide) come after it.
        const bool nitrogenBefore = PieceNitrogen(piece) >= 0 && PieceNitrogen(*s) >= 0;
        const auto firstNew = static_cast<int16_t>(s->AtomCount());
        if (piece.freeValences.size() > 1 || piece.subtype == kSubMakeFree) {
            if (s->AttachCharacteristicGroup(piece, text, closing ? closing->name : std::string()) < 0)
                throw ChemNameExceptionVerbose(2, "Could not identify locant '" + text + "'");
            if (closing) {
                locant->name += "," + closing->name;
                Remove(closing);
            }
        } else {
            if (text.empty()) PlaceChainKetone(s, piece);
            if (text.empty()) PlaceChainAldehyde(s, piece);
            const std::string ringKetone = text.empty() ? RingKetoneLocant(s, piece) : std::string();
            const bool alkanolamine = text.empty() && r->name == "amine" && s->name.size() > 2 &&
                                      s->name.compare(s->name.size() - 2, 2, "ol") == 0;
            s->AttachSubstituent(piece, ringKetone.empty() ? text : ringKetone, false);
            // The alkyl words before an alkanolamine name groups on its
            // nitrogen (dimethylethanolamine, methylpropanolamine).
            if (alkanolamine && s->FindLocant("n", false, false) >= 0) TakeNitrogenAlkyls(*this, s, {"n"});
        }
        if (const int16_t nitrogen = nitrogenBefore ? PieceNitrogen(*s, firstNew) : -1; nitrogen >= 0) {
            if (repetition > 0 && PieceNitrogen(*s) < firstNew) {
                // A repeated ending (ethane-1,2-diamine): its nitrogens are
                // N, N', ... in the order of their locants.
                if (!s->locants.count("n")) s->AddLocant("n", PieceNitrogen(*s));
                GiveNitrogenNamesAfter(*s, {nitrogen});
            } else {
                const std::vector<int16_t> earlier = TakeNitrogenNames(*s);
                s->AddLocant("n", nitrogen);
                GiveNitrogenNamesAfter(*s, earlier);
            }
        }
        s->DropTildeLocant();
    }
    if (locant) s->name += "-" + locant->name + "-";
    s->name += r->name;
    if (locant) Remove(locant);
    changed = true;
    return true;
}

bool nomTree::BuildAmideAnion(LigandNode* r, LigandNode* s) {
    if (r->name != "amide" || r->next || r->count != 1 || !IsSubstituent(s) || s->freeValences.size() != 1 ||
        s->FirstFreeValenceOrder() != 1 || !s->sites.empty() || s->NetCharge() != 0)
        return false;
    const int element = s->AtomElement(s->FirstFreeValenceAtom());
    if (element != 6 && element != 14) return false;
    LigandNode* m = AlkylMultiplier(s);
    LigandNode* first = m ? m : s;
    const int copies = s->count > 1 ? s->count : m ? m->value : 1;
    if (copies > 2 || first->separator != ' ' || !IsMetal(first->prev) || first->prev->prev) return false;
    MergeAmbigs(s);
    auto* anion = new LigandNode(r->name, kTypeCounterion, kSubIonable, "N,4@x");
    for (int i = 0; i < copies; ++i) {
        LigandNode group(static_cast<const nomToken&>(*s));
        group.count = 1;
        anion->AttachSubstituent(group, std::string(), false);
    }
    anion->name = (m ? m->name : std::string()) + s->name + r->name;
    anion->separator = ' ';
    InsertBefore(anion, first);
    if (m) Remove(m);
    Remove(s);
    Remove(r);
    return true;
}

void nomTree::AttachSuffixes() {
    std::set<const LigandNode*> passed;
    for (int guard = 0; guard < 10000; ++guard) {
        LigandNode* r = root;
        while (r && !(IsSuffix(r) && r->subtype != kSubNamedCharge && !passed.count(r)))
            r = r->next;
        if (!r) return;
        LigandNode* s = PreviousParent(r);
        if (!s) return;
        // The suffixes of a ring after bi or ter wait for the assembly, whose
        // primed locants they may name (1,1'-binaphthalene-2,2'-diol,
        // 2,2'-bipyridin-6-yl); a "yl" without a locant makes the ring the
        // assembly's group (1,1'-binaphthyl).
        const bool ringPart = s->RingCount() > 0 && !(r->subtype == kSubYl && !IsLocant(r->prev));
        if ((IsSubstituent(s) || ringPart) && IsRingMultiplier(s->prev)) {
            passed.insert(r);
            continue;
        }
        if (r->subtype == kSubIgnore && r->name != "oyl") {
            // An ending that adds nothing to its parent (the "ane" of a chain).
            s->name += r->name;
            Remove(r);
            continue;
        }
        if (r->subtype == kSubIgnore && IsDiacidParent(s) && r->separator != ' ') {
            // The acyl ending of a diacid's stem (phthaloyl, adipoyl): both
            // acid carbons bond, as with "yl" (succinyl).
            r->subtype = kSubYl;
            r->value = 1;
        } else if (r->subtype == kSubIgnore) {
            // An acyl ending that no glyceride took: the group it stands for.
            const nomToken* acyl = lexicon ? lexicon->FindExact("special-oyl") : nullptr;
            if (!acyl) return;
            LigandNode* group = new LigandNode(*acyl);
            group->name = r->name;
            group->count = r->count;
            group->separator = r->separator;
            InsertAfter(group, r);
            Remove(r);
            continue;
        }
        if (BuildAmideAnion(r, s)) continue;
        PlaceRingDoubleBond(s);
        const AddedHydrogen added = TakeAddedHydrogen(r, s);
        // A group suffix right after a counted bracketed group, after as many
        // locants, makes one group that the count counts: the tolyl groups
        // (written as bracketed groups) of 1,4-bis-p-tolylsulfonyl.
        const int compound = s->subtype == kSubClosed && s->count > 1 && r->count == 1 &&
                                     r->separator == '(' && !r->freeValences.empty() && s->next == r &&
                                     LocantCountBefore(s) == s->count
                                 ? s->count
                                 : 0;
        if (compound) s->count = 1;
        const int copies = r->count;
        bool deferred = false;
        for (int i = 0; i < copies && !deferred; ++i)
            deferred = !ApplySuffix(r, s, i);
        if (compound) s->count = compound;
        if (!deferred) {
            Remove(r);
            ApplyIsotopeTerms(s, nullptr, 0);
        }
        PlaceAddedHydrogen(s, added);
    }
}
