// Natural-product skeletons (steroids and the like) modified by the terms
// written before them: the 5alpha/5beta descriptor of a steroid, and the
// operators nor (an atom removed), homo (a carbon inserted), seco (a ring
// bond broken), abeo (a bond moved) and cyclo (a ring closed) at their
// locants.
#include <cctype>
#include <string>

#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsSkeletonTerm(const LigandNode* n) {
    return IsNatDeriver(n) || IsLocant(n) || IsHydroH(n) || IsHydroRoot(n);
}

bool IsFiveDescriptor(const std::string& text) {
    return text == "5a" || text == "5alpha" || text == "5b" || text == "5beta";
}

// A ring letter before homo or nor in a steroid name (D-homo, A-nor): the
// ring's highest-numbered atom outside the ring junctions, which nor
// removes, and the junction atom after it, between which homo inserts the
// carbon numbered with an "a" (17a of D-homo); none for other letters.
struct SteroidRingAtoms {
    const char* letter;
    const char* highest;
    const char* junction;
};

std::string RingLetter(const std::string& letter) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0]))));
}

const SteroidRingAtoms* SteroidRing(const LigandNode& p, const std::string& letter) {
    static const SteroidRingAtoms kRings[] = {{"a", "4", "5"}, {"b", "7", "8"}, {"c", "12", "13"}, {"d", "17", "13"}};
    if (p.subtype != kSubSteroid) return nullptr;
    for (const SteroidRingAtoms& ring : kRings)
        if (letter == ring.letter) return &ring;
    return nullptr;
}

// The atom removed by nor: a chain end goes (or, on a stereo centre shared
// by two rings, becomes the hydrogen that keeps its configuration), a ring
// atom's neighbours are bonded to each other first.
void RemoveNorAtom(LigandNode& p, const std::string& locant) {
    const int16_t a = p.FindLocant(locant, false, false);
    const int neighbours = a >= 0 ? p.NeighbourCount(a) : -1;
    if (neighbours != 1 && neighbours != 2) throw ChemNameExceptionVerbose(2, "Could not locate nor atom");
    const kvCTab* table = p.fragment.GetCTab();
    if (neighbours == 1) {
        const int16_t n = table->NeighbourAtom(a, 0);
        if (p.StereoParity(n) != 0 && p.RingCountOfAtom(n) == 2) {
            p.SetAtomElement(a, 1);
            return;
        }
    }
    if (neighbours == 2) p.AddBond(table->NeighbourAtom(a, 0), table->NeighbourAtom(a, 1), 1);
    p.RemoveLocantName(locant);
    p.RemoveAtom(a);
}

// The atom a numbered homo locant (17a) inserts its carbon towards. Homo
// enlarges a ring, so this is the atom after it in the numbering when the
// two are ring atoms, else its ring neighbour other than the atom numbered
// just before it: 17a-homo goes between C17 and C13, never towards a side
// chain numbered next (C20 of pregnane). Empty: the numbering decides.
std::string HomoPartner(LigandNode& p, const std::string& h) {
    const size_t digits = h.find_first_not_of("0123456789");
    if (digits == 0 || digits > 4 || h.find('\'') != std::string::npos) return std::string();
    const std::string number = h.substr(0, digits);
    const int16_t a = p.FindLocant(number, false, false);
    if (a < 0 || !p.IsRingAtom(a)) return std::string();
    const int16_t next = p.FindNextLocant(number);
    if (next >= 0 && p.IsRingAtom(next)) return std::string();
    const int before = std::stoi(number) - 1;
    const kvCTab* table = p.fragment.GetCTab();
    for (int j = 0; table && j < table->NumNeighbours(a); ++j) {
        const int16_t b = table->NeighbourAtom(a, j);
        const int numbered = p.NumericLocantOf(b);
        if (numbered >= 0 && numbered != before && p.IsRingAtom(b)) return std::to_string(numbered);
    }
    return std::string();
}

// abeo: "5(4->3)" moves the bond 5-4 to 5-3; the arrow is read with the
// locant after it.
bool MoveAbeoBond(nomTree& tree, LigandNode& p, LigandNode* r) {
    LigandNode* a = r->prev;
    LigandNode* b = a->prev;
    LigandNode* c = b->prev;
    const std::string to = a->name.substr(a->name.find_first_not_of("->"));
    const int16_t at = p.FindLocant(to, true, true), from = p.FindLocant(b->name, true, true),
                  centre = p.FindLocant(c->name, true, true);
    const kvCTab* table = p.fragment.GetCTab();
    if (at < 0 || from < 0 || centre < 0 || table->BondBetween(centre, from) < 0) return false;
    p.RemoveBond(centre, from);
    p.AddBond(centre, at, 1);
    p.name = c->name + "(" + b->name + "->" + to + ")-" + r->name + "-" + p.name;
    for (LigandNode* n : {a, b, c})
        tree.Remove(n);
    return true;
}

