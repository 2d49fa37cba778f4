// Ester groups of a polybasic acid written with locants: "1-ethyl 4-methyl
// succinate", "1,5-dimethyl citrate". Each locant names an acid group of the
// anion (its carbon, or the oxygen itself), and the group bonds to that
// group's ester oxygen. Without locants the groups go on the first acid
// oxygens as for any ester; locants of counted groups that name no acid
// group are an error, not groups placed elsewhere.
#include <algorithm>
#include <string>
#include <vector>

#include "core/kvCTab.h"
#include "nametostructure/AcidReadings.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// One word before the acid: its locants, the multiplier's count and the
// group they place.
struct EsterWord {
    LigandNode* first = nullptr;
    std::vector<LigandNode*> locants;
    int count = 1;
    LigandNode* group = nullptr;
};

bool IsEsterGroup(const LigandNode* n) {
    return IsRootLike(n) && IsSubstituent(n) && n->freeValences.size() == 1 && n->FirstFreeValenceOrder() == 1;
}

// The hydrogen word of an acid salt (ethyl hydrogen succinate): it names
// the acid groups left, not one that a locant places.
bool IsHydrogenWord(const LigandNode* n) {
    return IsRootLike(n) && n->AtomCount() == 1 && n->AtomElement(0) == 1 && n->separator == ' ';
}

// The word that ends in `last`, when it is locants, an optional multiplier
// and a group; locants that are not numbers (O-, N-) leave it to the other
// steps.
// An element locant of an acid oxygen or sulfur (O, O', S).
bool IsChalcogenLocant(const LigandNode* n) {
    return IsLocant(n) && n->name.size() >= 1 && (n->name[0] == 'o' || n->name[0] == 's') &&
           n->name.find_first_not_of('\'', 1) == std::string::npos;
}

bool ReadEsterWord(LigandNode* last, EsterWord& word) {
    if (!IsEsterGroup(last) || last->separator == ' ') return false;
    word = EsterWord{};
    word.group = last;
    // A bracketed group keeps the count of its multiplier (O,O'-bis(2-ethylhexyl)).
    if (last->count > 1) word.count = last->count;
    LigandNode* n = last->prev;
    if (IsMultiplier(n)) {
        if (n->separator == ' ') return false;
        word.count = n->value;
        n = n->prev;
    }
    for (; IsLocant(n); n = n->prev) {
        if (!IsDigitLocant(n) && !IsChalcogenLocant(n)) return false;
        word.locants.insert(word.locants.begin(), n);
        word.first = n;
        if (n->separator == ' ') break;
    }
    if (!word.first || (word.first->prev && word.first->separator != ' ')) return false;
    return static_cast<int>(word.locants.size()) == word.count;
}

// The distinct acid oxygens of the anion that take a group.
int SiteAtoms(const LigandNode& acid) {
    int atoms = 0;
    int16_t last = -1;
    for (const auto& [atom, n] : acid.sites)
        if (atom != last) {
            ++atoms;
            last = atom;
        }
    return atoms;
}

void BondEsterGroup(LigandNode* acid, LigandNode* group, int16_t oxygen) {
    static const std::string kTarget = "~ester";
    LigandNode piece(static_cast<const nomToken&>(*group));
    piece.count = 1;
    acid->SetLocant(kTarget, oxygen);
    acid->AttachSubstituent(piece, kTarget, false);
    acid->RemoveLocantName(kTarget);
    const auto site = acid->sites.find(oxygen);
    if (site != acid->sites.end()) acid->sites.erase(site);
}

bool IsPolybasicAnion(LigandNode* n) {
    return IsRootLike(n) && !IsSubstituent(n) && SiteAtoms(*n) >= 2;
}

