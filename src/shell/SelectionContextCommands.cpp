// The Selection popup (with its Group submenu) and the Molecule popup: whole molecules cut,
// copied, cleared or selected from a right click on one of their atoms or bonds; the integral
// flag of groups; the display of chemical warnings of the selected objects.
#include <cmath>
#include <memory>
#include <vector>

#include "clipboard/CopyPaste.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVGroup.h"
#include "document/Undo.h"
#include "drawing/WindowUpdate.h"
#include "graphics/SVSpline.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/ContextPopups.h"
#include "app/DocumentBinding.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"

namespace {

constexpr int16_t kGroupPopup = 99;
// These are item ids in the popups and also command ids: MoleculeCmd hands kCut, kCopy and
// kClearCommand on to Document_EditCommand.
constexpr uint16_t kCut = 50, kCopy = 51, kClearCommand = 53, kDisplayWarnings = 544, kExplainWarnings = 545;
constexpr uint16_t kGroup = 233, kUngroup = 234, kFront = 236, kBack = 237, kIntegral = 688;
// The four ids must stay consecutive, because SelectionContextCommands_Install registers them with
// a loop from the first to the last.
constexpr uint16_t kMoleculeCut = 672, kMoleculeCopy = 673, kMoleculeClear = 674, kMoleculeSelect = 675;
constexpr uint16_t kCheckStructure = 355, kCopyAsHolder = 676;
constexpr uint16_t kJoin = 235;
constexpr uint16_t kArrangeItems[] = {238, 239, 242, 243};

std::vector<SVGroupLikeThing*> Groups(SvSelection& selection) {
    std::vector<SVGroupLikeThing*> groups;
    // SelectedGroups may hold group-like objects that are not groups in the user's sense; IsGroup
    // keeps those out of the menu's reckoning.
    for (SVObject* object : selection.SelectedGroups())
        if (auto* group = dynamic_cast<SVGroupLikeThing*>(object); group && object->IsGroup()) groups.push_back(group);
    return groups;
}

void PrepareGroupMenu(SvSelection& selection) {
    Menu* group = Menus_Get(kGroupPopup);
    const std::vector<SVGroupLikeThing*> groups = Groups(selection);
    if (!selection.AnyInGroup() && groups.empty()) {
        Menu_DisableItem(group, kUngroup);
        Menu_SetItemMark(group, kIntegral, kMarkNone);
        Menu_DisableItem(group, kIntegral);
        return;
    }
    bool integral = false, plain = false;
    // The conditional picks which of the two flags to set. With one integral and one plain group
    // both end up true, which gives the mixed mark below.
    for (const SVGroupLikeThing* g : groups)
        (g->integral ? integral : plain) = true;
    Menu_SetItemMark(group, kIntegral, integral ? (plain ? kMarkMixed : kMarkCheck) : kMarkNone);
    Menu_SetItemEnabled(group, kIntegral, !groups.empty());
    // Ungroup needs at least one plain group, so a selection of integral groups alone leaves it
    // disabled.
    Menu_SetItemEnabled(group, kUngroup, plain);
}

void PrepareWarnings(Menu* popup, SvSelection& selection) {
    if (!Prefs_App().showChemicalWarnings) {
        Menu_SetItemMark(popup, kDisplayWarnings, kMarkNone);
        Menu_DisableItem(popup, kDisplayWarnings);
        Menu_DisableItem(popup, kExplainWarnings);
        return;
    }
    bool showing = false, ignoring = false;
    // Same way of setting one of two flags as for the groups. Of three objects with one ignoring
    // its warnings, both flags are set and the item gets the mixed mark; with all three ignoring,
    // it gets none.
    for (SVObject* object : selection.Members())
        (object->IgnoresWarnings() ? ignoring : showing) = true;
    Menu_SetItemMark(popup, kDisplayWarnings, !showing ? kMarkNone : ignoring ? kMarkMixed : kMarkCheck);
    bool explained = false;
    // Once one object has an entry, the rest are no longer asked.
    for (SVObject* object : selection.Members())
        explained = explained || !ContextWarnings_EntriesOf(object).empty();
    Menu_SetItemEnabled(popup, kExplainWarnings, explained);
}

// Join: two open curves, or two atoms of the selection (with the element atoms at the ends of its
// bonds) lying on each other within the first atom's hit tolerance.
bool CanJoin(SvSelection& selection) {
    int32_t open = 0;
    // A curve counts as open when it is neither closed nor shaded. Exactly two are needed: with
    // three open curves the answer rests on the atoms below.
    for (SVObject* object : selection.SelectedCurves())
        if (auto* curve = dynamic_cast<SVSpline*>(object); curve && !(curve->style & (CurveStyle::Closed | CurveStyle::Shaded)))
            ++open;
    if (open == 2) return true;
    std::vector<SVAtom*> atoms;
    for (SVObject* object : selection.SelectedAtoms())
        if (auto* atom = dynamic_cast<SVAtom*>(object)) atoms.push_back(atom);
    for (SVObject* object : selection.SelectedBonds())
        if (auto* bond = dynamic_cast<SVBond*>(object))
            for (SVAtom* end : {bond->atom1, bond->atom2})
                if (end && end->nodeType == NodeType::Vertex && !selection.Members().count(end)) atoms.push_back(end);
    if (atoms.size() < 2) return false;
    // The first atom's tolerance serves for all pairs, and each axis is tested by itself, so the
    // reach is a square. With a tolerance of 5, atoms 4 apart both ways can be joined although
    // they lie about 5.7 apart.
    const double tolerance = atoms.front()->GetHitTolerance();
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j)
            if (atoms[i] != atoms[j] && std::fabs(atoms[i]->position.x - atoms[j]->position.x) < tolerance &&
                std::fabs(atoms[i]->position.y - atoms[j]->position.y) < tolerance)
                return true;
    return false;
}

