// The word matcher and the cutting of bracket-free stretches into words.
#include "nametostructure/WordMatcher.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "core/kvAtom.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

const char kWordSeparators[] = "-_/|:;,.~&\n\r\t ";
const char kContentSeparators[] = "(){}[]-_/|:;,.~&\n\r\t ";
const char kLocantCharacters[] = "0123456789'";

bool In(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool HasType(const nomToken* t, int type) { return t && t->type == type; }

// The one case where a candidate word that is a prefix of the text is kept:
// the tests on what follows it (continuation) reject this pairing.
bool RejectedPair(const nomToken* c, const nomToken* r) {
    return (c->type == kTypeDeriverDiacid && !IsAcid(r) && !IsPart2Acid(r) && !IsOrganometallicAnion(r)) ||
           (IsAcid(c) && IsAcid(r)) ||
           (IsTert(c) && IsRootLike(r) && r->subtype != kSubAlkane) ||
           (IsRoman(c) && (IsRootLike(r) || IsBenzo(r))) ||
           ((IsRoman(c) || c->subtype == kSubIso) && IsBenzo(r)) ||
           (c->type == kTypeYlene && (IsAcid(r) || IsOrganometallicAnion(r))) ||
           (c->subtype == kSubSuffix && (r->subtype == kSubBondChange || r->subtype == kSubAne || r->subtype == kSubIne)) ||
           (c->subtype == kSubLactone && r->type == kTypeChargeGiver) ||
           // The acyl ending follows a stem or its ene or yne (but-2-enoyl).
           (IsSuffix(r) && r->subtype == kSubIgnore && IsSuffix(c) && c->subtype != kSubBondChange) ||
           (IsHeterocycleLike(r) && !IsReplacement(c)) ||
           IsStopword(c) ||
           (r->type == kTypeEnderSugar && c->type != kTypeSugar && c->type != kTypeEnderSugar &&
            c->type != kTypePyranose && c->type != kTypeMultSugar) ||
           // A short configurational stem (id, gul) needs its ending after
           // it; before anything else it is part of a longer word
           // (isopropylidene).
           (c->type == kTypeSugar && c->subtype != kSubTrivial && c->name.back() != 'o' &&
            r->type != kTypeEnderSugar && r->type != kTypePyranose && r->type != kTypeStructSugarEnder &&
            r->type != kTypeMultSugar) ||
           c->type == kTypeOin ||
           // The acene endings count the rings of the multiplier before
           // them; after any other word they are the end of a longer one
           // (methyl + thiophene, not methylthio + phene).
           (r->type == kTypeAcene && c->type != kTypePrefix) ||
           // bicyclo, tricyclo ... stand before their bracket; joined to a
           // word they are a multiplier and cyclo (bicyclohexyl).
           (IsCyclo(c) && c->value > 1) ||
           // The -ate of a complex anion follows only an element stem
           // (platinate) or a cyanic acid stem (selenocyanate); after
           // another word it ends a longer one (chloro + formate, not
           // chloroform + ate).
           (r->type == kTypeOrganometallicAnion && !IsMetalOrNonmetalRoot(c) && c->type != kTypeReplacement &&
            c->type != kTypeLoverAcid && c->type != kTypeCyanic) ||
           // The words of a cyanic acid stem (seleno-cyan-ic acid) and the
           // bridge ending of a chain stem (pent-ano) stand only there.
           (IsIcAcidWord(r) && !IsCyanic(c)) || (IsEnderCyanic(r) && !IsIcAcidWord(c)) ||
           (IsMethanoMaker(r) && !IsAcyclicChainRoot(c)) ||
           // A whole compound's trivial name that begins with a multiplier
           // is that multiplier and a group before a parent in the same
           // word (1,4-diacetylbenzene, not diacetyl + benzene).
           (IsTrivialParent(c) && IsRootLike(r) && !IsSuffix(r) && c->name.compare(0, 2, "di") == 0);
}

bool NeedsStem(const nomToken* word) {
    return IsIcAcidWord(word) || IsEnderCyanic(word) || IsMethanoMaker(word);
}

bool IsStemOf(const nomToken* stem, const nomToken* word) {
    if (IsIcAcidWord(word)) return IsCyanic(stem);
    if (IsEnderCyanic(word)) return IsIcAcidWord(stem);
    return IsAcyclicChainRoot(stem);
}

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

} // namespace

int LeadingLocantLength(const std::string& text) {
    int n = 0;
    while (static_cast<size_t>(n) < text.size() && In(text[n], kLocantCharacters)) ++n;
    return n;
}

