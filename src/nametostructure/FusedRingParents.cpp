// Fusion names: a benzo prefix fused to a heteromonocycle (1,3-benzodioxole)
// and fusion prefixes fused onto a base component along the bond its letter
// locants name and the atoms its numeric locants name (furo[3,2-b]pyridine,
// benzo[b]thiophene, naphtho[2,1-b]furan). The grown system is renumbered
// as a fused ring system.
#include <string>
#include <vector>

#include "core/kvText.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/RingPerimeter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsLetterLocant(const LigandNode* n) {
    if (!IsLocant(n) || n->name.empty()) return false;
    for (const char c : n->name)
        if (c < 'a' || c > 'z') return false;
    return true;
}

bool IsNumeric(const LigandNode* n) { return IsLocant(n) && kvIsIntegerText(n->name.c_str()); }

bool HasHeteroatom(const LigandNode& n) {
    for (int16_t i = 0; i < n.AtomCount(); ++i)
        if (n.AtomElement(i) != 6 && n.AtomElement(i) != 1) return true;
    return false;
}

// The perimeter of the fragment, oriented from its locant 1 to its locant 2;
// false when either is not on it.
bool OrientedPerimeter(LigandNode& n, kvMolecule& fragment, AtomCycle& cycle) {
    if (n.RingCount() < 1) return false;
    RingPerimeter(cycle, fragment);
    const int16_t one = n.FindLocant("1", true, true), two = n.FindLocant("2", true, true);
    return one >= 0 && two >= 0 && OrientCycle(cycle, one, two);
}

ChemNameExceptionVerbose Contradiction(const std::string& text) {
    return ChemNameExceptionVerbose(3, "Contradictory pericyclic definition: '" + text + "'");
}

int16_t At(const AtomCycle& z, int index) {
    const int length = static_cast<int>(z.size());
    return length ? z[static_cast<size_t>(((index % length) + length) % length)] : -1;
}

// The base atoms that a run of fusion letters names along the base
// perimeter: "a" is the bond from position 0 to 1, "b" from 1 to 2, and so
// on; the letters of a peri-fusion name consecutive bonds. Empty when a
// letter lies beyond the perimeter.
std::vector<int16_t> LetteredAtoms(const AtomCycle& z, const std::string& letters) {
    const int length = static_cast<int>(z.size());
    if (letters.empty() || letters[0] - 'a' >= length) return {};
    std::vector<int16_t> atoms{At(z, letters[0] - 'a')};
    for (const char c : letters) {
        if (c - 'a' >= length) return {};
        atoms.push_back(At(z, c - 'a' + 1));
    }
    return atoms;
}

// One fusion of the prefix onto the base: by its own numeric locants and the
// base's letters, or, for benzo, by letters or by the first free bond.
void FusePrefix(nomTree& tree, LigandNode* i, LigandNode* j, const AtomCycle& z) {
    LigandNode* k = i->next;
    const std::string written = i->name + "[" + (k ? k->name : std::string()) + "]" + j->name;
    std::vector<int16_t> incoming, onBase;
    std::string locants;
    // A carbocyclic monocycle (cyclopenta[b]pyridine) fuses like benzo: any
    // of its bonds is the same, so the letters alone place it.
    const bool bondFree = i->subtype == kSubBenzo ||
                          (!IsDigitLocant(k) && IsLetterLocant(k) && i->RingCount() == 1 && !HasHeteroatom(*i));
    if (!bondFree) {
        AtomCycle p;
        if (!OrientedPerimeter(*i, i->fragment, p) || !IsDigitLocant(k)) throw Contradiction(written);
        while (IsDigitLocant(k)) {
            const int16_t atom = i->FindLocant(k->BaseName(), true, true);
            if (atom < 0) throw Contradiction(written);
            incoming.push_back(atom);
            locants += (locants.empty() ? "" : ",") + k->name;
            LigandNode* next = k->next;
            tree.Remove(k);
            k = next;
        }
        if (!IsLetterLocant(k)) throw Contradiction(written);
        onBase = LetteredAtoms(z, k->name);
        locants += "-" + k->name;
    } else if (IsLetterLocant(k)) {
        onBase = LetteredAtoms(z, k->name);
        for (size_t t = 0; t < onBase.size(); ++t)
            incoming.push_back(static_cast<int16_t>(t));
        locants = k->name;
    } else {
        // No locants: the first bond of two carbons with hydrogen on the rim.
        for (size_t t = 0; t + 1 < z.size() && onBase.empty(); ++t)
            if (j->AtomElement(z[t]) == 6 && j->AtomElement(z[t + 1]) == 6 && j->FreeHydrogens(z[t], false) > 0 &&
                j->FreeHydrogens(z[t + 1], false) > 0 && j->NeighbourCount(z[t]) == 2 &&
                j->NeighbourCount(z[t + 1]) == 2)
                onBase = {z[t], z[t + 1]};
        incoming = {0, 1};
        if (onBase.empty()) throw Contradiction(i->name + j->name);
        k = nullptr;
    }
    if (onBase.size() != incoming.size()) throw Contradiction(written);
    j->FusePericyclic(*i, onBase, incoming);
    if (k) {
        i->name += "[" + locants + "]";
        tree.Remove(k);
    }
}