// The whole molecules of the target: the outermost container of every object, with its members.
SVObjectSet Molecules(const std::vector<SVObject*>& objects) {
    // Adding an object brings in its outermost container with all members, so other objects of the
    // same molecule are then found in the set and skipped.
    SVObjectSet set;
    for (SVObject* object : objects)
        if (!set.count(object)) object->AddOutermostToSet(set, true);
    return set;
}

bool HasStructure(const SVObjectSet& objects) {
    // This works on a set from Molecules because that set holds the members and not just the
    // container.
    for (const SVObject* object : objects)
        if (object->Kind() == SVObjectKind::Atom || object->Kind() == SVObjectKind::Bond) return true;
    return false;
}

void SelectAllOf(const SVObjectSet& objects) {
    for (SVObject* object : objects)
        object->SetSelected(true);
}

void Refresh(Document& document) {
    // The layout is marked stale even for a document without a port; the immediate redraw needs
    // one.
    document.MarkDrawingsLayoutStale();
    if (document.Port()) Document_Update(document, document.Port());
}

OSErr MoleculeCmd(SvSelection* selection, CommandId id) {
    SVDrawing* drawing = selection ? selection->GetDrawing() : nullptr;
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    SvLassoedOnly* user = drawing ? Drawing_UserSelection(drawing, true) : nullptr;
    if (!document || !user) return noErr;
    // The size of the user's selection before it is widened, compared at the end to tell whether
    // it has to be put back.
    const size_t noted = user->Members().size();
    // Copied by value, because unselecting everything on the next line changes the selection that
    // the list comes from.
    const std::vector<SVObject*> copy = selection->OrderedObjects();
    document->UnselectAllQuietly();
    const SVObjectSet molecules = Molecules(copy);
    SelectAllOf(molecules);
    Refresh(*document);
    switch (id) {
    // Cut and Clear return without putting the old selection back, so the pointers in the copy are
    // not touched after the objects they name may have gone.
    case kMoleculeCut: return Document_EditCommand(document, kCut);
    case kMoleculeClear:
        return Document_EditCommand(document, kClearCommand);
    case kMoleculeSelect: Document_SetTool(document, TypeToolLasso, -1); return noErr;
    default: break;
    }
    const OSErr status = id == kMoleculeCopy ? Document_EditCommand(document, kCopy) : noErr;
    // After Copy, the selection goes back to what it was. If one atom was selected and the user
    // selection now holds 12 objects, 1 differs from 12 and that atom alone is selected again.
    // With equal sizes the selection stays as it is.
    if (user->Members().size() != noted) {
        document->UnselectAllQuietly();
        SelectAllOf(SVObjectSet(copy.begin(), copy.end()));
        Refresh(*document);
    }
    return status;
}

// The integral flag of a group before a change ("Grouping").
class UndoGroupIntegral : public UndoCommand {
public:
    // The flag is read when the command is built, so it has to be built before the flag changes.
    UndoGroupIntegral(Document* document, SVGroupLikeThing* group)
        : UndoCommand(document, UndoCode::Grouping), group_(group), integral_(group->integral) {}
    void Undo() override {
        // The opposite command is posted first, while the group still has its present flag.
        // Undoing a change from 0 to 1 thus posts a command that holds 1 and then sets 0, and
        // undoing that one brings the 1 back.
        Post(std::make_unique<UndoGroupIntegral>(GetDocument(), group_));
        group_->integral = integral_;
    }

private:
    SVGroupLikeThing* group_;
    uint8_t integral_;
};

// Every selected group becomes integral when one of them is not, else plain; each change is
// undoable and marks the document modified, so that closing it asks to save.
OSErr GroupCmd_Integral(SvSelection* selection, CommandId) {
    if (!selection) return noErr;
    const std::vector<SVGroupLikeThing*> groups = Groups(*selection);
    bool makeIntegral = false;
    for (const SVGroupLikeThing* g : groups)
        if (!g->integral) makeIntegral = true;
    SVDrawing* drawing = selection->GetDrawing();
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    bool changed = false;
    for (SVObject* object : selection->SelectedGroups()) {
        auto* g = dynamic_cast<SVGroupLikeThing*>(object);
        // Groups that already have the wanted flag are passed over and post no undo. With flags 1,
        // 0 and 1 just the second group changes; with none to change, the document is not marked
        // modified.
        if (!g || (g->integral != 0) == makeIntegral) continue;
        if (document) object->PostUndo(std::make_unique<UndoGroupIntegral>(document, g));
        g->integral = makeIntegral ? 1 : 0;
        changed = true;
    }
    if (changed && document) document->SetModified();
    return noErr;
}