// The acid oxygen a locant names: the site itself or beside the named
// atom, or, for a ring atom that carries the acid group (benzene-1,2-
// dicarboxylate), the site of that group; -1 when none.
int16_t SiteOfLocant(LigandNode* acid, const std::string& locant) {
    const int16_t atom = acid->FindLocant(locant, true, false);
    if (atom < 0) return -1;
    if (acid->IsSite(atom)) return atom;
    if (acid->FreeHydrogens(atom, false) > 0) return -1;
    int16_t found = -1;
    const kvCTab* table = acid->fragment.GetCTab(kvErr_Discard, kvErr_Discard, false, nullptr);
    for (int j = 0; table && j < table->NumNeighbours(atom); ++j) {
        const int16_t centre = table->NeighbourAtom(atom, j);
        for (int k = 0; k < table->NumNeighbours(centre); ++k) {
            const int16_t o = table->NeighbourAtom(centre, k);
            if (o == atom || !acid->IsSite(o)) continue;
            if (found >= 0 && found != o) return -1;
            found = o;
        }
    }
    return found;
}

// The acid word that starts at `start`, converted on its own when it is
// more than a finished anion (butane + dioate); the anion in its place, or
// none. A free acid (butanedioic acid, before its ester word) takes its acid
// oxygens as the sites.
LigandNode* AcidOfWord(nomTree& tree, LigandNode* start, bool freeAcid) {
    auto sitesOf = [freeAcid](LigandNode* n) {
        if (freeAcid && IsRootLike(n) && !IsSubstituent(n) && n->sites.empty()) {
            const kvSet oxygens = n->AcidHydroxyls();
            for (int16_t atom = oxygens.FirstMember(); atom >= 0; atom = oxygens.NextMember(atom))
                n->AddSite(atom);
        }
        return IsPolybasicAnion(n);
    };
    if (!start->next || start->next->separator == ' ') {
        if (!IsRootLike(start)) return nullptr;
        tree.MergeAmbigs(start);
        return sitesOf(start) ? start : nullptr;
    }
    if (!IsParentOrInfix(start)) return nullptr;
    LigandNode* end = start;
    while (end->next && end->next->separator != ' ')
        end = end->next;
    nomTree word(tree.lexicon);
    for (LigandNode* n = start; n != end->next; n = n->next)
        word.Append(new LigandNode(*n));
    word.Transform();
    if (!word.root || word.root->next || !sitesOf(word.root)) return nullptr;
    const char separator = start->separator;
    nomTree rest = tree.SplitAfter(end);
    LigandNode* before = start->prev;
    while (tree.Last() != before)
        tree.Remove(tree.Last());
    LigandNode* acid = word.root;
    tree.AppendTree(word);
    tree.AppendTree(rest);
    acid->separator = separator;
    return acid;
}

// The ester words that end in `last`, nearest first, back to the first one
// that is no such word (or to `stop`); hydrogen words among them name the
// acid groups left and are taken with them. Empty when none has locants.
std::vector<EsterWord> EsterWordsBefore(LigandNode* last, LigandNode* stop) {
    std::vector<EsterWord> words;
    while (last && last != stop) {
        EsterWord word;
        if (IsHydrogenWord(last)) {
            word.first = word.group = last;
            word.count = 0;
        } else if (!ReadEsterWord(last, word)) {
            break;
        }
        words.push_back(word);
        last = word.first->prev;
    }
    if (stop && last != stop) words.clear();
    while (!words.empty() && words.back().locants.empty())
        words.pop_back();
    return words;
}

// The acid oxygens the words' locants name, word by word; false when a lone
// locant names none (it may be the group's own: 2-propyl phosphate), an
// error when the locants of counted groups do.
bool OxygensOfWords(LigandNode* acid, const std::vector<EsterWord>& words,
                    std::vector<std::vector<int16_t>>& oxygens) {
    for (const EsterWord& word : words) {
        oxygens.emplace_back();
        for (LigandNode* locant : word.locants) {
            int16_t oxygen = SiteOfLocant(acid, locant->name);
            auto taken = [&oxygens](int16_t atom) {
                for (const std::vector<int16_t>& earlier : oxygens)
                    if (std::find(earlier.begin(), earlier.end(), atom) != earlier.end()) return true;
                return false;
            };
            // The letter, alone or primed, names any acid oxygen (or sulfur) of
            // its element: O,O-diethyl and O,O'-diethyl put the groups on two of them.
            if ((oxygen < 0 || taken(oxygen)) && IsChalcogenLocant(locant)) {
                const int element = locant->name[0] == 'o' ? 8 : 16;
                for (const auto& [atom, n] : acid->sites)
                    if (acid->AtomElement(atom) == element && !taken(atom)) {
                        oxygen = atom;
                        break;
                    }
            }
            const bool named = oxygen >= 0 && taken(oxygen);
            if (oxygen >= 0 && !named) {
                oxygens.back().push_back(oxygen);
                continue;
            }
            if (word.count == 1) return false;
            throw ChemNameExceptionVerbose(2, "Could not identify locant");
        }
    }
    return true;
}

