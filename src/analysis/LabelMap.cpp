/*
 * Builds a plain graph of numbered atoms and bonds from a selection and turns it into a connection
 * table on request. The constructor works in a fixed order: atoms first, since bonds find their
 * ends through atomIndex, then bonds, then the optional hydrogen marks, which attach to entries
 * already made. An atom with readable text is offered to MergeExpansion and falls back to
 * AddSingle when that declines. Entries are only appended here, so an index stays valid once
 * given, and bonds and bondOfEntry grow together so that one position serves both. The const
 * methods only read the finished graph.
 */
#include "analysis/LabelMap.h"

#include <algorithm>

#include "graphics/ChargeSymbolMap.h"
#include "analysis/ChemicalAnalysis.h"
#include "analysis/DelocalisedBonds.h"
#include "core/kvIsotopes.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/selection/SvSelection.h"
#include "text/LabelParser.h"
#include "text/portable/NicknameGroups.h"

namespace {

// A label counts when its text holds something besides blanks, newlines and tabs.
bool HasReadableLabel(const SVAtom* atom) {
    if (!SVAtom::HasLabelText(atom)) return false;
    const std::string& text = atom->Label()->Text();
    return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\n' && c != '\r' && c != '\t'; });
}

// The set's objects in drawing order, so that the entries do not follow where the objects lie in memory.
std::vector<SVObject*> InDrawingOrder(const SVObjectSet& set) {
    std::vector<SVObject*> list(set.begin(), set.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const SVObject* a, const SVObject* b) { return SVObject::GetSerial(a) < SVObject::GetSerial(b); });
    return list;
}

// Folds an electron count into the entry's 0, 1 or 2: a negative count gives 0, and 3 gives 2.
uint8_t RadicalOfElectrons(int32_t electrons) {
    return static_cast<uint8_t>(electrons <= 0 ? 0 : electrons == 1 ? 1 : 2);
}

} // namespace

SVLabelMap::SVLabelMap(SvSelection& selection, uint32_t options) {
    Labels_LoadDefinitions(); // the nicknames that labels may use
    for (SVObject* object : InDrawingOrder(selection.SelectedAtoms())) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        // A connection point left out here gets no entry, so a bond that reaches it later numbers
        // it like an atom outside the selection.
        if (atom->nodeType == NodeType::ConnectionPoint && !(options & LabelMapOption::AttachmentPoints)) continue;
        // Bond ends are stored as int16_t, which holds at most 32767. Atoms past the limit get no
        // entry, and their bonds treat them as outside.
        if (atoms.size() >= 32000) break;
        // MergeExpansion declines before it appends anything, so AddSingle can start from an
        // unchanged graph.
        if (HasReadableLabel(atom) && MergeExpansion(atom, options)) continue;
        AddSingle(selection, atom);
    }

    SVObjectSet delocalised;
    if (options & LabelMapOption::DelocalisedBonds) Selection_ComputeDelocalisedBonds(selection, delocalised, nullptr);
    for (SVObject* object : InDrawingOrder(selection.SelectedBonds())) {
        auto* bond = dynamic_cast<SVBond*>(object);
        if (!bond || !bond->atom1 || !bond->atom2 || bonds.size() >= 32000) continue;
        SVAtom* a = bond->atom1;
        SVAtom* b = bond->atom2;
        // When just one end has an entry, that end goes first. With both ends outside, the bond is
        // still recorded, with two negative numbers.
        if (IndexOf(a) < 0 && IndexOf(b) >= 0) std::swap(a, b);
        const int32_t first = EntryOrOutside(a);
        const int32_t second = EntryOrOutside(b);
        LabelMapBond entry;
        entry.first = static_cast<int16_t>(first);
        entry.second = static_cast<int16_t>(second);
        // Without the option the set stays empty, so every bond keeps its own order and display.
        const bool asDelocalised = delocalised.count(bond) != 0;
        entry.order = asDelocalised ? uint8_t(2) : static_cast<uint8_t>(bond->order);
        entry.display = asDelocalised ? uint8_t(64) : static_cast<uint8_t>(bond->displayType);
        // The neighbour may be a negative outside number, so it must be checked before it is used
        // as an index.
        if (first >= 0) atoms[size_t(first)].neighbours.push_back(second);
        if (second >= 0) atoms[size_t(second)].neighbours.push_back(first);
        bonds.push_back(entry);
        bondOfEntry.push_back(bond);
    }

    if (options & LabelMapOption::HydrogenMarks) {
        for (SVObject* object : InDrawingOrder(selection.SelectedAtoms())) {
            auto* atom = dynamic_cast<SVAtom*>(object);
            if (!atom || (atom->nodeType != NodeType::HydrogenDot && atom->nodeType != NodeType::HydrogenDash)) continue;
            const int32_t owner = IndexOf(atom);
            if (owner < 0 || atoms.size() >= 32000) continue;
            LabelMapAtom hydrogen;
            hydrogen.element = 1;
            hydrogen.position = DPoint{atom->position.y, atom->position.x + 10};
            // An explicit 0, because the default of -1 would let the valence add hydrogens to this
            // one.
            hydrogen.hydrogens = 0;
            hydrogen.neighbours.push_back(owner);
            const auto index = static_cast<int32_t>(atoms.size());
            atoms.push_back(hydrogen);
            // The owner is reached by index again, since the push_back above may have moved the
            // vector's storage.
            atoms[size_t(owner)].neighbours.push_back(index);
            LabelMapBond entry;
            entry.first = static_cast<int16_t>(owner);
            entry.second = static_cast<int16_t>(index);
            entry.order = 1;
            entry.display = atom->nodeType == NodeType::HydrogenDot ? uint8_t(6) : uint8_t(2);
            bonds.push_back(entry);
            // No drawn bond stands behind the mark, but the slot keeps bondOfEntry in step with
            // bonds.
            bondOfEntry.push_back(nullptr);
        }
    }
}

