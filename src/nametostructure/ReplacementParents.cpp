// Parents named by replacing skeletal carbons with heteroatoms: the
// Hantzsch-Widman rings (a stem of the ring size and saturation after its
// heteroatom prefixes: oxazole, 1,3-thiazolidine, azepine) and replacement
// ("a") prefixes before any parent (silacyclohexane, 7-oxabicyclo[2.2.1]
// heptane, 2,5,8-trioxanonane).
#include <cctype>

#include "core/kvText.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool InElements(int element, std::initializer_list<int> elements) {
    for (const int e : elements)
        if (e == element) return true;
    return false;
}

// Five ring atoms, or a bicyclic ring of nine: the size where a second
// heteroatom without a locant goes to position 3 (oxazole, thiazole).
bool IsAzoleSize(LigandNode& r) {
    return r.AtomCount() == 5 || (r.AtomCount() == 9 && !r.IsMonocycle());
}

bool IsHeterocycleOrOline(const LigandNode* r) {
    return r->subtype == kSubHeterocyc || r->subtype == kSubOline;
}

// The number of heteroatoms the replacement prefixes before the stem give.
int ReplacementCount(LigandNode* stem) {
    int n = 0;
    LigandNode* earliest = nullptr;
    for (LigandNode* p = stem->prev; IsReplacement(p); p = p->prev) {
        n += p->count;
        earliest = p;
    }
    if (earliest && earliest->count == 1 && IsMultiplier(earliest->prev)) n += earliest->prev->value - 1;
    return n;
}

// The reading of the word with the given type, or none.
const nomToken* ReadingOfType(nomConverter& lexicon, const std::string& word, int type) {
    for (const nomToken* t = lexicon.FindExact(word); t; t = lexicon.FindAlternative(t))
        if (t->type == type) return t;
    return nullptr;
}

} // namespace

LigandNode* nomTree::ReplaceByReadings(LigandNode* w, std::initializer_list<const nomToken*> readings) {
    LigandNode* after = w;
    for (const nomToken* reading : readings) {
        auto* made = new LigandNode(*reading);
        if (after == w) made->separator = w->separator;
        InsertAfter(made, after);
        after = made;
    }
    Remove(w);
    changed = true;
    return after;
}

