// Functional-class words written after a whole acid name take the place of
// its acid hydroxy groups: "hexanoic acid amide" is hexanamide, "acetic acid
// dimethylamide" N,N-dimethylacetamide, "adipic acid diamide" the diamide and
// "benzoic acid chloride" benzoyl chloride. Read as suffixes and counter-ions
// of the acid's parent, such words would land on its carbons instead.
#include "nametostructure/AcidClassWords.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The words that put a nitrogen group in the place of an acid hydroxy group,
// with that group written alone (its first atom the nitrogen that bonds).
struct AmideWord {
    const char* name;
    const char* group;
};
constexpr AmideWord kAmideWords[] = {
    {"amide", "N,x"},
    {"hydrazide", "N,x,N,x"},
    {"anilide", "N,x,c1ccccc1,x"},
};

const AmideWord* AmideWordOf(const LigandNode* n) {
    if (!n || !IsSuffix(n)) return nullptr;
    for (const AmideWord& word : kAmideWords)
        if (n->name == word.name) return &word;
    return nullptr;
}

bool IsAmideWord(const LigandNode* n) { return AmideWordOf(n) != nullptr; }

bool IsAcidHalideWord(const LigandNode* n) {
    if (!n || !IsCounterion(n) || n->AtomCount() != 1 || n->freeValences.size() != 1) return false;
    const int element = n->AtomElement(0);
    return element == 9 || element == 17 || element == 35 || element == 53;
}

// The node that ends the acid's name: the word before the class word's own
// word, whose text ends in "acid" (acetic acid, the oic acid ending).
LigandNode* AcidBefore(LigandNode* word) {
    LigandNode* first = word;
    while (first->separator != ' ' && first->prev)
        first = first->prev;
    LigandNode* acid = first->prev;
    return acid && first->separator == ' ' && EndsWith(acid->name, "acid") ? acid : nullptr;
}

// The one root-like node that a part transformed alone came to, or none.
LigandNode* OnlyRoot(nomTree& part) {
    LigandNode* n = part.root;
    if (!n || n->next || !IsRootLike(n)) return nullptr;
    part.MergeAmbigs(n);
    return n;
}

// The amine whose nitrogen the amide word names: the class word with its
// groups read as an amine (dimethylamide as dimethylamine), or the word's own
// group when it stands alone (amide, hydrazide, anilide). N locants before
// the groups say only that they sit on the nitrogen, which an amine word
// says itself.
std::unique_ptr<nomTree> AmineOfAmideWord(nomTree& word) {
    auto amine = std::make_unique<nomTree>(word.DeepCopy());
    bool primed = false; // N' of a hydrazide: the nitrogen away from the acid
    while (amine->root && IsLocant(amine->root) && (amine->root->name == "n" || amine->root->name == "n'")) {
        primed = primed || amine->root->name == "n'";
        amine->Remove(amine->root);
    }
    LigandNode* last = amine->Last();
    if (!last) return nullptr;
    const AmideWord* kind = AmideWordOf(last);
    if (last == amine->root && kind) {
        amine->Clear();
        amine->Append(new LigandNode(kind->name, kTypeRoot, kSubRoot, kind->group));
    } else if (!kind || (std::string(kind->name) != "amide" && std::string(kind->name) != "hydrazide")) {
        return nullptr;
    } else {
        // The groups of a hydrazide word are the hydrazine's (isopropylidene
        // hydrazide: the acid takes the first nitrogen that keeps a hydrogen).
        const bool hydrazide = std::string(kind->name) == "hydrazide";
        const char* parent = hydrazide ? "hydrazine" : "amine";
        const nomToken* reading = amine->lexicon ? amine->lexicon->FindExact(parent) : nullptr;
        if (!reading) return nullptr;
        amine->ReadAs(last, *reading)->count = 1;
        amine->root->separator = ' ';
        amine->Transform();
        // Groups on N' leave the other nitrogen, the one with more
        // hydrogens, to the acid (benzoic acid N'-phenylhydrazide).
        LigandNode* h = amine->root;
        if (hydrazide && primed && h && !h->next) {
            int16_t best = -1;
            for (int16_t a = 0; a < h->AtomCount(); ++a)
                if (h->AtomElement(a) == 7 && h->AtomCharge(a) == 0 &&
                    (best < 0 || h->FreeHydrogens(a, false) > h->FreeHydrogens(best, false)))
                    best = a;
            if (best >= 0 && h->FreeHydrogens(best, false) > 0) h->SetLocant("n", best);
        }
    }
    return amine;
}

// The primes of an N locant (0 for N, 1 for N' ...), or -1 for another word.
int NitrogenPrimes(const LigandNode* n) {
    if (!n || !IsLocant(n) || n->name.empty() || n->name[0] != 'n') return -1;
    for (size_t i = 1; i < n->name.size(); ++i)
        if (n->name[i] != '\'') return -1;
    return static_cast<int>(n->name.size()) - 1;
}

