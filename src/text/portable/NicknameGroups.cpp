/*
 * Turns names in a label into groups: generic names that stay one atom, references to alternative
 * groups, and nicknames that expand into several atoms and bonds. Labels_LoadDefinitions fills the
 * shared generic list through a reader that must be set first, and GenericNickname_Scan searches
 * the list it is given. A LabelGroupShortCut numbers its atoms on construction, pairs connections
 * with attachment points in AddConnection, and writes atoms and bonds in BuildFragment. With the
 * valence switch on, that last step needs as many connections as attachment points.
 */
#include "text/portable/NicknameGroups.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/kvIsotopes.h"
#include "text/portable/LabelTokenizer.h"

namespace {

// Inside a larger fragment such hydrogens get no atom slot and become part of their neighbour's
// hydrogen count. An isotope, charge or radical makes a hydrogen an atom in its own right.
bool IsPlainHydrogenAtom(const LabelAtom& atom) {
    return atom.atomicNumber == 1 && atom.isotope == 0 && atom.radicals == 0 && atom.charge == 0;
}

bool IsSinglePlainHydrogen(const LabelFragment& fragment) {
    return fragment.atoms.size() == 1 && IsPlainHydrogenAtom(fragment.atoms[0]);
}

int32_t RadicalElectrons(int32_t code) {
    return code == 1 ? 2 : code == 2 ? 1 : code == 3 ? 2 : 0;
}

ParseError NicknameError(const std::string& name) {
    return ParseError(name, 0, LabelStatus::Binding);
}

// Atoms a nickname's expansion takes: one per plain item or lone hydrogen, else one per atom of
// the item's expansion that is not a plain hydrogen.
int32_t AtomCountOf(const NicknameDefinition& d) {
    // Checked here because this runs in the constructor's initializer list, before AssignAtoms and
    // BuildFragment index through the definition.
    if (!d.IsValid()) throw NicknameError(d.name);
    int32_t n = 0;
    for (const NicknameItem& item : d.items) {
        if (item.label.empty() || IsSinglePlainHydrogen(item.fragment)) {
            ++n;
            continue;
        }
        for (const LabelAtom& atom : item.fragment.atoms)
            if (!IsPlainHydrogenAtom(atom)) ++n;
    }
    return n;
}

int32_t BondCountOf(const NicknameDefinition& d) {
    // Adds a labelled item's closed bonds and takes off its plain hydrogens. One link and an item
    // of carbon with three bonded hydrogens give 2 + 3 - 3 = 2. A bond with a negative first end
    // is open and not counted.
    int32_t n = static_cast<int32_t>(d.links.size()) + 1;
    for (const NicknameItem& item : d.items) {
        if (item.label.empty()) continue;
        if (IsSinglePlainHydrogen(item.fragment)) {
            n += item.fragment.atoms[0].hydrogens;
            continue;
        }
        for (const LabelBond& bond : item.fragment.bonds)
            if (bond.first >= 0) ++n;
        for (const LabelAtom& atom : item.fragment.atoms)
            if (IsPlainHydrogenAtom(atom)) --n;
    }
    return std::max(n, 0);
}

std::set<std::string>& AltGroupNameSet() {
    static std::set<std::string> names;
    return names;
}

} // namespace

// Guards the unchecked indexing done later: items by attachments and links, atoms by bonds, and
// bonds by atoms. A bond's first end may be negative, which marks it as open, but its second must
// name an atom.
bool NicknameDefinition::IsValid() const {
    const int32_t items16 = static_cast<int32_t>(items.size());
    if (attachmentCount < 0 || attachmentCount > 2) return false;
    for (int32_t i = 0; i < attachmentCount; ++i)
        if (attachmentItems[i] < 0 || attachmentItems[i] >= items16 || attachmentOrders[i] < 1) return false;
    for (const NicknameLink& link : links)
        if (link.first < 0 || link.first >= items16 || link.second < 0 || link.second >= items16)
            return false;
    for (const NicknameItem& item : items) {
        const int32_t atoms = static_cast<int32_t>(item.fragment.atoms.size());
        for (const LabelBond& bond : item.fragment.bonds)
            if (bond.second < 0 || bond.second >= atoms || bond.first >= atoms) return false;
        for (const LabelAtom& atom : item.fragment.atoms)
            for (int32_t b : atom.bonds)
                if (b < 0 || b >= static_cast<int32_t>(item.fragment.bonds.size())) return false;
    }
    return true;
}

