/*
 * Reads the text of a chemical atom label and turns it into a fragment of atoms and bonds, or into
 * a status that tells why it can't be read. The constructor collects the text, a face and a key
 * for each character, and the bonds that reach the label; text_, faces_ and keys_ run in parallel,
 * so a change of order must hit all three. Parse runs ParseRange, in which ParseSequence and
 * ParseItem call each other to build a tree of groups and bind the outside bonds; the tree is then
 * connected, checked for valence and written out. Classify tries whole-label readings such as
 * nicknames and element lists before it falls back on Parse. The formula reader walks the same
 * text without building groups, and Label_StoredFromLeftHand runs complete parsers on trial texts.
 */
#include "text/portable/LabelParserCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/kvIsotopes.h"
#include "text/portable/FormulaClasses.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/SpecialGroups.h"
#include "text/portable/TextStyleMaps.h"

namespace {

bool Opener(uint8_t c) {
    return c == '(' || c == '[' || c == '{';
}
bool Closer(uint8_t c) {
    return c == ')' || c == ']' || c == '}';
}
// Anything but '(' or '[' gets '}', so the caller must pass an opener.
uint8_t Partner(uint8_t c) {
    return c == '(' ? ')' : c == '[' ? ']' : '}';
}
bool Space(uint8_t c) {
    return c == ' ' || c == '\t';
}
bool Alkali(int32_t z) {
    return z == 3 || z == 11 || z == 19 || z == 37 || z == 55 || z == 87;
}
bool In(int32_t z, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), z) != set.end();
}

// Classes other than the two scripts give 0, a face without script bits.
uint8_t FaceOfClass(uint8_t c) {
    return c == CharClass::Subscript     ? LabelFace::Subscript
           : c == CharClass::Superscript ? LabelFace::Superscript
                                         : 0;
}

} // namespace

const char* Label_StatusMessageText(int32_t status) {
    // The parse statuses 1 to 6, then the structure check's warnings by problem kind; kind 9
    // has no text of its own.
    static const char* const kMessages[] = {
        "An atom in this label has an invalid valence.",
        "Skelvane can't interpret this label.",
        "Parentheses don't match.",
        "This label has conflicting or unassignable charges.",
        "An unknown error occurred in the label interpreter.",
        "This label has an unrecognized isotopic mass.",
        "This isolated bond is probably not intended to have chemical significance.",
        "This atom is very close to another atom or bond.",
        nullptr,
        "This stereocenter has no stereobonds specified.",
        "This stereocenter has conflicting or ambiguous stereobonds specified.",
        "This stereobond connects two stereocenters.",
        "Formula cannot be computed for queries.",
    };
    constexpr int32_t kCount = int32_t(sizeof kMessages / sizeof kMessages[0]);
    // Status 0, 9 and numbers above 13 all fall back on text 5, so the result is never null.
    if (status < 1 || status > kCount || !kMessages[status - 1]) status = 5;
    return kMessages[status - 1];
}

// --- Construction --------------------------------------------------------------------------------

LabelParserCore::LabelParserCore(const LabelSource& source, bool full) : source_(source), full_(full) {
    // The order of the steps below matters: faces are computed from the text while its line breaks
    // are still in it, and the character properties must be loaded before AnalyseAttachments,
    // which subtracts the charges among them.
    context_.nicknames = source.Nicknames();
    context_.generics = source.GenericNicknames();
    decimal_ = source.DecimalSeparator();
    double x = 0.0, y = 0.0;
    source.Origin(x, y);
    originX_ = std::trunc(x);
    originY_ = std::trunc(y);
    source.ElementOptions(endMode_, attributeCount_);
    text_ = source.Characters();
    if (static_cast<int32_t>(text_.size()) > kTextMaxLength) text_.resize(size_t(kTextMaxLength));
    const std::vector<LabelBondInfo> bonds = source.HasAtom() ? source.Bonds() : std::vector<LabelBondInfo>{};
    // A lone dot between two double bonds is read as the carbon in the middle of an allene. The
    // replacement is one character long too, so bond keys and runs still fit.
    if (full_ && text_.size() == 1 && IsDot(static_cast<uint8_t>(text_[0])) && bonds.size() == 2 &&
        bonds[0].order == 2 && bonds[1].order == 2)
        text_ = "C";
    // A key is a character's index in the text as the source gave it. Later steps drop or move
    // characters together with their keys, so bonds and properties, which name keys, still find
    // their character.
    keys_.resize(text_.size());
    for (size_t i = 0; i < keys_.size(); ++i)
        keys_[i] = static_cast<int32_t>(i);
    runs_ = source.Runs();
    ComputeFaces(runs_);
    // A full parser without an atom keeps its line breaks in the text. In the other cases the
    // lines are joined, last line first for atom type 13.
    if (source.HasAtom() || !full_) JoinLines(source.HasAtom() && source.AtomType() == 13);
    if (full_) charProperties_ = source.CharProperties();
    if (source.HasAtom()) {
        AnalyseAttachments();
        // For "(CH2)" and one more character, such as "(CH2)3", the two bonds are put on the
        // opening bracket (key 0) and the closing one (key 4). ParseSequence then binds one to the
        // first copy and the other to the last, which makes a chain.
        if (full_ && attachments_.size() == 2 && text_.size() == 6 && text_.compare(0, 5, "(CH2)") == 0) {
            attachments_[0].key = 0;
            attachments_[1].key = 4;
        }
    }
    if (full_ && attachments_.empty()) NormaliseSalt();
}

LabelParserCore::~LabelParserCore() = default;

// The view points at this parser's own strings, so it must not outlive the parser.
LabelChars LabelParserCore::Chars() const {
    LabelChars chars;
    chars.text = &text_;
    chars.faces = &faces_;
    chars.marks = this;
    chars.nicknames = context_.nicknames;
    return chars;
}

void LabelParserCore::ComputeFaces(const std::vector<TextStyleRun>& runs) {
    std::vector<TextStyleRun> resolved = runs;
    // No runs at all, or a single run with no face, means an unstyled label; it is classified as a
    // formula throughout. The single run is copied first so that its other settings, such as the
    // font, are kept.
    if (resolved.empty() || (resolved.size() == 1 && resolved[0].face == 0)) {
        TextStyleRun formula = resolved.empty() ? TextStyleRun{} : resolved[0];
        formula.start = 0;
        formula.face = TextFace::Formula;
        resolved = {formula};
    }
    const std::vector<uint8_t> classes = Text_ClassifyCharacters(text_, resolved, decimal_);
    faces_.assign(text_.size(), char(0));
    for (size_t i = 0; i < text_.size(); ++i)
        faces_[i] = static_cast<char>(FaceOfClass(classes[i]));
}

// Drops the line breaks and joins the lines. With reversed set the lines change places, but the
// characters within a line keep their order: "H", a break and "N" with keys 0, 1, 2 become "NH"
// with keys 2, 0. The key of a break disappears, so a bond keyed to it finds no character
// afterwards.
void LabelParserCore::JoinLines(bool reversed) {
    std::vector<std::string> texts(1), faces(1);
    std::vector<std::vector<int32_t>> keys(1);
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '\r') {
            texts.emplace_back(), faces.emplace_back(), keys.emplace_back();
            continue;
        }
        texts.back().push_back(text_[i]);
        faces.back().push_back(faces_[i]);
        keys.back().push_back(keys_[i]);
    }
    if (reversed) {
        std::reverse(texts.begin(), texts.end());
        std::reverse(faces.begin(), faces.end());
        std::reverse(keys.begin(), keys.end());
    }
    text_.clear(), faces_.clear(), keys_.clear();
    for (size_t l = 0; l < texts.size(); ++l) {
        text_ += texts[l];
        faces_ += faces[l];
        keys_.insert(keys_.end(), keys[l].begin(), keys[l].end());
    }
}

