// The carbohydrate transform: a configurational stem with its D/L prefix,
// anomer word, deoxy positions and ending becomes one parent whose fragment
// is the finished sugar (configuration inverted for L, the ring closed for a
// pyranose or furanose, the anomeric centre configured).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvText.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsDescriptor(const LigandNode* n) { return n && (n->type == kTypeUnknown || n->type == kTypeOrdinal); }
bool IsStem(const LigandNode* n) { return n && n->type == kTypeSugar; }
bool IsRingEnding(const LigandNode* n) { return n && n->type == kTypePyranose; }
bool IsAlphaWord(const LigandNode* n) { return IsDescriptor(n) && (n->name == "a" || n->name == "alpha"); }
bool IsBetaWord(const LigandNode* n) { return IsDescriptor(n) && (n->name == "b" || n->name == "beta"); }
bool IsAnomerWord(const LigandNode* n) { return IsAlphaWord(n) || IsBetaWord(n); }
bool BeginsWithDigit(const LigandNode* n) {
    return IsDescriptor(n) && !n->name.empty() && n->name[0] >= '0' && n->name[0] <= '9';
}

LigandNode* PastThio(LigandNode* n) { return n && n->type == kTypeThio ? n->prev : n; }

// The lowest numbered carbon that carries an oxygen joined by a double bond
// and having no other neighbour; -1 when none.
int16_t CarbonylCarbon(LigandNode& s, int n) {
    for (int k = 1; k <= n; ++k) {
        const int16_t c = s.FindLocant(std::to_string(k), false, false);
        if (c >= 0 && s.AtomElement(c) == 6 && s.NeighbourByBond(c, 8, 2, 1) >= 0) return c;
    }
    return -1;
}

int16_t OxygenAt(LigandNode& s, int position) {
    const int16_t o = s.FindLocant("o" + std::to_string(position), false, false);
    return o >= 0 && s.AtomElement(o) == 8 ? o : -1;
}

// Closes the ring at the oxygen of the position, to the carbonyl carbon;
// the anomeric carbon, -1 when nothing was closed.
int16_t CloseAt(LigandNode& s, int position) {
    const int16_t oxygen = OxygenAt(s, position);
    if (oxygen < 0) throw ChemNameException(0, "Cannot close cyclosugar");
    return s.ReduceCarbonylAndBond(oxygen, -1);
}

// Whether the neighbours of a stem atom stand in an odd order, by atom
// number, against their order along the chain (carbon k, its oxygen ok,
// carbon k + 1, ...), the order of the stems' fragments. A carbon put into
// the chain (a deoxy position of a longer chain) comes last by number while
// it belongs between the carbons it joins.
bool OutOfChainOrder(const LigandNode& s, int16_t atom) {
    std::vector<std::pair<int, int16_t>> ranked; // rank along the chain, atom number
    for (int16_t b = 0; b < s.fragment.GetNB(); ++b) {
        const kvBond* bond = s.fragment.GetBond(b);
        if (bond->GetAtom1() != atom && bond->GetAtom2() != atom) continue;
        const int16_t other = bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
        int rank = -1;
        for (const auto& [name, at] : s.locants) {
            if (at != other) continue;
            const bool oxygen = name.size() > 1 && name[0] == 'o';
            const std::string digits = oxygen ? name.substr(1) : name;
            if (!digits.empty() && digits.size() < 4 && kvIsIntegerText(digits.c_str()))
                rank = 2 * static_cast<int>(kvParseLong(digits.c_str())) + (oxygen ? 1 : 0);
        }
        if (rank < 0) return false;
        ranked.emplace_back(rank, other);
    }
    bool odd = false;
    for (size_t i = 0; i < ranked.size(); ++i)
        for (size_t j = i + 1; j < ranked.size(); ++j)
            odd ^= (ranked[i].first < ranked[j].first) != (ranked[i].second < ranked[j].second);
    return odd;
}