// The class word azine joined to a heteroatom prefix or a multiplier is the
// prefix az and the six-membered stem ine (1,2-oxazine, 2H-1,4-benzothiazine,
// 1,2,4-triazine): the word matcher takes the longest word at each place.
void nomTree::SplitAzineWords() {
    if (!lexicon) return;
    for (LigandNode* w = root; w; w = w->next) {
        if (w->subtype != kSubAzine || w->separator == ' ' || (w->name != "azine" && w->name != "azin")) continue;
        if (!IsReplacement(w->prev) && !IsMultiplier(w->prev)) {
            // The elided stem is no word of its own.
            if (w->name == "azin") w->type = kTypeUnknown;
            continue;
        }
        // The saturated stem written azinan before a suffix (1,3-oxazinan-2-one).
        LigandNode* an = w->name == "azin" && IsSuffix(w->next) && w->next->name == "an" ? w->next : nullptr;
        const nomToken* az = ReadingOfType(*lexicon, "az", kTypeReplacement);
        const nomToken* ine = ReadingOfType(*lexicon, an ? "inane" : "ine", kTypeHeterocyc);
        if (!az || !ine) return;
        if (an) Remove(an);
        w = ReplaceByReadings(w, {az, ine});
    }
    // So are the retained oxazole and thiazole after another heteroatom
    // prefix, or after di with the ring's numeric locants before it: their
    // prefix, az and the five-membered stem (1,4,2-oxathiazole,
    // 1,4,2-dioxazole, 1,3,4-oxathiazolidine; not the two components of
    // benzo[1,2-d:4,5-d']dithiazole).
    for (LigandNode* w = root; w; w = w->next) {
        const bool multiplied = IsMultiplier(w->prev) && w->prev->name == "di" && IsNumberLocant(w->prev->prev, 4);
        if (!IsRootLike(w) || w->separator == ' ' || (!IsReplacement(w->prev) && !multiplied)) continue;
        const bool oxa = w->name.rfind("oxaz", 0) == 0, thia = w->name.rfind("thiaz", 0) == 0;
        if (!oxa && !thia) continue;
        const std::string ending = w->name.substr(oxa ? 4 : 5);
        if (ending != "ole" && ending != "ol" && ending != "olidine" && ending != "olidin") continue;
        const nomToken* first = ReadingOfType(*lexicon, oxa ? "oxa" : "thia", kTypeReplacement);
        const nomToken* az = ReadingOfType(*lexicon, "az", kTypeReplacement);
        const nomToken* stem = ReadingOfType(*lexicon, ending == "ol" ? "ole" : ending, kTypeHeterocyc);
        if (!first || !az || !stem) return;
        w = ReplaceByReadings(w, {first, az, stem});
    }
    // So is the retained azepane (and its stems) after another heteroatom
    // prefix or after di with the ring's locants: 1,4-diazepan-1-yl is one
    // ring, not two azepanyl groups.
    for (LigandNode* w = root; w; w = w->next) {
        const bool multiplied = IsMultiplier(w->prev) && w->prev->name == "di" && IsNumberLocant(w->prev->prev, 4);
        if (!IsRootLike(w) || w->separator == ' ' || (!IsReplacement(w->prev) && !multiplied)) continue;
        if (w->name.rfind("azep", 0) != 0) continue;
        const std::string ending = w->name.substr(2);
        if (ending != "epane" && ending != "epan" && ending != "epine" && ending != "epin") continue;
        const nomToken* az = ReadingOfType(*lexicon, "az", kTypeReplacement);
        const nomToken* stem = ReadingOfType(*lexicon, ending, kTypeHeterocyc);
        if (!az || !stem) return;
        w = ReplaceByReadings(w, {az, stem});
    }
    // So are the retained saturated rings of one oxygen or sulfur (thiolane,
    // oxolane, thiane, oxane) counted by a multiplier after another
    // heteroatom prefix: the multiplier counts their heteroatom, which is
    // the prefix thi or ox before the stem (1,2,5-oxadithiolane,
    // 1,2,5-thiadioxolane, 1,2,5-oxadithiane).
    for (LigandNode* w = root; w; w = w->next) {
        if (!IsRootLike(w) || w->separator == ' ' || !IsMultiplier(w->prev) || w->prev->value < 2 ||
            !IsReplacement(w->prev->prev))
            continue;
        const bool thi = w->name.rfind("thi", 0) == 0, ox = w->name.rfind("ox", 0) == 0;
        if (!thi && !ox) continue;
        std::string ending = w->name.substr(thi ? 3 : 2);
        if (ending == "olan" || ending == "an") ending += "e";
        if (ending != "olane" && ending != "ane") continue;
        const nomToken* prefix = ReadingOfType(*lexicon, thi ? "thi" : "ox", kTypeReplacement);
        const nomToken* stem = ReadingOfType(*lexicon, ending, kTypeHeterocyc);
        if (!prefix || !stem) return;
        w = ReplaceByReadings(w, {prefix, stem});
    }
}