int32_t NicknameTable::MatchLength(const char* text, size_t length) const {
    NicknameDefinition found;
    if (!FindLongestPrefix(text, length, &found)) return 0;
    return static_cast<int32_t>(std::min(found.name.size(), length));
}

// --- Generic nicknames --------------------------------------------------------------------------

void GenericNicknameList::ReadText(const std::string& text) {
    // The added line end lets find succeed for the last line too, so to is never npos. A carriage
    // return with a line feed leaves an empty line, which is skipped.
    std::string all = text + "\n";
    std::replace(all.begin(), all.end(), '\r', '\n');
    std::vector<std::string> entries;
    size_t from = 0;
    while (from < all.size()) {
        size_t to = all.find('\n', from);
        std::string line = all.substr(from, to - from);
        from = to + 1;
        if (line.empty() || line[0] == '-' || line[0] == '#') continue;
        // The text from the first tab on is dropped, then the first semicolon in what remains, so
        // "X;Y" with a tab and a note becomes "XY". An entry left empty cannot match, since
        // FindPrefix wants more than 0 characters.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) line.erase(tab);
        const size_t semicolon = line.find(';');
        if (semicolon != std::string::npos) line.erase(semicolon, 1);
        entries.push_back(line);
    }
    entries_ = std::move(entries);
}

void GenericNicknameList::FindPrefix(const char* text, int32_t length, int32_t& index, int32_t& matched,
                                     bool rNumberRule) const {
    index = -1;
    matched = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const std::string& entry = entries_[i];
        const int32_t n = static_cast<int32_t>(entry.size());
        // The comparison is strict, so of two equal entries the earlier one gives the index. The
        // length test comes first to keep memcmp inside the text.
        if (n <= length && n > matched && std::memcmp(entry.data(), text, size_t(n)) == 0) {
            index = static_cast<int32_t>(i);
            matched = n;
        }
    }
    // A lone R takes the digits behind it if they run to the end: "R12" gives 3, but "R1a" stays
    // at 1.
    if (rNumberRule && matched == 1 && text[0] == 'R') {
        bool digits = true;
        for (int32_t k = 1; k < length && digits; ++k)
            digits = Label_IsDigit(static_cast<uint8_t>(text[k]));
        if (digits) matched = length;
    }
}

int32_t GenericNicknameList::MatchLength(const char* text, int32_t length) const {
    int32_t index = -1, matched = 0;
    FindPrefix(text, length, index, matched, true);
    return matched;
}

int32_t GenericNickname_Scan(const LabelChars& chars, const GenericNicknameList* list, int32_t start,
                             int32_t length, LabelAtom& atom) {
    if (!list || length <= 0) return 0;
    int32_t first = 0, charge = 0, radicals = 0;
    Label_ScanSignRun(chars, start, length, first, charge, radicals);
    int32_t index = -1, matched = 0;
    // The number rule applies just to a name at the very start of the label with no sign in front.
    list->FindPrefix(chars.text->data() + start + first, length - first, index, matched,
                     start == 0 && first == 0);
    if (index < 0 || matched == 0) return 0;
    int32_t second = 0;
    const int32_t after = start + first + matched;
    Label_ScanSignRun(chars, after, start + length - after, second, charge, radicals);
    const int32_t token = first + matched + second;
    int32_t markCharge = 0, markRadicals = 0;
    if (chars.marks) chars.marks->ChargeAndRadicalOfRange(start, token, markCharge, markRadicals);
    charge += markCharge;
    radicals += markRadicals;
    if (charge > kLabelMaxCharge || charge < -kLabelMaxCharge || radicals < 0 || radicals > kLabelMaxCharge)
        throw ParseError(*chars.text, start, LabelStatus::Charges);
    // The symbol holds the name alone; signs on either side go into charge and radicals but still
    // count in the returned length.
    atom = LabelAtom{};
    atom.symbol = chars.text->substr(size_t(start + first), size_t(matched));
    atom.atomicNumber = 110;
    atom.radicals = static_cast<int8_t>(radicals);
    atom.charge = static_cast<int8_t>(charge);
    return token;
}