nomWordMatcher::nomWordMatcher(nomConverter& lexicon, const std::string& text)
    : m_lexicon(lexicon), m_text(text), m_results(text.size() + 1, nullptr), m_known(text.size() + 1, false),
      m_wordEnds(text.size() + 1, text.size()) {
    // One pass from the end: a search asks where its word ends at every
    // position, and a scan to the next separator from each one would cost
    // the square of a long word's length.
    for (size_t p = text.size(); p-- > 0;)
        m_wordEnds[p] = In(text[p], kWordSeparators) ? p : m_wordEnds[p + 1];
}

const nomToken* nomWordMatcher::At(size_t position) {
    if (position > m_text.size()) return nullptr;
    if (!m_known[position]) {
        // The searches look only at later positions: settle those first, from
        // the end, so that no search recurses.
        for (size_t p = m_text.size() + 1; p-- > position;)
            if (!m_known[p]) {
                m_results[p] = Search(p);
                m_known[p] = true;
            }
    }
    return m_results[position];
}

bool nomWordMatcher::CountsReplacementStem(size_t position, const nomToken* word) const {
    // Only the saturated rings (oxolane, aziridine), also as the stems without their final e
    // (1,3-diazetidin-1-yl, 1,3-dioxetan-2-yl): a mancude ring may be counted by the prefix
    // (benzo[1,2-b:4,5-b']dithiophene).
    const std::string& name = word->name;
    const auto endsWith = [&name](const char* end) {
        const size_t n = std::strlen(end);
        return name.size() >= n && name.compare(name.size() - n, n, end) == 0;
    };
    const bool saturated =
        name.size() >= 4 && (endsWith("ane") || endsWith("idine") || endsWith("an") || endsWith("idin"));
    if (!IsRootLike(word) || word->type == kTypeReplacement || !word->freeValences.empty() || !saturated)
        return false;
    static const char* const stems[] = {"az", "ox", "thi", "sel", "phosph"};
    bool stem = false;
    for (const char* s : stems)
        stem = stem || word->name.compare(0, std::strlen(s), s) == 0;
    if (!stem) return false;
    static const char* const multipliers[] = {"di", "tri", "tetra"};
    for (const char* m : multipliers) {
        const size_t n = std::strlen(m);
        if (position >= n && m_text.compare(position - n, n, m) == 0 &&
            (position == n || !std::isalpha(static_cast<unsigned char>(m_text[position - n - 1]))))
            return true;
    }
    return false;
}

bool nomWordMatcher::FollowsItsStem(size_t position, const nomToken* word, int depth) {
    if (!NeedsStem(word)) return true;
    if (depth > 2) return false;
    // Stems are short words: a look back over a bounded stretch.
    for (size_t k = 1; k <= position && k <= 24; ++k) {
        const std::string before = m_text.substr(position - k, k);
        if (!m_lexicon.Find(before)) continue;
        for (const nomToken* stem = m_lexicon.FindExact(before); stem; stem = m_lexicon.FindAlternative(stem))
            if (IsStemOf(stem, word) && FollowsItsStem(position - k, stem, depth + 1)) return true;
    }
    return false;
}

