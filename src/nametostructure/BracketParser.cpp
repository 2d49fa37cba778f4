// The bracket parser: the prepared text of a name into a tree, bracket
// groups parsed as sub-names or as plain lists of words.
#include <cctype>
#include <cstring>
#include <vector>

#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "core/kvErr.h"
#include "core/kvMolecule.h"
#include "core/kvText.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

const char kOpening[] = "({[";
const char kClosing[] = ")}]";

bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// The closing bracket of the group opened at `open`: the first closing
// bracket after which no kind of bracket is left open; npos when none.
size_t GroupEnd(const std::string& text, size_t open) {
    int depth[3] = {0, 0, 0};
    for (size_t i = open; i < text.size(); ++i) {
        if (const char* o = std::strchr(kOpening, text[i]); o && text[i]) ++depth[o - kOpening];
        if (const char* c = std::strchr(kClosing, text[i]); c && text[i]) {
            --depth[c - kClosing];
            if (depth[0] <= 0 && depth[1] <= 0 && depth[2] <= 0) return i;
        }
    }
    return std::string::npos;
}

// Whether a bracket after the node f encloses a sub-name rather than a plain
// list of words (the numbers after "cyclo" or a ring multiplier).
bool IsSubNameBracket(const LigandNode* f, const LigandNode* lastOfResult) {
    if (IsBenzo(f) || IsOpFuser(f) || (f && f->type == kTypeIsotope && f == lastOfResult)) return false;
    const bool chainOrPrefix = f && (f->type == kTypePrefix || IsAcyclicChainRoot(f));
    return !chainOrPrefix || !(f->prev && f->prev->subtype == kSubCyclo);
}

// bis, tris ... beginning the last word of the name before a bracket of one amide word
// ("adipic acid bis(dimethylamide)"): it counts the amide groups.
bool IsCountedAmideWord(const LigandNode* f, const LigandNode* lastOfResult, const std::string& content, bool last) {
    if (!last || !f || f != lastOfResult || !IsMultiplier(f) || f->subtype != kSubKis || f->separator != ' ' ||
        content.size() <= 5 || content.compare(content.size() - 5, 5, "amide") != 0)
        return false;
    for (const char c : content)
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
}

// '(' for the first word of a group, or ' ' when white space stands among
// the separators just before the opening bracket.
char GroupSeparator(const std::string& text, size_t open) {
    for (size_t i = open; i-- > 0 && In(text[i], "([{-_|:;,.~\n\r\t ");)
        if (std::isspace(static_cast<unsigned char>(text[i]))) return ' ';
    return '(';
}

bool KeepsOwnReading(const LigandNode* u) {
    return IsOximeOrAzineRoot(u) || IsMethanoBridge(u) || u->type == kTypeNotThisVersion || u->type == kTypeSuffix ||
           u->type == kTypeIsotope || u->subtype == kSubHydrochloride || u->subtype == kSubMetal ||
           u->subtype == kSubNonmetal || IsStopword(u);
}

// A single word of a group becomes a closed substituent.
void CloseSubstituent(LigandNode* u, int multiplier) {
    u->subtype = kSubClosed;
    if (multiplier == 1) {
        u->locants.erase("w");
        u->locants.erase("omega");
    }
    nomToken::AtomCounts kept;
    for (const auto& [atom, n] : u->sites) {
        const kvAtom* a = atom >= 0 && atom < u->fragment.GetNA() ? u->fragment.GetAtom(atom) : nullptr;
        const int element = a ? a->GetType() : 0;
        if (element == 8 || element == 16 || element == 34 || element == 52) kept.emplace(atom, 1);
    }
    u->sites = std::move(kept);
    if (IsInfix(u) && u->freeValences.empty()) {
        bool yl = false;
        for (const LigandNode* s = u->suffixes; s; s = s->next) yl |= s->type == kTypeSuffix && s->subtype == kSubYl;
        if (!yl) u->type = kTypeRoot;
    }
}