// The words as written, the first word first.
std::string TextOfWords(const std::vector<EsterWord>& words) {
    std::string written;
    for (const EsterWord& word : words) {
        std::string text;
        for (size_t k = 0; k < word.locants.size(); ++k)
            text += (k ? "," : "") + word.locants[k]->name + (k + 1 == word.locants.size() ? "-" : "");
        for (LigandNode* n = word.locants.empty() ? word.first : word.locants.back()->next;
             n != word.group->next; n = n->next)
            text += n->name;
        written = text + (written.empty() ? "" : " ") + written;
    }
    return written;
}

// Bonds each word's group at its oxygens and deletes the words.
void PlaceWords(nomTree& tree, LigandNode* acid, const std::vector<EsterWord>& words,
                const std::vector<std::vector<int16_t>>& oxygens) {
    for (size_t w = 0; w < words.size(); ++w) {
        if (words[w].locants.empty()) continue;
        tree.MergeAmbigs(words[w].group);
        for (const int16_t oxygen : oxygens[w])
            BondEsterGroup(acid, words[w].group, oxygen);
    }
    for (const EsterWord& word : words) {
        for (LigandNode* n = word.first; n != word.group;) {
            LigandNode* next = n->next;
            tree.Remove(n);
            n = next;
        }
        tree.Remove(word.group);
    }
    tree.changed = true;
}

// Builds the acid word (a free acid before its ester word when freeAcid),
// finds the oxygen every locant names and places the groups; the words'
// text, or empty with nothing placed. Every locant is read first, so that a
// wrong one changes nothing.
std::string PlaceOnAcid(nomTree& tree, LigandNode*& acid, const std::vector<EsterWord>& words, bool freeAcid) {
    LigandNode* built = AcidOfWord(tree, acid, freeAcid);
    if (!built) return "";
    acid = built;
    std::vector<std::vector<int16_t>> oxygens;
    if (!OxygensOfWords(acid, words, oxygens)) return "";
    const std::string text = TextOfWords(words);
    PlaceWords(tree, acid, words, oxygens);
    return text;
}

// The acid named first and its groups after it, before the ester word
// (butanedioic acid 1-ethyl 4-methyl ester).
bool PlaceEsterWordsAfterAcid(nomTree& tree, LigandNode*& acid) {
    if (acid->prev && acid->separator != ' ') return false;
    LigandNode* end = acid;
    while (end->next && end->next->separator != ' ')
        end = end->next;
    LigandNode* ester = end->next;
    while (ester && !IsEster(ester))
        ester = ester->next;
    if (!ester || ester->prev == end || ester->separator != ' ') return false;
    const std::vector<EsterWord> words = EsterWordsBefore(ester->prev, end);
    if (words.empty()) return false;
    const std::string text = PlaceOnAcid(tree, acid, words, true);
    if (text.empty()) return false;
    acid->name += " " + text + " " + ester->name;
    tree.Remove(ester);
    return true;
}

} // namespace

bool PlaceLocantedEsterGroups(nomTree& tree, LigandNode*& acid) {
    if (!IsRootLike(acid) && !IsParentOrInfix(acid)) return false;
    if (PlaceEsterWordsAfterAcid(tree, acid)) return true;
    if (acid->separator != ' ' || !acid->prev) return false;
    const std::vector<EsterWord> words = EsterWordsBefore(acid->prev, nullptr);
    if (words.empty()) return false;
    const char separator = words.back().first->separator;
    const std::string text = PlaceOnAcid(tree, acid, words, false);
    if (text.empty()) return false;
    acid->name = text + " " + acid->name;
    if (!acid->prev) acid->separator = separator;
    return true;
}