// The ring stem e evaluated as one sub-name with the heteroatom prefixes
// before it and the numeric locants they take (1,2,5 and oxa, di, az before
// ole); the last node of the evaluated stretch, or e when none stand there.
LigandNode* EvaluateWithReplacements(nomTree& tree, LigandNode* e) {
    int need = 0;
    LigandNode* p = e->prev;
    for (; IsReplacement(p) || IsMultiplier(p); p = p->prev)
        need += IsMultiplier(p) ? p->value - 1 : p->count;
    for (; need > 0 && IsNumeric(p); --need)
        p = p->prev;
    LigandNode* first = p ? p->next : tree.root;
    if (first == e) return e;
    return tree.TransformPart(first, e);
}

// A heterocycle whose name begins with a vowel, already built from its
// heteroatom prefix and stem (the azepine of 1H-1-benzazepine).
bool IsVowelHeterocycle(LigandNode* n) {
    return IsRootLike(n) && !n->name.empty() && std::string("aeiou").find(n->name[0]) != std::string::npos &&
           n->IsMonocycle() && HasHeteroatom(*n);
}

bool IsPrimedDigitLocant(const LigandNode* n) {
    return IsDigitLocant(n) && !n->name.empty() && n->name.back() == '\'';
}

// A prefix whose bracket pairs primed locants of its own with locants of the
// component after it (thieno[2',3':4,5]thieno[3,2-b]pyridine), or a benzo
// prefix with two locants of that component, primed
// (benzo[4',5']imidazo[2',1':2,3]thiazolo[4,5-b]pyridine) or, when the
// component is itself a prefix, plain (benzo[4,5]thieno[3,2-d]pyrimidine):
// fused onto that component first, before the component is fused to the base. False when
// the prefix has no such bracket.
bool FuseOntoNextComponent(nomTree& tree, LigandNode* a, LigandNode* e) {
    std::vector<LigandNode*> run;
    for (LigandNode* k = a->next; IsLocant(k) && run.size() < 4; k = k->next)
        run.push_back(k);
    if (a->RingCount() < 1 || run.size() < 2 || !IsDigitLocant(run[0]) || !IsDigitLocant(run[1])) return false;
    const bool primed = IsPrimedDigitLocant(run[0]);
    const bool benzoPair = a->subtype == kSubBenzo && run.size() == 2 && IsPrimedDigitLocant(run[1]) == primed &&
                           run[1]->next == e && (primed || IsOpFuser(e));
    if (!benzoPair && (run.size() < 4 || !primed)) return false;
    std::vector<int16_t> onPrefix, onComponent;
    std::string texts;
    for (size_t t = 0; t < run.size(); ++t) {
        const bool ofPrefix = !benzoPair && t < 2;
        LigandNode& owner = ofPrefix ? *a : *e;
        const int16_t atom = owner.FindLocant(run[t]->BaseName(), true, true);
        if (atom < 0) throw Contradiction(a->name + "[" + run[t]->name + "]" + e->name);
        (ofPrefix ? onPrefix : onComponent).push_back(atom);
        texts += (t ? "," : "") + run[t]->name;
    }
    if (benzoPair) onPrefix = {0, 1};
    for (LigandNode* k : run)
        tree.Remove(k);
    e->FusePericyclic(*a, onComponent, onPrefix);
    a->name += "[" + texts + "]";
    e->name = a->name + e->name;
    tree.Remove(a);
    return true;
}

// One half of a bracket that fuses a prefix onto two like components
// (benzo[1,2-b:4,5-b']dithiophene): the prefix's numeric locants and the
// letters of one component, the second one primed.
struct FusionHalf {
    std::vector<LigandNode*> digits;
    LigandNode* letters = nullptr;
};