void nomTree::BuildHeteromonocycles() {
    SplitAzineWords();
    // The stem ole loses its e before a suffix, so heteroatom prefixes and
    // then ol with more of the word after it name the five-membered ring
    // (1,3,4-oxadiazol-2-amine).
    for (LigandNode* o = root; o; o = o->next) {
        if (!IsSuffix(o) || o->name != "ol" || !IsReplacement(o->prev) || !o->next) continue;
        if (!IsLocant(o->next) && !IsSuffix(o->next)) continue;
        const nomToken* stem = lexicon ? lexicon->FindExact("ole") : nullptr;
        if (!stem || stem->type != kTypeHeterocyc) break;
        o = ReadAs(o, *stem);
    }
    // The word matcher reads thiol there as the suffix: after a heteroatom
    // prefix, or after di with the ring's locants and no parent before them,
    // it is the prefix thi and that stem (1,3-dithiol-2-one,
    // 1,3-oxathiol-2-ylidene; not propane-1,3-dithiol).
    for (LigandNode* o = root; o && lexicon; o = o->next) {
        if (!IsSuffix(o) || o->name != "thiol" || !o->next || (!IsLocant(o->next) && !IsSuffix(o->next))) continue;
        LigandNode* locant = IsMultiplier(o->prev) && o->prev->name == "di" && IsNumberLocant(o->prev->prev, 4)
                                 ? o->prev->prev
                                 : nullptr;
        if (!IsReplacement(o->prev) && (!locant || (IsRootLike(locant->prev) && !IsSubstituent(locant->prev))))
            continue;
        const nomToken* thi = ReadingOfType(*lexicon, "thi", kTypeReplacement);
        const nomToken* stem = ReadingOfType(*lexicon, "ole", kTypeHeterocyc);
        if (!thi || !stem) break;
        auto* prefix = new LigandNode(*thi);
        auto* ring = new LigandNode(*stem);
        prefix->separator = o->separator;
        InsertAfter(prefix, o);
        InsertAfter(ring, prefix);
        Remove(o);
        o = ring;
        changed = true;
    }
    for (LigandNode* h = root; h; h = h->next) {
        if (!IsHeterocycleLike(h)) continue;
        const int n = ReplacementCount(h);
        if (n == 0) {
            h = ReplaceByAlternative(h);
            continue;
        }
        LigandNode* r1 = h->prev;
        const bool fuser = IsOpFuser(h);
        if (h->AtomCount() == 6) {
            const int element = r1->AtomCount() > 0 ? r1->AtomElement(0) : 0;
            const auto special = [&](const char* key) {
                const nomToken* entry = lexicon ? lexicon->FindExact(key) : nullptr;
                if (!entry) return false;
                auto* made = new LigandNode(*entry);
                made->name = r1->name + h->name;
                made->separator = h->separator;
                InsertAfter(made, h);
                Remove(r1);
                Remove(h);
                h = made;
                changed = true;
                return true;
            };
            if (InElements(element, {7, 14, 32, 50, 82})) {
                if (h->subtype == kSubIne && n == 1 && r1->name == "az" && special("special-azine")) continue;
                if (h->subtype == kSubIne && n > 1) {
                    h->subtype = kSubHeterocyc;
                } else if (h->subtype != kSubIne && h->subtype != kSubInane) {
                    h = ReplaceByAlternative(h);
                    continue;
                }
            } else if (InElements(element, {8, 16, 34, 52, 80, 83})) {
                if (h->subtype != kSubIne && h->subtype != kSubAne && !fuser) {
                    h = ReplaceByAlternative(h);
                    continue;
                }
                if (h->subtype == kSubIne && n == 1 && r1->name == "ox" && special("special-oxine")) continue;
                LigandNode* before = r1->prev;
                if (n > 1 && IsReplacement(before) && r1->FreeHydrogens(0, false) == 2 &&
                    before->FreeHydrogens(0, false) == 4) {
                    h = ReplaceByAlternative(h);
                    continue;
                }
                h->subtype = kSubHeterocyc;
            } else if (!(element == 15 && r1->subtype == kSubPhosphor && h->subtype == kSubIne) &&
                       h->subtype != kSubInine && h->subtype != kSubInane) {
                h = ReplaceByAlternative(h);
                continue;
            }
        }
        if (!fuser) {
            h->type = kTypeRoot;
            changed = true;
        }
        if (n == 1) {
            LigandNode* g = IsNumberLocant(r1->prev, 4) && IsLambda(r1->prev->prev) ? r1->prev->prev : nullptr;
            const int lambda = g ? TakeLambdaNumber(g) : 0;
            h->ReplaceAtom(*r1, "", lambda);
            if (h->subtype == kSubHeterocyc) h->subtype = kSubRoot;
            h->name = r1->name + h->name;
            Remove(r1);
            if (g) {
                h->name = g->name + "-" + h->name;
                Remove(g);
            }
        }
    }
    // A ring the lexicon names whole (thiomorpholine, thiolane) takes the
    // lambda terms written before it as a built ring does.
    // So does a parent hydride of one atom the lexicon names whole after a term written as one
    // word (lambda4-sulfane, lambda6-sulfanone).
    const auto joinedTerm = [](const LigandNode* l) {
        return IsLocant(l) && l->name.size() >= 2 && l->name[0] == 'l' &&
               std::isdigit(static_cast<unsigned char>(l->name[1]));
    };
    for (LigandNode* q = root; q; q = q->next)
        if (q->type == kTypeRoot && q->AtomCount() > 0 &&
            ((IsNumberLocant(q->prev, 4) && IsLambda(q->prev->prev)) || (q->AtomCount() == 1 && joinedTerm(q->prev)))) {
            ApplyLambdaLocants(q);
            changed = true;
        }
}