std::unique_ptr<LabelGroupGeneric> GenericNickname_CreateGroup(LabelBuildContext& context,
                                                               const LabelChars& chars, int32_t start,
                                                               int32_t length, int32_t& matched) {
    LabelAtom atom;
    matched = GenericNickname_Scan(chars, context.generics, start, length, atom);
    if (matched == 0) return nullptr;
    return std::make_unique<LabelGroupGeneric>(context, atom);
}

LabelGroupGeneric::LabelGroupGeneric(LabelBuildContext& context, const LabelAtom& atom)
    : LabelGroupReal(context, 1, 1), atom_(atom) {
    atom_.bonds.clear();
}

void LabelGroupGeneric::BuildFragment(LabelFragment& fragment) {
    if (FirstAtom() < 0 || static_cast<size_t>(FirstAtom()) >= fragment.atoms.size())
        throw ParseError(LabelStatus::Binding);
    // This replaces the whole slot, its bond list included, so WriteBonds has to come after it.
    fragment.atoms[size_t(FirstAtom())] = atom_;
    WriteBonds(fragment);
}

std::unique_ptr<LabelGroup> LabelGroupGeneric::Clone() const {
    return std::make_unique<LabelGroupGeneric>(Context(), atom_);
}

// --- Alternative-group references ---------------------------------------------------------------

const std::string& AltGroupNames_Add(const std::string& name) {
    // std::set keeps its elements in place, so the reference stays good while more names are
    // added. A repeated name yields the element already there.
    return *AltGroupNameSet().insert(name).first;
}

LabelGroupAltGroup::LabelGroupAltGroup(LabelBuildContext& context, const void* group, const std::string& name)
    : LabelGroupReal(context, 1, 1), group_(group), name_(&AltGroupNames_Add(name)) {}

void LabelGroupAltGroup::BuildFragment(LabelFragment& fragment) {
    if (FirstAtom() < 0 || static_cast<size_t>(FirstAtom()) >= fragment.atoms.size())
        throw ParseError(LabelStatus::Binding);
    LabelAtom& atom = fragment.atoms[size_t(FirstAtom())];
    atom.symbol = *name_;
    atom.atomicNumber = 111;
    WriteBonds(fragment);
}

std::unique_ptr<LabelGroup> LabelGroupAltGroup::Clone() const {
    return std::make_unique<LabelGroupAltGroup>(Context(), group_, *name_);
}

// --- Nicknames ------------------------------------------------------------------------------------

LabelGroupShortCut::LabelGroupShortCut(LabelBuildContext& context, const NicknameDefinition& definition,
                                       const double* position)
    : LabelGroupShortCut(context, definition, CopyTag{}) {
    if (position && definition_.attachmentCount > 0) {
        // The offset is worked out before the loop because anchor is itself one of the items being
        // moved. With the anchor at (10, 20) and position (13, 18), the items shift by (3, -2).
        // definition_ is the group's own copy, so the caller's definition stays as it was.
        const NicknameItem& anchor = definition_.items[size_t(definition_.attachmentItems[0])];
        const double dx = position[0] - anchor.x, dy = position[1] - anchor.y;
        for (NicknameItem& item : definition_.items)
            item.x += dx, item.y += dy;
    }
}

LabelGroupShortCut::LabelGroupShortCut(LabelBuildContext& context, const NicknameDefinition& definition,
                                       CopyTag)
    : LabelGroupReal(context, AtomCountOf(definition), BondCountOf(definition)), definition_(definition) {
    // The two arrays are inverse maps, from attachment point to connection and from connection to
    // attachment point; -1 means free.
    attachmentSlots_.assign(size_t(definition_.attachmentCount), -1);
    connectionSlots_.assign(size_t(definition_.attachmentCount), -1);
    AssignAtoms();
}