// Reads "1,2-b" from k on; k moves past it. False when k does not start one.
bool ReadFusionHalf(LigandNode*& k, FusionHalf& half) {
    while (IsDigitLocant(k)) {
        half.digits.push_back(k);
        k = k->next;
    }
    if (half.digits.size() < 2 || !IsLocant(k) || k->name.empty() || k->name[0] < 'a' || k->name[0] > 'z')
        return false;
    half.letters = k;
    k = k->next;
    return true;
}

// A prefix fused onto two copies of the component after it, as its bracket
// and a multiplying "di" or "bis" say: the first copy on the unprimed
// letters, the second on the primed ones. The merged component, or null
// when the prefix has no such bracket.
LigandNode* FuseSecondBase(nomTree& tree, LigandNode* a) {
    LigandNode* k = a->next;
    FusionHalf first, second;
    if (a->RingCount() < 1 || !ReadFusionHalf(k, first) || !ReadFusionHalf(k, second)) return nullptr;
    const std::string letters1 = first.letters->name, letters2 = second.letters->BaseName();
    if (letters1.find('\'') != std::string::npos || second.letters->name == letters2) return nullptr;
    LigandNode* m = k;
    if (!IsMultiplier(m) || m->value != 2) return nullptr;
    LigandNode* e = m->next;
    while (IsLocant(e) || IsReplacement(e) || IsMultiplier(e))
        e = e->next;
    if (!e || !(IsRootLike(e) || IsHeterocycleLike(e)) || e->RingCount() < 1) return nullptr;
    std::string written = a->name + "[";
    for (const FusionHalf* half : {&first, &second}) {
        for (LigandNode* d : half->digits)
            written += d->name + (d == half->digits.back() ? "-" : ",");
        written += half->letters->name + (half == &first ? ":" : "]");
    }
    // The evaluation may take the multiplier in with the prefixes it counts.
    const std::string multiplier = m->name;
    if (IsReplacement(e->prev)) e = EvaluateWithReplacements(tree, e);
    if (!e || e->prev != m || e->RingCount() < 1) throw Contradiction(written + multiplier + (e ? e->name : ""));
    written += multiplier + e->name;

    LigandNode copy(*e);
    AtomCycle z, z2;
    if (!OrientedPerimeter(*e, e->fragment, z) || !OrientedPerimeter(copy, copy.fragment, z2))
        throw Contradiction(written);
    const std::vector<int16_t> onFirst = LetteredAtoms(z, letters1), onSecond = LetteredAtoms(z2, letters2);
    std::vector<int16_t> prefix1, prefix2;
    for (const auto& [half, atoms] : {std::pair{&first, &prefix1}, std::pair{&second, &prefix2}})
        for (LigandNode* d : half->digits) {
            const int16_t atom = a->FindLocant(d->BaseName(), true, true);
            if (atom < 0) throw Contradiction(written);
            atoms->push_back(atom);
        }
    if (onFirst.size() != prefix1.size() || onSecond.size() != prefix2.size()) throw Contradiction(written);
    // The prefix's atoms keep their order after the first fusion, less the
    // ones merged into the component.
    const int16_t offset = static_cast<int16_t>(e->AtomCount());
    std::vector<int16_t> path;
    for (int16_t atom : prefix2) {
        int16_t merged = 0;
        for (int16_t fused : prefix1) {
            if (fused == atom) throw Contradiction(written);
            if (fused < atom) ++merged;
        }
        path.push_back(static_cast<int16_t>(offset + atom - merged));
    }
    e->FusePericyclic(*a, onFirst, prefix1);
    e->FusePericyclic(copy, path, onSecond);
    e->name = written;
    for (LigandNode* n = a->next; n != e;) {
        LigandNode* next = n->next;
        tree.Remove(n);
        n = next;
    }
    tree.Remove(a);
    e->RenumberFusedSystem();
    return e;
}

} // namespace

// "benz" before a heteroatom prefix is the prefix benzo with its final o
// elided (2H-1,4-benzoxazine, 3-benzazepine); the word matcher reads it as
// the trivial root of benzoyl names.
void nomTree::ElideBenzoVowel() {
    const nomToken* benzo = nullptr;
    for (LigandNode* b = root; b; b = b->next) {
        if (b->name != "benz" || !IsRootLike(b) || !(IsReplacement(b->next) || IsVowelHeterocycle(b->next)) ||
            b->next->separator == ' ')
            continue;
        if (!benzo && (!lexicon || !(benzo = lexicon->FindExact("benzo")) || !IsBenzo(benzo))) return;
        b = ReadAs(b, *benzo);
    }
}

