// The four selections every drawing embeds (shallow and deep user selection, shallow and deep
// all-objects set), the document's selection and all-objects set, and the services of other
// layers that the selection queries use.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/SVDrawing.h"
#include "document/selection/SelectionKinds.h"

class Document;
class SVText;
class SVAltGroup;

// The embedded selections of one drawing; the document model tells them what changed.
class DrawingSelections : public SVEmbeddedSelections {
public:
    explicit DrawingSelections(SVDrawing& drawing);
    void Note(SVSelectionEvent event) override;

    SvLassoedOnly shallowUser;
    SvAllObjects shallowAll;
    SvLassoedOnly deepUser;
    SvAllObjects deepAll;
};

// The drawing's embedded selections; none for no drawing (or before Selections_Install, see
// palettes/selection/SelectionServices.h).
SvLassoedOnly* Drawing_UserSelection(SVDrawing* drawing, bool deep);
SvAllObjects* Drawing_AllObjects(SVDrawing* drawing, bool deep);
// The document's selection and all-objects set: the deep ones of its current drawing.
SvLassoedOnly* Document_Selection(Document* document);
SvAllObjects* Document_AllObjects(Document* document);
// True when the selection is the deep user selection or deep all-objects set of the document's
// current drawing (the two that forward nowhere).
bool Selection_IsDocumentLevel(const SvSelection* selection);

// What the selection queries need of later layers. Each layer installs its entries; an entry
// left empty answers none (no record, no text, no object).
struct SelectionServices {
    // Chemical analysis of the selection with option 0 or 1.
    std::unique_ptr<SelectionRecord> (*analysis)(SvSelection& selection, int32_t option) = nullptr;
    std::unique_ptr<SelectionRecord> (*bracketRecords)(SvSelection& selection) = nullptr;
    std::unique_ptr<SelectionRecord> (*chargeSymbols)(SvSelection& selection) = nullptr;
    // The bond scan: the delocalised bonds and the objects that go with them.
    void (*scanBonds)(SvSelection& selection, SVObjectSet& bonds, SVObjectSet& objects) = nullptr;
    // The object associated with the given one by position (search mode 1 or 16), or none.
    SVObject* (*findByPosition)(SVDrawing& drawing, const DPoint& at, SVObject* object, int32_t mode) = nullptr;
    // The binary interchange form of the selection; a non-zero status is a failure.
    int16_t (*writeInterchange)(SvSelection& selection, std::string& out) = nullptr;
    // Export of the selection by 4-character type code ('mMOL', 'SMI~'); 0 on success.
    int16_t (*exportByType)(SvSelection& selection, uint32_t typeCode, std::string& out) = nullptr;
    // The text and the curve being edited in a drawing. Text default: the document's active text
    // for its current drawing; curve default: none.
    SVText* (*textInEditing)(SVDrawing& drawing) = nullptr;
    SVObject* (*curveInEditing)(SVDrawing& drawing) = nullptr;
    // Texts: the text as a drawing object; the alternative-group query (the group with its
    // name, or none); the font ids of the style runs.
    SVObject* (*textObject)(SVText* text) = nullptr;
    SVAltGroup* (*alternativeGroup)(SVObject* text, std::string& name) = nullptr;
    void (*styleFonts)(SVObject* text, std::set<int16_t>& fonts) = nullptr;
    // Colours of a text's style runs in order (for UsesColor).
    void (*runColors)(SVObject* text, std::vector<int16_t>& colors) = nullptr;
    // The graphic type code of a graphic, and the label text of an atom (as an object).
    int32_t (*graphicType)(const SVObject* graphic) = nullptr;
    // A step of the progress window; its answer is not looked at.
    void (*progressStep)(int32_t steps) = nullptr;
    // A window message waits for the main window.
    bool (*eventAvailable)() = nullptr;
    // The deletion of drawing objects with undo (its flag) and the clearing of a document.
    void (*deleteMembers)(SvSelection& selection, int32_t flag) = nullptr;
    void (*deleteContents)(Document& document) = nullptr;
};
SelectionServices& Selection_Services();
