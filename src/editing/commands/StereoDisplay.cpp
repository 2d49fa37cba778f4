// Showing stereo descriptors and assigning their codes.
#include "editing/commands/StereoDisplay.h"

#include <map>
#include <memory>
#include <vector>

#include "analysis/LabelMap.h"
#include "analysis/portable/ConnTable.h"
#include "core/kvMolecule.h"
#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "perception/kvCIPLabeler.h"
#include "app/DocumentBinding.h"

namespace {

// Computes stereo descriptor codes for atoms and bonds and switches their display on or off.
// Cmd_ShowStereochemistry decides the direction, finds the objects whose code is still 0 and
// widens them to whole structures with StructuresOf. Stereo_AssignDescriptors turns those into a
// molecule, runs the labeler and stores the codes that AtomCodeFor and BondCodeFor derive from its
// results. The text functions translate stored codes through the two tables, where 0 means not yet
// computed and other codes without a descriptor have an empty text.
constexpr const char* kAtomTexts[] = {"", "", "(R)", "(S)", "(r)", "(s)", ""};
constexpr const char* kBondTexts[] = {"", "", "(E)", "(Z)"};

bool IsStereoType(int8_t type) { return (type >= 2 && type <= 8) || type == 10 || type == 11; }

// Whether a bond of the atom marks it with the narrow end of a stereo bond.
bool NarrowEndAt(const SVAtom& atom) {
    // Types 2, 3 and 6 count at either end. The others depend on direction: 4, 7 and 10 mark
    // atom1, while 5, 8 and 11 mark atom2. Bonds whose order is not 1 are passed over.
    for (const SVBond* bond : atom.bonds) {
        const int8_t t = bond->displayType;
        if (bond->order != 1) continue;
        if (t == 2 || t == 3 || t == 6) return true;
        if (bond->atom1 == &atom && (t == 4 || t == 7 || t == 10)) return true;
        if (bond->atom2 == &atom && (t == 5 || t == 8 || t == 11)) return true;
    }
    return false;
}

// Results 1 to 5 are kept, above 7 becomes 1, and the rest, such as 0 or 7, become 6. With the
// suppress flag on, a 2 at an atom that has no narrow end also becomes 6, so it shows nothing
// instead of (R); the two hydrogen node types are exempt.
int32_t AtomCodeFor(const SVAtom& atom, int d) {
    if (d > 7) return 1;
    if (Objects_SuppressWideEndOnlyStereo() && d >= 2 && d <= 5 && atom.nodeType != NodeType::HydrogenDot &&
        atom.nodeType != NodeType::HydrogenDash && !NarrowEndAt(atom))
        return 6;
    return d >= 1 && d <= 5 ? d : 6;
}

// Both 3 and 6 end as 3, shown as (Z). A 0 stays 0, so the bond still counts as not computed and
// is tried again the next time descriptors are shown.
int32_t BondCodeFor(int c) {
    if (c > 6) return 1;
    if (c == 0) return 0;
    if (c == 2) return 2;
    if (c == 3 || c == 6) return 3;
    return 1;
}

bool SelectionIsWholeDrawing(SvSelection& selection) {
    SVDrawing* drawing = selection.GetDrawing();
    SvSelection* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    // Compares the members themselves, not their number. A selection without a drawing is never
    // the whole one.
    return all && all->Members() == selection.Members();
}

// The atoms connected to the objects, with their bonds.
SVObjectSet StructuresOf(const SVObjectSet& objects) {
    SVAtomSet atoms;
    for (SVObject* object : objects) {
        if (auto* atom = dynamic_cast<SVAtom*>(object)) atoms.insert(atom);
        if (auto* bond = dynamic_cast<SVBond*>(object))
            for (SVAtom* end : {bond->atom1, bond->atom2})
                if (end) atoms.insert(end);
    }
    SVAtomSet reached;
    for (SVAtom* atom : atoms) {
        // An atom found from an earlier start already has its whole structure collected, so a
        // large selection in one molecule is walked once and not once per atom.
        if (reached.count(atom)) continue;
        SVAtomSet one;
        atom->CollectConnected(one, nullptr);
        reached.insert(one.begin(), one.end());
    }
    SVObjectSet out;
    for (SVAtom* atom : reached) {
        out.insert(atom);
        for (SVBond* bond : atom->bonds) out.insert(bond);
    }
    return out;
}

} // namespace

std::string Stereo_AtomDescriptorText(int32_t code) {
    return code >= 0 && code <= 6 ? kAtomTexts[code] : "";
}

std::string Stereo_BondDescriptorText(int32_t code) {
    return code >= 0 && code <= 3 ? kBondTexts[code] : "";
}

