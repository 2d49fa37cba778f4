/*
 * Recognises label texts such as NO2, CO or N3 that stand for a fixed small structure, and writes
 * that structure into a label's fragment. A table of builders fills a registry on first use, where
 * each text owns one pattern with one or more forms that differ in charge and outside bonds.
 * SpecialGroup_Create matches the text at a position, then records isotopes, charges and radicals
 * on a new group. The form is chosen later, from the group's connections and charges, so
 * BuildFragment needs the fragment to hold the group's atom slots and its connecting bonds
 * already. Groups keep plain pointers to patterns, which the registry's static storage keeps
 * alive.
 */
#include "text/portable/SpecialGroups.h"

#include <algorithm>
#include <map>

#include "core/kvIsotopes.h"
#include "text/portable/LabelTokenizer.h"

namespace {

using Registry = std::map<std::string, const ParseException*>;

// One pattern under one or more texts.
struct PatternSpec {
    // Each text gets its own pattern built by the same function. The inside flag says whether the
    // text may match as part of a longer label; without it, it must fill the label or stand
    // directly between brackets.
    std::vector<std::string> texts;
    bool inside;
    void (*build)(std::vector<PatternForm>& forms);
};

// The reference holds until the next NewForm on the same list, which may move the forms, so a
// builder finishes one form before it starts the next.
PatternForm& NewForm(std::vector<PatternForm>& forms, int32_t charge = 0) {
    forms.emplace_back();
    forms.back().charge = charge;
    return forms.back();
}

// A chain Z0-Z1-Z2 with an outside bond on Z0 and the given inner orders and kinds.
void Chain(PatternForm& f, std::initializer_list<int32_t> z, std::initializer_list<int32_t> charges,
           std::initializer_list<int32_t> orders, std::initializer_list<int32_t> kinds) {
    // The lists are walked together without length checks: charges needs an entry for each atom,
    // kinds one for each order, and orders one fewer than the atoms. Atoms come first because
    // AddBond writes into their bond lists.
    auto c = charges.begin();
    for (int32_t e : z)
        f.AddAtom(e, *c++);
    f.AddBond(0, -1, 1, 1);
    auto o = orders.begin();
    auto k = kinds.begin();
    for (int32_t i = 0; o != orders.end(); ++i, ++o, ++k)
        f.AddBond(i, i + 1, *o, *k);
}

// Atoms are given by atomic number, and a bond end of -1 lies outside the group. Outside bonds sit
// on atom 0 and come before the inner ones, which BuildFragment and AttachmentAtom depend on. The
// first form matters most: it is the fallback of ChooseForm and the one AtomAtChar walks.
const std::vector<PatternSpec>& Specs() {
    static const std::vector<PatternSpec> specs = {
        {{"NO2"},
         true,
         [](std::vector<PatternForm>& forms) {
             // The +1 on nitrogen and the -1 on one oxygen add up to 0, the total BuildFragment
             // expects from a text without a sign.
             PatternForm& f = NewForm(forms);
             f.AddAtom(7, 1), f.AddAtom(8), f.AddAtom(8, -1);
             f.AddBond(0, -1, 1, 1), f.AddBond(0, 1, 2, 1), f.AddBond(0, 2, 1, 1);
         }},
        {{"NO3"},
         true,
         [](std::vector<PatternForm>& forms) {
             PatternForm& f = NewForm(forms);
             f.AddAtom(8), f.AddAtom(7, 1), f.AddAtom(8), f.AddAtom(8, -1);
             f.AddBond(0, -1, 1, 1), f.AddBond(0, 1, 1, 1), f.AddBond(1, 2, 2, 1), f.AddBond(1, 3, 1, 1);
         }},
        {{"NC"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {7, 6}, {1, -1}, {3}, {0});
         }},
        {{"CNO"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {6, 7, 8}, {0, 1, -1}, {3, 1}, {0, 1});
         }},
        {{"CNS"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {6, 7, 16}, {0, 1, -1}, {3, 1}, {0, 1});
         }},
        {{"NCS"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {7, 6, 16}, {0, 0, 0}, {2, 2}, {0, 0});
         }},
        {{"PF6-"},
         true,
         [](std::vector<PatternForm>& forms) {
             PatternForm& f = NewForm(forms);
             // The -1 answers the "-" in the text. The form's own charge stays 0, because
             // ChooseForm compares it with the group's adjustments, which do not include the sign
             // that is part of the pattern text. There is no outside bond, so the group accepts no
             // connection.
             f.AddAtom(15, -1);
             for (int32_t k = 1; k <= 6; ++k)
                 f.AddAtom(9);
             for (int32_t k = 1; k <= 6; ++k)
                 f.AddBond(0, k, 1, 1);
         }},
        {{"I3-"},
         true,
         [](std::vector<PatternForm>& forms) {
             PatternForm& f = NewForm(forms);
             f.AddAtom(53, -1), f.AddAtom(53), f.AddAtom(53);
             f.AddBond(0, 1, 1, 1), f.AddBond(0, 2, 1, 1);
         }},
        {{"SCN"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {16, 6, 7}, {0, 0, 0}, {1, 3}, {1, 0});
         }},
        {{"SeCN"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {34, 6, 7}, {0, 0, 0}, {1, 3}, {1, 0});
         }},
        {{"CO"},
         false,
         [](std::vector<PatternForm>& forms) {
             // The three forms take outside bonds of total order 0, 1 and 2, so the connections
             // decide between them: none gives the triple-bonded form, one single bond the second
             // form, two single bonds the third.
             PatternForm& monoxide = NewForm(forms);
             monoxide.AddAtom(6, -1), monoxide.AddAtom(8, 1);
             monoxide.AddBond(0, 1, 3, 0);
             PatternForm& acyl = NewForm(forms);
             acyl.AddAtom(6), acyl.AddAtom(8);
             acyl.AddBond(0, -1, 1, 12), acyl.AddBond(0, 1, 2, 0);
             PatternForm& ketone = NewForm(forms);
             ketone.AddAtom(6), ketone.AddAtom(8);
             ketone.AddBond(0, -1, 1, 1), ketone.AddBond(0, -1, 1, 1), ketone.AddBond(0, 1, 2, 0);
         }},
        {{"N2", "NN"},
         true,
         [](std::vector<PatternForm>& forms) {
             // Without a charge adjustment, an unconnected group takes the first form and a double
             // bond the second. The third has form charge 1 and is chosen when the adjustments add
             // up to 1, as for "N2+".
             PatternForm& dinitrogen = NewForm(forms);
             dinitrogen.AddAtom(7), dinitrogen.AddAtom(7);
             dinitrogen.AddBond(0, 1, 3, 0);
             PatternForm& diazo = NewForm(forms);
             diazo.AddAtom(7, 1), diazo.AddAtom(7, -1);
             diazo.AddBond(0, -1, 2, 0), diazo.AddBond(0, 1, 2, 0);
             PatternForm& diazonium = NewForm(forms, 1);
             diazonium.AddAtom(7, 1), diazonium.AddAtom(7);
             diazonium.AddBond(0, -1, 1, 1), diazonium.AddBond(0, 1, 3, 0);
         }},
        {{"N3", "NNN"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {7, 7, 7}, {0, 1, -1}, {2, 2}, {0, 0});
         }},
        {{"NCO"},
         true,
         [](std::vector<PatternForm>& forms) {
             Chain(NewForm(forms), {7, 6, 8}, {0, 0, 0}, {2, 2}, {0, 0});
         }},
        {{"CHS"},
         true,
         [](std::vector<PatternForm>& forms) {
             PatternForm& f = NewForm(forms);
             // The hydrogen is a count on the carbon, not an atom of its own, so this form has two
             // atoms for three letters.
             f.AddAtom(6, 0, 1), f.AddAtom(16);
             f.AddBond(0, -1, 1, 1), f.AddBond(0, 1, 2, 0);
         }},
    };
    return specs;
}