namespace {

// A cycloalkene of five or more atoms after benzo, its ene without a locant
// (benzocyclopentene is indene, benzocycloheptene, 5H-dibenzo[a,d]cyclohepten-5-one),
// is the fusion name's component: the ring with the most noncumulative double
// bonds, as the annulene of its size (benzocyclobutene keeps its usual
// meaning, the cyclobutene fused by its single bond). Read as a cycloalkane with one double bond, its
// hydro prefixes had nothing to saturate.
void MakeCycloalkeneMancude(nomTree& tree, LigandNode* e) {
    if (!e || !IsRootLike(e) || e->name.rfind("cyclo", 0) != 0 || !e->IsMonocycle() || e->AtomCount() < 5) return;
    LigandNode* ene = e->next;
    const bool eneSuffix = IsSuffix(ene) && ene->subtype == kSubBondChange && (ene->name == "ene" || ene->name == "en") &&
                           !IsMultiplier(ene->prev);
    // The lexicon names cyclopentene and cyclohexene whole, with their one
    // double bond.
    const size_t length = e->name.size();
    const bool wholeWord = !eneSuffix && IsBenzo(e->prev) &&
                           ((length > 3 && e->name.compare(length - 3, 3, "ene") == 0) ||
                            (length > 2 && e->name.compare(length - 2, 2, "en") == 0));
    if (!eneSuffix && !wholeWord) return;
    for (int16_t i = 0; i < e->AtomCount(); ++i)
        if (e->AtomElement(i) != 6) return;
    int doubles = 0;
    for (int16_t b = 0; b < e->fragment.GetNB(); ++b) {
        if (e->BondOrder(b) == 2) ++doubles;
        else if (e->BondOrder(b) != 1) return;
    }
    if (doubles != (wholeWord ? 1 : 0)) return;
    for (int16_t b = 0; b < e->fragment.GetNB(); ++b)
        e->SetBondOrder(b, 6);
    if (!eneSuffix) return;
    e->name += ene->name;
    tree.Remove(ene);
}

} // namespace

void nomTree::FuseBenzo() {
    ElideBenzoVowel();
    for (LigandNode* b = root; b;) {
        if (!IsBenzo(b) || !b->next) {
            b = b->next;
            continue;
        }
        LigandNode* e = b->next;
        bool replacementPassed = false, allNumeric = true;
        while (IsMultiplier(e) || IsReplacement(e) || IsLocant(e) || IsHydroLocant(e)) {
            replacementPassed |= IsReplacement(e);
            if (IsLocant(e) && !IsNumeric(e)) allNumeric = false;
            e = e->next;
        }
        MakeCycloalkeneMancude(*this, e);
        LigandNode* after = e ? e->next : nullptr;
        // Two locants of a component that is itself a prefix
        // (benzo[4,5]thieno[3,2-d]pyrimidine) place benzo on that component.
        const bool onPrefixPair = IsOpFuser(e) && IsNumeric(b->next) && IsNumeric(b->next->next) &&
                                  b->next->next->next == e;
        const bool main = e && !onPrefixPair && allNumeric && (IsRootLike(e) || IsOpFuser(e)) &&
                          (e->subtype == kSubHeterocyc || replacementPassed || HasHeteroatom(*e)) &&
                          e->IsMonocycle() &&
                          (!IsMultiplier(b->prev) || b->prev->subtype == kSubKis || b->prev->subtype == kSubRingMult);
        if (!main) {
            // Left for the fusion of prefixes with locants, or not a fusion.
            if (e && (IsRootLike(e) || IsOpFuser(e) || IsBenzo(e)) && e->RingCount() > 0) {
                b->type = kTypeOpFuser;
            } else if (e && IsRootLike(e)) {
                b->type = kTypeUnknown;
                changed = true;
            } else if (!IsLocant(e) || IsNumeric(e)) {
                b = ReplaceByAlternative(b);
            } else {
                b->type = kTypeUnknown;
                changed = true;
            }
            b = b->next ? b->next->next : nullptr;
            continue;
        }
        LigandNode* w = b->prev;
        while (IsHydroLocant(w))
            w = w->prev;
        bool fused = false;
        if ((!after || IsLocant(after) || after->separator == ' ') && IsDigitLocant(w) && HasHeteroatom(*e)) {
            AtomCycle z;
            if (OrientedPerimeter(*e, e->fragment, z)) {
                const int length = static_cast<int>(z.size());
                const int k = static_cast<int>(kvParseLong(w->name.c_str()));
                for (int i = 0; i < length; ++i)
                    if (e->AtomElement(z[static_cast<size_t>(i)]) != 6) {
                        RotateCycle(z, At(z, length + i - k + 1));
                        break;
                    }
                const std::vector<int16_t> path{At(z, length - 2), At(z, length - 1)};
                if (e->AtomElement(path[0]) == 6 && e->AtomElement(path[1]) == 6) {
                    e->FusePericyclic(*b, path, {0, 1});
                    e->RenumberFusedSystem();
                    b->name = w->name + "-" + b->name;
                    Remove(w);
                    fused = true;
                }
            }
        }
        if (!fused) e->FuseAtEndBond(*b);
        if (IsDigitLocant(e)) b->name += "-";
        e->name = b->name + e->name;
        Remove(b);
        changed = true;
        b = e;
        if (e->subtype == kSubHeterocyc) {
            // The heteroatom prefixes and their locants are applied to the
            // fused system now, as one sub-name.
            LigandNode* evaluated = EvaluateWithReplacements(*this, e);
            if (evaluated != e) b = evaluated->next;
        }
    }
}