// The anomeric mark by the anomeric carbon's position and the word.
int AnomericMark(LigandNode& s, int16_t carbon, bool alpha, bool lForm) {
    const bool first = carbon == s.FindLocant("1", false, false);
    int mark = first ? (alpha ? 2 : 1) : (alpha ? 1 : 2);
    if (lForm) mark = 3 - mark;
    if (OutOfChainOrder(s, carbon)) mark = 3 - mark;
    return mark;
}

// A ring carbon with more than two neighbours, for a stem that came with a
// ring of its own.
int16_t FirstBranchedRingCarbon(LigandNode& s) {
    for (int16_t a = 0; a < s.AtomCount(); ++a)
        if (s.AtomElement(a) == 6 && s.IsRingAtom(a) && s.NeighbourCount(a) > 2) return a;
    return -1;
}

} // namespace

void nomTree::BuildCarbohydrates() {
    // Stems that end in no "o" need an ending; without one they are read
    // again.
    bool anyStem = false;
    for (LigandNode* n = root; n; n = n->next) {
        if (!IsStem(n)) continue;
        const LigandNode* e = n->next;
        const bool ended = e && (e->type == kTypeEnderSugar || e->type == kTypePyranose ||
                                 e->type == kTypeStructSugarEnder || e->type == kTypeMultSugar);
        if (n->subtype != kSubTrivial && !ended && (n->name.empty() || n->name.back() != 'o'))
            n = ReplaceByAlternative(n);
        anyStem = anyStem || IsStem(n);
    }
    if (!anyStem) {
        // Without a stem the endings and chain-length words are the other
        // words they spell (hex-1-ene).
        for (LigandNode* n = root; n; n = n->next)
            if (IsSugarEnder(n) || n->type == kTypeMultSugar) n = ReplaceByAlternative(n);
        PrefixOxygenLocantsOfTrivialParents();
        return;
    }

    bool lForm = false;
    std::vector<std::pair<LigandNode*, size_t>> racemates;
    for (LigandNode* s = root; s; s = s->next) {
        if (!IsStem(s)) continue;
        LigandNode* p = PastThio(s->prev);
        if (!IsDescriptor(p) || (p->name != "d" && p->name != "l" && p->name != "dl")) continue;
        if (p->name == "l") {
            s->InvertAllParities();
            lForm = true;
        } else if (p->name == "dl") {
            // A racemate is never applied: it is reported as a discarded
            // term, named by the whole sugar once its ending is taken.
            racemates.emplace_back(s, stereoTerms.size());
            stereoTerms.push_back(StereoObj(s->name, 1, ""));
        }
        s->name = p->name + "-" + s->name;
        Remove(p);
        changed = true;
    }
    // An anomer word written between the configurational prefixes of a higher sugar
    // (L-glycero-alpha-D-manno-heptopyranose) is the whole sugar's: it goes before the first,
    // and the prefix after it, the one nearest the anomeric centre, gives its reference.
    const auto chainStem = [](const LigandNode* n) {
        return IsStem(n) && n->subtype != kSubTrivial && n->subtype != kSubDisugar;
    };
    for (LigandNode* s = root; s; s = s->next) {
        LigandNode* a = s->prev;
        if (!chainStem(s) || !IsAnomerWord(a) || !chainStem(a->prev)) continue;
        LigandNode* first = a->prev;
        while (chainStem(first->prev))
            first = first->prev;
        auto* moved = new LigandNode(*a);
        moved->separator = first->separator;
        first->separator = a->separator;
        Remove(a);
        InsertBefore(moved, first);
        lForm = s->name.rfind("l-", 0) == 0;
    }
    JoinHigherSugarStems();
    ApplySugarChainWords();

    for (LigandNode* s = root; s; s = s->next) {
        if (IsSugarEnder(s)) {
            s = ReplaceByAlternative(s);
            continue;
        }
        if (!IsStem(s) || s->subtype == kSubTrivial) continue;
        if (s->subtype == kSubDisugar) {
            FinishDisaccharide(s);
            continue;
        }
        FinishSugarStem(s, lForm);
        for (const auto& [stem, term] : racemates)
            if (stem == s && term < stereoTerms.size()) stereoTerms[term].word = s->name;
    }
    PrefixElementLocants();
}