// A label read as one group of at least one atom, with at most one place where the drawing's
// bonds attach, stands as its expansion: placed where the label is drawn, its bonds offset by the
// entries before it, and the atom mapped to the entry its bonds meet. Without ExpandAll a
// single-atom group other than one element stays the label's own entry.
bool SVLabelMap::MergeExpansion(SVAtom* atom, uint32_t options) {
    LabelParser* parser = Analysis_EnsureLabelParser(atom->Label()->Object(), atom, false);
    if (!parser) return false;
    const int32_t status = parser->ParseResult();
    if (status != 0 && status != 1) return false;
    const LabelFragment& fragment = parser->Fragment();
    if (fragment.atoms.empty()) return false;
    const bool expands = fragment.atoms.size() > 1;
    if (!(options & LabelMapOption::ExpandAll) && !expands && parser->SingleGroup() != 1) return false;
    int32_t attachment = -1, outside = 0;
    // A negative first end marks the place where the label joins the drawing; its second end is
    // the fragment atom that takes the drawn bonds.
    for (const LabelBond& bond : fragment.bonds)
        if (bond.first < 0) {
            ++outside;
            attachment = bond.second;
        }
    if (outside > 1 || (outside == 1 && (attachment < 0 || size_t(attachment) >= fragment.atoms.size()))) return false;
    // A label with no such place is anchored at its first atom.
    if (outside == 0) attachment = 0;
    const auto offset = static_cast<int32_t>(atoms.size());
    if (offset + fragment.atoms.size() > 32000) return false;

    // The attachment entry sits where the label is drawn, the rest as the parser placed them.
    const LabelAtom& origin = fragment.atoms[size_t(attachment)];
    for (const LabelAtom& part : fragment.atoms) {
        LabelMapAtom entry;
        entry.text = part.symbol;
        entry.element = part.atomicNumber >= 1 && part.atomicNumber <= 109 ? part.atomicNumber : 0;
        entry.charge = part.charge;
        // Parser positions are taken relative to the attachment atom: with that atom at x 2, a
        // part at x 5 and the drawn atom at x 100, the part lands at x 103.
        entry.position = DPoint{atom->position.y + (part.y - origin.y), atom->position.x + (part.x - origin.x)};
        entry.hydrogens = part.hydrogens;
        entry.isotope = part.isotope;
        entry.radical = RadicalOfElectrons(part.radicals);
        atoms.push_back(entry);
    }
    for (const LabelBond& bond : fragment.bonds) {
        // The open attachment bond is passed over here; the constructor's bond pass supplies the
        // drawn bonds instead, through atomIndex.
        if (bond.first < 0 || bond.second < 0 || size_t(bond.first) >= fragment.atoms.size() ||
            size_t(bond.second) >= fragment.atoms.size())
            continue;
        LabelMapBond entry;
        // Fragment numbers start at 0, so with 5 entries before the label its bond 0-1 becomes
        // 5-6.
        entry.first = static_cast<int16_t>(offset + bond.first);
        entry.second = static_cast<int16_t>(offset + bond.second);
        entry.order = bond.order;
        entry.display = 1;
        atoms[size_t(entry.first)].neighbours.push_back(entry.second);
        atoms[size_t(entry.second)].neighbours.push_back(entry.first);
        bonds.push_back(entry);
        bondOfEntry.push_back(nullptr);
    }
    // Only the attachment entry is tied to the drawn atom; the label's other entries appear in
    // neither map.
    const int32_t at = offset + attachment;
    atoms[size_t(at)].nodeType = static_cast<int16_t>(atom->nodeType);
    atomIndex[atom] = at;
    atomOfEntry[at] = atom;
    return true;
}