// Must pick atoms by the same rules as AtomCountOf, or the numbers would not fit the slots
// reserved. Keys hold the atom's index in its own fragment, so a carbon behind two plain hydrogens
// is stored as {item, 2}.
void LabelGroupShortCut::AssignAtoms() {
    int32_t next = FirstAtom();
    for (size_t k = 0; k < definition_.items.size(); ++k) {
        const NicknameItem& item = definition_.items[k];
        const int32_t key = static_cast<int32_t>(k);
        if (item.label.empty() || IsSinglePlainHydrogen(item.fragment)) {
            atomMap_[{key, 0}] = next++;
            continue;
        }
        for (size_t a = 0; a < item.fragment.atoms.size(); ++a)
            if (!IsPlainHydrogenAtom(item.fragment.atoms[a]))
                atomMap_[{key, static_cast<int32_t>(a)}] = next++;
    }
}

int32_t LabelGroupShortCut::FreePointOrderSum() const {
    int32_t sum = 0;
    for (size_t i = 0; i < attachmentSlots_.size(); ++i)
        if (attachmentSlots_[i] < 0) sum += definition_.attachmentOrders[i];
    return sum;
}

// Both bounds are equal because the unused attachment points fix the free valence.
void LabelGroupShortCut::FreeValence(int32_t& lowest, int32_t& highest) {
    lowest = highest = FreePointOrderSum();
}

std::unique_ptr<LabelGroup> LabelGroupShortCut::Clone() const {
    // The copy starts with its attachment points free; CopyConnections fills them in. The tagged
    // constructor also avoids a second shift of the items.
    return std::unique_ptr<LabelGroup>(new LabelGroupShortCut(Context(), definition_, CopyTag{}));
}

void LabelGroupShortCut::CopyConnections(const LabelGroupReal& from) {
    LabelGroupReal::CopyConnections(from);
    // The cast is unchecked, so from must really be a LabelGroupShortCut, with the same attachment
    // points as this one.
    const auto& other = static_cast<const LabelGroupShortCut&>(from);
    attachmentSlots_ = other.attachmentSlots_;
    connectionSlots_ = other.connectionSlots_;
}

void LabelGroupShortCut::AddConnection(LabelGroupReal* partner, int32_t order, int32_t side) {
    // A point qualifies if it is free and its order is exactly the requested one. Side 0 takes the
    // middle candidate, side 1 the last and other values the first; with two candidates the middle
    // is index 1, the same as the last.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < attachmentSlots_.size(); ++i)
        if (attachmentSlots_[i] < 0 && definition_.attachmentOrders[i] == order) candidates.push_back(i);
    const size_t connection = Connections().size();
    if (candidates.empty() || connection >= connectionSlots_.size()) throw ParseError(LabelStatus::Valence);
    const size_t point = side == 0   ? candidates[candidates.size() / 2]
                         : side == 1 ? candidates.back()
                                     : candidates.front();
    attachmentSlots_[point] = static_cast<int32_t>(connection);
    connectionSlots_[connection] = static_cast<int32_t>(point);
    LabelGroupReal::AddConnection(partner, order, side);
}

// Applies the same test as AddConnection but claims nothing, so two checks in a row can pass on
// one point.
void LabelGroupShortCut::CheckBond(LabelGroupReal*, int32_t order, int32_t) {
    for (size_t i = 0; i < attachmentSlots_.size(); ++i)
        if (attachmentSlots_[i] < 0 && definition_.attachmentOrders[i] == order) return;
    throw ParseError(LabelStatus::Valence);
}

int32_t LabelGroupShortCut::Mapped(int32_t item, int32_t atom) const {
    // A missing pair raises an error instead of creating an entry. Plain hydrogens inside a larger
    // fragment are not in the map and end here too.
    auto it = atomMap_.find({item, atom});
    if (it == atomMap_.end()) throw NicknameError(definition_.name);
    return it->second;
}