// Turns the source's bonds into attachments with whole bond orders. Aromatic bonds need a choice
// of single or double, which depends on the element at the start of the label and on how many
// aromatic bonds meet there.
void LabelParserCore::AnalyseAttachments() {
    const LabelUnitNames names{context_.nicknames, context_.generics, nullptr};
    const int32_t unit = NextUnitLength(text_, 0, static_cast<int32_t>(text_.size()), {}, false, names);
    const ElementInfo* entry = unit > 0 ? Elements_FindSymbolPrefix(text_.data(), unsigned(unit)) : nullptr;
    int32_t z = entry ? entry->atomicNumber : 0;
    // Taking the charge off the atomic number puts a charged atom with the neutral element that
    // has as many electrons: N+ counts as 7 - 1 = 6, and so may hold a double bond where neutral
    // nitrogen with three bonds may not.
    for (const LabelCharProperty& p : charProperties_)
        if (p.tag == kLabelChargeTag) z -= p.value;
    const std::vector<LabelBondInfo> bonds = source_.Bonds();
    auto aromatic = [](const LabelBondInfo& b) {
        return (b.order == 2 && (b.type & 0x44) != 0) || b.delocalised;
    };
    const int32_t a = static_cast<int32_t>(std::count_if(bonds.begin(), bonds.end(), aromatic));
    // A label of the atom and one hydrogen ("NH" of pyrrole or indole): the hydrogen holds the
    // valence a double bond would, so its aromatic bonds are single, as they are for a third bond.
    const bool ownHydrogen = unit > 0 && text_.size() == size_t(unit) + 1 && text_[size_t(unit)] == 'H';
    bool doubleGiven = false;
    for (const LabelBondInfo& bond : bonds) {
        int32_t order = bond.order;
        if (aromatic(bond)) {
            // Single is the starting point, and stays so for elements outside the lists, such as
            // oxygen, and for sulfur with two aromatic bonds, as in thiophene.
            order = 1;
            if ((a == 3 || bonds.size() == 3 || ownHydrogen) && In(z, {5, 7, 15, 33, 51})) {
                order = 1;
            } else if (In(z, {5, 6, 7, 14, 15, 32, 33, 51}) || (a == 3 && In(z, {16, 34, 52, 84}))) {
                // The first aromatic bond becomes double and the later ones single. A pyridine
                // nitrogen gets 2 + 1 = 3, and a carbon where two rings are fused gets 2 + 1 + 1 =
                // 4.
                order = doubleGiven ? 1 : 2;
                doubleGiven = true;
                // ParseRange passes this on by marking the first real group of the tree.
                delocalised_ = true;
            }
        }
        LabelAttachment attachment;
        attachment.order = order;
        attachment.key = bond.key < 1 ? 0 : bond.key;
        // The two ends of such a bond get opposite adjustments: type 12 gives +1 to the atom that
        // is first and -1 to the second, type 13 the reverse. ParseItem adds the value to the
        // extra charge of the group the bond is bound to.
        if (bond.order == 1 && (bond.type == 12 || bond.type == 13) && !source_.HasContractedParser())
            attachment.chargeAdjustment = bond.atomIsFirst == (bond.type == 12) ? 1 : -1;
        // The multiplier gives the number of equal attachments the bond stands for: 2.9 gives two,
        // and 0 or a value that is not finite gives none. The limit is tested in floating point,
        // so a huge number is turned down before it reaches the cast to int32_t.
        const double count = std::isfinite(bond.multiplier) ? std::trunc(bond.multiplier) : 0.0;
        if (count > kLabelMaxAttachments ||
            static_cast<double>(attachments_.size()) + count > static_cast<double>(kLabelMaxAttachments)) {
            // The constructor only notes the failure here; Parse reports it as the status without
            // reading the text.
            setupStatus_ = LabelStatus::Unreadable;
            attachments_.clear();
            return;
        }
        for (int32_t k = 0; k < static_cast<int32_t>(count); ++k)
            attachments_.push_back(attachment);
    }
}

// Moves the first n characters to the end, keys and faces alike.
void LabelParserCore::MoveFront(int32_t n) {
    // n must lie between 0 and the length of the text.
    std::rotate(text_.begin(), text_.begin() + n, text_.end());
    std::rotate(faces_.begin(), faces_.begin() + n, faces_.end());
    std::rotate(keys_.begin(), keys_.begin() + n, keys_.end());
}

// Moves a leading acid hydrogen or alkali metal to the end, so that the label starts with its
// central element. "H2SO4" gives the counts 2, 1 and 4, counts as an acid, and becomes "SO4H2";
// the keys move along, so charges marked on characters stay with them.
void LabelParserCore::NormaliseSalt() {
    const LabelChars chars = Chars();
    const int32_t size = chars.Size();
    LabelAtom atoms[3];
    int32_t counts[3] = {0, 0, 0}, ends[3] = {0, 0, 0};
    int32_t p = 0, found = 0;
    try {
        for (; found < 3 && p < size; ++found) {
            const int32_t n = Label_ElementTokenLength(chars, p, size - p, atoms[found], false);
            if (n == 0) break;
            p += n;
            int32_t count = 0, digits = 0;
            // At most four digits are read, which keeps the count within 9999.
            while (p < size && Label_IsDigit(chars.At(p)) && !chars.IsSuper(p) && digits < 4)
                count = count * 10 + (chars.At(p++) - '0'), ++digits;
            counts[found] = digits ? count : 1;
            ends[found] = p;
        }
    } catch (const ParseError&) {
        // The text is left in its order; Parse reads it again and sets the status if it can't be
        // understood.
        return;
    }
    // Three tokens are needed and the third must be repeated, as the O4 of a sulfate is. Shorter
    // or simpler labels keep their order.
    if (found < 3 || counts[2] <= 1) return;
    const bool acid = atoms[0].atomicNumber == 1 && counts[0] > 1;
    const bool salt = Alkali(atoms[0].atomicNumber) && counts[1] <= 1 && atoms[1].hydrogens == 0 &&
                      atoms[2].hydrogens == 0 && In(atoms[1].atomicNumber, {8, 16, 34, 52});
    if (acid || salt) MoveFront(ends[0]);
}

// --- Marks ------------------------------------------------------------------------------------------

void LabelParserCore::ChargeAndRadicalOfRange(int32_t start, int32_t length, int32_t& charge,
                                              int32_t& radicals) const {
    charge = radicals = 0;
    for (const LabelCharProperty& p : charProperties_) {
        // The range counts positions in the current text while a property holds a key, so the two
        // must be matched through KeyIn and not compared directly.
        if (!KeyIn(p.key, start, start + length)) continue;
        if (p.tag == kLabelChargeTag)
            charge += p.value;
        else if (p.tag == kLabelRadicalTag)
            radicals += p.value;
    }
}

// Counts radical marks whose value is 0. They add nothing to the sum made by
// ChargeAndRadicalOfRange, so this is how their presence can be told.
int32_t LabelParserCore::ZeroRadicalsOfRange(int32_t start, int32_t length) const {
    int32_t n = 0;
    for (const LabelCharProperty& p : charProperties_)
        if (p.tag == kLabelRadicalTag && p.value == 0 && KeyIn(p.key, start, start + length)) ++n;
    return n;
}

// Tells whether the character with this key stands at a position in the half-open range from..to,
// which is clipped to the text first.
bool LabelParserCore::KeyIn(int32_t key, int32_t from, int32_t to) const {
    from = std::max(from, 0);
    to = std::min<int32_t>(to, static_cast<int32_t>(keys_.size()));
    for (int32_t i = from; i < to; ++i)
        if (keys_[size_t(i)] == key) return true;
    return false;
}

// Adds bond orders, not bonds: a double and a single bond ending in the range give 3.
int32_t LabelParserCore::BondSum(int32_t from, int32_t to) const {
    int32_t sum = 0;
    for (const LabelAttachment& a : attachments_)
        if (KeyIn(a.key, from, to)) sum += a.order;
    return sum;
}

// --- Parsing -------------------------------------------------------------------------------------------

int16_t LabelParserCore::Parse() {
    // The work is done once until Reset, and a repeated call returns 0 at once. Faults of the
    // label itself go into status_ with a return value of 0; a nonzero return means that something
    // other than a ParseError was thrown.
    if (parsed_) return 0;
    parsed_ = true;
    if (setupStatus_ != 0) {
        status_ = setupStatus_;
        fragment_.Clear();
        return 0;
    }
    try {
        ParseRange(0, static_cast<int32_t>(text_.size()));
        return 0;
    } catch (const ParseError& error) {
        status_ = error.code;
        // HydrogenFixPosition works from these two values, so they are recorded for valence errors
        // alone.
        if (error.code == LabelStatus::Valence) {
            errorPosition_ = error.position;
            errorHydrogens_ = error.count;
        }
        // A failed valence check is rethrown by ParseRange after built_ is set, so in that case
        // the atoms remain available beside the status.
        if (!built_) fragment_.Clear(); // a half-written expansion is no expansion
        return 0;
    } catch (int16_t status) {
        status_ = LabelStatus::Binding;
        fragment_.Clear();
        return status;
    } catch (...) {
        status_ = LabelStatus::Binding;
        fragment_.Clear();
        return kLabelParamErr;
    }
}