// The locants before the word lactone that follows an acid ending
// (glucono-1,5-lactone, glucaro-1,4-lactone, glucurono-6,3-lactone): the
// acid carbon (1 for an aldonic acid, the last carbon n for a uronic acid,
// either for an aldaric acid) and the carbon whose hydroxy oxygen closes
// the ring; the closing locant, none when the pattern is not there.
static LigandNode* LactoneClosingLocant(LigandNode* e, int n) {
    LigandNode* acid = e->next;
    LigandNode* closing = acid ? acid->next : nullptr;
    LigandNode* word = closing ? closing->next : nullptr;
    if (!IsLocant(acid) || !IsLocant(closing) || !word || word->type != kTypeUnknown ||
        word->subtype != kSubLactone)
        return nullptr;
    const bool first = acid->name == "1", last = acid->name == std::to_string(n);
    const bool fits = (e->subtype == kSubOn && first) || (e->subtype == kSubUron && last) ||
                      (e->subtype == kSubAr && (first || last));
    return fits ? closing : nullptr;
}

// A new oxygen bonded to the carbon of the locant, by a bond of the order.
static void AddOxygen(LigandNode& s, const std::string& carbonLocant, int order) {
    const int16_t carbon = s.FindLocant(carbonLocant, false, false);
    if (carbon < 0) return;
    const auto oxygen = static_cast<int16_t>(s.AtomCount());
    LigandNode atom("oxygen", kTypeRoot, kSubRoot, "O,x");
    s.AddComponent(atom);
    s.AddBond(carbon, oxygen, order);
}

// The acids of a sugar: the aldehyde carbon (onic), the last carbon
// (uronic) or both (aric) become carboxylic acid carbons.
static void FinishSugarAcid(LigandNode& s, int ending, int n) {
    if (ending != kSubUron) AddOxygen(s, "1", 1);
    if (ending != kSubOn) AddOxygen(s, std::to_string(n), 2);
}

void nomTree::FinishDisaccharide(LigandNode*& s) {
    LigandNode* e = s->next;
    if (!IsSugarEnder(e) || e->subtype != kSubOse) {
        s = ReplaceByAlternative(s);
        return;
    }
    s->name += e->name;
    s->type = kTypeRoot;
    s->subtype = kSubRoot;
    Remove(e);
    if (IsAnomerWord(s->prev) && s->prev->name.size() > 1) {
        // The anomer of a disaccharide is not applied: reported as discarded.
        s->name = s->prev->name + "-" + s->name;
        Remove(s->prev);
        stereoTerms.push_back(StereoObj(s->name, 1, ""));
    }
    changed = true;
}