OSErr SelectionCmd_Warnings(SvSelection* selection, CommandId id) {
    if (selection && id == kExplainWarnings) ContextWarnings_Explain(selection);
    if (!selection || id != kDisplayWarnings) return noErr;
    // The mark that PrepareWarnings set is the state this command switches. Checked or mixed means
    // that some object shows its warnings, so all are made to ignore them; no mark means that all
    // ignore them, and they show again.
    const bool ignore = Menu_GetItemMark(Menus_Get(ContextPopup::Selection), kDisplayWarnings) != kMarkNone;
    for (SVObject* object : selection->OrderedObjects())
        object->SetIgnoreWarnings(ignore);
    SVDrawing* drawing = selection->GetDrawing();
    // Redrawing is limited to the selection's frame.
    if (Document* document = drawing ? drawing->GetDocument() : nullptr)
        document->InvalidateRect(drawing->SelectionFrame());
    return noErr;
}

} // namespace

void SelectionPopup_Prepare(SvSelection& selection) {
    Menu* popup = Menus_Get(ContextPopup::Selection);
    // The menus keep their state between openings, so everything is enabled first; the steps below
    // then take away what does not apply.
    Menu_EnableAll(popup);
    Menu_EnableAll(Menus_Get(kGroupPopup));
    // In help mode the items stay enabled whatever is selected, and marks are left as they are.
    if (App_HelpMode) return;
    if (selection.Members().empty())
        for (uint16_t id : {kCut, kCopy, kClearCommand, kDisplayWarnings, kExplainWarnings})
            Menu_DisableItem(popup, id);
    PrepareGroupMenu(selection);
    PrepareWarnings(popup, selection);
    // Grouping needs two or more top-level objects; the parts of one molecule do not count
    // separately.
    Menu_SetItemEnabled(Menus_Get(kGroupPopup), kGroup, selection.TopLevelCount() > 1);
    if (selection.IsEverything()) {
        Menu_DisableItem(popup, kFront);
        Menu_DisableItem(popup, kBack);
    }
    Menu_SetItemEnabled(popup, kJoin, CanJoin(selection));
    // The flips, Rotate and Scale follow the Object menu's rules for the same selection.
    for (uint16_t id : kArrangeItems)
        Menu_CopyItemEnable(Menus_Get(kMenuObject), id, popup, id);
}

void MoleculePopup_Prepare(Document* document, SvSelection& selection) {
    Menu* molecule = Menus_Get(ContextPopup::Molecule);
    Menu* copyAs = Menus_Get(ContextPopup::CopyAs);
    const std::vector<SVObject*>& ordered = selection.OrderedObjects();
    // The first object in drawing order decides for the whole selection. The test for empty has to
    // come first, since front() needs an element.
    if (!ordered.empty() && HasStructure(Molecules({ordered.front()}))) {
        Menu_EnableAll(molecule);
        Menu_EnableAll(copyAs);
        // A document that cannot be changed offers no Cut or Clear (their commands refuse).
        if (!App_HelpMode && Document_CheckChangeable(document, nullptr) != noErr) {
            Menu_DisableItem(molecule, kMoleculeCut);
            Menu_DisableItem(molecule, kMoleculeClear);
        }
        return;
    }
    Menu_DisableAll(molecule);
    Menu_DisableAll(copyAs);
    // Without a structure the popup stays disabled for an empty selection or a changeable
    // document. In help mode, or for a document that cannot be changed with something selected,
    // Copy, the structure check and Copy As are offered after all.
    if (!App_HelpMode && (Document_CheckChangeable(document, nullptr) == noErr || selection.Members().empty())) return;
    for (uint16_t id : {kMoleculeCopy, kCheckStructure, kCopyAsHolder})
        Menu_EnableItem(molecule, id);
    Menu_EnableAll(copyAs);
}

void SelectionContextCommands_Install() {
    // An id that already has a handler keeps it, so calling this again replaces nothing.
    for (CommandId id = kMoleculeCut; id <= kMoleculeSelect; ++id)
        if (!CommandHandler_IsRegistered(id)) (new OSErrCommandHandlerWhichobjCmd(id, MoleculeCmd))->SetOwned(true);
    if (!CommandHandler_IsRegistered(kIntegral))
        (new OSErrCommandHandlerWhichobjCmd(kIntegral, GroupCmd_Integral))->SetOwned(true);
    for (CommandId id : {kDisplayWarnings, kExplainWarnings})
        if (!CommandHandler_IsRegistered(id)) (new OSErrCommandHandlerWhichobjCmd(id, SelectionCmd_Warnings))->SetOwned(true);
}