// i counts connections, not attachment points. The bond goes to atom 0 of the item, so in a
// fragment of several atoms that one must not be a plain hydrogen, or Mapped throws.
int32_t LabelGroupShortCut::AttachmentAtom(int32_t i) const {
    if (i < 0 || i >= definition_.attachmentCount || static_cast<size_t>(i) >= connectionSlots_.size())
        throw NicknameError(definition_.name);
    const int32_t point = connectionSlots_[size_t(i)];
    if (point < 0) throw NicknameError(definition_.name);
    return Mapped(definition_.attachmentItems[point], 0);
}

int32_t LabelGroupShortCut::ResolveLinkEnd(int32_t k, std::vector<int32_t>& counters) const {
    const LabelFragment& f = definition_.items[size_t(k)].fragment;
    int32_t atom = 0;
    int32_t& c = counters[size_t(k)];
    // Open bonds at the front of the list are handed out in order through the item's counter: with
    // open bonds to atoms 0 and 2, the first link end gets atom 0 and the next gets atom 2. An
    // item without bonds uses atom 0.
    if (!f.bonds.empty() && f.bonds[0].first < 0) {
        if (c >= 0 && static_cast<size_t>(c) < f.bonds.size() && f.bonds[size_t(c)].first < 0) {
            atom = f.bonds[size_t(c)].second;
            ++c;
        }
    } else if (!f.bonds.empty()) {
        int32_t seen = 0;
        bool found = false;
        for (size_t a = 0; a < f.atoms.size() && !found; ++a)
            for (int32_t b : f.atoms[a].bonds)
                if (f.bonds[size_t(b)].first < 0) {
                    if (seen++ == c) {
                        atom = static_cast<int32_t>(a);
                        found = true;
                        break;
                    }
                }
    }
    return Mapped(k, atom);
}

