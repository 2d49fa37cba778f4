// SVReactionMap: the reaction atom map of one drawing (its numbered atom pairs and whether its
// numbers are shown), the drawing- and atom-level operations other layers call, and
// UndoReactionMapping, the undo record that restores a whole map. Undo records name atoms by
// object ID and look them up when they are performed, so a record outlives the atoms it names.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "docio/portable/AtomMapPairs.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"

class Document;
class SVAtom;

constexpr int32_t kUndoChangeReactionMapping = 233;
constexpr int32_t kUndoClearReactionMapping = 249;
constexpr int32_t kToolReactionMap = 12;

class SVReactionMap : public SVDrawingReactionMap {
public:
    explicit SVReactionMap(SVDrawing& drawing);

    // The drawing's map, or none; Ensure creates it (display off, no pairs) when missing.
    static SVReactionMap* Of(const SVDrawing* drawing);
    static SVReactionMap& Ensure(SVDrawing& drawing);

    // Posts an UndoReactionMapping holding the current pairs into the drawing's document.
    void RecordUndo();
    // Invalidates the drawing area of the document's window (the numbers shown changed).
    void Redraw() const;
    // An atom about to be deleted: its entry goes, with undo, when it has a number.
    void ForgetAtom(SVAtom& atom) override;

    bool display = false;
    AtomMapPairs pairs;
    SVDrawing& drawing;
};

// Drawing-level operations (no map: nothing, an empty set, 0 or none).
void ReactionMap_Show(SVDrawing& drawing); // creates the map when missing, sets the display flag
void ReactionMap_Hide(SVDrawing& drawing);
// The display of every map of the document's drawings and their tables' cells.
void ReactionMap_ShowInDocument(Document* document, bool on);
std::set<SVAtom*> ReactionMap_MappedAtoms(const SVDrawing& drawing, bool manualOnly);
int32_t ReactionMap_PairCount(const SVDrawing& drawing);
SVAtom* ReactionMap_AtomWithNumber(const SVDrawing& drawing, int32_t number);

// Atom-level operations through the atom's drawing's map.
SVAtom* ReactionMap_PartnerOf(const SVAtom& atom);      // none when unmapped or without a map
int32_t ReactionMap_NumberOf(const SVAtom& atom);       // -1 unmapped, 0 without a map
void ReactionMap_SetPartner(SVAtom& atom, SVAtom* partner); // a manual pair, with undo
// A pair named by object IDs (file input): set only when both name live atoms of the drawing.
bool ReactionMap_SetPartnerByIDs(SVDrawing& drawing, int32_t firstID, int32_t secondID);

// Code 233: the pairs of a drawing's map as object IDs. Undo posts the redo, puts back every pair
// whose two atoms still exist in the drawing and makes the reaction map tool current.
class UndoReactionMapping : public UndoCommand {
public:
    explicit UndoReactionMapping(SVReactionMap& map);
    void Undo() override;

    struct SavedPair {
        int32_t first = 0;
        int32_t second = 0;
    };
    const std::vector<SavedPair>& Manual() const { return manual_; }
    const std::vector<SavedPair>& Automatic() const { return automatic_; }

private:
    SVDrawing* LiveDrawing() const; // the drawing when the document still holds it
    AtomMapPairs Resolve(SVDrawing& drawing) const;

    SVDrawing* drawing_;
    std::vector<SavedPair> manual_;
    std::vector<SavedPair> automatic_;
};
