// Retained substituent names and the locant prefixes of finished
// substituents.
#include "naming/RetainedSubstituentNames.h"

#include "naming/LocantServices.h"
#include "naming/StereoDescriptors.h"
#include "naming/SubstituentLocants.h"

namespace tavlex {

namespace {

// Rewrites finished substituent names and puts a locant in front of them.
// ApplyRetainedSubstituentName takes the bracket marks and the descriptor block out of a text,
// looks the rest up in a table of exact spellings and sets the block in front again.
// PrefixParentLocant edits the name of an assembly item: it gets the locant from ParentLocantText,
// which answers "ACETIC" when none is cited, and chooses brackets or a mark by the shape of the
// name. The locant functions also depend on flags in Engine(), the table lookup on its text alone.
struct RetainedSubstituent {
    // Compared whole with the stripped text, so a row has to carry the 0xFC marks exactly where
    // the text has them.
    const char* systematic;
    const char* retained;
};

// clang-format off
constexpr RetainedSubstituent kRetainedSubstituentNames[] = {
    {"1-methyl-ethyl", "isopropyl"},
    {"2-methyl-propyl", "isobutyl"},
    {"1-methyl-propyl", "#SEC<butyl"},
    {"1-methyl-propylidene", "#SEC<butylidene"},
    {"1,1-dimethyl-ethyl", "#TERT<butyl"},
    {"1-methyl-vinyl", "isopropenyl"},
    {"1-methyl-ethylidene", "isopropylidene"},
    {"1-oxo-methyl", "carbonyl"},
    {"1-thioxo-methyl", "carbothioyl"},
    {"1-selenoxo-methyl", "carboselenoyl"},
    {"1-telluroxo-methyl", "carbotelluroyl"},
    {"1-imioxo-methyl", "carboximidoyl"},
    {"1-oxo-butyl", "butyryl"},
    {"1-oxo-ethyl", "acetyl"},
    {"1-oxo-allyl", "acryloyl"},
    {"1-oxo-propyl", "propionyl"},
    {"1-thioxo-butyl", "\xFC" "thiobutyryl"},
    {"1-thioxo-ethyl", "\xFC" "thioacetyl"},
    {"1-thioxo-allyl", "\xFC" "thioacryloyl"},
    {"1-thioxo-propyl", "\xFC" "thiopropionyl"},
    {"2-methyl-propylidene", "isobutylidene"},
    {"2-methyl-propionyl", "isobutyryl"},
    {"2-methyl-\xFC" "thiopropionyl", "\xFC" "thioisobutyryl"},
    {"2-phenyl-ethyl", "phenethyl"},
    {"\xFC" "diphenylmethyl", "benzhydryl"},
    {"\xFC" "diphenylmethylene", "benzhydrylidene"},
    {"phenylmethyl", "benzyl"},
    {"phenylmethylene", "benzylidene"},
    {"\xFC" "triphenylmethyl", "\xFC" "trityl"},
    {"3-phenyl-acryloyl", "(3-phenyl-acryloyl)"},
    {"2-phenyl-vinyl", "styryl"},
    {"2-phenyl-ethylidene", "phenethylidene"},
    {"2-phenyl-acetyl", "\xFC" "phenylacetyl"},
    {"2,2-diphenyl-acetyl", "\xFC" "diphenylacetyl"},
    {"3-amino-3-oxo-propionyl", "carbamoylacetyl"},
    {"1-selenoxo-ethyl", "\xFC" "selenoacetyl"},
    {"1-telluroxo-ethyl", "\xFC" "telluroacetyl"},
    {"1-selenoxo-propyl", "\xFC" "selenopropionyl"},
    {"1-telluroxo-propyl", "\xFC" "telluropropionyl"},
    {"1-selenoxo-butyl", "\xFC" "selenobutyryl"},
    {"1-telluroxo-butyl", "\xFC" "tellurobutyryl"},
    {"1-selenoxo-allyl", "\xFC" "selenoacryloyl"},
    {"1-telluroxo-allyl", "\xFC" "telluroacryloyl"},
    {"1-imioxo-butyl", "butyrimidoyl"},
    {"1-imioxo-ethyl", "acetimidoyl"},
    {"1-imioxo-allyl", "acrylimidoyl"},
    {"1-imioxo-propyl", "propionimidoyl"},
    {"2-methyl-phenyl", "#O<tolyl"},
    {"3-methyl-phenyl", "#M<tolyl"},
    {"4-methyl-phenyl", "#P<tolyl"},
    {"1-oxo-\xB0" "prop\xBC" "2\xBC" "ynyl", "propynoyl"},
    {"1-thioxo-\xB0" "prop\xBC" "2\xBC" "ynyl", "propynethioyl"},
    {"1-selenoxo-\xB0" "prop\xBC" "2\xBC" "ynyl", "propyneselenoyl"},
    {"1-telluroxo-\xB0" "prop\xBC" "2\xBC" "ynyl", "propynetelluroyl"},
};
// clang-format on

} // namespace

// Makes one lookup and does not look its result up again: the row "2-phenyl-acetyl" matches only a
// text in which "1-oxo-ethyl" has already become "acetyl". The text can change on a false return
// too, since the bracket marks are dropped and the block marks exchanged either way.
bool ApplyRetainedSubstituentName(std::string& text) {
    constexpr char kOpenMark = char(0x92), kCloseMark = char(0x93);
    // Positions in the original text, marks counted; with several marks of a kind the last one is
    // kept.
    size_t open = std::string::npos, close = std::string::npos;
    std::string plain;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == kOpenMark)
            open = k;
        else if (text[k] == kCloseMark)
            close = k;
        else
            plain += text[k];
    }
    // Both positions are taken before the loop below exchanges the block marks, after which these
    // characters could no longer be found.
    const size_t first = plain.find(kBlockOpen), last = plain.rfind(kBlockClose);
    for (char& c : plain)
        if (c == kBlockOpen)
            c = kBracketedBlockOpen;
        else if (c == kBlockClose)
            c = kBracketedBlockClose;
    std::string block;
    if (first != std::string::npos && last != std::string::npos && last >= first) {
        // The block includes its closing mark and the one character after it: with the mark at 4,
        // end is 6. The minimum covers a block that ends the text.
        const size_t end = std::min(last + 2, plain.size());
        block = plain.substr(first, end - first);
        plain.erase(first, end - first);
    }
    bool replaced = false;
    for (const RetainedSubstituent& r : kRetainedSubstituentNames)
        if (plain == r.systematic) {
            plain = r.retained;
            replaced = true;
            break;
        }
    if (block.empty()) {
        text = plain;
    } else if (replaced) {
        text = "(" + block + plain + ")";
    } else {
        text = block + plain;
        if (open != std::string::npos && close != std::string::npos) {
            // The opening bracket goes in first because close was counted with the opening mark in
            // place. Marks at 0 and 5 around four characters give "(" at 0 and then ")" at 5,
            // behind the fourth character.
            text.insert(std::min(open, text.size()), 1, '(');
            text.insert(std::min(close, text.size()), 1, ')');
        }
    }
    return replaced;
}