// cyclo: "3,5-cyclo" bonds the atoms of the two locants before it, when
// both still carry hydrogen; their alpha/beta suffixes are kept as the
// configurations of the new bond's ends.
bool CloseCycloBond(nomTree& tree, LigandNode& p, LigandNode* r) {
    LigandNode* a = LocantBefore(r, &p, -1, false);
    const int16_t atomA = a ? p.FindLocant(a->name, true, true) : -1;
    if (atomA < 0 || p.FreeHydrogens(atomA, false) < 1) return false;
    LigandNode* b = LocantBefore(a, &p, -1, false);
    const int16_t atomB = b ? p.FindLocant(b->name, true, true) : -1;
    if (atomB < 0 || atomB == atomA || p.FreeHydrogens(atomB, false) < 1) return false;
    p.AddGreekStereo(b->name, atomB, atomA);
    p.AddGreekStereo(a->name, atomA, atomB);
    p.AddBond(atomB, atomA, 1);
    p.name = b->name + "," + a->name + "-" + r->name + "-" + p.name;
    tree.Remove(a);
    tree.Remove(b);
    return true;
}

} // namespace

void nomTree::ApplyNaturalSkeletonTerms() {
    for (LigandNode* p = Last(); p; p = p->prev) {
        if (!IsNaturalSkeleton(*p)) continue;
        if (IsNatDeriver(p->prev) && IsMultiplier(p->prev->prev)) {
            p->prev->count = p->prev->prev->value;
            Remove(p->prev->prev);
        }
        for (LigandNode* n = root; n; n = n->next)
            if (IsLocant(n) && (n->name == "alpha" || n->name == "beta") && IsDigitLocant(n->prev)) {
                n->name = n->prev->name + n->name;
                Remove(n->prev);
            }
        LigandNode* r = p->prev;
        while (r && !IsSkeletonTerm(r))
            r = r->prev;
        while (IsSkeletonTerm(r)) {
            if (!IsNatDeriver(r)) {
                const int16_t a5 = p->FindLocant("5", true, true);
                LigandNode* d = p->prev;
                if (a5 >= 0 && p->subtype == kSubSteroid && IsLocant(d) && IsFiveDescriptor(d->name) &&
                    p->BondOrderSum(a5) <= 4) {
                    const std::string text = d->name == "5a" ? "5alpha" : d->name == "5b" ? "5beta" : d->name;
                    p->stereoTerms.emplace_back(text, false);
                    p->name = text + "-" + p->name;
                    if (r == d) r = r->prev;
                    Remove(d);
                } else if (IsLocant(r) && p->FindLocant(r->name, true, true) < 0) {
                    break;
                } else {
                    r = r->prev;
                }
                continue;
            }
            bool failed = false;
            for (int k = 0; k < r->count && !failed; ++k) {
                LigandNode* a = LocantBefore(r, p, -1, false);
                LigandNode* b = a ? LocantBefore(a, p, -1, false) : nullptr;
                if (r->subtype == kSubNatHomo && IsLocant(r->prev)) {
                    LigandNode* h = r->prev;
                    LigandNode* closed = h->prev;
                    if (IsLocant(closed) && closed->subtype == kSubClosed && IsLocant(closed->prev)) {
                        LigandNode* g = closed->prev;
                        p->InsertHomoAtom(g->name + h->name, closed->name);
                        p->name = g->name + "(" + closed->name + ")" + h->name + "-" + r->name + "-" + p->name;
                        Remove(g);
                        Remove(closed);
                    } else if (const SteroidRingAtoms* ring = SteroidRing(*p, h->name)) {
                        p->InsertHomoAtom(std::string(ring->highest) + "a", ring->junction);
                        p->name = RingLetter(h->name) + "-" + r->name + "-" + p->name;
                    } else {
                        p->InsertHomoAtom(h->name, HomoPartner(*p, h->name));
                        p->name = h->name + "-" + r->name + "-" + p->name;
                    }
                    Remove(h);
                } else if (const SteroidRingAtoms* ring = r->subtype == kSubNatNor && IsLocant(r->prev)
                                                               ? SteroidRing(*p, r->prev->name)
                                                               : nullptr) {
                    RemoveNorAtom(*p, ring->highest);
                    p->name = RingLetter(r->prev->name) + "-" + r->name + "-" + p->name;
                    Remove(r->prev);
                } else if (r->subtype == kSubNatNor && a) {
                    RemoveNorAtom(*p, a->name);
                    p->name = a->name + "-" + r->name + "-" + p->name;
                    Remove(a);
                } else if (r->subtype == kSubNatSeco && a && b) {
                    p->RemoveBondAtLocants(b->name, a->name);
                    p->name = b->name + "," + a->name + "-" + r->name + "-" + p->name;
                    Remove(a);
                    Remove(b);
                } else if (r->subtype == kSubCyclo) {
                    failed = !CloseCycloBond(*this, *p, r);
                } else if (r->subtype == kSubNatAbeo && IsLocant(r->prev) && IsLocant(r->prev->prev) &&
                           IsLocant(r->prev->prev->prev)) {
                    failed = !MoveAbeoBond(*this, *p, r);
                } else if (r->subtype == kSubNatNor || r->subtype == kSubNatSeco || r->subtype == kSubNatAbeo ||
                           r->subtype == kSubNatHomo) {
                    failed = true;
                }
            }
            if (failed) {
                r = ReplaceByAlternative(r);
                r = r->prev;
                continue;
            }
            LigandNode* before = r->prev;
            Remove(r);
            changed = true;
            r = before;
            while (r && !IsSkeletonTerm(r))
                r = r->prev;
        }
    }
    for (LigandNode* n = Last(); n;) {
        LigandNode* before = n->prev;
        if (IsNatDeriver(n)) ReplaceByAlternative(n);
        n = before;
    }
}