int32_t LabelParserCore::GetStatus() {
    Parse();
    return status_;
}

// Ties an outside bond to a group, on its left (-1), its right (1) or neither side (0). The number
// of connections is read before the new one is added, as ParseRange later uses it as the index for
// AttachmentAtom. The group is stored last, so a call that throws leaves the attachment unbound.
void LabelParserCore::Bind(LabelAttachment& attachment, LabelGroupReal* group, int32_t side) {
    if (attachment.group) throw ParseError(text_, 0, LabelStatus::Binding);
    attachment.connection = static_cast<int32_t>(group->Connections().size());
    group->CheckBond(nullptr, attachment.order, side);
    group->AddConnection(nullptr, attachment.order, side);
    attachment.group = group;
}

// Reads one stretch of the text into fragment_, the whole label for Parse or one entry of a comma
// list for ParseAlternative. An empty stretch succeeds with an empty fragment. Errors leave as
// exceptions, and the callers turn them into a status.
void LabelParserCore::ParseRange(int32_t start, int32_t length) {
    status_ = 0;
    fragment_.Clear();
    built_ = false;
    errorPosition_ = errorHydrogens_ = -1;
    if (length == 0) return;
    context_.Reset();
    // ParseItem looks up unitStops_, so the table must be filled before the first sequence is
    // parsed.
    FindUnitStops();
    std::unique_ptr<LabelGroupSuperGroup> top = ParseSequence(start, length, 0);
    if (delocalised_)
        if (LabelGroupReal* first = top->AsReal()) first->SetAttachmentMark(1);
    top->Connect(0);
    if (!attachments_.empty()) top->ConnectCharged();
    fragment_.bonds.reserve(attachments_.size() + size_t(std::max(context_.nextBond, 0)));
    int32_t anchor = -1;
    for (size_t i = 0; i < attachments_.size(); ++i) {
        const LabelAttachment& a = attachments_[i];
        int32_t at = -1;
        for (int32_t c = start; c < start + length && at < 0; ++c)
            if (keys_[size_t(c)] == a.key) at = c;
        // The bond ends outside the stretch being read, as happens with one entry of a comma list.
        if (at < 0) continue;
        // The bond's character was read but no group took the bond, which counts as a valence
        // error at that character.
        if (!a.group) throw ParseError(text_.substr(size_t(at)), at, LabelStatus::Valence);
        LabelBond bond;
        // A negative first end marks a bond that leaves the label and also names its attachment:
        // attachment 0 is stored as -1, attachment 2 as -3. FoldHydrogens and ReadsAsOneGroup rely
        // on the sign.
        bond.first = static_cast<int16_t>(-1 - static_cast<int32_t>(i));
        bond.second = static_cast<int16_t>(a.group->AsReal()->AttachmentAtom(a.connection));
        bond.order = static_cast<uint8_t>(a.order & 0xFF);
        bond.kind = a.order == 1 ? 1 : 0;
        fragment_.bonds.push_back(bond);
        if (anchor < 0) anchor = bond.second;
    }
    // A valence error is held back until the fragment is complete, so that the caller gets the
    // atoms as well as the error.
    bool failed = false;
    ParseError kept;
    try {
        top->CheckValence();
    } catch (const ParseError& error) {
        failed = true;
        kept = error;
    }
    fragment_.atoms.assign(size_t(context_.nextAtom), LabelAtom{});
    top->BuildFragment(fragment_);
    FoldHydrogens();
    built_ = true;
    if (!fragment_.atoms.empty()) {
        if (anchor < 0 || static_cast<size_t>(anchor) >= fragment_.atoms.size()) anchor = 0;
        // One shift is applied to every atom, so the fragment moves as a whole and keeps its
        // shape. Without an outside bond, atom 0 is the one placed on the origin.
        const double dx = originX_ - fragment_.atoms[size_t(anchor)].x;
        const double dy = originY_ - fragment_.atoms[size_t(anchor)].y;
        for (LabelAtom& atom : fragment_.atoms)
            atom.x += dx, atom.y += dy;
    }
    if (failed) throw kept;
    // A fragment whose last atom has neither a symbol nor an atomic number is dropped, yet the
    // status stays 0. Callers must therefore expect an empty fragment on success, as
    // ReadsAsOneGroup does.
    if (!fragment_.atoms.empty() && fragment_.atoms.back().symbol.empty() &&
        fragment_.atoms.back().atomicNumber == 0)
        fragment_.Clear();
}

// Replaces plain hydrogen atoms by a count on their neighbour, then renumbers what is left. Atoms
// and bonds are first marked and then copied, so indices hold still while the decisions are made.
void LabelParserCore::FoldHydrogens() {
    const size_t n = fragment_.atoms.size();
    std::vector<bool> removeAtom(n, false), removeBond(fragment_.bonds.size(), false);
    for (size_t a = 0; a < n; ++a) {
        const LabelAtom& h = fragment_.atoms[a];
        // Hydrogen with an isotope, a charge or a radical stays an atom, because a bare count
        // could not carry that information. So does one without exactly one bond.
        if (h.atomicNumber != 1 || h.isotope != 0 || h.radicals != 0 || h.charge != 0 || h.bonds.size() != 1)
            continue;
        const int32_t b = h.bonds[0];
        if (b < 0 || static_cast<size_t>(b) >= fragment_.bonds.size() || removeBond[size_t(b)]) continue;
        const LabelBond& bond = fragment_.bonds[size_t(b)];
        // A hydrogen bonded to the outside has no neighbour in the fragment to take the count.
        if (bond.first < 0 || bond.second < 0) continue;
        const int32_t other = bond.first == static_cast<int32_t>(a) ? bond.second : bond.first;
        // A neighbour that is itself removed can't take a count. In H2 the first atom folds into
        // the second, which then stays with one hydrogen, since its bond is gone by the time its
        // turn comes.
        if (other == static_cast<int32_t>(a) || static_cast<size_t>(other) >= n || removeAtom[size_t(other)])
            continue;
        if (fragment_.atoms[size_t(other)].atomicNumber == 0) continue;
        removeAtom[a] = true;
        removeBond[size_t(b)] = true;
        ++fragment_.atoms[size_t(other)].hydrogens;
    }
    // These map old indices to new ones, with -1 for whatever was removed.
    std::vector<int32_t> atomIndex(n, -1), bondIndex(fragment_.bonds.size(), -1);
    LabelFragment folded;
    for (size_t b = 0; b < fragment_.bonds.size(); ++b)
        if (!removeBond[b])
            bondIndex[b] = static_cast<int32_t>(folded.bonds.size()),
            folded.bonds.push_back(fragment_.bonds[b]);
    for (size_t a = 0; a < n; ++a)
        if (!removeAtom[a])
            atomIndex[a] = static_cast<int32_t>(folded.atoms.size()),
            folded.atoms.push_back(fragment_.atoms[a]);
    for (LabelBond& bond : folded.bonds) {
        // Negative ends name attachments and not atoms, so they must pass through unchanged.
        if (bond.first >= 0) bond.first = static_cast<int16_t>(atomIndex[size_t(bond.first)]);
        if (bond.second >= 0) bond.second = static_cast<int16_t>(atomIndex[size_t(bond.second)]);
    }
    for (LabelAtom& atom : folded.atoms) {
        std::vector<int32_t> kept;
        for (int32_t b : atom.bonds)
            if (b >= 0 && static_cast<size_t>(b) < bondIndex.size() && bondIndex[size_t(b)] >= 0)
                kept.push_back(bondIndex[size_t(b)]);
        atom.bonds = kept;
    }
    fragment_ = std::move(folded);
}