void nomTree::FinishSugarStem(LigandNode* s, bool lForm) {
    const int n = s->HighestNumericLocant();
    LigandNode* e = s->next;
    int16_t anomeric = -1;
    if (IsRingEnding(e)) {
        const int16_t carbonyl = CarbonylCarbon(*s, n);
        if (carbonyl >= 0) anomeric = CloseAt(*s, e->value + s->NumericLocantOf(carbonyl) - 1);
    }
    const bool alditol = IsSugarEnder(e) && e->subtype == kSubItol;
    const bool glycoside = IsRingEnding(e) && e->subtype == kSubOside;
    const bool ulosonic = IsRingEnding(e) && e->subtype == kSubOn;
    const bool uronic = IsRingEnding(e) && (e->subtype == kSubUron || (e->name.size() > 10 && e->name.compare(e->name.size() - 10, 10, "uronicacid") == 0));
    if (IsSugarEnder(e) && (e->subtype == kSubOn || e->subtype == kSubUron || e->subtype == kSubAr)) {
        if (LigandNode* closing = LactoneClosingLocant(e, n)) {
            // The lactone: the acid carbon bonds to the hydroxy oxygen the
            // locant names instead of taking a hydroxy group of its own; the
            // last carbon, as the acid carbon, gives up its hydroxy oxygen
            // for a carbonyl oxygen. An aldaric acid's other end is an acid.
            const std::string acidCarbon = closing->prev->name;
            const bool atFirst = acidCarbon == "1";
            const int16_t hydroxy = atFirst ? -1 : s->FindLocant("o" + acidCarbon, false, false);
            int16_t oxygen = s->FindLocant("o" + closing->name, false, false);
            if (s->FindLocant(acidCarbon, false, false) < 0 || oxygen < 0 || closing->name == acidCarbon ||
                s->FreeHydrogens(oxygen, false) < 1 || (!atFirst && hydroxy < 0))
                throw ChemNameExceptionVerbose(2, "Could not identify locant '" + closing->name + "'");
            if (!atFirst) {
                s->RemoveAtom(hydroxy);
                AddOxygen(*s, acidCarbon, 2);
                oxygen = s->FindLocant("o" + closing->name, false, false);
            }
            if (e->subtype == kSubAr) AddOxygen(*s, atFirst ? std::to_string(n) : "1", atFirst ? 2 : 1);
            s->AddBond(s->FindLocant(acidCarbon, false, false), oxygen, 1);
            s->name += e->name + "-" + acidCarbon + "," + closing->name + "-" + closing->next->name;
            Remove(closing->next);
            Remove(closing->prev);
            Remove(closing);
            s->type = kTypeRoot;
            s->subtype = kSubRoot;
            Remove(e);
            changed = true;
            ApplyAnhydroTerms(s);
            ApplyDeoxyTerms(s, n);
            return;
        }
        FinishSugarAcid(*s, e->subtype, n);
        s->name += e->name;
        s->type = kTypeRoot;
        s->subtype = e->subtype == kSubAr ? kSubDiacid : kSubRoot;
        if (e->subtype == kSubAr) s->value = s->FindLocant(std::to_string(n), false, false);
        Remove(e);
        changed = true;
        ApplyAnhydroTerms(s);
        ApplyDeoxyTerms(s, n);
        return;
    }
    if (alditol) {
        // The alditol: the aldehyde becomes the first alcohol of the chain.
        const int16_t c1 = s->FindLocant("1", false, false);
        const int16_t o1 = s->FindLocant("o1", false, false);
        const int16_t bond = c1 >= 0 && o1 >= 0 ? s->fragment.FindBond(c1, o1) : -1;
        if (bond >= 0 && s->BondOrder(bond) == 2) s->SetBondOrder(bond, 1);
    }
    if ((IsSugarEnder(e) && e->subtype == kSubOse) || IsRingEnding(e) || alditol) {
        s->name += e->name;
        s->type = kTypeRoot;
        s->subtype = kSubRoot;
        Remove(e);
        changed = true;
        if (alditol) {
            ApplyAnhydroTerms(s);
            ApplyDeoxyTerms(s, n);
            return;
        }
    }

    // The anomer word, read past a deoxy term and its locants.
    LigandNode* t = PastThio(s->prev);
    if (IsDeoxy(t)) {
        t = t->prev;
        while (BeginsWithDigit(t))
            t = t->prev;
    }
    if (IsBetaWord(t) && IsAlphaWord(t->prev)) {
        // Both anomers: the ring is closed, the anomeric centre left open.
        if (s->RingCount() == 0) CloseAt(*s, std::min(5, n));
        s->name = t->prev->name + "," + t->name + "-" + s->name;
        Remove(t->prev);
        Remove(t);
    } else if (IsAnomerWord(t)) {
        if (anomeric < 0) anomeric = s->RingCount() == 0 ? CloseAt(*s, std::min(5, n)) : FirstBranchedRingCarbon(*s);
        if (anomeric >= 0) s->SetStereoParity(anomeric, AnomericMark(*s, anomeric, IsAlphaWord(t), lForm));
        s->name = t->name + "-" + s->name;
        Remove(t);
    }

    if (LigandNode* y = s->next; IsSuffix(y) && y->subtype == kSubYl && y->value == 1 && s->RingCount() > 0) {
        // A glycosyl group: the anomeric hydroxyl gives way to the free valence.
        if (anomeric < 0) anomeric = FirstBranchedRingCarbon(*s);
        const int16_t oxygen = anomeric >= 0 ? s->NeighbourByBond(anomeric, 8, 1, 1) : -1;
        if (oxygen >= 0) {
            s->CutAtomToFreeValences(oxygen, false);
            s->name += y->name;
            Remove(y);
            changed = true;
        }
    }

    if (glycoside) {
        // A glycoside: the anomeric hydroxyl is where the aglycone word binds.
        if (anomeric < 0) anomeric = FirstBranchedRingCarbon(*s);
        const int16_t oxygen = anomeric >= 0 ? s->NeighbourByBond(anomeric, 8, 1, 1) : -1;
        if (oxygen >= 0) s->sites.emplace(oxygen, 1);
        s->separator = ' ';
    }

    // A uronic acid's ring form: the last carbon becomes the acid carbon.
    if (uronic) FinishSugarAcid(*s, kSubUron, n);
    // A ulosonic acid's ring form: carbon 1, left with its hydroxy group
    // beside the ring's ketone carbon, becomes the acid carbon.
    if (ulosonic && anomeric >= 0 && s->NumericLocantOf(anomeric) == 2) AddOxygen(*s, "1", 2);

    ApplyAnhydroTerms(s);
    ApplyDeoxyTerms(s, n);

    if (s->RingCount() > 0) {
        s->AddLocant("a-t", s->FindLocant("1", false, false));
        s->AddLocant("a-b", s->FindLocant("2", false, false));
        s->AddLocant("a-l", s->FindLocant("3", false, false));
    }
}

