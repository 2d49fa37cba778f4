/*
 * Keeps the numbered atom pairs of a drawing, answers questions about them by drawing or by atom,
 * and takes edits back from snapshots of object IDs. The drawing owns its map, and the map hands
 * its pairs a callback that runs Redraw. Edits create the map if needed, record undo and only then
 * change the pairs, while queries never create a map. Undo swaps snapshots: it posts the current
 * pairs as a new record before it assigns the saved ones.
 */
#include "docio/ReactionMap.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "app/ToolState.h"

namespace {

// Both atoms of a pair are dereferenced here, so the map must hold only atoms that still exist;
// ForgetAtom keeps that true when it is called before a deletion.
std::vector<UndoReactionMapping::SavedPair> IDsOf(const std::vector<AtomMapPair>& pairs) {
    std::vector<UndoReactionMapping::SavedPair> ids;
    ids.reserve(pairs.size());
    for (const AtomMapPair& pair : pairs) ids.push_back({pair.first->ID(), pair.second->ID()});
    return ids;
}

// The live atom of the drawing with the ID; none for another kind, a deleted atom or one that
// has moved to another drawing.
SVAtom* AtomWithID(const SVDrawing& drawing, int32_t id) {
    // An ID of 0 or below names no object and is never looked up.
    SVObject* object = id > 0 ? drawing.FindObjectByID(id) : nullptr;
    if (!object || object->Kind() != SVObjectKind::Atom || object->IsDeleted()) return nullptr;
    if (object->GetDrawing() != &drawing) return nullptr;
    return static_cast<SVAtom*>(object);
}

} // namespace

// --- The map ---------------------------------------------------------------------------------

SVReactionMap::SVReactionMap(SVDrawing& owner) : pairs([this] { Redraw(); }), drawing(owner) {}

SVReactionMap* SVReactionMap::Of(const SVDrawing* drawing) {
    // The cast is unchecked, so the map installed in a drawing must be an SVReactionMap.
    return drawing ? static_cast<SVReactionMap*>(drawing->ReactionMap()) : nullptr;
}

SVReactionMap& SVReactionMap::Ensure(SVDrawing& drawing) {
    if (!drawing.ReactionMap()) drawing.SetReactionMap(std::make_unique<SVReactionMap>(drawing));
    return *Of(&drawing);
}

// Call this before changing the pairs, because the record copies them as it is constructed. A
// drawing without a document gets no undo record.
void SVReactionMap::RecordUndo() {
    if (Document* document = drawing.GetDocument())
        document->AddUndoCommand(std::make_unique<UndoReactionMapping>(*this));
}

void SVReactionMap::Redraw() const {
    Document* document = drawing.GetDocument();
    if (!document || !document->Port()) return;
    // The numbers are drawn into the offscreen image with the atoms: it is drawn again.
    document->RepaintArea(document->GetDrawingAreaInWindow());
    drawing.SelectionFrameStale() = true;
}

void SVReactionMap::ForgetAtom(SVAtom& atom) {
    // Stopping here for an atom without a number keeps a step that changes nothing out of the undo
    // list.
    if (pairs.NumberOf(&atom) <= 0) return;
    RecordUndo();
    pairs.RemoveAtom(&atom);
}

// --- Drawing level ---------------------------------------------------------------------------

void ReactionMap_Show(SVDrawing& drawing) {
    SVReactionMap& map = SVReactionMap::Ensure(drawing);
    map.display = true;
    // The display flag lies outside the pairs, so their callback knows nothing of it and the
    // redraw is asked for directly.
    map.Redraw();
}

void ReactionMap_Hide(SVDrawing& drawing) {
    SVReactionMap* map = SVReactionMap::Of(&drawing);
    // A missing map already counts as hidden, so none is created just to be switched off.
    if (!map) return;
    map->display = false;
    map->Redraw();
}

void ReactionMap_ShowInDocument(Document* document, bool on) {
    if (!document || !document->CurrentDrawing()) return;
    std::vector<SVDrawing*> drawings = document->CollectCellDrawings();
    drawings.insert(drawings.begin(), document->CurrentDrawing());
    // Switching on gives each of these drawings a map, even one without pairs; switching off
    // leaves drawings without a map as they are.
    for (SVDrawing* drawing : drawings) on ? ReactionMap_Show(*drawing) : ReactionMap_Hide(*drawing);
}

std::set<SVAtom*> ReactionMap_MappedAtoms(const SVDrawing& drawing, bool manualOnly) {
    const SVReactionMap* map = SVReactionMap::Of(&drawing);
    return map ? map->pairs.MappedAtoms(manualOnly) : std::set<SVAtom*>();
}