// An atom without a label that expands: its element, position, the charge and radical of the
// symbols drawn beside it, and as many hydrogens as its valence leaves.
void SVLabelMap::AddSingle(SvSelection& selection, SVAtom* atom) {
    LabelMapAtom entry;
    if (HasReadableLabel(atom)) {
        entry.text = atom->Label()->Text();
        const int element = Elements_FromSymbolString(entry.text, nullptr, false);
        // The text is kept even when the element is 0, so Table can still pass it on as the
        // symbol.
        entry.element = element > 0 && element <= 103 ? element : 0;
    } else {
        // An atom with no label, or only blanks in it, counts as carbon.
        entry.text = "C";
        entry.element = 6;
    }
    entry.position = atom->position;
    entry.isotope = atom->isotope;
    entry.nodeType = static_cast<int16_t>(atom->nodeType);
    if (SVChargeSymbolMap* symbols = Selection_ChargeSymbolMap(selection)) {
        entry.charge = symbols->TotalCharge(atom);
        entry.radical = RadicalOfElectrons(symbols->RadicalElectrons(atom));
    } else {
        entry.charge = atom->charge;
    }
    const auto index = static_cast<int32_t>(atoms.size());
    atoms.push_back(entry);
    atomIndex[atom] = index;
    atomOfEntry[index] = atom;
}

// Numbers outside atoms in the order they are first met: -1, then -2, and the same atom gets the
// same number again. Here -1 is a real outside number, while from IndexOf it means no entry.
// Calling this before the atom pass is done would number selected atoms as outside.
int32_t SVLabelMap::EntryOrOutside(SVAtom* atom) {
    const int32_t index = IndexOf(atom);
    if (index >= 0) return index;
    const auto found = outsideIndex.find(atom);
    if (found != outsideIndex.end()) return found->second;
    const auto number = static_cast<int32_t>(-1 - int32_t(outsideIndex.size()));
    outsideIndex[atom] = number;
    outsideAtom[number] = atom;
    return number;
}

int32_t SVLabelMap::IndexOf(const SVAtom* atom) const {
    const auto found = atomIndex.find(atom);
    return found == atomIndex.end() ? -1 : found->second;
}

// An expanded label contributes just its attachment entry, and atoms without an entry drop out, so
// the result can be smaller than the input.
std::set<int32_t> SVLabelMap::IndicesOf(const std::set<const SVAtom*>& set) const {
    std::set<int32_t> indices;
    for (const SVAtom* atom : set)
        if (const int32_t index = IndexOf(atom); index >= 0) indices.insert(index);
    return indices;
}

// Slots start as null, and those of hydrogen marks and of expansion atoms other than the
// attachment stay so.
std::vector<SVAtom*> SVLabelMap::DrawnAtoms() const {
    std::vector<SVAtom*> drawn(atoms.size(), nullptr);
    for (const auto& [entry, atom] : atomOfEntry)
        if (entry >= 0 && size_t(entry) < drawn.size()) drawn[size_t(entry)] = atom;
    return drawn;
}

ConnTable SVLabelMap::Table() const {
    ConnTable table;
    table.atoms.reserve(atoms.size());
    for (const LabelMapAtom& entry : atoms) {
        AtomRecord record;
        record.symbol = entry.text;
        record.element = static_cast<int16_t>(entry.element);
        record.y = entry.position.y;
        record.x = entry.position.x;
        record.isotope = entry.isotope;
        record.hydrogens = entry.hydrogens;
        record.radical = static_cast<int8_t>(entry.radical);
        // The record holds the charge in eight bits, so a charge of 200 is stored as 127 instead
        // of wrapping round.
        record.charge = static_cast<int8_t>(std::clamp<int16_t>(entry.charge, -127, 127));
        table.atoms.push_back(record);
    }
    for (size_t j = 0; j < bonds.size(); ++j) {
        const LabelMapBond& entry = bonds[j];
        BondRecord record;
        // All outside numbers become -1 here, so the table no longer tells outside atoms apart;
        // the entries in bonds still do.
        record.begin = entry.first < 0 ? int16_t(-1) : entry.first;
        record.end = entry.second < 0 ? int16_t(-1) : entry.second;
        record.order = static_cast<int8_t>(entry.order >= 1 && entry.order <= 4 ? entry.order : 1);
        // A single bond keeps a single-bond style (plain otherwise); other orders keep their bits
        // (a double bond's side, its either mark, delocalisation).
        const bool singleStyle = entry.display >= 1 && entry.display <= 17;
        // The test uses the order already corrected above: an order of 0 with display 64 becomes a
        // plain single bond, while order 2 with display 64 keeps its 64.
        record.style = record.order == 1 && !singleStyle ? int8_t(1) : static_cast<int8_t>(entry.display);
        table.bonds.push_back(record);
        // Index j is also the position in bonds and bondOfEntry, so it leads back to the drawn
        // bond. An open end has no atom record to list it.
        for (int16_t end : {record.begin, record.end})
            if (end >= 0) table.atoms[size_t(end)].bonds.push_back(static_cast<int32_t>(j));
    }
    return table;
}