const nomToken* nomWordMatcher::Search(size_t position) {
    auto& words = m_lexicon.m_words;
    if (words.empty() || position >= m_text.size()) return nullptr;
    const std::string_view text = std::string_view(m_text).substr(position);
    const std::string_view firstWord = text.substr(0, m_wordEnds[position] - position);
    auto c = words.upper_bound(firstWord);
    if (c == words.begin()) return nullptr;
    --c;
    for (int steps = 0; steps < nomConverter::kMatcherStepBudget; ++steps) {
        ++m_steps;
        const std::string& name = c->first;
        const nomToken* token = c->second.get();
        // An empty name would match everywhere without advancing; it sorts
        // before every other name, so nothing is left to try.
        if (name.empty()) return nullptr;
        const int order = text.compare(0, name.size(), name);
        // order > 0: the name sorts below the text over the name's length.
        if (order > 0 && static_cast<unsigned char>(name[0]) < static_cast<unsigned char>(text[0])) return nullptr;
        const bool prefix = order == 0;
        if (prefix && CountsReplacementStem(position, token)) {
            // 1,2-dioxolane: the multiplier counts the oxa of a ring built
            // from its stems, not copies of the ring oxolane.
            if (c == words.begin()) return nullptr;
            --c;
            continue;
        }
        if (prefix && FollowsItsStem(position, token)) {
            const size_t n = name.size();
            const std::string_view rest = text.substr(n);
            const char restFirst = rest.empty() ? '\0' : rest[0];
            const size_t restAt = position + n;
            // A group word ending in thio (methylthio) gives way to the shorter group when its
            // thio begins a longer word of its own (methyl + thiomorpholine, thiophenol,
            // thiochromene), as it does before thiophene.
            const auto thioWordStartsAtEnd = [&] {
                if (n <= 4 || name.compare(n - 4, 4, "thio") != 0) return false;
                const nomToken* word = At(restAt - 4);
                return word && word->name.size() > 4 && word->name.compare(0, 4, "thio") == 0;
            };
            if (thioWordStartsAtEnd()) {
                if (c == words.begin()) return nullptr;
                --c;
                continue;
            }
            // A whole first word; a whole compound's trivial name that
            // begins with a multiplier after locants is the multiplier and a
            // group (1,4-diacetyl-benzene).
            const bool countedGroup = IsTrivialParent(token) && name.compare(0, 2, "di") == 0 && position >= 2 &&
                                      m_text[position - 1] == '-' && In(m_text[position - 2], kLocantCharacters);
            // So is one that begins with bi or ter after primed locants: the ring assembly they
            // join (3,2':6',3''-terpyridine, not the 2,2':6',2'' compound terpyridine names).
            const bool joinedRings =
                IsTrivialParent(token) && (name.compare(0, 2, "bi") == 0 || name.compare(0, 3, "ter") == 0) &&
                position >= 2 && m_text[position - 1] == '-' && m_text[position - 2] == '\'';
            if (name == firstWord && !countedGroup && !joinedRings &&
                ((token->type != kTypeSugar && token->type != kTypeLoverAcid) ||
                 token->subtype == kSubTrivial || name.back() == 'o'))
                return m_lexicon.FindExact(name);
            if (IsDigit(restFirst)) return m_lexicon.FindExact(name);
            const bool chainWord = token->subtype != kSubChloroform && token->subtype != kSubPercent;
            // Vowel elision: the last vowel may belong to the next word.
            if (chainWord && n > 1 && IsVowel(name.back()) && m_lexicon.Find(name.substr(0, n - 1))) {
                const nomToken* r = At(restAt - 1);
                if (IsHeterocycleLike(r) && (IsSuffix(token) || IsHeterocycleLike(token)) && m_lexicon.Count(r->name) > 1)
                    r = m_lexicon.FindAlternative(r);
                if ((r && !IsHeterocycleLike(r)) ||
                    (IsHeterocycleLike(r) && !IsSuffix(token) && !IsHeterocycleLike(token) && !IsSugarEnder(token)))
                    return m_lexicon.FindExact(name.substr(0, n - 1));
            }
            // Continuation: what follows must be a word that fits.
            if (chainWord) {
                const nomToken* r = At(restAt);
                // A chain-length word of a sugar keeps its ending (heptose).
                if (r && token->type != kTypeSugar && token->type != kTypeEnderSugar && token->type != kTypePyranose &&
                    token->type != kTypeMultSugar && (token->type != kTypePrefix || r->subtype == kSubOn) &&
                    (r->type == kTypeEnderSugar || r->type == kTypePyranose || r->type == kTypeStructSugarEnder ||
                     r->type == kTypeMultSugar))
                    r = m_lexicon.FindAlternative(r);
                if (IsHeterocycleLike(r) && (IsSuffix(token) || IsHeterocycleLike(token)) && m_lexicon.Count(r->name) > 1)
                    r = m_lexicon.FindAlternative(r);
                if (r && (r->name.size() > 1 || In(restFirst, kLocantCharacters)) &&
                    (!IsHeterocycleLike(r) || (!IsSuffix(token) && !IsHeterocycleLike(token))) && !RejectedPair(token, r))
                    return m_lexicon.FindExact(name);
            }
        }
        // Rejected: the next candidate.
        if (c == words.begin()) return nullptr;
        if (prefix || order < 0) {
            --c;
            continue;
        }
        if (text.size() > 1 && name.size() > 1 &&
            static_cast<unsigned char>(name[1]) >= static_cast<unsigned char>(text[1])) {
            --c;
            continue;
        }
        // No longer entry with this first letter can match: jump to the
        // one-letter entry, unless the walk is already at or below it.
        const std::string_view initial = text.substr(0, 1);
        auto letter = words.upper_bound(initial);
        if (letter == words.begin()) return nullptr;
        --letter;
        if (letter->first != initial) return nullptr;
        if (letter->first >= name) {
            --c;
            continue;
        }
        c = letter;
    }
    return nullptr;
}

const nomToken* nomConverter::FindPrefix(const std::string& text) {
    nomWordMatcher matcher(*this, text);
    return matcher.At(0);
}