// The number of oxygens bonded to an atom of a parent, or -1 without the atom.
static int OxygensOn(const LigandNode& s, int16_t atom) {
    if (atom < 0) return -1;
    int count = 0;
    for (int16_t b = 0; b < s.fragment.GetNB(); ++b) {
        const kvBond* bond = s.fragment.GetBond(b);
        if (bond->GetAtom1() != atom && bond->GetAtom2() != atom) continue;
        const int16_t other = bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
        if (s.AtomElement(other) == 8) ++count;
    }
    return count;
}

LigandNode* nomTree::DeoxyWordOf(LigandNode* s) {
    LigandNode* d = PastThio(s->prev);
    if (IsAnomerWord(d)) d = d->prev;
    for (LigandNode* q = d; q; q = q->prev) {
        if (IsDeoxy(q) && q->subtype != kSubAnhydride) return q;
        const bool substituent = q->type == kTypeRoot && q->FreeValenceCount() > 0;
        if (!IsDescriptor(q) && q->type != kTypePrefix && !substituent) break;
    }
    return nullptr;
}

// The anhydro word of a stem, written among its prefixes: the two hydroxy
// groups its locants name become one ether oxygen, the second position's
// oxygen giving way to a bond from its carbon to the first's
// (1,6-anhydro-beta-D-glucopyranose keeps the anomeric oxygen, now bonded to
// C6). Nothing without the word.
void nomTree::ApplyAnhydroTerms(LigandNode* s) {
    LigandNode* a = nullptr;
    for (LigandNode* q = PastThio(s->prev); q && !a; q = q->prev) {
        if (IsDeoxy(q) && q->subtype == kSubAnhydride) a = q;
        else if (!IsDescriptor(q) && !IsDeoxy(q) && q->type != kTypePrefix &&
                 !(q->type == kTypeRoot && q->FreeValenceCount() > 0))
            break;
    }
    if (!a) return;
    LigandNode* second = a->prev;
    LigandNode* first = second ? second->prev : nullptr;
    if (!BeginsWithDigit(first) || !BeginsWithDigit(second))
        throw ChemNameExceptionVerbose(2, "Could not identify locant for -" + a->name);
    const int16_t bridge = s->FindLocant("o" + first->name, false, false);
    const int16_t carbon = s->FindLocant(second->name, false, false);
    const int16_t gone = s->FindLocant("o" + second->name, false, false);
    if (bridge < 0 || carbon < 0 || gone < 0 || s->AtomElement(bridge) != 8 || s->NeighbourCount(bridge) != 1 ||
        s->NeighbourCount(gone) != 1 || s->fragment.FindBond(carbon, gone) < 0)
        throw ChemNameExceptionVerbose(2, "Could not find attachment candidate for -" + s->name);
    s->RemoveAtom(gone);
    const int16_t o = bridge > gone ? static_cast<int16_t>(bridge - 1) : bridge;
    const int16_t c = carbon > gone ? static_cast<int16_t>(carbon - 1) : carbon;
    s->AddBond(c, o, 1);
    s->name = first->name + "," + second->name + "-" + a->name + "-" + s->name;
    Remove(first);
    Remove(second);
    Remove(a);
    changed = true;
}