void Stereo_AssignDescriptors(const SVObjectSet& objects) {
    SVDrawing* drawing = nullptr;
    // The first drawing found serves for the whole set, so callers should pass objects of one
    // drawing.
    for (SVObject* object : objects)
        if (!drawing) drawing = object->GetDrawing();
    if (!drawing) return;
    // Labels stand as the atoms they abbreviate, so that a phenyl or methoxy group ranks as one.
    SvSetSelection selection(drawing, true, objects);
    const SVLabelMap map(selection, 0);
    if (map.atoms.empty()) return;
    const ConnTable table = map.Table();
    bool stereoBond = false;
    // One single bond of a stereo type is enough to set the flag, which the labeler gets for the
    // molecule as a whole.
    for (const SVBond* bond : map.bondOfEntry)
        stereoBond = stereoBond || (bond && bond->order == 1 && IsStereoType(bond->displayType));
    kvMolecule molecule;
    ConnTable_ToMolecule(table, molecule, nullptr);
    const kvCIPLabeler labeler(&molecule, false, stereoBond);
    for (const auto& [atom, index] : map.atomIndex) {
        // An atom beyond the molecule's atom count gets 1, a code that is not 0, so it is not
        // taken for uncomputed later.
        const int d = index < molecule.GetNA() ? labeler.AtomCode(int16_t(index)) : 1;
        const_cast<SVAtom*>(atom)->SetStereoDescriptor(AtomCodeFor(*atom, d));
    }
    const std::vector<int32_t> core = ConnTable_CoreBondIndices(table);
    for (size_t i = 0; i < map.bondOfEntry.size(); ++i) {
        SVBond* bond = map.bondOfEntry[i];
        if (!bond) continue;
        // Table entries and molecule bonds are numbered differently, so core translates between
        // them. An entry with no molecule bond, marked by a negative index or lying past the end,
        // gets 1.
        const int c = i < core.size() && core[i] >= 0 ? labeler.BondCode(int16_t(core[i])) : 1;
        bond->SetStereoDescriptor(BondCodeFor(c));
    }
}

void Cmd_ShowStereochemistry(Document* document) {
    if (!document || !Document_CanChange(document)) return;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection) return;
    // Copies of the sets, used again at the end to write the settings.
    const SVObjectSet atoms = selection->SelectedAtoms(), bonds = selection->SelectedBonds();
    const bool any = selection->Count() > 0;
    bool show = document->Setting(SVSettingId::ShowAtomStereo).intValue == 0;
    if (any) {
        show = true;
        // Showing needs all selected atoms and bonds to be off at present. If three are off and
        // one is on, this run turns all four off and the next one turns them on.
        for (SVObject* a : atoms) show = show && a->GetSetting(SVSettingId::ShowAtomStereo).intValue == 0;
        for (SVObject* b : bonds) show = show && b->GetSetting(SVSettingId::ShowBondStereo).intValue == 0;
    }
    // With the whole drawing selected, the document's own settings follow too, as they do when
    // nothing is selected.
    if (!any || SelectionIsWholeDrawing(*selection)) {
        document->SetSetting(SVSettingId::ShowAtomStereo, SVSettingValue::FromBool(show));
        document->SetSetting(SVSettingId::ShowBondStereo, SVSettingValue::FromBool(show));
    }
    if (show) {
        SVObjectSet pending;
        for (SVObject* a : atoms)
            if (static_cast<SVAtom*>(a)->stereoDescriptor == 0) pending.insert(a), a->MarkChanged();
        for (SVObject* b : bonds)
            if (static_cast<SVBond*>(b)->stereoDescriptor == 0) pending.insert(b), b->MarkChanged();
        // The codes are computed over the whole structures the objects belong to.
        if (!pending.empty()) Stereo_AssignDescriptors(StructuresOf(pending));
        // With nothing selected every structure of the document shows through the document's
        // setting, so those without codes yet get theirs, one drawing at a time.
        if (!any)
            for (const auto& drawing : document->Drawings()) {
                SvSelection* all = Drawing_AllObjects(drawing.get(), true);
                if (!all) continue;
                SVObjectSet open;
                for (SVObject* a : all->SelectedAtoms())
                    if (static_cast<SVAtom*>(a)->stereoDescriptor == 0) open.insert(a), a->MarkChanged();
                for (SVObject* b : all->SelectedBonds())
                    if (static_cast<SVBond*>(b)->stereoDescriptor == 0) open.insert(b), b->MarkChanged();
                if (!open.empty()) Stereo_AssignDescriptors(StructuresOf(open));
            }
    }
    // Hiding changes the settings and leaves the codes, so showing again need not compute those
    // that are already known.
    for (SVObject* a : atoms) a->SetSetting(SVSettingId::ShowAtomStereo, SVSettingValue::FromBool(show));
    for (SVObject* b : bonds) b->SetSetting(SVSettingId::ShowBondStereo, SVSettingValue::FromBool(show));
    if (document->Port()) document->InvalidateRect(document->GetDrawingAreaInWindow());
    if (any) document->MarkDrawingsLayoutStale();
    for (const auto& drawing : document->Drawings()) {
        // Both the shallow and the deep selection of all objects keep caches, and these are
        // dropped before the check errors are rebuilt.
        for (bool deep : {false, true})
            if (SvSelection* all = Drawing_AllObjects(drawing.get(), deep)) all->ForgetCaches();
        drawing->RebuildCheckErrors();
    }
}