// Reads items one after another and applies the count and charge that follow each. It and
// ParseItem call each other for brackets and multiplied units, with depth as the limit. The
// sequence returned owns every group and copy made here.
std::unique_ptr<LabelGroupSuperGroup> LabelParserCore::ParseSequence(int32_t start, int32_t length,
                                                                     int32_t depth) {
    auto sequence = std::make_unique<LabelGroupSuperGroup>(context_);
    const LabelChars chars = Chars();
    const int32_t end = start + length;
    int32_t pos = start;
    while (pos < end) {
        Item item = ParseItem(pos, end - pos, depth);
        // An item that used up no characters would keep this loop going for ever.
        if (item.consumed <= 0) throw ParseError(text_, pos, LabelStatus::Unreadable);
        int32_t itemEnd = pos + item.consumed;
        int32_t n = 0, countEnd = itemEnd, chargeRead = 0, radicalsRead = 0;
        // A multiplied unit such as "5H2O" has its count in front and comes with a multiplier of
        // at least 1, so subscripts after it are not taken as a second count.
        if (item.multiplier == 0) {
            while (countEnd < end && Label_IsDigit(chars.At(countEnd)) &&
                   chars.Face(countEnd) == LabelFace::Subscript) {
                n = n * 10 + (chars.At(countEnd) - '0');
                // Testing after each digit keeps n from overflowing however long the number is.
                // Without digits n stays 0, and 0 and 1 both mean a single group.
                if (n > kLabelMaxRepeat) throw ParseError(text_, start, LabelStatus::Unreadable);
                ++countEnd;
            }
        }
        const int32_t chargeStart = countEnd;
        // A sign written after a count belongs to all the copies together, and is shared out among
        // them below.
        if (n > 1) {
            int32_t consumed = 0;
            Label_ScanSignRun(chars, countEnd, end - countEnd, consumed, chargeRead, radicalsRead);
            countEnd += consumed;
        }
        const int32_t bondSum = BondSum(pos, countEnd);
        // The plain pointer stays valid after the move, since only ownership passes to the
        // sequence.
        LabelGroup* group = item.group.get();
        sequence->Append(std::move(item.group));
        if (item.multiplier > kLabelMaxRepeat) throw ParseError(text_, start, LabelStatus::Unreadable);
        // The group itself is the first of the units, so "5H2O" needs four copies.
        for (int32_t k = 1; k < item.multiplier; ++k) {
            std::unique_ptr<LabelGroup> copy = group->Clone();
            copy->SetOrigin(group);
            sequence->Append(std::move(copy));
        }
        LabelGroup* last = group;
        if (n > 1) {
            int32_t markCharge = 0, markRadicals = 0;
            ChargeAndRadicalOfRange(pos, countEnd - pos, markCharge, markRadicals);
            // Charge from three places is pooled: the sign after the count, the marks on
            // characters, and what the group already read. The group is then set to 0 so that its
            // own share isn't counted twice; a group that refuses can't take part in the sharing.
            const int32_t totalCharge = chargeRead + markCharge + group->Charge();
            const int32_t totalRadicals = group->Radical() + markRadicals + radicalsRead;
            if ((totalCharge != 0 || totalRadicals != 0) && !group->SetCharge(0))
                throw ParseError(text_, pos, LabelStatus::Charges);
            // Each group gets the whole quotient and the remainder is spread singly. C++ division
            // cuts toward zero, so the remainder has the sign of the total: -2 over 4 groups gives
            // q = 0 and r = -2.
            const int32_t q = totalCharge / n, qr = totalRadicals / n;
            int32_t r = totalCharge % n, rr = totalRadicals % n;
            if (q != 0) group->SetCharge(q);
            if (qr != 0) group->SetRadical(qr);
            // k counts down to 0, so the remainder falls on the last copies. With n = 4 and r =
            // -2, k runs 2, 1, 0, and the copies at 1 and 0 each take -1. The remainder is at most
            // n - 1, the number of copies, so it is used up.
            for (int32_t k = n - 2; k >= 0; --k) {
                std::unique_ptr<LabelGroup> copy = group->Clone();
                copy->SetOrigin(group);
                // The copy is told how much bonding comes from before it: the orders of the
                // outside bonds, plus one for what precedes it unless the item starts the text.
                copy->Connect(bondSum + (pos != 0 ? 1 : 0));
                bool ok = true;
                if (r > 0 && k < r)
                    ok = copy->SetCharge(1), --r;
                else if (r < 0 && k < -r)
                    ok = copy->SetCharge(-1), ++r;
                if (ok && rr > 0 && k < rr) ok = copy->SetRadical(1), --rr;
                if (!ok) throw ParseError(text_, chargeStart, LabelStatus::Charges);
                last = copy.get();
                sequence->Append(std::move(copy));
            }
        }
        if (Opener(chars.At(pos))) {
            // A bracket has two places for outside bonds on its brackets or count, the first copy
            // and the last. A bond at the opener takes the first copy if it is free, one at the
            // closer the last, and a second bond on the same side takes the other place. With
            // "(CH2)3" and a bond on each bracket, the bonds end at the two ends of the chain. A
            // third bond finds both places used and is a valence error.
            LabelGroup* first = group;
            LabelGroup* tail = last;
            for (LabelAttachment& a : attachments_) {
                if (a.key == keys_[size_t(pos)]) {
                    if (!first) throw ParseError(text_, pos, LabelStatus::Valence);
                    if (a.group) throw ParseError(text_, pos, LabelStatus::Binding);
                    LabelGroupReal* real = first->AsReal();
                    if (!real) throw ParseError(text_, pos, LabelStatus::Valence);
                    Bind(a, real, -1);
                    first = tail;
                    tail = nullptr;
                } else if (KeyIn(a.key, itemEnd - 1, countEnd)) {
                    if (!tail) {
                        if (!first) throw ParseError(text_, itemEnd - 1, LabelStatus::Valence);
                        tail = first;
                        first = nullptr;
                    }
                    if (a.group) throw ParseError(text_, itemEnd - 1, LabelStatus::Binding);
                    LabelGroupReal* real = tail->LastReal();
                    if (!real) throw ParseError(text_, itemEnd - 1, LabelStatus::Valence);
                    Bind(a, real, 1);
                    tail = nullptr;
                }
            }
        }
        pos = countEnd;
    }
    return sequence;
}

// A unit of a multiplied formula ends before a plain white space, full stop, digit or dot. Each
// character's first such stop at or after it is found once for each reading of the text, so that
// reading an item does not scan the rest of the label.
void LabelParserCore::FindUnitStops() {
    const LabelChars chars = Chars();
    const int32_t size = chars.Size();
    // The value size stands for no stop ahead. The extra entry at the end lets the last character
    // look one further, and lets a unit start right at the end of the text.
    unitStops_.assign(size_t(size) + 1, size);
    for (int32_t u = size - 1; u >= 0; --u) {
        const uint8_t c = chars.At(u);
        const bool stop =
            chars.Face(u) == LabelFace::Plain && (Space(c) || c == '.' || Label_IsDigit(c) || IsDot(c));
        unitStops_[size_t(u)] = stop ? u : unitStops_[size_t(u) + 1];
    }
}