void nomTree::ApplyDeoxyTerms(LigandNode* s, int n) {
    LigandNode* d = DeoxyWordOf(s);
    if (!d) return;
    if (d->prev && d->prev->type == kTypePrefix) {
        d->name = d->prev->name + d->name;
        d->count = d->prev->value;
        Remove(d->prev);
    }
    std::string positions;
    // Takes away the hydroxyl at one position; false if there is no such carbon.
    auto takeAway = [&](const std::string& locant) {
        const int16_t carbon = s->FindLocant(locant, false, false);
        if (carbon < 0) return false;
        const int number = kvIsIntegerText(locant.c_str()) ? static_cast<int>(kvParseLong(locant.c_str())) : -1;
        const int16_t oxygen = s->FindLocant("o" + locant, false, false);
        if (number == n && oxygen >= 0) {
            s->RemoveAtom(oxygen);
        } else {
            if (oxygen < 0) throw ChemNameExceptionVerbose(2, "Could not find attachment candidate for -" + s->name);
            for (int16_t b = 0; b < s->fragment.GetNB(); ++b) {
                const kvBond* bond = s->fragment.GetBond(b);
                if (bond->GetAtom1() == oxygen || bond->GetAtom2() == oxygen) {
                    s->SetBondOrder(b, 1);
                    break;
                }
            }
            // The hydroxyl becomes a hydrogen in its place, so that the
            // carbon's mark, inverted, keeps the arrangement around it.
            s->SetAtomElement(oxygen, 1);
            s->InvertStereoParity(carbon);
        }
        positions = locant + (positions.empty() ? "" : "," + positions);
        return true;
    };
    if (!IsDescriptor(d->prev) && d->count <= 1) {
        // A lone deoxy word without a locant takes the lowest carbon that
        // bears a plain hydroxyl: carbon 2 of an aldose, carbon 1 of a ketose.
        for (int k = 1; k <= n && positions.empty(); ++k) {
            const std::string locant = std::to_string(k);
            const int16_t carbon = s->FindLocant(locant, false, false);
            if (OxygensOn(*s, carbon) == 1 && s->NeighbourByBond(carbon, 8, 1, 1) >= 0) takeAway(locant);
        }
    } else {
        for (int k = 0; k < std::max(1, d->count); ++k) {
            LigandNode* x = d->prev;
            if (!IsDescriptor(x) || !takeAway(x->name)) break;
            Remove(x);
        }
    }
    // A deoxy word with a position the sugar does not have would leave the
    // sugar as it was under a name that says otherwise.
    if (positions.empty()) throw ChemNameExceptionVerbose(2, "Could not find attachment candidate for -" + s->name);
    s->name = positions + "-" + d->name + "-" + s->name;
    Remove(d);
    changed = true;
}