// Replacement prefixes before a ring the lexicon names whole with its one heteroatom at 1
// (thiolane, thiane), with one locant more than the prefixes replace: the last locant is
// the ring's own heteroatom's, in the order the prefixes and the ring's element are cited
// (1,3,2-dioxathiolane: oxygens at 1 and 3, the sulfur at 2). The ring is numbered so, and
// that locant leaves the list.
void nomTree::RenumberForLastLocant(LigandNode* a, LigandNode* r) {
    if (!IsRootLike(r) || r->subtype != kSubRoot || !r->IsMonocycle() || r->RingCount() != 1) return;
    int hetero = 0;
    for (int16_t atom = 0; atom < r->AtomCount(); ++atom)
        hetero += r->AtomElement(atom) != 6;
    const int16_t own = r->FindLocant("1", false, false);
    if (hetero != 1 || own < 0 || r->AtomElement(own) == 6) return;
    int replaced = 0;
    for (const LigandNode* n = a; n != r; n = n->next) {
        if (!IsReplacement(n)) return;
        replaced += n->count;
    }
    std::vector<LigandNode*> run;
    for (LigandNode* l = a->prev; IsLocant(l) && l->separator != ' '; l = l->prev)
        run.insert(run.begin(), l);
    if (static_cast<int>(run.size()) != replaced + 1) return;
    const int size = r->AtomCount();
    std::vector<int> numbers;
    for (const LigandNode* l : run) {
        if (!kvIsIntegerText(l->name.c_str())) return;
        numbers.push_back(static_cast<int>(kvParseLong(l->name.c_str())));
        if (numbers.back() < 1 || numbers.back() > size) return;
    }
    const int last = numbers.back();
    if (last == 1) return;
    std::vector<std::pair<std::string, int16_t>> renamed;
    for (int k = 1; k <= size; ++k) {
        const int16_t atom = r->FindLocant(std::to_string(k), false, false);
        if (atom < 0) return;
        renamed.emplace_back(std::to_string((k - 1 + last - 1) % size + 1), atom);
    }
    for (int k = 1; k <= size; ++k)
        r->RemoveLocantName(std::to_string(k));
    for (const auto& [text, atom] : renamed)
        r->AddLocant(text, atom);
    r->name = run.back()->name + "-" + r->name;
    Remove(run.back());
    changed = true;
}

// The number after the lambda term g joins its text ("1" "l" "6" becomes
// "1l6"; a locant other than 1 stays for the replacement it names).
int nomTree::TakeLambdaNumber(LigandNode* g) {
    LigandNode* number = g->next;
    const int lambda = static_cast<int>(kvParseLong(number->name.c_str()));
    g->name += number->name;
    Remove(number);
    if (IsLocant(g->prev) && g->prev->name == "1") {
        g->name = "1" + g->name;
        Remove(g->prev);
    }
    return lambda;
}

void nomTree::ApplyReplacementPrefixes() {
    for (LigandNode* a = root; a;) {
        if (!IsReplacement(a)) {
            a = a->next;
            continue;
        }
        LigandNode* r = NextParent(a, false);
        if (!r) return;
        if (IsInfix(r) || r->type == kTypeYlene) {
            a->type = kTypeRoot;
            a->NameChainEnd(static_cast<int16_t>(a->AtomCount() - 1));
            changed = true;
            a = a->next;
            continue;
        }
        RenumberForLastLocant(a, r);
        LigandNode* l = LocantBefore(a, r, 0, true);
        if (l && IsHeterocycleOrOline(r) && IsLocant(l->next) && IsReplacement(l->next->next) && IsAzoleSize(*r) &&
            r->next && ((IsMultiplier(r->next) && r->next->value == 2) || r->next->count == 2))
            l = nullptr;
        while (IsReplacement(a)) {
            for (; a->count > 0; --a->count) {
                if (IsHeterocycleOrOline(r) && !l) {
                    const bool third = IsAzoleSize(*r) && r->AtomElement(0) != 6 && r->AtomElement(2) == 6;
                    r->ReplaceAtom(*a, third ? "3" : "", 0);
                } else {
                    const bool lambda = l && IsLambda(l->next) && IsNumberLocant(l->next->next, 4);
                    r->ReplaceAtom(*a, l ? l->name : "", lambda ? static_cast<int>(kvParseLong(l->next->next->name.c_str())) : 0);
                    if (lambda) {
                        l->name += l->next->name + l->next->next->name;
                        Remove(l->next->next);
                        Remove(l->next);
                    }
                }
                r->name = a->name + "-" + r->name;
                if (l) {
                    r->name = l->name + "-" + r->name;
                    LigandNode* next = l->next;
                    Remove(l);
                    l = IsLocant(next) ? next : nullptr;
                }
            }
            if (!IsReplacement(r->prev) && r->AtomCount() == 9 && !r->IsMonocycle() && r->subtype == kSubOline)
                r->subtype = kSubRoot;
            LigandNode* next = a->next;
            Remove(a);
            changed = true;
            a = next;
        }
        if (r->subtype == kSubHeterocyc || (r->AtomCount() == 9 && !r->IsMonocycle() && r->subtype == kSubOline))
            r->subtype = kSubRoot;
        // A lambda term written before the heteroatoms' locants names an atom
        // of the ring they built (2lambda5-1,3,2-diazaphosphinine).
        if (IsNumberLocant(r->prev, 4) && IsLambda(r->prev->prev)) ApplyLambdaLocants(r);
    }
}