void nomTree::BuildFusedSystems() {
    // Prefixes that stand before no ring component are no fusion prefixes;
    // a prefix with primed locants is fused onto the component after it.
    for (LigandNode* a = root; a;) {
        if (!IsOpFuser(a)) {
            a = a->next;
            continue;
        }
        LigandNode* e = a->next;
        while (IsLocant(e) || IsHydroH(e) || IsReplacement(e) || IsMultiplier(e))
            e = e->next;
        if (LigandNode* merged = FuseSecondBase(*this, a)) {
            changed = true;
            a = merged;
            continue;
        }
        if (e && (IsRootLike(e) || IsOpFuser(e) || IsHeterocycleLike(e)) && e->RingCount() > 0 &&
            FuseOntoNextComponent(*this, a, e)) {
            // The merged component takes the prefix's place in the walk.
            changed = true;
            a = e;
            continue;
        }
        if (e && e == a->next && IsYlSuffix(e)) {
            // A fusion prefix with a yl ending is an acyl word (furoyl,
            // naphthoyl) that has no locant to place its carbonyl; read as
            // the ring's group it would lose the carbonyl carbon.
            throw ChemNameExceptionVerbose(1, "No ring group named '" + a->name + e->name + "'");
        }
        if (!IsRootLike(e) && !IsOpFuser(e) && !IsHeterocycleLike(e)) {
            // A carbocyclic prefix is the saturated ring its name begins
            // (cyclopenta-1,3-diene: cyclopentane with two double bonds).
            const std::string ring = a->name + "ne";
            const nomToken* saturated = a->IsMonocycle() && !HasHeteroatom(*a) && lexicon && lexicon->Find(ring)
                                            ? lexicon->FindExact(ring)
                                            : nullptr;
            if (saturated && IsRootLike(saturated)) {
                a = ReadAs(a, *saturated);
            } else {
                a->type = kTypeRoot;
                changed = true;
            }
        }
        a = a->next;
    }
    LigandNode* j = nullptr;
    kvMolecule base;
    for (LigandNode* i = Last(); i;) {
        LigandNode* before = i->prev;
        if (i->AtomCount() == 0 || i->RingCount() < 1) {
            i = before;
            continue;
        }
        if (!IsOpFuser(i) || !j) {
            if (IsRootLike(i) || IsOpFuser(i)) {
                if (IsOpFuser(i)) {
                    i->type = kTypeRoot;
                    changed = true;
                }
                j = i;
                base = kvMolecule();
            }
            i = before;
            continue;
        }
        if (IsMultiplier(before)) {
            i->name = before->name + i->name;
            i->count = before->value;
            Remove(before);
        }
        if (base.GetNA() == 0 && IsReplacement(j->prev)) {
            // The base component's heteroatoms go where its own locants put
            // them before anything is fused to it (benzo[c][1,2,5]oxadiazole).
            j = EvaluateWithReplacements(*this, j);
            before = i->prev;
            if (!j || j->RingCount() < 1) return;
        }
        if (base.GetNA() == 0) base = j->fragment;
        AtomCycle z;
        if (!OrientedPerimeter(*j, base, z)) return;
        for (int r = 0; r < i->count; ++r)
            FusePrefix(*this, i, j, z);
        j->name = i->name + j->name;
        before = i->prev;
        Remove(i);
        changed = true;
        LigandNode* back = before;
        while (IsLocant(back) || IsHydroH(back) || IsReplacement(back) || IsMultiplier(back))
            back = back->prev;
        if (!IsOpFuser(back) && !IsHeterocycleLike(back)) j->RenumberFusedSystem();
        i = before;
    }
}