// The patterns and the map from text to pattern, made on first use.
const Registry& ThePatterns() {
    // Each pattern is allocated separately, so the pointers in the map stay valid while this
    // vector grows. Both statics last until the program ends, which lets groups hold a pattern
    // without owning it.
    static std::vector<std::unique_ptr<ParseException>> patterns;
    static const Registry registry = [] {
        Registry map;
        for (const PatternSpec& spec : Specs()) {
            for (const std::string& text : spec.texts) {
                auto pattern = std::make_unique<ParseException>(text, spec.inside);
                spec.build(pattern->Forms());
                map[text] = pattern.get();
                patterns.push_back(std::move(pattern));
            }
        }
        return map;
    }();
    return registry;
}

// The longest pattern text.
size_t LongestPattern() {
    static const size_t longest = [] {
        size_t key = 0;
        for (const auto& entry : ThePatterns())
            key = std::max(key, entry.first.size());
        return key;
    }();
    return longest;
}

// A cheap test that lets SpecialGroup_MatchLength give up early; whether the characters really
// form a sign run is decided by IsSignRun.
bool IsSignOrDot(uint8_t c) {
    return Label_IsPlus(c) || Label_IsMinus(c) || c == ':' || Label_IsRadicalDot(c);
}

bool IsSignRun(const std::string& rest) {
    // LabelChars stores pointers, so this string has to outlive chars. One plain face per
    // character means that no digit counts as superscript.
    const std::string plain(rest.size(), char(LabelFace::Plain));
    LabelChars chars;
    chars.text = &rest;
    chars.faces = &plain;
    int32_t consumed = 0, charge = 0, radicals = 0;
    try {
        Label_ScanSignRun(chars, 0, static_cast<int32_t>(rest.size()), consumed, charge, radicals);
    } catch (const ParseError&) {
        // A malformed run here just means that this pattern does not fit; the search goes on with
        // the others.
        return false;
    }
    return consumed == static_cast<int32_t>(rest.size());
}