namespace {

// Substituent names cited after their locant without a bracket or a
// compound mark.
constexpr std::string_view kPlainOxyNames[] = {
    "methoxy", "acetoxy", "ethoxy", "propoxy", "isopropoxy", "butoxy", "isobutoxy",
    "#TERT<butoxy", "phenoxy", "#SEC<butoxy", "cyclopropoxy", "cyclobutoxy",
};

bool IsPlainOxyName(std::string_view text) {
    for (std::string_view n : kPlainOxyNames)
        if (n == text) return true;
    return false;
}

} // namespace

namespace {

// A disulfanyl, trisulfanyl, diselanyl or ditellanyl prefix with what its
// end atom carries before it ("methyldisulfanyl").
bool SubstitutedChalcogenChain(std::string_view t) {
    // The size test asks for at least one character before the 0xFC mark. The mark with
    // "disulfanyl" alone has 11 characters, not more than 10 + 1, and so does not count as
    // substituted.
    for (std::string_view chain : {"disulfanyl", "trisulfanyl", "diselanyl", "ditellanyl"})
        if (t.size() > chain.size() + 1 && t.ends_with(chain) && t[t.size() - chain.size() - 1] == '\xFC')
            return true;
    return false;
}

} // namespace

std::string ParentLocantText(const ComponentAssembly& a, int item) {
    const EngineState& s = Engine();
    const AssemblyItem& it = a.items[size_t(item)];
    // The emptiness test comes first so that the first character is read only from a label that
    // has one.
    const bool omittable = s.EthaneLocantsOmittable && !it.label.empty() && it.label[0] < 'B';
    // A marker for the caller, not a locant to be printed; PrefixParentLocant compares with this
    // exact spelling.
    if (it.label.size() == 2 && omittable) return "ACETIC";
    std::string locant(AtomLocant(it.locantValue, it.locantStyle, s.RingParentList).View());
    const int parent = a.ParentOf(item);
    if (const NameTreeNode* node = a.NodeOf(item))
        MarkHeteroatomLocant(*node, a.parentLocants, locant, parent && NodeNumberingOpen(a.NodeOf(parent)),
                             false);
    return locant;
}

void PrefixParentLocant(ComponentAssembly& a, bool startsSimple, int item) {
    AssemblyItem& it = a.items[size_t(item)];
    std::string locant = ParentLocantText(a, item);
    std::string& t = it.name;
    // The 3 is the most that is added besides the locant: "-(" in front and ")" behind. The test
    // runs before any change, so a name that is too long stays as it was.
    if (t.size() + locant.size() + 3 > kMaxNameText) {
        Fail(kEntryTooLong);
        return;
    }
    if (Engine().AssemblyFlags[2] && it.label.size() == 2 && locant == "1") locant = "@";
    // With no locant cited the hyphen goes too, so lead is empty and a bracketed name begins with
    // "(" alone.
    const bool none = locant == "ACETIC";
    const std::string lead = none ? "" : locant + "-";
    // A substituted azo prefix stands in brackets: bare, "4-phenylazo-phenol"
    // reads as a phenyl on azophenol.
    const bool azo = t.size() > 4 && t.ends_with("azo"); // not the bare "\xFC" "azo"
    // So does a substituted chain of chalcogens that numbers its own atoms:
    // bare, "2-methyldisulfanyl-propane" reads as the methyl on the
    // disulfanyl's second sulfur.
    const bool numbered = SubstitutedChalcogenChain(t);
    // The order of the cases matters: a retained name takes the bare locant even if it holds a
    // hyphen or ends in "azo". With locant 4, "phenylazo" becomes "4-(phenylazo)" and "methoxy"
    // becomes "4-methoxy". "2-chloro-ethyl" becomes "4-(2-chloro-ethyl)", or gets the 0xFC mark
    // instead of brackets when startsSimple is set. Other names without a hyphen get that mark
    // after the locant, unless acylFormed is set.
    if (a.retained)
        t = lead + t;
    else if (azo || numbered)
        t = (none ? "(" : locant + "-(") + t + ")";
    else if (t.find('-') != std::string::npos)
        t = startsSimple ? lead + "\xFC" + t : (none ? "(" : locant + "-(") + t + ")";
    else if (IsPlainOxyName(t) || a.acylFormed)
        t = lead + t;
    else
        t = lead + "\xFC" + t;
}

} // namespace tavlex