// Reads one item from start: a bracket, a multiplied unit, or the token that matches the most
// characters, in that order of trial. The consumed length counts from start, so it includes a
// leading '='. The group is returned unowned by any sequence, with bonds on its characters already
// bound, except those on the brackets themselves, which ParseSequence binds.
LabelParserCore::Item LabelParserCore::ParseItem(int32_t start, int32_t length, int32_t depth) {
    const LabelChars chars = Chars();
    const int32_t end = start + length;
    Item item;
    if (Closer(chars.At(start))) throw ParseError(text_, start, LabelStatus::Brackets);
    int32_t p = start;
    bool doubleOrder = false;
    // A leading '=' asks for a double bond to the item. As the last character it has nothing to
    // apply to, so it is left to the readers below.
    if (chars.At(p) == '=' && length > 1) {
        doubleOrder = true;
        ++p;
    }
    if (Opener(chars.At(p))) {
        // All kinds of bracket share one level, and the closer that brings it back to 0 must match
        // the opener. "([)]" ends on ']' where ')' is due and fails at once; a mismatch further in
        // shows up when the contents are parsed. An empty pair is an error too.
        int32_t level = 0, close = -1;
        for (int32_t i = p; i < end; ++i) {
            if (Opener(chars.At(i)))
                ++level;
            else if (Closer(chars.At(i)) && --level == 0) {
                close = chars.At(i) == Partner(chars.At(p)) ? i : -1;
                break;
            }
        }
        if (close < 0 || close == p + 1) throw ParseError(text_, start, LabelStatus::Brackets);
        // The limit bounds the recursion between this method and ParseSequence.
        if (depth + 1 > kLabelMaxNesting) throw ParseError(text_, start, LabelStatus::Brackets);
        std::unique_ptr<LabelGroupSuperGroup> group = ParseSequence(p + 1, close - p - 1, depth + 1);
        group->Connect(BondSum(p, close + 1) + (start != 0 ? 1 : 0));
        if (doubleOrder)
            if (LabelGroupReal* real = group->AsReal()) real->SetAttachmentOrder(2);
        item.group = std::move(group);
        item.consumed = close + 1 - start;
        return item;
    }
    {
        // A multiplied unit: "CuSO4", then "5H2O" after a dot, or units apart by white space.
        int32_t i = p;
        while (i < end && Space(chars.At(i)))
            ++i;
        if (i < end &&
            (IsDot(chars.At(i)) ||
             (chars.At(i) == '.' && !(i > p && Label_IsDigit(chars.At(i - 1)) && i + 1 < end &&
                                      Label_IsDigit(chars.At(i + 1)) && chars.Face(i - 1) == chars.Face(i)))))
            ++i;
        int32_t number = 0, digits = 0;
        while (i < end && Label_IsDigit(chars.At(i)) && chars.Face(i) == LabelFace::Plain) {
            // The number stops growing once it passes the limit, so it can't overflow, but it
            // stays large enough to fail the test further down.
            if (number <= kLabelMaxRepeat) number = number * 10 + (chars.At(i) - '0');
            ++i, ++digits;
        }
        while (i < end && Space(chars.At(i)))
            ++i;
        const int32_t unitStart = i;
        // Digits, one character and a dash, as in "1H-", are not a count with a unit behind it.
        bool unit = !(digits > 0 && unitStart + 1 < end && IsDash(chars.At(unitStart + 1)));
        // A dot that ends the range is part of the unit.
        int32_t u = std::min(unitStops_[size_t(unitStart)], end);
        if (u == end - 1) {
            const uint8_t c = chars.At(u);
            if (!(Space(c) || c == '.' || Label_IsDigit(c))) u = end;
        }
        // In "CuSO4.5H2O" with 4 and 2 as subscripts, the first item stops at position 5 and gives
        // "CuSO4" once; the next skips the dot, reads 5 and gives "H2O" five times. The last
        // condition matters most: if nothing was skipped and no stop lies ahead, parsing the unit
        // would start over on the same text without end.
        if (unit && u > unitStart && !(unitStart == p && u == end)) {
            // An attachment can be bound to one group and not to several copies, so a counted unit
            // that holds a bond is left to the token readers.
            if (number > 1 && BondSum(unitStart, u) > 0) unit = false;
            if (unit) {
                if (number > kLabelMaxRepeat) throw ParseError(text_, start, LabelStatus::Unreadable);
                if (depth + 1 > kLabelMaxNesting) throw ParseError(text_, start, LabelStatus::Brackets);
                std::unique_ptr<LabelGroupSuperGroup> group =
                    ParseSequence(unitStart, u - unitStart, depth + 1);
                // Units stand beside each other without a bond, hence no incoming order.
                group->Connect(0);
                item.group = std::move(group);
                item.consumed = u - start;
                item.multiplier = std::max(number, 1);
                return item;
            }
        }
    }
    const int32_t rest = end - p;
    LabelAtom scratch;
    const int32_t special = SpecialGroup_MatchLength(chars, p, rest);
    const int32_t generic = GenericNickname_Scan(chars, context_.generics, p, rest, scratch);
    const int32_t element = Label_ElementTokenLength(chars, p, rest, scratch, true);
    const LabelAltGroupMatch alt = source_.AltGroupAt(text_.data() + p, rest);
    const int32_t nickname =
        context_.nicknames ? context_.nicknames->MatchLength(text_.data() + p, size_t(rest)) : 0;
    int32_t specialLength = special;
    // "CO" as the entire label keeps its special reading on a metal, or where there is no
    // single-bond partner. With hydrogen or a non-metal as the partner that reading is withdrawn
    // and the other readers decide.
    if (specialLength == 2 && p == 0 && text_ == "CO") {
        int32_t partner = 0;
        if (source_.SingleBondPartner(partner) && !(partner != 1 && Label_IsHydrogenOrMetal(partner)))
            specialLength = 0;
    }
    // Ties: alternative group, nickname, special group, generic nickname, element.
    const int32_t lengths[5] = {alt.length, nickname, specialLength, generic, element};
    int32_t best = -1, bestLength = 0;
    // The strict comparison is what settles a tie for the earlier reader: with lengths 0, 2, 0, 0
    // and 2 the nickname wins over the element.
    for (int32_t k = 0; k < 5; ++k)
        if (lengths[k] > bestLength) best = k, bestLength = lengths[k];
    if (best < 0) {
        int32_t consumed = 0, charge = 0, radicals = 0;
        // Nothing fits here, so the error depends on what stands at this place: a sign that
        // belongs to no group is a charge error, anything else is unreadable.
        Label_ScanSignRun(chars, p, rest, consumed, charge, radicals);
        throw ParseError(text_, start, consumed > 0 ? LabelStatus::Charges : LabelStatus::Unreadable);
    }
    std::unique_ptr<LabelGroupReal> group;
    int32_t matched = 0;
    switch (best) {
    case 0:
        group = std::make_unique<LabelGroupAltGroup>(context_, alt.group, alt.name);
        matched = alt.length;
        break;
    case 1: {
        NicknameDefinition definition;
        context_.nicknames->FindLongestPrefix(text_.data() + p, size_t(rest), &definition);
        const double at[2] = {originX_, originY_};
        group = std::make_unique<LabelGroupShortCut>(context_, definition, at);
        matched = nickname;
        break;
    }
    case 2:
        group = SpecialGroup_Create(context_, chars, p, rest, matched);
        break;
    case 3:
        group = GenericNickname_CreateGroup(context_, chars, p, rest, matched);
        break;
    default:
        group = Label_CreateElementGroup(context_, chars, p, rest, matched, endMode_, attributeCount_);
        break;
    }
    if (!group || matched <= 0) throw ParseError(text_, start, LabelStatus::Unreadable);
    const int32_t tokenEnd = p + matched;
    for (LabelAttachment& a : attachments_) {
        int32_t at = -1;
        // The search begins at start and not at p, so a bond keyed to the '=' also belongs to this
        // token.
        for (int32_t c = start; c < tokenEnd && at < 0; ++c)
            if (keys_[size_t(c)] == a.key) at = c;
        if (at < 0) continue;
        // "=O" on a single bond reads the bond as double.
        if (doubleOrder && a.order == 1 && !a.group) a.order = 2;
        // A bond on the first character, or on the '=' before it, comes in from the left, one on
        // the last character from the right. For a token of one character the left is tested first
        // and wins. The order must be settled before this call, because Bind checks and stores it.
        Bind(a, group.get(), at <= p ? -1 : at == tokenEnd - 1 ? 1 : 0);
        if (a.chargeAdjustment != 0) group->SetExtraCharge(group->ExtraCharge() + a.chargeAdjustment);
    }
    if (doubleOrder) group->SetAttachmentOrder(2);
    item.group = std::move(group);
    item.consumed = tokenEnd - start;
    return item;
}

// --- Classification ----------------------------------------------------------------------------------

void LabelParserCore::Reset() {
    // Both flags must fall, or Parse and Classify would answer from the earlier reading.
    parsed_ = classified_ = false;
    status_ = 0;
    fragment_.Clear();
    // The groups belong to the tree inside ParseRange and die with it, so these pointers must be
    // cleared before another reading; Bind also refuses an attachment that still has one.
    for (LabelAttachment& a : attachments_)
        a.group = nullptr, a.connection = 0;
}

void LabelParserCore::ClearForRetry() {
    Reset();
}

