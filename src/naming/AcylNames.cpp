// Acyl names: the carbonyl-type endings of ring and chain substituents and
// their contraction with neighbouring carbonyl, carbamoyl and carboxy names.
#include "naming/AcylNames.h"

#include <algorithm>

#include "naming/LocantServices.h"

namespace tavlex {
namespace {

// An empty oxoWord or aminoOxoWord means the ending has no such form: MergeByEnding then refuses,
// and the ending is attached by the ordinary rules instead.
struct EndingForms {
    std::string_view ending, benzoyl, oxoWord, aminoOxoWord;
};

constexpr EndingForms kEndingForms[] = {
    {"carbonyl", "benzoyl", "oxo", "aminooxo"},
    {"carbothioyl", "thiobenzoyl", "thioxo", "aminothioxo"},
    {"carboselenoyl", "selenobenzoyl", "selenoxo", "aminoselenoxo"},
    {"carbotelluroyl", "tellurobenzoyl", "telluroxo", "aminotelluroxo"},
    {"carboximidoyl", "benzimidoyl", "", ""},
};

const EndingForms* FormsOf(std::string_view ending) {
    for (const EndingForms& f : kEndingForms)
        if (f.ending == ending) return &f;
    return nullptr;
}

// Windows at the end of the text: the chalcogen carbonyl, carbamoyl and
// carboxy names and the acetyl name that replaces them.
struct ChalcogenWindow {
    // The first three texts of a row must have equal length, because one tail, cut to the length
    // of carbonyl, is compared with all of them. That is why the carbamoyl text lacks its first
    // letter.
    std::string_view carbonyl, carbamoyl, carboxy, acetyl;
};

constexpr ChalcogenWindow kChalcogenWindows[] = {
    {"tellurocarbonyl", "ellurocarbamoyl", "\xFCtellurocarboxy", "telluroacetyl"},
    {"selenocarbonyl", "elenocarbamoyl", "\xFCselenocarboxy", "selenoacetyl"},
    {"thiocarbonyl", "hiocarbamoyl", "\xFCthiocarboxy", "thioacetyl"},
};

bool EndsWith(std::string_view text, std::string_view tail) { return text.ends_with(tail); }

// The count is clamped to the text's length, so a short text becomes empty where the subtraction
// would otherwise wrap around.
void DropBack(std::string& text, size_t n) { text.erase(text.size() - std::min(n, text.size())); }

bool MergeByEnding(std::string_view ending, std::string& text, bool amino) {
    const EndingForms* f = FormsOf(ending);
    const std::string_view word = f ? (amino ? f->aminoOxoWord : f->oxoWord) : "";
    return !word.empty() && MergeAcylIntoAcetyl(word, text);
}

// Step of the "-yl" form: where the ring or chain name meets its locant an
// "e" or "ane" joins the ending, unless the stem already ends in a vowel form.
void InsertStemEnding(std::string& text, size_t i, bool fusedOrHeteroRing) {
    // Gives an empty view when fewer than n characters precede i, so a short stem simply matches
    // none of the endings.
    const auto before = [&](size_t n) { return i >= n ? std::string_view(text).substr(i - n, n) : ""; };
    if (before(7) == "chroman" || before(7) == "furazan" || before(5) == "pyran" || before(5) == "furan" ||
        before(1) == "e" || before(2) == "yl")
        return;
    if (fusedOrHeteroRing)
        text.insert(i, "e");
    else
        text.insert(i, before(5) == "antan" || EndsWith(before(5), "en") ? "e" : "ane");
}

} // namespace

void AppendBenzeneAcylName(std::string_view ending, std::string& text, int mode) {
    if (mode == 0) {
        // The six characters are removed unchecked, so the caller passes a text ending in "phenyl"
        // or an empty one.
        DropBack(text, 6);
        text += "benzene";
        text += ending;
        return;
    }
    if (const EndingForms* f = FormsOf(ending)) text += f->benzoyl;
}

bool MergeAcylIntoAcetyl(std::string_view oxoWord, std::string& text) {
    oxoWord = oxoWord.substr(0, 15);
    bool applied = false;
    for (const ChalcogenWindow& w : kChalcogenWindows) {
        const size_t n = w.carbonyl.size();
        // Without this test the start of the tail would wrap around for a text shorter than the
        // window.
        if (text.size() < n) continue;
        const std::string_view tail = std::string_view(text).substr(text.size() - n);
        if (tail != w.carbonyl && tail != w.carbamoyl && tail != w.carboxy) continue;
        // The carbamoyl window starts one letter late, so one more character goes:
        // "methylthiocarbamoyl" with "oxo" loses 13 characters and becomes "methyloxothioacetyl".
        DropBack(text, tail == w.carbamoyl ? n + 1 : n);
        text += oxoWord;
        text += w.acetyl;
        applied = true;
        break;
    }
    if (!applied && text.size() >= 8 && (EndsWith(text, "carbonyl") || EndsWith(text, "arbamoyl"))) {
        // An ester's alkoxycarbonyl becomes "alkoxy-oxo-acetyl" (IUPAC 2013,
        // P-65.1.7: the acyl group of the ester's own acid, substituted):
        // "alkoxyoxalyl" reads as no group with one free valence.
        if (oxoWord == "oxo" && EndsWith(text, "oxycarbonyl")) {
            DropBack(text, 8);
            text += "-oxo-acetyl";
        } else if (oxoWord == "oxo") {
            DropBack(text, 8);
            text += "oxalyl";
        } else if (oxoWord == "aminooxo") {
            // "methylcarbamoylcarbonyl": "methylaminooxalyl" reads as no
            // group with one free valence.
            text += "carbonyl";
        } else {
            // The test above matched "arbamoyl" without its "c", hence nine characters:
            // "methylcarbamoyl" with "aminothioxo" becomes "methylaminothioxoacetyl".
            DropBack(text, EndsWith(text, "arbamoyl") ? 9 : 8);
            text += oxoWord;
            text += "acetyl";
        }
        applied = true;
    }
    if (text == "carboxy") {
        // HOOC-CO- is "carboxycarbonyl"; "oxalyl" is the diacyl group.
        text = oxoWord == "oxo" ? std::string("carboxycarbonyl") : std::string(oxoWord) + "acetyl";
        return true;
    }
    return applied;
}

// Rewrites the text in place by its ending, and the order of the tests matters: "-yl", "nyl" and
// "tolyl" all end in "yl" as well, so the general case comes last. A text that matches nothing
// just gets the ending appended.
void FormAcylName(std::string_view ending, std::string& text, int benzeneMode, bool fusedOrHeteroRing) {
    if (text == "phenyl") {
        text.clear();
        // The text is already empty, so mode 0 removes nothing and gives "benzenecarbonyl", while
        // mode 1 gives "benzoyl".
        AppendBenzeneAcylName(ending, text, benzeneMode);
        return;
    }
    if (text == "\xFCtellurocarboxy" || text == "\xFCselenocarboxy" || text == "\xFCthiocarboxy" ||
        text == "carboxy") {
        if (MergeByEnding(ending, text, false)) return;
    }
    if (EndsWith(text, "tolyl")) {
        // The second character selects the methyl position: 'O' gives 2, 'M' gives 3 and anything
        // else 4. With 'M', "carbonyl" yields "3-methyl-benzoyl".
        const char position = text.size() > 1 ? text[1] : 0;
        const std::string locant = position == 'O' ? "2-" : position == 'M' ? "3-" : "4-";
        text.clear();
        AppendBenzeneAcylName(ending, text, 1);
        // The text stays empty when the ending has no benzoyl form; the name is then built on
        // toluene.
        text = text.empty() ? "toluene-" + locant + std::string(ending) : locant + "methyl-" + text;
        return;
    }
    if (EndsWith(text, "-yl")) {
        DropBack(text, 2);
        // The search starts before the trailing hyphen that dropping "yl" left, so it finds the
        // hyphen in front of the locant.
        const size_t i = text.size() >= 2 ? text.rfind('-', text.size() - 2) : std::string::npos;
        if (i != std::string::npos) InsertStemEnding(text, i, fusedOrHeteroRing);
        text += ending;
        return;
    }
    if (EndsWith(text, "nyl")) {
        // Tried first because "carbonyl" itself ends in "nyl" and must not be treated as an
        // unsaturated stem.
        if (MergeByEnding(ending, text, false)) return;
        if (EndsWith(text, "phenyl")) {
            // AppendBenzeneAcylName removes "phenyl" only in mode 0, so mode 1 needs it removed
            // here: "4-chloro-phenyl" becomes "4-chloro-benzoyl".
            if (benzeneMode == 1) DropBack(text, 6);
            AppendBenzeneAcylName(ending, text, benzeneMode == 1 ? 1 : 0);
            return;
        }
        DropBack(text, 2);
        text += "e";
        text += ending;
        return;
    }
    if (EndsWith(text, "yl")) {
        // Names ending in "carbamoyl" arrive here, which is why the amino form of the word is
        // used.
        if (MergeByEnding(ending, text, true)) return;
        DropBack(text, 2);
        text += "ane";
        text += ending;
        return;
    }
    text += ending;
}

void ConvertOxoPrefixToAcyl(AcylConversion c, int index, bool fusedOrHeteroRing, bool replaced,
                            const std::string& acylText) {
    if (index < 0 || index >= kMaxPrefixes) return;
    if (!replaced) {
        // "propenyl" counts as unsaturated and gives "propenoyl"; the "onyl" exception keeps
        // "nonyl" a saturated chain, giving "nonanoyl".
        const bool afterEne = EndsWith(c.parentName, "nyl") && !EndsWith(c.parentName, "onyl");
        const std::string& prefix = c.prefixes[size_t(index)];
        DropBack(c.parentName, 2);
        for (const OxoEnding& e : kOxoEndings)
            if (prefix == e.prefix) {
                c.parentName += afterEne ? e.afterEne : e.otherwise;
                break;
            }
    } else {
        c.parentName = acylText;
    }
    // Texts and attachments move down together so that each prefix keeps its atom; the last slot
    // is cleared afterwards.
    for (int k = index; k + 1 < kMaxPrefixes; ++k) {
        c.prefixes[size_t(k)] = std::move(c.prefixes[size_t(k) + 1]);
        c.attachments[size_t(k)] = c.attachments[size_t(k) + 1];
    }
    c.prefixes[kMaxPrefixes - 1].clear();
    c.attachments[kMaxPrefixes - 1] = 0;
    // This tests the tag the parent came in with; it is renewed from the new name only at the end,
    // so that assignment must stay last.
    if (c.parentTag == "methyl") {
        std::string first = c.prefixes[0];
        // The prefix loses its locant and the brackets that enclose it, and
        // only those: "1-((4-methoxy-benzylidene)-amino)" gives
        // "(4-methoxy-benzylidene)-amino".
        if (!first.empty() && first[0] == '1') first.erase(0, 1);
        while (!first.empty() && first[0] == '-') first.erase(0, 1);
        // The brackets can enclose the whole text only once the locant and its hyphen are gone, so
        // this follows the two steps above.
        if (EnclosedWhole(first)) first = first.substr(1, first.size() - 2);
        // Here acylText serves as the ending; with no prefix left, the result is the bare ending.
        FormAcylName(acylText, first, 1, fusedOrHeteroRing);
        c.prefixes[0] = first;
        c.parentName = "CARBONYL";
        // The count is 0 although the first slot holds the finished acyl name.
        c.prefixCount = 0;
    } else {
        c.prefixCount = int(std::count_if(c.prefixes.begin(), c.prefixes.end(),
                                          [](const std::string& p) { return !p.empty(); }));
    }
    c.parentTag = c.parentName.substr(0, 15);
}

} // namespace tavlex