int32_t ReactionMap_PairCount(const SVDrawing& drawing) {
    const SVReactionMap* map = SVReactionMap::Of(&drawing);
    return map ? static_cast<int32_t>(map->pairs.Count()) : 0;
}

SVAtom* ReactionMap_AtomWithNumber(const SVDrawing& drawing, int32_t number) {
    const SVReactionMap* map = SVReactionMap::Of(&drawing);
    return map ? map->pairs.AtomWithNumber(number) : nullptr;
}

// --- Atom level ------------------------------------------------------------------------------

SVAtom* ReactionMap_PartnerOf(const SVAtom& atom) {
    const SVReactionMap* map = SVReactionMap::Of(atom.GetDrawing());
    return map ? map->pairs.PartnerOf(&atom) : nullptr;
}

int32_t ReactionMap_NumberOf(const SVAtom& atom) {
    const SVReactionMap* map = SVReactionMap::Of(atom.GetDrawing());
    // Both 0 and -1 mean that the atom has no number, so callers must test for a value above 0.
    return map ? map->pairs.NumberOf(&atom) : 0;
}

void ReactionMap_SetPartner(SVAtom& atom, SVAtom* partner) {
    SVDrawing* drawing = atom.GetDrawing();
    if (!drawing) return;
    SVReactionMap& map = SVReactionMap::Ensure(*drawing);
    if (Document* document = drawing->GetDocument()) document->RedrawSelection(true);
    // The snapshot has to come first: taken after the next line, it would hold the new pair and
    // undo would change nothing.
    map.RecordUndo();
    map.pairs.SetManualPair(&atom, partner);
}

bool ReactionMap_SetPartnerByIDs(SVDrawing& drawing, int32_t firstID, int32_t secondID) {
    SVAtom* first = AtomWithID(drawing, firstID);
    SVAtom* second = AtomWithID(drawing, secondID);
    // Refused before ReactionMap_SetPartner is reached, so a bad pair, such as 12 with 12, leaves
    // neither a new map nor an undo record.
    if (!first || !second || first == second) return false;
    ReactionMap_SetPartner(*first, second);
    return true;
}

// --- Undo ------------------------------------------------------------------------------------

UndoReactionMapping::UndoReactionMapping(SVReactionMap& map)
    : UndoCommand(map.drawing.GetDocument(), kUndoChangeReactionMapping), drawing_(&map.drawing),
      manual_(IDsOf(map.pairs.Manual())), automatic_(IDsOf(map.pairs.Automatic())) {}

// The saved pointer may outlive its drawing, so it is only compared by address here and must not
// be dereferenced until this search has found it.
SVDrawing* UndoReactionMapping::LiveDrawing() const {
    Document* document = GetDocument();
    if (!document) return nullptr;
    for (const auto& page : document->Drawings())
        if (page.get() == drawing_) return drawing_;
    // A drawing that is not among the pages may still belong to a cell, so those are searched too.
    const std::vector<SVDrawing*> cells = document->CollectCellDrawings();
    return std::find(cells.begin(), cells.end(), drawing_) != cells.end() ? drawing_ : nullptr;
}

AtomMapPairs UndoReactionMapping::Resolve(SVDrawing& drawing) const {
    AtomMapPairs resolved;
    for (const auto* list : {&manual_, &automatic_})
        for (const SavedPair& saved : *list) {
            SVAtom* first = AtomWithID(drawing, saved.first);
            SVAtom* second = AtomWithID(drawing, saved.second);
            // A pair is restored whole or not at all: if 5 was paired with 9 and atom 9 is gone,
            // atom 5 comes back without that pair. The list being walked decides whether the pair
            // is marked automatic.
            if (first && second && first != second) resolved.AddPair(first, second, list == &automatic_);
        }
    return resolved;
}

void UndoReactionMapping::Undo() {
    SVDrawing* drawing = LiveDrawing();
    if (!drawing) return; // the drawing has gone: nothing to restore
    SVReactionMap& map = SVReactionMap::Ensure(*drawing);
    // Posted while the map still holds the pairs about to be replaced; performing that record
    // brings them back, so one class serves undo and redo. The display flag is not part of either
    // snapshot.
    Post(std::make_unique<UndoReactionMapping>(map));
    map.pairs.Assign(Resolve(*drawing));
    map.Redraw();
    Document_SetTool(GetDocument(), kToolReactionMap, 0);
}