// The kind is stored after ClassifyOnce returns, so a call that throws leaves nothing cached.
int32_t LabelParserCore::Classify() {
    if (classified_) return kind_;
    kind_ = ClassifyOnce();
    classified_ = true;
    return kind_;
}

// The first reading that covers the entire text wins, so the order of the tests ranks the kinds: a
// text that is both a nickname and an element is a Nickname. Parse comes last, as the one that
// builds groups for the whole label.
int32_t LabelParserCore::ClassifyOnce() {
    const LabelChars chars = Chars();
    const int32_t size = chars.Size();
    if (!source_.HasAtom() && source_.LineStartCount() > 1) return LabelKind::Unspecified;
    if (RepeatRange(nullptr, nullptr)) return LabelKind::LinkNode;
    if (Covers(AtomListLength(nullptr, nullptr))) return LabelKind::ElementList;
    if (Covers(CheckCommaList(size))) return LabelKind::AnonymousAlternativeGroup;
    if (Covers(source_.AltGroupAt(text_.data(), size).length)) return LabelKind::NamedAlternativeGroup;
    if (context_.nicknames && Covers(context_.nicknames->MatchLength(text_.data(), size_t(size))))
        return LabelKind::Nickname;
    // A ParseError from these two trials merely rules the kinds out. Parse then reads the label
    // from the beginning and records the status.
    try {
        LabelAtom scratch;
        if (Covers(GenericNickname_Scan(chars, context_.generics, 0, size, scratch)))
            return LabelKind::GenericNickname;
        if (Covers(Label_ElementTokenLength(chars, 0, size, scratch, true))) return LabelKind::Element;
    } catch (const ParseError&) {
    }
    const int16_t result = Parse();
    // Callers must be ready for a thrown int16_t, which carries failures that are not about the
    // label's text.
    if (result != 0) throw result;
    if (status_ == 0) return LabelKind::Fragment;
    if (!retrying_ && source_.HasAtom() && (source_.AtomType() == 9 || source_.JustifiedRight())) {
        // A label shown to the left of its atom: read it again in reading order.
        std::vector<TextStyleRun> runs;
        // The source's runs go by its own character positions, so each character looks up its run
        // through its key. A new run starts where the face or font changes.
        for (size_t i = 0; i < text_.size(); ++i) {
            TextStyleRun run = runs_.empty() ? TextStyleRun{} : runs_[Runs_IndexAt(runs_, keys_[i])];
            run.start = static_cast<int16_t>(i);
            if (runs.empty() || runs.back().face != run.face || runs.back().font != run.font)
                runs.push_back(run);
        }
        std::vector<int32_t> keys = keys_;
        std::string text = text_;
        const LabelUnitNames names{context_.nicknames, context_.generics, nullptr};
        if (ReverseLabel(text, static_cast<int32_t>(text.size()), runs, &keys, true, names)) {
            text_ = text;
            keys_ = keys;
            for (size_t i = 0; i < text_.size(); ++i) {
                // The faces can't come from ComputeFaces here, because runs_ still follows the
                // source's order and not the turned text. Formula text makes digits subscript and
                // leaves the rest plain; other text keeps its own script bits.
                const uint8_t face = runs_.empty() ? 0 : runs_[Runs_IndexAt(runs_, keys_[i])].face;
                const uint8_t script = face & TextFace::ScriptBits;
                uint8_t f = script == TextFace::Formula
                                ? (Label_IsDigit(uint8_t(text_[i])) ? LabelFace::Subscript : 0)
                                : script;
                if (runs_.empty()) f = Label_IsDigit(uint8_t(text_[i])) ? LabelFace::Subscript : 0;
                faces_[i] = static_cast<char>(f);
            }
            // Without this, parsed_ would still be set and the turned text would not be read at
            // all.
            ClearForRetry();
            // The flag stops the inner call from turning the text round once more. It is lowered
            // on both ways out, including the one by exception.
            retrying_ = true;
            try {
                Classify();
            } catch (...) {
                retrying_ = false;
                throw;
            }
            retrying_ = false;
        }
    }
    return LabelKind::Unspecified;
}

// One more than the commas, so a text without a comma, even an empty one, counts as one
// alternative.
int32_t LabelParserCore::CountAlternatives() const {
    return static_cast<int32_t>(std::count(text_.begin(), text_.end(), ',')) + 1;
}

// Parses entry n of a comma list, counted from 0, scanning from the start of the text each time.
// In "[F, Cl]" entry 0 is "F" at position 1, and entry 1 is "Cl" at positions 4 and 5.
int16_t LabelParserCore::ParseAlternative(int32_t n) {
    // Keeps a later GetStatus from parsing the whole label and overwriting the result for this
    // entry.
    parsed_ = true;
    const int32_t size = static_cast<int32_t>(text_.size());
    int32_t from = 0, to = 0;
    for (int32_t k = 0; k <= n; ++k) {
        from = to;
        while (from < size && (text_[size_t(from)] == ' ' || text_[size_t(from)] == ','))
            ++from;
        to = from;
        while (to < size && text_[size_t(to)] != ',')
            ++to;
    }
    int32_t first = from, last = to;
    // The outer brackets are removed only when the text has both, the opener from the first entry
    // and the closer from the last.
    if (from == 0 && size > 0 && text_[0] == '[' && text_.back() == ']') first = 1;
    if (to == size && size > 0 && text_[0] == '[' && last > first && text_[size_t(last - 1)] == ']') --last;
    // Bonds are keyed to the label's start, so they are moved to the same offset within the entry.
    // Subtracting the previous shift lets entries be asked for in any order: in "F, Cl" key 0
    // becomes 3 for entry 1, and 3 + 0 - 3 = 0 for entry 0 again.
    for (LabelAttachment& a : attachments_) {
        a.group = nullptr;
        a.key += from - keyOffset_;
    }
    keyOffset_ = from;
    fragment_.Clear();
    try {
        ParseRange(first, std::max(last - first, 0));
    } catch (const ParseError& error) {
        status_ = error.code;
        if (error.code == LabelStatus::Valence)
            errorPosition_ = error.position, errorHydrogens_ = error.count;
        if (!built_) fragment_.Clear();
    } catch (int16_t status) {
        status_ = LabelStatus::Binding;
        fragment_.Clear();
        return status;
    } catch (...) {
        status_ = LabelStatus::Binding;
        fragment_.Clear();
        return kLabelParamErr;
    }
    return 0;
}

// Returns value if the text is a comma list whose entries can all be read, and 0 if not. The trial
// runs on a second parser, so this one's attachments and fragment are not touched.
int32_t LabelParserCore::CheckCommaList(int32_t value) const {
    if (text_.find(',') == std::string::npos) return 0;
    LabelParserCore plain(source_, false);
    const int32_t n = plain.CountAlternatives();
    for (int32_t k = 0; k < n; ++k) {
        const int16_t result = plain.ParseAlternative(k);
        if (result != 0) throw result;
        // Status 1, a wrong valence, still counts as readable, since the entry was understood.
        if (plain.status_ != 0 && plain.status_ != 1) return 0;
    }
    return value;
}

bool LabelParserCore::RepeatRange(int32_t* low, int32_t* high) const {
    // Reads a link node such as "(CH2)1-3" backwards from its end: subscript digits, a subscript
    // dash, subscript digits. That gives 3 and then 1, and leaves "(CH2)", whose brackets are
    // stripped to test the unit. It needs exactly two bonds, one for each end of the repeated
    // piece. Either output may be null, and both are written on success alone.
    if (attachments_.size() != 2) return false;
    const LabelChars chars = Chars();
    int32_t i = chars.Size();
    auto subDigit = [&](int32_t k) {
        return Label_IsDigit(chars.At(k)) && chars.Face(k) == LabelFace::Subscript;
    };
    const int32_t highEnd = i;
    while (i > 0 && subDigit(i - 1))
        --i;
    const int32_t highStart = i;
    if (highStart == highEnd || i == 0 || !IsDash(chars.At(i - 1)) ||
        chars.Face(i - 1) != LabelFace::Subscript)
        return false;
    const int32_t lowEnd = --i;
    while (i > 0 && subDigit(i - 1))
        --i;
    const int32_t lowStart = i;
    // Six digits at most keep std::stoi within range further down.
    if (lowStart == lowEnd || lowEnd - lowStart > 6 || highEnd - highStart > 6) return false;
    int32_t from = 0, to = lowStart;
    while (to - from >= 2 && Opener(chars.At(from)) && Closer(chars.At(to - 1)))
        ++from, --to;
    if (to <= from) return false;
    try {
        LabelAtom scratch;
        const int32_t unit = to - from;
        // What repeats must be a single token, read in full as an element or a generic nickname.
        if (Label_ElementTokenLength(chars, from, unit, scratch, true) != unit &&
            GenericNickname_Scan(chars, context_.generics, from, unit, scratch) != unit)
            return false;
    } catch (const ParseError&) {
        return false;
    }
    if (low) *low = std::stoi(text_.substr(size_t(lowStart), size_t(lowEnd - lowStart)));
    if (high) *high = std::stoi(text_.substr(size_t(highStart), size_t(highEnd - highStart)));
    return true;
}

