// Creating multi-centre and variable-attachment nodes.
#include "editing/commands/MultiCentre.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/ObjectServices.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "editing/commands/ObjectDeletion.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"

namespace {

// Builds a node atom from the selected atoms and keeps its atom list right when atoms are deleted
// later. Creation checks the selection first, then places the node at the atoms' mean position,
// gives it a record listing them and joins the fragments. Atom_DeleteObject calls back into this
// code to strike a deleted atom off the records that list it, and a record left with fewer than
// two atoms takes its node along, so the deletion code and this code call each other.
constexpr int32_t kUndoDrawing = 202;
constexpr OSErr kNoMemory = -108;

// The selected atoms, in selection order; 711 when one of them is a node already.
OSErr SelectedAtoms(SvSelection& selection, std::vector<SVAtom*>& atoms) {
    for (SVObject* object : selection.SelectedAtoms()) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        if (atom->nodeType == NodeType::AttachmentPoint) return kErrAttachmentNodeSelected;
        atoms.push_back(atom);
    }
    return noErr;
}

// Joins the node to the fragment of the atom: the smaller of two fragments goes into the larger.
void MergeFragments(SVAtom* node, SVAtom* atom) {
    // A node without a parent simply takes the atom's, if there is one; only after that do the
    // fragments of later atoms have to be merged with the node's.
    if (!node->Parent()) {
        if (atom->Parent()) node->SetParent(atom->Parent());
        return;
    }
    node->MergeParents(atom);
}

} // namespace

OSErr AttachmentRecord_Create(Document* document, bool variable, SVAtom** made) {
    if (!document) return kErrAttachmentAtoms;
    SvLassoedOnly* selection = Document_Selection(document);
    if (!selection) return kErrAttachmentAtoms;
    std::vector<SVAtom*> atoms;
    if (const OSErr status = SelectedAtoms(*selection, atoms)) return status;
    if (atoms.size() < 2) return kErrAttachmentAtoms;
    SVAtomSet reachable;
    atoms.front()->CollectConnected(reachable, nullptr);
    // Added by hand so that the first atom passes the test below whatever the walk collects.
    reachable.insert(atoms.front());
    DPoint centroid{0, 0};
    for (SVAtom* atom : atoms) {
        if (!reachable.count(atom)) return kErrAttachmentAtoms;
        // Each atom adds its share of the mean: x values 10 and 30 give 5 + 15 = 20.
        centroid.x += atom->position.x / double(atoms.size());
        centroid.y += atom->position.y / double(atoms.size());
    }
    SVDrawing* drawing = atoms.front()->GetDrawing();
    if (!drawing) return kErrAttachmentAtoms;
    // The checks that return 711 or 712 are all above, so those failures leave the selection
    // alone; the atoms are already held in the local list.
    document->UnselectAllQuietly();
    SVAtom* node = drawing->CreateAtom(centroid, nullptr, -1);
    if (!node) return kNoMemory;
    node->nodeType = NodeType::AttachmentPoint;
    node->attachment = std::make_unique<SVAttachmentRecord>();
    node->attachment->atoms = atoms;
    node->attachment->variable = variable ? 1 : 0;
    node->RefreshLabel();
    for (SVAtom* atom : atoms) MergeFragments(node, atom);
    drawing->NoteMembershipChanged();
    if (made) *made = node;
    return noErr;
}

void Cmd_AddAttachment(Document* document, uint16_t command) {
    if (command != kCmdMultiCentreAttachment && command != kCmdVariableAttachment) return;
    if (!document || !Document_CanChange(document)) return;
    const OSErr status = AttachmentRecord_Create(document, command == kCmdVariableAttachment);
    if (status != noErr) {
        Err_Alert(kAlertStop, status == -50 ? kErrAttachmentAtoms : status, document->CurrentDrawing());
        return;
    }
    document->SetUndoCode(kUndoDrawing);
}

void AttachmentRecord_RemoveAtom(SVAtom* atom) {
    SVDrawing* drawing = atom ? atom->GetDrawing() : nullptr;
    if (!drawing) return;
    // A copy: deleting a node changes the drawing's list.
    const std::vector<SVObject*> atoms = drawing->KindList(SVObjectKind::Atom);
    for (SVObject* object : atoms) {
        auto* node = static_cast<SVAtom*>(object);
        if (node == atom || node->IsDeleted() || !node->attachment || !node->attachment->inUse) continue;
        std::vector<SVAtom*>& attached = node->attachment->atoms;
        const auto at = std::find(attached.begin(), attached.end(), atom);
        if (at == attached.end()) continue;
        attached.erase(at);
        // Posted before the node may be deleted: undo runs backwards, so the node is back before
        // its list gets the atom again.
        atom->PostUndo(std::make_unique<UndoRmvOneAttachment>(node->attachment.get(), atom));
        // With three atoms listed, losing one leaves two and the node stays; with two it goes, and
        // its own deletion re-enters this function.
        if (attached.size() < 2) Atom_Delete(node);
    }
}

UndoRmvOneAttachment::UndoRmvOneAttachment(SVAttachmentRecord* record, SVAtom* atom)
    : UndoCommand(atom ? atom->GetDocument() : nullptr, kUndoRemoveOneAttachment), record_(record), atom_(atom) {}

void UndoRmvOneAttachment::Undo() {
    // The order is not kept: A, B, C without A comes back as B, C, A.
    if (record_ && atom_) record_->atoms.push_back(atom_);
}