bool IsOpener(uint8_t c) {
    return c == '(' || c == '[' || c == '{';
}
bool IsGroupCloser(uint8_t c) {
    return c == ')' || c == ']' || c == '}';
}

// A mass number is accepted if the element's isotope table lists it.
bool HasIsotope(int32_t z, int32_t massNumber) {
    for (const IsotopeInfo& isotope : Elements_GetByNumber(z).isotopes)
        if (isotope.massNumber == massNumber) return true;
    return false;
}

} // namespace

void PatternForm::AddAtom(int32_t z, int32_t c, int32_t hydrogens) {
    LabelAtom atom;
    atom.atomicNumber = static_cast<int16_t>(z);
    atom.charge = static_cast<int8_t>(c);
    atom.hydrogens = static_cast<int16_t>(hydrogens);
    atoms.push_back(atom);
}

void PatternForm::AddBond(int32_t a, int32_t b, int32_t order, int32_t kind) {
    LabelBond bond;
    bond.first = static_cast<int16_t>(a);
    bond.second = static_cast<int16_t>(b);
    bond.order = static_cast<uint8_t>(order);
    bond.kind = static_cast<uint8_t>(kind);
    const int32_t index = static_cast<int32_t>(bonds.size());
    bonds.push_back(bond);
    // An outside end adds the bond's order to externalValence; an inside end records the bond's
    // index in its atom, which must exist by then. For NO2 this gives externalValence 1 and the
    // bond list 0, 1, 2 on the nitrogen.
    for (int32_t end : {a, b}) {
        if (end < 0)
            externalValence += order;
        else
            atoms[size_t(end)].bonds.push_back(index);
    }
}

// The span over all forms: CO gives 0 to 2. The first form sets both ends, and a pattern without
// forms gives 0 and 0.
void ParseException::ExternalValenceRange(int32_t& min, int32_t& max) const {
    min = max = 0;
    for (size_t i = 0; i < forms_.size(); ++i) {
        const int32_t v = forms_[i].externalValence;
        if (i == 0 || v < min) min = v;
        if (i == 0 || v > max) max = v;
    }
}

// Adds up symbol lengths and answers an atom only when its symbol starts exactly at the offset. In
// SeCN the atoms start at 0, 2 and 3, so offset 1 gives -1.
int32_t ParseException::AtomAtChar(int32_t offset) const {
    if (forms_.empty()) return -1;
    int32_t at = 0;
    for (size_t i = 0; i < forms_[0].atoms.size(); ++i) {
        if (at == offset) return static_cast<int32_t>(i);
        at += static_cast<int32_t>(Elements_GetByNumber(forms_[0].atoms[i].atomicNumber).Symbol().size());
    }
    return -1;
}