int32_t LabelParserCore::AtomListLength(bool* negated, std::vector<int32_t>* elements) const {
    return ::AtomListLength(text_, negated, elements);
}

// Recognises element lists such as "C,N", "[C,N]" or "NOT C". A complete list returns the length
// of the text, and a text that breaks off returns the position where reading stopped, so callers
// compare the result with the full length. The elements found before a stop remain in the output.
int32_t AtomListLength(const std::string& text, bool* negated, std::vector<int32_t>* elements) {
    const int32_t size = static_cast<int32_t>(text.size());
    if (negated) *negated = false;
    if (elements) elements->clear();
    int32_t i = 0, end = size;
    bool marked = false;
    auto prefix = [&](int32_t& at, int32_t left, int32_t dashNeeds, int32_t notNeeds) {
        if (left > dashNeeds && IsDash(static_cast<uint8_t>(text[size_t(at)]))) {
            ++at;
            return true;
        }
        if (left >= notNeeds && text.compare(size_t(at), 4, "NOT ") == 0) {
            at += 4;
            return true;
        }
        return false;
    };
    if (size > 0 && prefix(i, size, 1, 5)) {
        marked = true;
        if (negated) *negated = true;
    }
    // The brackets and a negation may come in either order, so the prefix is looked for once
    // before the bracket and once inside it.
    if (i < size && text[size_t(i)] == '[' && text.back() == ']') {
        marked = true;
        ++i;
        --end;
        if (end - i > 4 && prefix(i, end - i, 4, 5) && negated) *negated = true;
    }
    bool comma = false, expectSymbol = true;
    while (i < end) {
        if (!expectSymbol) {
            if (text[size_t(i)] != ',') return i;
            comma = true;
            expectSymbol = true;
            ++i;
            while (i < end && text[size_t(i)] == ' ')
                ++i;
            continue;
        }
        char symbolLength = 0;
        const int32_t z = Elements_LookupSymbol(text.data() + i, end - i, &symbolLength, false);
        if (z == 0) return i;
        if (elements) elements->push_back(z);
        i += symbolLength;
        expectSymbol = false;
    }
    if (expectSymbol) return 0; // empty or ending in a comma
    // A bare symbol such as "C" is an ordinary atom. It takes a comma, brackets or a negation to
    // make it a list.
    if (!(marked || comma)) return 0;
    return size;
}

// --- Formulas -------------------------------------------------------------------------------------------

double LabelParserCore::ReadCount(int32_t& i, int32_t to) const {
    // Reads the count at i and moves i past it. A missing count means 1, and a written 0 is taken
    // as 1 as well.
    const LabelChars chars = Chars();
    double count = 0.0;
    int32_t digits = 0;
    while (i < to && Label_IsDigit(chars.At(i)) && !chars.IsSuper(i) && digits < 9)
        count = count * 10 + (chars.At(i++) - '0'), ++digits;
    // The separator belongs to the number only as a subscript with a digit behind it, as a plain
    // dot starts the next unit. "2.5" is read as 2 + 0.1 * 5.
    if (digits > 0 && i + 1 < to && chars.At(i) == static_cast<uint8_t>(decimal_) &&
        chars.Face(i) == LabelFace::Subscript && Label_IsDigit(chars.At(i + 1))) {
        ++i;
        double scale = 0.1;
        while (i < to && Label_IsDigit(chars.At(i)) && !chars.IsSuper(i))
            count += scale * (chars.At(i++) - '0'), scale /= 10;
    }
    return count == 0.0 ? 1.0 : count;
}

// Adds the atoms of a stretch without brackets to the list, each with its count times both
// multipliers. On false some atoms may already be in the list; ParseFormula clears it then.
bool LabelParserCore::ReadFlat(int32_t from, int32_t to, double multiplier,
                               std::vector<std::pair<LabelAtom, double>>& list) const {
    const LabelChars chars = Chars();
    // ReadFormula cuts out matched pairs before calling this, so a closer found here has no
    // partner.
    for (int32_t k = from; k < to; ++k)
        if (Closer(chars.At(k))) return false;
    double unit = 1.0; // a leading count after a dot: the 5 of CuSO4.5H2O
    int32_t i = from;
    while (i < to) {
        if (IsDot(chars.At(i)) || (chars.At(i) == '.' && i + 1 < to && Label_IsDigit(chars.At(i + 1)))) {
            ++i;
            int32_t digits = 0;
            double value = 0.0;
            while (i < to && Label_IsDigit(chars.At(i)) && chars.Face(i) == LabelFace::Plain && digits < 6)
                value = value * 10 + (chars.At(i++) - '0'), ++digits;
            // The count holds for the atoms up to the next dot: in "CuSO4.5H2O" hydrogen gets 2 *
            // 5 = 10 and the second oxygen 5. A dot without a number, or with 0, sets it back to
            // 1.
            unit = digits > 0 && value > 0 ? value : 1.0;
            continue;
        }
        LabelAtom atom;
        const int32_t n = Label_ElementTokenLength(chars, i, to - i, atom, false);
        if (n == 0) return false;
        i += n;
        const double count = ReadCount(i, to);
        list.emplace_back(atom, count * multiplier * unit);
    }
    return true;
}

// Splits the text at its outermost brackets, hands the stretches between them to ReadFlat and
// calls itself for the contents. Multipliers build up on the way in: in "((CH3)2N)3" the methyl is
// read with 3 * 2 = 6.
bool LabelParserCore::ReadFormula(int32_t from, int32_t to, double multiplier, int32_t depth,
                                  std::vector<std::pair<LabelAtom, double>>& list) const {
    if (depth > kLabelMaxNesting) return false;
    const LabelChars chars = Chars();
    int32_t i = from;
    while (i < to) {
        int32_t open = i;
        while (open < to && !Opener(chars.At(open)))
            ++open;
        if (open == to) return ReadFlat(i, to, multiplier, list);
        int32_t counts[3] = {0, 0, 0}, close = -1;
        for (int32_t k = open; k < to; ++k) {
            const uint8_t c = chars.At(k);
            if (c == '(')
                ++counts[0];
            else if (c == ')')
                --counts[0];
            else if (c == '[')
                ++counts[1];
            else if (c == ']')
                --counts[1];
            else if (c == '{')
                ++counts[2];
            else if (c == '}')
                --counts[2];
            // Each kind of bracket has its own counter, and the pair ends where none is open any
            // more. For "([)]" that is the final ']', and the contents "[)" then fail in the inner
            // call.
            if (counts[0] <= 0 && counts[1] <= 0 && counts[2] <= 0) {
                close = k;
                break;
            }
        }
        if (close < 0) return false;
        if (!ReadFlat(i, open, multiplier, list)) return false;
        int32_t after = close + 1;
        const double count = ReadCount(after, to);
        if (!ReadFormula(open + 1, close, multiplier * count, depth + 1, list)) return false;
        i = after;
    }
    return true;
}

// Lists the atoms with their counts in reading order; an element written twice has two entries.
// Failures of any sort give false and an empty list, whereas an empty label gives true and an
// empty list.
bool LabelParserCore::ParseFormula(std::vector<std::pair<LabelAtom, double>>& list) const {
    list.clear();
    bool ok = false;
    try {
        ok = ReadFormula(0, static_cast<int32_t>(text_.size()), 1.0, 0, list);
    } catch (...) {
        ok = false;
    }
    if (!ok) list.clear();
    return ok;
}