// Groups written before the acid's name with N locants name the nitrogens of
// the amide word after it: "N,N'-dihexyl-...-dicarboxylic acid diamide" has a
// hexyl on each nitrogen, N the first amide's and N' the second's. Taken out
// of the acid's words, they are returned as one list of groups for each
// amide; none when the name starts otherwise or a locant names no amide.
std::vector<std::vector<LigandNode*>> TakeNitrogenGroups(nomTree& acid, int amides) {
    std::vector<std::vector<LigandNode*>> groups(amides);
    std::vector<LigandNode*> taken;
    LigandNode* n = acid.root;
    while (NitrogenPrimes(n) >= 0) {
        LigandNode* first = n;
        std::vector<int> primes;
        for (; NitrogenPrimes(n) >= 0; n = n->next)
            primes.push_back(NitrogenPrimes(n));
        LigandNode* kis = IsMultiplier(n) ? n : nullptr;
        LigandNode* group = kis ? n->next : n;
        // A bracketed group counted by bis, tris ... (N,N'-bis-(2-hydroxy-ethyl)) holds its count.
        const bool countedGroup = !kis && group && group->subtype == kSubClosed && group->count > 1;
        const int copies = kis ? kis->value : countedGroup ? group->count : 1;
        if (!group || !group->next || IsLocant(group) || IsMultiplier(group) || group->separator == ' ' ||
            copies != static_cast<int>(primes.size()))
            return {};
        for (const int p : primes) {
            if (p >= amides) return {};
            groups[p].push_back(group);
        }
        for (LigandNode* t = first; t != group->next; t = t->next)
            taken.push_back(t);
        n = group->next;
    }
    // Further on, a locant run that mixes carbon and N locants ("2-oxo-1,2,N-triphenyl-...
    // acid amide"): its N locants name the amide's nitrogen, the others stay on the acid with a
    // multiplier that counts one group less for each N locant. A run of N locants alone there
    // ("2-oxo-N-phenyl-") is taken whole.
    for (LigandNode* m = n; m;) {
        if (!IsLocant(m)) {
            m = m->next;
            continue;
        }
        LigandNode* first = m;
        std::vector<int> primes;
        int others = 0;
        for (; IsLocant(m); m = m->next) {
            if (NitrogenPrimes(m) >= 0)
                primes.push_back(NitrogenPrimes(m));
            else
                ++others;
        }
        LigandNode* kis = IsMultiplier(m) ? m : nullptr;
        LigandNode* group = kis ? m->next : m;
        const int copies = kis ? kis->value : 1;
        if (primes.empty() || !group || IsLocant(group) || IsMultiplier(group) || !IsRootLike(group) ||
            group->separator == ' ' || copies != static_cast<int>(primes.size()) + others)
            continue;
        for (const int p : primes) {
            if (p >= amides) return {};
            groups[p].push_back(group);
        }
        for (LigandNode* t = first; t != m; t = t->next)
            if (NitrogenPrimes(t) >= 0 || others == 0) taken.push_back(t);
        if (others == 0) {
            if (kis) taken.push_back(kis);
            taken.push_back(group);
        } else if (kis && others == 1) {
            taken.push_back(kis);
        } else if (kis) {
            static const char* const kNames[] = {"",      "",     "di",    "tri", "tetra",
                                                 "penta", "hexa", "hepta", "octa"};
            kis->value = others;
            if (others < 9) kis->name = kNames[others];
        }
        m = group->next;
    }
    if (taken.empty()) return {};
    for (std::vector<LigandNode*>& list : groups)
        for (LigandNode*& g : list) {
            g = new LigandNode(*g);
            g->count = 1;
        }
    for (LigandNode* t : taken)
        acid.Remove(t);
    return groups;
}

// The class word that names one nitrogen, with the groups the N locants put
// on it written before it ("methyl" "amide").
nomTree NitrogenWord(const nomTree& word, std::vector<LigandNode*>& groups) {
    nomTree one = word.DeepCopy();
    LigandNode* amide = one.root;
    amide->count = 1;
    for (LigandNode* g : groups) {
        one.InsertBefore(g, amide);
        amide->separator = '-';
    }
    groups.clear();
    return one;
}

// The nitrogen of the amine that bonds to the acid: the one its N locant names, also where
// its groups hold nitrogens with hydrogens of their own ((2-methylamino-ethyl)-amide,
// (2-carbamoyl-ethyl)-amide), else the first nitrogen that keeps a hydrogen (the
// hydrazine's of a hydrazide).
int16_t AmineNitrogen(LigandNode* amine) {
    const auto named = amine->locants.find("n");
    if (named != amine->locants.end()) {
        const int16_t a = named->second;
        if (amine->fragment.IsValidAtomIndex(a) && amine->AtomElement(a) == 7 && amine->AtomCharge(a) == 0 &&
            amine->FreeHydrogens(a, false) > 0)
            return a;
    }
    for (int16_t a = 0; a < amine->AtomCount(); ++a)
        if (amine->AtomElement(a) == 7 && amine->AtomCharge(a) == 0 && amine->FreeHydrogens(a, false) > 0) return a;
    return -1;
}