void LabelGroupShortCut::BuildFragment(LabelFragment& fragment) {
    double minX = 0.0, minY = 0.0;
    for (size_t k = 0; k < definition_.items.size(); ++k) {
        const NicknameItem& item = definition_.items[k];
        if (k == 0 || item.x < minX) minX = item.x;
        if (k == 0 || item.y < minY) minY = item.y;
    }
    // Cutting the origin to whole numbers keeps the fractions: with a smallest x of 12.7 the
    // origin is 12, and that item lands at 0.7.
    minX = std::trunc(minX);
    minY = std::trunc(minY);
    auto slot = [&](int32_t index) -> LabelAtom& {
        if (index < 0 || static_cast<size_t>(index) >= fragment.atoms.size())
            throw NicknameError(definition_.name);
        return fragment.atoms[size_t(index)];
    };
    for (size_t k = 0; k < definition_.items.size(); ++k) {
        const NicknameItem& item = definition_.items[k];
        const int32_t key = static_cast<int32_t>(k);
        if (item.label.empty()) {
            LabelAtom& atom = slot(Mapped(key, 0));
            atom = LabelAtom{};
            atom.symbol = Elements_GetByNumber(item.element).Symbol();
            atom.atomicNumber = static_cast<int16_t>(item.element);
            atom.radicals = static_cast<int8_t>(RadicalElectrons(item.radical));
            atom.charge = item.charge;
            // For an item without a label, the size of its fragment's atom list serves as the
            // hydrogen count.
            atom.hydrogens = static_cast<int16_t>(item.fragment.atoms.size());
            atom.x = item.x - minX;
            atom.y = item.y - minY;
            continue;
        }
        if (IsSinglePlainHydrogen(item.fragment)) {
            LabelAtom& atom = slot(Mapped(key, 0));
            atom = LabelAtom{};
            atom.symbol = Elements_GetByNumber(1).Symbol();
            atom.atomicNumber = 1;
            continue;
        }
        for (size_t a = 0; a < item.fragment.atoms.size(); ++a) {
            const LabelAtom& source = item.fragment.atoms[a];
            if (IsPlainHydrogenAtom(source)) continue;
            LabelAtom& atom = slot(Mapped(key, static_cast<int32_t>(a)));
            atom = source;
            // An atom at exactly (0, 0) is treated as not placed and takes its item's position.
            if (atom.x == 0.0 && atom.y == 0.0) atom.x = item.x - minX, atom.y = item.y - minY;
            // Bonded plain hydrogens are added to the count the source atom already had, so a
            // carbon with three of them gains 3. An open bond gives a negative other and is passed
            // over.
            for (int32_t b : source.bonds) {
                const LabelBond& bond = item.fragment.bonds[size_t(b)];
                const int32_t other = bond.first == static_cast<int32_t>(a) ? bond.second : bond.first;
                if (other >= 0 && IsPlainHydrogenAtom(item.fragment.atoms[size_t(other)])) ++atom.hydrogens;
            }
            // These indices refer to the item's own bond list; append records the ones that are
            // valid in fragment.
            atom.bonds.clear();
        }
    }
    // With the switch off the group delivers atoms alone: no bonds are written and the connection
    // count is not checked.
    if (!Context().valenceSwitch) return;
    auto append = [&](int32_t a, int32_t b, uint8_t order, uint8_t kind) {
        LabelBond bond;
        bond.first = static_cast<int16_t>(a);
        bond.second = static_cast<int16_t>(b);
        bond.order = order;
        bond.kind = kind;
        fragment.bonds.push_back(bond);
        const int32_t index = static_cast<int32_t>(fragment.bonds.size()) - 1;
        slot(a).bonds.push_back(index);
        slot(b).bonds.push_back(index);
    };
    // Links are resolved in stored order, first end before second, because ResolveLinkEnd can
    // advance an item's counter. Another order could attach them to different atoms.
    std::vector<int32_t> counters(definition_.items.size(), 0);
    for (const NicknameLink& link : definition_.links) {
        const int32_t a = ResolveLinkEnd(link.first, counters);
        const int32_t b = ResolveLinkEnd(link.second, counters);
        append(a, b, link.order, link.order == 2 ? static_cast<uint8_t>(link.kind & ~0x08) : link.kind);
    }
    for (size_t k = 0; k < definition_.items.size(); ++k) {
        const NicknameItem& item = definition_.items[k];
        if (item.label.empty() || item.fragment.atoms.size() < 2) continue;
        for (const LabelBond& bond : item.fragment.bonds) {
            if (bond.first < 0) continue;
            // Plain hydrogens have no slot, so Mapped would throw for them; the atom loop above
            // has already counted them.
            if (IsPlainHydrogenAtom(item.fragment.atoms[size_t(bond.first)]) ||
                IsPlainHydrogenAtom(item.fragment.atoms[size_t(bond.second)]))
                continue;
            append(Mapped(int32_t(k), bond.first), Mapped(int32_t(k), bond.second), bond.order, 1);
        }
    }
    // Connections arrive one at a time through AddConnection, so a point left unused can be
    // detected only here.
    if (static_cast<int32_t>(Connections().size()) != definition_.attachmentCount)
        throw ParseError(LabelStatus::Valence);
    WriteBonds(fragment);
}

// --- The generic-nickname file -------------------------------------------------------------------

namespace {
GenericNicknameReader& TheReader() {
    // Stays null until Labels_SetGenericNicknameReader is called, and Labels_LoadDefinitions
    // returns -43 in that state.
    static GenericNicknameReader reader = nullptr;
    return reader;
}
} // namespace

void Labels_SetGenericNicknameReader(GenericNicknameReader reader) {
    TheReader() = reader;
}

GenericNicknameList& Labels_GenericNicknames() {
    static GenericNicknameList list;
    return list;
}

const NicknameTable*& Labels_NicknameTable() {
    // Handed out by reference so that a caller can install a table. Nothing here frees the table
    // it points to.
    static const NicknameTable* table = nullptr;
    return table;
}

int16_t Labels_LoadDefinitions() {
    if (!TheReader()) return -43;
    // Asks for a load when the list is empty; the reader gets the flag by address and can change
    // it. After a nonzero status, or with the flag false on return, the old entries stay in place.
    bool force = Labels_GenericNicknames().Entries().empty();
    std::string text;
    const int16_t status = TheReader()(&force, &text);
    if (status != 0) return status;
    if (force) Labels_GenericNicknames().ReadText(text);
    return 0;
}