const PatternForm& ParseException::ChooseForm(const LabelGroupException& group) const {
    const int32_t u = group.ConnectionOrderSum();
    int32_t t = 0;
    for (int32_t i = 0; i < AtomCount() && i < LabelGroupException::kMaxAtoms; ++i)
        t += group.chargeAdjustments[i];
    // The first form stands when no other fits, even if its charge differs from t, so the pattern
    // must have at least one form.
    const PatternForm* best = &forms_[0];
    for (size_t k = 1; k < forms_.size(); ++k) {
        const PatternForm& q = forms_[k];
        if (q.charge != t) continue;
        if (best->charge == t) {
            if (q.externalValence < u) continue;
            // Among forms of the right charge, the smallest external valence that still covers u
            // wins, and a tie keeps the earlier form. For CO with u = 1, the second form replaces
            // the first (1 against 0) and the third, with 2, is passed over.
            if (best->externalValence >= u && q.externalValence >= best->externalValence) continue;
        }
        best = &q;
    }
    return *best;
}

void ParseException::BuildFragment(const LabelGroupException& group, LabelFragment& fragment) const {
    const PatternForm& f = ChooseForm(group);
    const int32_t a = group.FirstAtom();
    // Bonds up to this count are the connections made before the call. Inner bonds are appended
    // behind them, and the search for outside bonds stops here.
    const size_t existing = fragment.bonds.size();
    // The atoms are overwritten in place, so the fragment must already have a slot for each atom
    // of the chosen form.
    if (a < 0 || static_cast<size_t>(a) + f.atoms.size() > fragment.atoms.size())
        throw ParseError(LabelStatus::Binding);
    // Maps a bond's index in the form to its index in the fragment; the atoms' bond lists are
    // translated through it below.
    std::vector<int32_t> placed(f.bonds.size(), -1);
    for (size_t i = 0; i < f.bonds.size(); ++i) {
        const LabelBond& bond = f.bonds[i];
        if (bond.first < 0 || bond.second < 0) continue;
        LabelBond copy = bond;
        copy.first = static_cast<int16_t>(bond.first + a);
        copy.second = static_cast<int16_t>(bond.second + a);
        fragment.bonds.push_back(copy);
        placed[i] = static_cast<int32_t>(fragment.bonds.size()) - 1;
    }
    // An outside bond is not created but paired with an existing connection at the group's first
    // atom.
    for (size_t i = 0; i < f.bonds.size(); ++i) {
        const LabelBond& bond = f.bonds[i];
        if (bond.first >= 0 && bond.second >= 0) continue;
        int32_t match = -1;
        for (size_t k = 0; k < existing && match < 0; ++k) {
            LabelBond& other = fragment.bonds[k];
            if (other.first != a && other.second != a) continue;
            // A connection already paired is skipped, so the two single outside bonds of CO's
            // third form claim two different connections.
            if (std::find(placed.begin(), placed.end(), int32_t(k)) != placed.end()) continue;
            // Orders must agree, except that an outside single bond of kind 12 also accepts a
            // double connection.
            if (other.order == bond.order || (other.order == 2 && bond.order == 1 && bond.kind == 12)) {
                match = static_cast<int32_t>(k);
                // Just a connection of order 1 and kind 1 takes over the pattern's kind; others
                // keep the kind they have.
                if (other.order == 1 && other.kind == 1) other.kind = bond.kind;
            }
        }
        // Each outside bond of the form needs its own connection, so an unconnected NO2 ends here.
        if (match < 0) throw ParseError(LabelStatus::Valence);
        placed[i] = match;
    }
    int32_t charges = 0, radicals = 0;
    for (size_t i = 0; i < f.atoms.size(); ++i) {
        const LabelAtom& source = f.atoms[i];
        LabelAtom& atom = fragment.atoms[size_t(a) + i];
        atom.symbol = Elements_GetByNumber(source.atomicNumber).Symbol();
        atom.atomicNumber = source.atomicNumber;
        atom.isotope =
            static_cast<int16_t>(i < size_t(LabelGroupException::kMaxAtoms) ? group.isotopes[i] : 0);
        atom.hydrogens = source.hydrogens;
        atom.radicals = source.radicals;
        atom.charge = source.charge;
        // Replaces whatever list the slot had, so the bonds follow the form's order and not the
        // order in which the connections were made.
        atom.bonds.clear();
        for (int32_t b : source.bonds)
            atom.bonds.push_back(placed[size_t(b)]);
        charges += source.charge;
        radicals += source.radicals;
    }
    // The charge the label asks for: the sign within the pattern text plus the adjustments. These
    // only help to choose the form and are not added to the atoms, so the total must equal what
    // the form already carries: -1 for PF6-, and 0 + 1 for N2+ against the +1 of its third form.
    int32_t expected = text_.find('+') != std::string::npos   ? 1
                       : text_.find('-') != std::string::npos ? -1
                                                              : 0;
    int32_t radicalAdjustments = 0;
    for (int32_t i = 0; i < LabelGroupException::kMaxAtoms; ++i) {
        expected += group.chargeAdjustments[i];
        radicalAdjustments += group.radicalAdjustments[i];
    }
    if (expected != charges || radicalAdjustments != radicals) throw ParseError(LabelStatus::Charges);
}