namespace {

char SeparatorAt(const std::string& text, size_t at) {
    if (at == 0) return '(';
    return IsSpace(text[at - 1]) ? ' ' : 'a';
}

void MakeIsotope(LigandNode* node) {
    node->type = kTypeIsotope;
    node->subtype = node->name == "d" ? kSubDeutero : kSubTritio;
}

bool IsHydrogenIsotopeWord(const LigandNode* node) { return node && (node->name == "d" || node->name == "t"); }

} // namespace

nomTree nomConverter::TokeniseSegment(const std::string& text) {
    if (text.find_first_of(")]}") != std::string::npos)
        throw ChemNameException(0, "Missing opening parenthesis");
    nomTree tree(this);
    if (text == "-") {
        tree.stereoTerms.emplace_back("-", 0, "");
        return tree;
    }
    nomWordMatcher matcher(*this, text);
    LigandNode* last = nullptr;
    size_t at = 0;
    while (at < text.size()) {
        const size_t runStart = at;
        while (at < text.size() && In(text[at], kWordSeparators)) ++at;
        if (at > runStart) {
            if (IsHydrogenIsotopeWord(last) && text[runStart] == ' ' && runStart >= 2 && text[runStart - 2] == '-')
                MakeIsotope(last);
            last = nullptr;
            if (at >= text.size()) break;
        }
        const char separator = SeparatorAt(text, at);
        const bool afterHyphen = at > 0 && text[at - 1] == '-';
        const nomToken* w = matcher.At(at);
        if (w && HasType(last, kTypeUnknown) && (IsRoman(w) || (IsSugarEnder(w) && w->subtype == kSubAr))) w = nullptr;
        LigandNode* made = nullptr;
        if (w) {
            at += w->name.size();
            if (HasType(last, kTypeUnknown) && IsDigit(last->name[0]) && w->name == "s") {
                last->name += "s";
                continue;
            }
            made = new LigandNode(*w);
            if (made->subtype == kSubSetValence) {
                made->subtype = kSubRoot;
                made->value = made->fragment.GetNA() > 0 ? made->fragment.GetAtom(0)->GetCharge() : 0;
            }
            const bool ionWord = made->type == kTypeCounterion && (made->subtype == kSubIonable || made->subtype == kSubOxide);
            made->separator = ionWord ? ' ' : separator;
        } else {
            const char current = text[at];
            if (HasType(last, kTypeUnknown) && IsDigit(last->name[0]) && current == 'l' &&
                IsDigit(at + 1 < text.size() ? text[at + 1] : '\0')) {
                made = new LigandNode("l", kTypeLambda, 1, "x,x");
                made->separator = separator;
                ++at;
            } else if (HasType(last, kTypeUnknown) && !(last->name == "d" && IsDigit(current))) {
                last->name += current;
                ++at;
                continue;
            } else {
                if (IsHydrogenIsotopeWord(last) && IsDigit(current) && at > 0 && text[at - 1] == last->name[0])
                    MakeIsotope(last);
                made = new LigandNode(std::string(1, current), kTypeUnknown, 1, "x,x");
                made->separator = separator;
                ++at;
            }
        }
        made->afterHyphen = afterHyphen;
        tree.Append(made);
        last = made;
        // Words after an infix, a multiplier or "tert" join them across a space.
        const LigandNode* before = made->prev;
        if (before && made->separator == ' ' && made->type != kTypeNotThisVersion &&
            ((IsInfix(before) && !IsCounterion(made)) || before->type == kTypePrefix || IsTert(before)))
            made->separator = 'a';
        if (before && before->type == kTypeYlene && made->name == "glycol" &&
            !std::isalnum(static_cast<unsigned char>(at < text.size() ? text[at] : '\0'))) {
            while (made->type != kTypeGlycol && !IsLocant(made)) {
                made = tree.ReplaceByAlternative(made);
                made->separator = 'a';
            }
            last = made;
        }
    }
    if (IsHydrogenIsotopeWord(last) && text.size() >= 2 && text[text.size() - 2] == '-') MakeIsotope(last);
    return tree;
}

nomTree nomConverter::SplitWords(const std::string& text) {
    if (text.find_first_of(")]}") != std::string::npos)
        throw ChemNameException(0, "Missing opening parenthesis");
    nomTree tree(this);
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && In(text[at], kContentSeparators)) ++at;
        if (at >= text.size()) break;
        const size_t end = text.find_first_of(kContentSeparators, at);
        const size_t stop = end == std::string::npos ? text.size() : end;
        auto* node = new LigandNode(text.substr(at, stop - at), kTypeUnknown, 1, "x,x");
        node->separator = SeparatorAt(text, at);
        tree.Append(node);
        at = stop;
    }
    return tree;
}