// After a valence error, finds the element token whose hydrogen count could be changed to the one
// the error recorded. The result is a key, a position in the source's text, or -1 if there is
// nothing to change. It must be called after parsing, which sets the error fields.
int32_t LabelParserCore::HydrogenFixPosition(LabelAtom& token, int32_t& hydrogens) const {
    if (errorPosition_ < 0) return -1;
    hydrogens = std::max(errorHydrogens_, 0);
    const LabelChars chars = Chars();
    int32_t p = errorPosition_;
    // The error may point at a bracket, so the search goes on to the first token inside.
    while (p < chars.Size() && Opener(chars.At(p)))
        ++p;
    if (p >= chars.Size()) return -1;
    int32_t n = 0;
    try {
        n = Label_ElementTokenLength(chars, p, chars.Size() - p, token, true);
    } catch (const ParseError&) {
        return -1;
    }
    if (n == 0 || token.hydrogens == errorHydrogens_) return -1;
    // A subscript after the token repeats it, so one hydrogen count would not apply to a single
    // atom.
    if (p + n < chars.Size() && Label_IsDigit(chars.At(p + n)) && chars.Face(p + n) == LabelFace::Subscript)
        return -1;
    // In a label whose lines or units were turned round the keys need not rise with the position,
    // so the smallest has to be looked for.
    int32_t smallest = keys_[size_t(p)];
    for (int32_t k = p; k < p + n; ++k)
        smallest = std::min(smallest, keys_[size_t(k)]);
    return smallest;
}

// --- Left-hand labels -------------------------------------------------------------------------------

namespace {

// A label and its atom's bonds, every bond ending at one character.
class TypedLabelSource : public LabelSource {
public:
    // Text, runs and orders are held by reference and must live as long as the source; the names
    // are copied.
    TypedLabelSource(const std::string& text, const std::vector<TextStyleRun>& runs,
                     const std::vector<int32_t>& orders, int32_t key, const LabelUnitNames& names)
        : text_(text), runs_(runs), orders_(orders), key_(key), names_(names) {}
    std::string Characters() const override { return text_; }
    std::vector<TextStyleRun> Runs() const override { return runs_; }
    bool HasAtom() const override { return true; }
    std::vector<LabelBondInfo> Bonds() const override {
        std::vector<LabelBondInfo> out;
        for (int32_t order : orders_) {
            LabelBondInfo info;
            info.order = order;
            info.key = key_;
            out.push_back(info);
        }
        return out;
    }
    const NicknameTable* Nicknames() const override { return names_.nicknames; }
    const GenericNicknameList* GenericNicknames() const override { return names_.generics; }

private:
    const std::string& text_;
    const std::vector<TextStyleRun>& runs_;
    const std::vector<int32_t>& orders_;
    int32_t key_;
    LabelUnitNames names_;
};

// The label read with its bonds at the character key is one group, every bond bound, without
// an atom left loose.
bool ReadsAsOneGroup(const std::string& text, const std::vector<TextStyleRun>& runs,
                     const std::vector<int32_t>& orders, int32_t key, const LabelUnitNames& names,
                     bool uncharged = false) {
    TypedLabelSource source(text, runs, orders, key, names);
    LabelParserCore parser(source);
    // GetStatus runs the parse, so it has to come before the fragment is looked at.
    if (parser.GetStatus() != 0) return false;
    const LabelFragment& fragment = parser.Fragment();
    if (fragment.atoms.empty()) return false;
    if (uncharged && std::any_of(fragment.atoms.begin(), fragment.atoms.end(),
                                 [](const LabelAtom& atom) { return atom.charge != 0; }))
        return false;
    const size_t n = fragment.atoms.size();
    std::vector<char> reached(n, 0);
    std::vector<size_t> todo;
    size_t outside = 0;
    // The atoms with outside bonds are the starting points of a search through the inner bonds. An
    // atom it doesn't reach belongs to a separate piece.
    for (const LabelBond& bond : fragment.bonds)
        if (bond.first < 0 && bond.second >= 0 && size_t(bond.second) < n) {
            ++outside;
            const size_t a = size_t(bond.second);
            if (!reached[a]) reached[a] = 1, todo.push_back(a);
        }
    // Each order must have become one bond to the outside; fewer means that a bond was dropped.
    if (outside != orders.size()) return false;
    while (!todo.empty()) {
        const size_t a = todo.back();
        todo.pop_back();
        for (const LabelBond& bond : fragment.bonds) {
            if (bond.first < 0 || bond.second < 0) continue;
            const size_t x = size_t(bond.first), y = size_t(bond.second);
            const size_t other = x == a ? y : y == a ? x : n;
            if (other < n && !reached[other]) reached[other] = 1, todo.push_back(other);
        }
    }
    return std::all_of(reached.begin(), reached.end(), [](char r) { return r != 0; });
}

// A label that the layout leaves as typed on the left: hydrogens first (HO, H2N).
bool HydrogenFirst(const std::string& text) {
    // A small letter after the H makes another element, such as He or Hg, and a lone "H" has
    // nothing to come first before.
    return text.size() > 1 && text[0] == 'H' && !(text[1] >= 'a' && text[1] <= 'z');
}

} // namespace

// Decides whether a label typed to the left of its atom should be stored turned round, so that its
// first unit is the bonded one. A nitrile typed as "NC" is stored as "CN" if the layout shows that
// as "NC" again. Both outputs are written only when the result is true.
bool Label_StoredFromLeftHand(const std::string& typed, const std::vector<TextStyleRun>& runs,
                              const std::vector<int32_t>& orders, const LabelUnitNames& names,
                              std::string& stored, std::vector<TextStyleRun>& storedRuns) {
    const int32_t length = static_cast<int32_t>(typed.size());
    if (orders.empty() || length < 2 || length > kTextMaxLength || typed.find('\r') != std::string::npos)
        return false; // a label of several lines is laid out by lines, not turned round
    // A label of one unit reads the same from either side, so there is nothing to turn round.
    if (NextUnitLength(typed, 0, length, runs, false, names) >= length) return false;
    // Where the display puts the bond of the typed label: at its last unit when the layout
    // leaves it as typed, else (turned round) at its first.
    // A label the layout leaves as typed (HO, H2N) already reads towards its atom, its bond at its
    // last unit, unless it reads as no single group so (HO2C). Any other is drawn turned round,
    // and is read towards its atom (NC a nitrile) before it is read as typed (OMe).
    if (HydrogenFirst(typed)) {
        int32_t key = 0;
        // Steps through the units to find where the last one starts. A unit without length would
        // hold the loop in place, so it ends the attempt.
        for (int32_t p = 0, u = 0; p < length; p += u) {
            u = NextUnitLength(typed, p, length - p, runs, false, names);
            if (u <= 0) return false;
            key = p;
        }
        if (ReadsAsOneGroup(typed, runs, orders, key, names)) return false;
    }
    // A label that reads as one group bonded at its first unit with no charge it does not write
    // (CN, a nitrile, as often typed on either side; OMe) keeps its text; NC read so would be
    // an isocyanide, and is read towards its atom.
    else if (typed.find_first_of("+-") == std::string::npos &&
             ReadsAsOneGroup(typed, runs, orders, 0, names, true))
        return false;
    std::string candidate = typed;
    std::vector<TextStyleRun> candidateRuns = runs;
    if (!ReverseLabel(candidate, length, candidateRuns, nullptr, false, names)) return false;
    // A candidate with hydrogen first would be left as it is by the layout, and so would not
    // appear as typed; one with a leading digit has a count with nothing before it.
    if (candidate == typed || HydrogenFirst(candidate) || (candidate[0] >= '0' && candidate[0] <= '9'))
        return false;
    // The layout must show it as typed again.
    std::string shown = candidate;
    std::vector<TextStyleRun> shownRuns = candidateRuns;
    if (!ReverseLabel(shown, length, shownRuns, nullptr, false, names) || shown != typed) return false;
    // The turned text must also hold up chemically, with every bond at its first character, before
    // it replaces what was typed.
    if (!ReadsAsOneGroup(candidate, candidateRuns, orders, 0, names)) return false;
    stored = std::move(candidate);
    storedRuns = std::move(candidateRuns);
    return true;
}