// Here i is an index into the form's bonds, where outside bonds come first. Taking the first end
// works because the patterns put -1 in the second.
int32_t ParseException::AttachmentAtom(const LabelGroupException& group, int32_t i) const {
    const PatternForm& f = ChooseForm(group);
    if (i < 0 || static_cast<size_t>(i) >= f.bonds.size()) throw ParseError(text_, 0, LabelStatus::Binding);
    return f.bonds[size_t(i)].first + group.FirstAtom();
}

LabelGroupException::LabelGroupException(LabelBuildContext& context, const ParseException& pattern)
    : LabelGroupReal(context, pattern.AtomCount(), pattern.BondCount()), pattern_(&pattern) {}

void LabelGroupException::FreeValence(int32_t& lowest, int32_t& highest) {
    int32_t min = 0, max = 0;
    pattern_->ExternalValenceRange(min, max);
    const int32_t u = ConnectionOrderSum();
    // What the connections leave of the pattern's range, not below 0: CO with one single bond has
    // 0 to 1 left.
    lowest = std::max(min - u, 0);
    highest = std::max(max - u, 0);
}

std::unique_ptr<LabelGroup> LabelGroupException::Clone() const {
    return std::make_unique<LabelGroupException>(Context(), *pattern_);
}

void LabelGroupException::CheckBond(LabelGroupReal*, int32_t order, int32_t) {
    int32_t lowest = 0, highest = 0;
    // The free valence already excludes the connections counted so far, so the bond being checked
    // must not be among them yet.
    FreeValence(lowest, highest);
    if (order > highest) throw ParseError(LabelStatus::Valence);
}

const ParseException* SpecialGroup_Find(const std::string& text) {
    const Registry& registry = ThePatterns();
    // An exact hit wins at once, which is how "PF6-" is found with its sign as part of the text.
    auto exact = registry.find(text);
    if (exact != registry.end()) return exact->second;
    const ParseException* best = nullptr;
    for (const auto& [key, pattern] : registry) {
        if (key.size() >= text.size() || text.compare(0, key.size(), key) != 0) continue;
        // The longest fitting key wins. Comparing lengths first avoids scanning a sign run for a
        // shorter one.
        if (best && best->Text().size() >= key.size()) continue;
        if (IsSignRun(text.substr(key.size()))) best = pattern;
    }
    return best;
}