// A group that ends as locants before one finished substituent
// ((2-chloroisopropyl): isopropyl has no atom 2): the locants named no atom
// of it, and left in the name they would place a later group instead.
void RefuseUnplacedLocants(const LigandNode* u) {
    const LigandNode* last = u;
    while (last->next) last = last->next;
    if (last == u || !IsRootLike(last) || !IsSubstituent(last) || !last->freeValences.size()) return;
    for (const LigandNode* l = u; l != last; l = l->next)
        if (!IsLocant(l) || l->name.empty() || !std::isdigit(static_cast<unsigned char>(l->name[0]))) return;
    throw ChemNameExceptionVerbose(2, "Could not identify locant '" + u->name + "'");
}

} // namespace

void nomConverter::RunGroupPasses(nomTree& group) {
    if (m_groupPasses) {
        m_groupPasses(group);
        return;
    }
    group.JoinLexiconPhrases();
    group.Transform();
    group.ResolveStereoTerms(0);
}

nomTree nomConverter::Parse(const std::string& text) { return ParseGroup(text, 0); }

nomTree nomConverter::ParseGroup(const std::string& text, int depth) {
    if (depth > kMaxBracketDepth) throw ChemNameException(0, "Brackets nested too deeply");
    nomTree result(this);
    bool spaceBefore = false;
    size_t q = 0;
    auto takeSegment = [&](const std::string& segment) {
        nomTree words = TokeniseSegment(segment);
        if (spaceBefore && words.root) {
            words.root->separator = ' ';
            spaceBefore = false;
        }
        result.AppendTree(words);
    };
    while (q < text.size()) {
        const size_t open = text.find_first_of(kOpening, q);
        if (open == std::string::npos) {
            takeSegment(text.substr(q));
            break;
        }
        const size_t close = GroupEnd(text, open);
        if (close == std::string::npos) throw ChemNameException(0, "Missing closing parenthesis");
        if (open > q && text.compare(q, open - q, "-") != 0) takeSegment(text.substr(q, open - q));
        result.JoinLexiconPhrases();

        LigandNode* f = result.Last();
        while (f && IsLocant(f)) f = f->prev;
        while (f && f->prev && IsChainableMultiplier(f) && IsChainableMultiplier(f->prev)) f = f->prev;
        const std::string content = text.substr(open + 1, close - open - 1);
        const bool indicatedHydrogen =
            close >= 2 && text[close - 1] == 'h' && std::isdigit(static_cast<unsigned char>(text[close - 2]));

        nomTree group(this);
        if (IsCountedAmideWord(f, result.Last(), content, close + 1 == text.size())) {
            // "acid bis(dimethylamide)": the words of the amide groups that bis counts, read
            // in the name's own list with the bracket marked, for the acid's class word.
            group = TokeniseSegment(content);
            if (group.root) {
                group.root->separator = '(';
                group.Last()->endsBracket = true;
            }
        } else if (!IsSubNameBracket(f, result.Last()) && !indicatedHydrogen) {
            group = SplitWords(content);
        } else {
            LigandNode* l = result.Last();
            int m = 1;
            bool multiplierSeparatorTaken = false;
            char multiplierSeparator = 'a';
            if (l && l->type == kTypePrefix && l->subtype != kSubRingMult && !IsCyclo(l->prev)) {
                m = l->value;
                multiplierSeparator = l->separator;
                multiplierSeparatorTaken = true;
            }
            group = ParseGroup(content, depth + 1);
            RunGroupPasses(group);
            LigandNode* u = group.root;
            if (u && !u->next) {
                if ((IsRoman(u) || kvIsIntegerText(u->name.c_str())) && IsOrganometallicAnion(result.Last())) {
                    u->separator = 'a';
                    u->subtype = kSubClosed;
                } else {
                    u->separator = GroupSeparator(text, open);
                    if (!KeepsOwnReading(u)) CloseSubstituent(u, m);
                }
            } else if (u) {
                RefuseUnplacedLocants(u);
                u->separator = GroupSeparator(text, open);
                group.Last()->endsBracket = true;
            }
            // A word that began with a bracket of descriptors alone ("ethyl (E)-(oxolan-2-ylidene)acetate")
            // begins at the group after it.
            if (u && spaceBefore) {
                u->separator = ' ';
                spaceBefore = false;
            }
            if (u) {
                if (!IsLocant(u) && m != 1) {
                    u->count = m;
                    result.Remove(l);
                    l = nullptr;
                    if (multiplierSeparatorTaken) u->separator = multiplierSeparator;
                }
            } else if (open > 0 && text[open - 1] == ' ') {
                spaceBefore = true;
            }
            if (IsSpiro(l)) {
                nomTree spiro = result.SplitAfter(l->prev);
                spiro.AppendTree(group);
                group = std::move(spiro);
                group.BuildSpiroUnions();
            }
        }
        LigandNode* last = result.Last();
        if (!group.root && group.stereoTerms.size() == 1 && group.stereoTerms[0].locant.empty() && IsLocant(last) &&
            std::isdigit(static_cast<unsigned char>(last->name[0])) && last->name.size() < 4)
            group.stereoTerms[0].locant = last->name;
        if (last && last->type == kTypeIsotope && last->count == 1 &&
            (!group.root || (!group.root->next && group.root->name == "+"))) {
            last->type = kTypeUnknown;
            last->subtype = kSubUnknown;
        }
        result.AppendTree(group);
        q = close + 1;
    }
    return result;
}