// One acid hydroxy group of the acid exchanged for the group: the oxygen is
// cut out, its carbon keeps a site, and the group bonds there by its free
// valence.
bool ReplaceAcidHydroxyl(LigandNode* acid, LigandNode& group) {
    const kvSet hydroxyls = acid->AcidHydroxyls();
    const int16_t oxygen = hydroxyls.FirstMember();
    if (oxygen < 0) return false;
    acid->sites.clear();
    acid->CutAtomToFreeValences(oxygen, true);
    acid->AttachSubstituent(group, "", false);
    return true;
}

} // namespace

bool JoinAcidClassWord(nomTree& tree) {
    LigandNode* word = tree.Last();
    const bool amide = IsAmideWord(word);
    if (!amide && !IsAcidHalideWord(word)) return false;
    LigandNode* end = AcidBefore(word);
    if (!end || (!amide && end->next != word)) return false;
    int count = word->count;
    // bis before a counted group of the amide word counts the amide groups (adipic acid
    // bis-dimethylamide: two dimethylamide groups); bis before one group is that group's count
    // (bis-methylamide is the N,N-dimethylamide).
    const LigandNode* kis = end->next;
    // So does bis before the bracketed amide word (bis(methylamide)).
    const bool countingKis = amide && count == 1 && kis && IsMultiplier(kis) && kis->subtype == kSubKis &&
                             kis->value >= 2 && kis->next;
    const bool countedAmides =
        countingKis && ((IsMultiplier(kis->next) && kis->next->subtype != kSubKis && kis->next->value >= 2) ||
                        (kis->next->separator == '(' && word->endsBracket));

    // Both parts are converted as copies, so that a name that is not of
    // this form goes on unchanged.
    nomTree classPart = tree.SplitAfter(end);
    nomTree acidPart = tree.SplitAfter(nullptr);
    nomTree acidCopy = acidPart.DeepCopy();
    std::vector<std::vector<LigandNode*>> onNitrogens;
    // The words that name the amide groups (without the bis that counts them).
    nomTree amideWords = classPart.DeepCopy();
    if (countedAmides) {
        count = amideWords.root->value;
        amideWords.Remove(amideWords.root);
    }
    if (amide && classPart.root == word) onNitrogens = TakeNitrogenGroups(acidCopy, count);
    // One amine for all the amide groups, or one for each when N locants
    // give them groups of their own.
    std::vector<std::unique_ptr<nomTree>> amines;
    if (onNitrogens.empty()) {
        amines.push_back(amide ? AmineOfAmideWord(amideWords) : nullptr);
    } else {
        for (std::vector<LigandNode*>& groups : onNitrogens) {
            nomTree one = NitrogenWord(amideWords, groups);
            amines.push_back(AmineOfAmideWord(one));
        }
    }
    acidCopy.Transform();
    LigandNode* acid = OnlyRoot(acidCopy);
    std::vector<LigandNode*> groups;
    std::vector<int16_t> nitrogens;
    for (std::unique_ptr<nomTree>& amine : amines) {
        LigandNode* group = amide ? (amine ? OnlyRoot(*amine) : nullptr) : classPart.root;
        groups.push_back(group);
        nitrogens.push_back(amide && group ? AmineNitrogen(group) : int16_t(0));
    }
    LigandNode* group =
        std::find(groups.begin(), groups.end(), nullptr) == groups.end() ? groups[0] : nullptr;
    const int16_t nitrogen = *std::min_element(nitrogens.begin(), nitrogens.end());
    int hydroxyls = 0;
    if (acid) {
        const kvSet set = acid->AcidHydroxyls();
        for (int16_t a = set.FirstMember(); a >= 0; a = set.NextMember(a))
            ++hydroxyls;
    }
    std::string written;
    for (LigandNode* n = classPart.root; n; n = n->next)
        written += n->name + (IsLocant(n) && n->next && !IsLocant(n->next) ? "-" : "");
    // An acid with too few hydroxy groups for the word would otherwise put
    // the word's groups on its carbons.
    if (acid && hydroxyls > 0 && hydroxyls < count)
        throw ChemNameException(0, std::to_string(count) + " " + word->name + " groups named for an acid with " +
                                       std::to_string(hydroxyls) + " hydroxy group" + (hydroxyls > 1 ? "s" : ""));
    if (!acid || !group || nitrogen < 0 || hydroxyls < count) {
        tree.AppendTree(acidPart);
        tree.AppendTree(classPart);
        return false;
    }

    for (int k = 0; k < count; ++k) {
        const size_t one = amines.size() > 1 ? static_cast<size_t>(k) : 0;
        LigandNode copy(*groups[one]);
        copy.freeValences.clear();
        copy.sites.clear();
        copy.count = 1;
        if (amide) {
            copy.ClearLocantNames();
            copy.AddFreeValence(nitrogens[one], 1);
        } else {
            copy.AddFreeValence(0, 1);
        }
        if (!ReplaceAcidHydroxyl(acid, copy)) break;
    }
    acid->name += " " + written;
    tree.AppendTree(acidCopy);
    tree.changed = true;
    return true;
}