int32_t SpecialGroup_MatchLength(const LabelChars& chars, int32_t start, int32_t length,
                                 const ParseException** found) {
    if (found) *found = nullptr;
    if (length <= 0) return 0;
    // Past the longest pattern text only a sign run can follow, and no longer a run than the
    // charge and radical counts take (each sign adds one to the charge, each dot one to the
    // radicals): the rest of a long label is not read (that made reading one quadratic).
    const size_t key = LongestPattern();
    const size_t limit = key + 2 * static_cast<size_t>(kLabelMaxCharge);
    std::string candidate;
    for (int32_t i = start; i < start + length; ++i) {
        // Superscript digits are mass numbers and are left out of the lookup text, so superscript
        // 13 before CO is looked up as "CO". One at the very end has no atom after it, so it is
        // kept.
        if (!(chars.IsSuper(i) && Label_IsDigit(chars.At(i))) || i == start + length - 1)
            candidate.push_back(static_cast<char>(chars.At(i)));
        if (candidate.size() > key && !IsSignOrDot(static_cast<uint8_t>(candidate.back()))) return 0;
        if (candidate.size() > limit) return 0;
    }
    const ParseException* p = SpecialGroup_Find(candidate);
    if (!p) return 0;
    const int32_t size = chars.Size();
    // A pattern not allowed inside a label, such as CO, must be the whole label or have brackets
    // directly on both sides, as in "(CO)".
    const bool whole = start == 0 && length == size;
    const bool bracketed = start > 0 && IsOpener(chars.At(start - 1)) && start + length < size &&
                           IsGroupCloser(chars.At(start + length));
    if (!p->AllowedInside() && !whole && !bracketed) return 0;
    if (found) *found = p;
    // Nothing follows the pattern text, so the whole range matched, including any mass digits.
    if (p->Text().size() == candidate.size()) return length;
    int32_t counted = 0, i = start;
    const int32_t want = static_cast<int32_t>(p->Text().size());
    // Translates the pattern's length back to label positions, leaving the sign run to the caller.
    // For superscript 13 followed by "N2+", two digits are passed over and two characters counted,
    // so the answer is 4 of 5.
    while (i < start + length && counted < want) {
        if (!(chars.IsSuper(i) && Label_IsDigit(chars.At(i)))) ++counted;
        ++i;
    }
    return i - start;
}

std::unique_ptr<LabelGroupException> SpecialGroup_Create(LabelBuildContext& context, const LabelChars& chars,
                                                         int32_t start, int32_t length, int32_t& matched) {
    const ParseException* p = nullptr;
    matched = SpecialGroup_MatchLength(chars, start, length, &p);
    if (!p || matched == 0) return nullptr;
    auto group = std::make_unique<LabelGroupException>(context, *p);
    // A match longer than the pattern text contains mass digits. They are collected until the next
    // ordinary character, whose offset in the pattern text names the atom.
    if (matched > static_cast<int32_t>(p->Text().size())) {
        int32_t mass = 0, others = 0;
        for (int32_t i = start; i < start + matched; ++i) {
            if (chars.IsSuper(i) && Label_IsDigit(chars.At(i))) {
                // The limit stops the number growing past six digits, so a long digit run cannot
                // overflow.
                if (mass < 100000) mass = mass * 10 + (chars.At(i) - '0');
                continue;
            }
            if (mass != 0) {
                // others counts the pattern characters passed so far. In C, superscript 18, O it
                // is 1 at the "O", so 18 goes to the second atom after a check against oxygen's
                // isotopes.
                const int32_t atom = p->AtomAtChar(others);
                if (atom < 0 || atom >= LabelGroupException::kMaxAtoms ||
                    !HasIsotope(p->Forms()[0].atoms[size_t(atom)].atomicNumber, mass))
                    throw ParseError(*chars.text, start + others, LabelStatus::Isotope);
                group->isotopes[atom] = mass;
                mass = 0;
            }
            ++others;
        }
    }
    for (int32_t i = start; i < start + matched; ++i) {
        int32_t charge = 0, radicals = 0;
        if (chars.marks) chars.marks->ChargeAndRadicalOfRange(i, 1, charge, radicals);
        // Marks on any matched character count towards atom 0, since ChooseForm and the check in
        // BuildFragment use only the sum over the atoms.
        group->chargeAdjustments[0] += charge;
        group->radicalAdjustments[0] += radicals;
    }
    int32_t consumed = 0, charge = 0, radicals = 0;
    Label_ScanSignRun(chars, start + matched, length - matched, consumed, charge, radicals);
    if (consumed > 0) {
        // The sign run belongs to the atom that the last matched character starts: for "N2+"
        // matched is 2, and offset 1 is the second nitrogen.
        const int32_t atom = p->AtomAtChar(matched - 1);
        if (atom >= 0 && atom < LabelGroupException::kMaxAtoms) {
            group->chargeAdjustments[atom] += charge;
            group->radicalAdjustments[atom] += radicals;
        }
        // The caller gets the length with the signs, so reading resumes after them.
        matched += consumed;
    }
    return group;
}