namespace {

bool IsDigitLocant(const LigandNode* node) {
    return IsLocant(node) && std::isdigit(static_cast<unsigned char>(node->name[0]));
}

// "n" before a chain or trivial parent, or before a multiplier, is a word of
// its own rather than an element locant.
bool NitrogenLocantStandsAlone(const LigandNode* next) {
    if (!next) return false;
    if (IsAcyclicChainRoot(next) && next->fragment.GetNA() > 2) return true;
    if (IsTrivialParent(next) && next->fragment.GetNA() > 3) return true;
    return IsMultiplier(next);
}

} // namespace

namespace {

// Whether the atom of the locant on a whole-compound parent carries a hydroxy
// oxygen (quercetin's 3, umbelliferone's 7).
bool HydroxyOxygenAt(LigandNode& parent, const std::string& locant) {
    const int16_t atom = parent.FindLocant(locant, false, true);
    const kvCTab* table = atom >= 0 ? parent.fragment.GetCTab(kvErr_Discard) : nullptr;
    if (!table) return false;
    for (int j = 0; j < table->NumNeighbours(atom); ++j) {
        const int16_t n = table->NeighbourAtom(atom, j);
        if (parent.AtomElement(n) == 8 && table->NumNeighbours(n) == 1 && parent.FreeHydrogens(n, false) > 0)
            return true;
    }
    return false;
}

} // namespace

void nomTree::PrefixOxygenLocantsOfTrivialParents() {
    for (LigandNode* p = root; p; p = p->next) {
        if (!IsLocant(p) || p->name != "o" || !p->prev) continue;
        LigandNode* parent = p->next;
        while (parent && !IsTrivialParent(parent))
            parent = parent->next;
        if (!parent) continue;
        LigandNode* last = IsMultiplier(p->prev) ? p->prev->prev : p->prev;
        std::vector<LigandNode*> digits;
        for (LigandNode* d = last; IsDigitLocant(d); d = d->prev)
            digits.push_back(d);
        bool hydroxy = !digits.empty();
        for (const LigandNode* d : digits)
            hydroxy = hydroxy && HydroxyOxygenAt(*parent, d->name);
        if (!hydroxy) continue;
        for (LigandNode* d : digits)
            d->name = "o" + d->name;
        LigandNode* before = p->prev;
        Remove(p);
        p = before;
    }
}

void nomTree::PrefixElementLocants() {
    LigandNode* p = root;
    while (p) {
        LigandNode* r = p->prev;
        const bool element = IsLocant(p) && (p->name == "o" || (p->name == "n" && !NitrogenLocantStandsAlone(p->next)));
        if (!element || !r || !(IsMultiplier(r) || IsDigitLocant(r))) {
            p = p->next;
            continue;
        }
        if (IsDigitLocant(r)) {
            r->name = p->name + r->name;
            if (IsDigitLocant(r->prev)) r->prev->name = p->name + r->prev->name;
        } else {
            bool any = false;
            for (LigandNode* before = r->prev; IsDigitLocant(before); before = before->prev) {
                before->name = p->name + before->name;
                any = true;
            }
            for (int i = 0; !any && i < r->value; ++i) {
                auto* copy = new LigandNode(*p);
                copy->separator = 'a';
                InsertBefore(copy, r);
            }
        }
        Remove(p);
        p = r->next;
    }
}
