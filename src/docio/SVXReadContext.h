// SVXReadContext: the conversion context of one interchange read - the indexes by file ID, the
// lists the page reader finishes after a page, the parent stack, the read transforms, the links
// between records and document objects - and the converters of containers, nodes and bonds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/TextRecordFields.h"
#include "document/SVObject.h"
#include "framework/portable/Geometry.h"

class Document;
class SVArrow;
class SVAltGroup;
class SVAtom;
class SVBond;
class SVDrawing;
class SVGroupLikeThing;
class SVLabelParser;
class SVText;
class SVXReadContext;
struct VwPict;
struct SVXTagFields;

// An atom whose label is generated from its element data after the page.
struct SVXPendingLabel {
    SVAtom* atom = nullptr;
    int32_t nodeType = 1;
    int32_t element = 6;
    int32_t hydrogenCode = 0; // ~NumHydrogens, 0 without it
    int32_t linkLow = 1;
    int32_t linkHigh = 1;
};

// A contracted label whose parser the page reader completes: connection-order atom ID to
// bond-ordering ID.
struct SVXParserAssignment {
    SVAtom* atom = nullptr;
    std::string labelText;
    std::map<int32_t, int32_t> connections;
};

// What the reader uses of the layers that are built on it or beside it: the converters of texts,
// graphics and the other drawn kinds, the object-tag converter, the page reader's finishing of
// pending labels, the reaction map, and the text layer's contracted label parser. A converter that
// is not installed creates nothing.
struct SVXReadServices {
    using ChildConverter = void (*)(SVXReadContext& context, const CSVXObject& record, SVDrawing& drawing);
    using TextConverter = void (*)(SVXReadContext& context, const CSVXObject& record, SVDrawing& drawing,
                                   bool genericNickname);
    using TagConverter = void (*)(SVXReadContext& context, const CSVXObject& record, SVObject* owner,
                                  SVDrawing& drawing);
    using PendingResolver = void (*)(SVXReadContext& context, const CSVXObject& record, const SVObjectSet* objects);
    using AtomMapper = void (*)(SVAtom* first, SVAtom* second);
    // A contracted parser over the objects of a label's structure, of kind F; none on failure.
    using ContractedParserFactory = std::unique_ptr<SVLabelParser> (*)(const std::vector<SVObject*>& objects,
                                                                       SVAtom* atom, int32_t kind);
    using ContractedTest = bool (*)(const SVLabelParser* parser);
    // The kinds of the component entries of the analysis of a set of objects, in order.
    using AnalysisKinds = std::vector<int32_t> (*)(const std::vector<SVObject*>& objects);
    // The reaction-step layout: an arrow graphic from (y, x1) to (y, x2) and a "+" caption at (y, x).
    using StepArrowMaker = void (*)(SVDrawing& drawing, double y, double fromX, double toX);
    using PlusSignMaker = void (*)(SVDrawing& drawing, double y, double x);

    // The indicator layer's maker of an object tag in the drawing from its fields; none when it
    // cannot be made.
    using ObjectTagMaker = SVObject* (*)(SVDrawing& drawing, const SVXTagFields& fields);

    TextConverter text = nullptr;
    std::map<uint16_t, ChildConverter> drawn; // graphic, curve, embedded object, alternative group, ...
    TagConverter tags = nullptr; // replaces the built-in object-tag converter when installed
    ObjectTagMaker makeObjectTag = nullptr;
    PendingResolver resolvePendingLabels = nullptr;
    AtomMapper mapAtoms = nullptr; // replaces the drawing's reaction map (a manual pair) when installed
    ContractedParserFactory makeContractedParser = nullptr;
    ContractedTest isContractedParser = nullptr;
    AnalysisKinds analysisKinds = nullptr;
    StepArrowMaker makeStepArrow = nullptr; // replace the reader's own arrow and "+" caption
    PlusSignMaker makePlusSign = nullptr;
    // The label reader's test of a one-character text standing for chemistry.
    bool (*isChemistrySign)(const std::string& text) = nullptr;
};
SVXReadServices& Docio_ReadServices();

class SVXReadContext {
public:
    // The colour map indexes document colour indices by file colour index.
    SVXReadContext(Document* document, std::vector<int16_t> colorMap, bool swap);
    ~SVXReadContext();
    SVXReadContext(const SVXReadContext&) = delete;
    SVXReadContext& operator=(const SVXReadContext&) = delete;

    // Creates the objects of one page record in the drawing and finishes what needs the whole
    // page; the page's child records are deleted afterwards. Raises a status on failure.
    void ReadPage(CSVXObject& page, SVDrawing& drawing);

    // --- Converters (raise a status on failure). ---
    void ConvertChild(const CSVXObject& record, SVDrawing& drawing);
    void ConvertGroup(const CSVXObject& record, SVDrawing& drawing);
    void ConvertFragment(const CSVXObject& record, SVDrawing& drawing);
    void ConvertAttachmentNodes(const CSVXObject& fragment, SVDrawing& drawing);
    void ConvertReactionStep(const CSVXObject& step, bool layout, SVDrawing& drawing);
    void ConvertNode(const CSVXObject& record, SVDrawing& drawing);
    void ConvertBond(const CSVXObject& record, SVDrawing& drawing);
    void ConvertGraphic(const CSVXObject& record, SVDrawing& drawing);
    void ConvertCurve(const CSVXObject& record, SVDrawing& drawing);
    // A spectrum record whose model cannot be read whole is left out and noted in the read's
    // result; the rest of the page reads on.
    void ConvertSpectrum(const CSVXObject& record, SVDrawing& drawing);
    // An embedded object becomes an embedded item with its storage and picture; a record with
    // only a metafile becomes a picture; one with neither is left out.
    void ConvertEmbeddedObject(const CSVXObject& record, SVDrawing& drawing);
    void ConvertOleItem(const CSVXObject& record, SVDrawing& drawing);
    // The record's bounding box the right way up (a square of 300 at the origin without one), and
    // its whole metafile as a picture in the drawing's pixels (none without one).
    DRect EmbeddedObjectFrame(const CSVXObject& record) const;
    VwPict* EmbeddedObjectPicture(const CSVXObject& record, const SVDrawing& drawing, const DRect& frame) const;
    // A named alternative group: its title, its alternatives and its two boxes.
    void ConvertAltGroup(const CSVXObject& record, SVDrawing& drawing);
    // A sequence or a cross-reference with its text and keys; a blank one is not kept.
    void ConvertSequence(const CSVXObject& record, SVDrawing& drawing);
    void ConvertCrossReference(const CSVXObject& record, SVDrawing& drawing);
    bool ConvertTextInto(const CSVXObject& record, SVText* text, SVDrawing& drawing);
    // A table: its cell pages, read into cell drawings, and the grid they form.
    void ConvertTable(const CSVXObject& record, SVDrawing& drawing);
    // One border of the cell drawing; a record without a valid side is ignored.
    void ConvertBorder(const CSVXObject& record, SVDrawing& drawing);
    // Graphics, curves and the other drawn kinds: the installed converter of the record's tag, or
    // the reader's own for graphics and curves.
    void ConvertDrawn(const CSVXObject& record, SVDrawing& drawing);

    // --- Shared conventions. ---
    int16_t MapColor(int32_t fileIndex) const;
    void NoteDrawingOrder(SVObject* object, int32_t position);
    DPoint MapPosition(const CSVXPoint& point) const;
    // A stream point (y, x in 1/65536 point) in document units, through the transform.
    static DPoint MapFixedPoint(int32_t y, int32_t x, const VwTransform& transform, bool identity);
    DRect MapRect(const CSVXRect& rect) const;
    SVObject* TopContainer() const { return containerStack_.empty() ? nullptr : containerStack_.back(); }
    void JoinTopContainer(SVObject* object);
    // The object a record was converted into (the object-link of the record), or none.
    SVObject* LinkOf(const CSVXObject* record) const;
    void Link(const CSVXObject* record, SVObject* object) { links_[record] = object; }
    bool Swap() const { return swap_; }
    Document* GetDocument() const { return document_; }

    // --- What a page's conversion leaves for the page reader. ---
    std::map<int32_t, SVAtom*> atomIndex;
    std::map<int32_t, SVObject*> bondIndex;
    std::map<int32_t, SVGroupLikeThing*> containerIndex;
    std::vector<SVXPendingLabel> pendingLabels;
    std::vector<SVXParserAssignment> parserAssignments;
    std::map<SVAtom*, std::vector<int32_t>> tetrahedralOrderings;
    std::map<SVObject*, std::vector<int32_t>> bondOrderings;
    // The share of its atoms' valence that each bond's file order gives (1.5 for an aromatic
    // bond, which the drawing may show as a single one).
    std::map<const SVObject*, double> bondValences;
    // The element numbers of the nodes (carbon when absent), for the layout of a structure read
    // without positions.
    std::map<const SVAtom*, int32_t> atomElements;
    std::vector<SVObjectSet> altGroupSets;
    // The groups read by file ID, and the nodes that stand for a group by its file ID.
    std::map<int32_t, SVAltGroup*> altGroupIndex;
    std::map<SVAtom*, int32_t> altGroupReferences;
    // Wanted drawing-order positions, in the order they were noted.
    std::multimap<int32_t, SVObject*> orderNotes;
    // Objects of contracted labels and the atom whose label they belong to.
    std::map<SVObject*, SVAtom*> labelOwners;
    // Atoms whose labels were made here in the drawing's own label style (not the stream's).
    std::set<const SVAtom*> labelsInDrawingStyle;
    bool nodesSeen = false;
    bool positionsSeen = false;
    bool hasChemistry = false;
    bool orderNoted = false;
    // The objects join a drawing (an insertion), so the page layout stays the document's own.
    bool readIntoExisting = false;

    // The read transforms (identity for an open).
    VwTransform positionTransform;
    VwTransform sizeTransform;
    bool positionIsIdentity = true;
    bool sizeIsIdentity = true;

    void ClearContainerStack() { containerStack_.clear(); }

    // When nodes were read and none had a position: lays out the atoms and bonds the page made
    // (the drawing's objects from the start count on) keeping the parities of the file's
    // neighbour orderings. A structure the layout cannot take keeps its positions.
    void LayOutPositionless(SVDrawing& drawing, int32_t startCount);
    // When the read scales or moves what it reads: the labels of the new atoms (the drawing's
    // objects from the start count on) that kept the stream's style are resized by the read
    // transforms, their bonds kept at their letters.
    void ScaleReadLabels(SVDrawing& drawing, int32_t startCount);
    // The new plain captions that lie over unlabelled atoms become their labels.
    void AttachCaptionsToAtoms(SVDrawing& drawing, int32_t startCount);
    // The contracted labels of the page learn which of their connection points each bond drawn
    // to the label stands for.
    void AssignContractedAttachments();
    // Labels the pending atoms among the objects (all when none) from their element data; the
    // others stay pending. Used when no layer installs its own resolver.
    void ResolvePendingLabels(const SVObjectSet* objects);
    // After the page: the groups read without a content box side by side, right of what the
    // user has selected; then every atom label bound to the group titled with its text.
    void PlaceAltGroupSets(SVDrawing& drawing);
    void BindAltGroupLabels(SVDrawing& drawing);

private:
    void PushContainer(SVObject* container);
    void PopContainer() { containerStack_.pop_back(); }
    void ConvertTags(const CSVXObject& record, SVObject* owner, SVDrawing& drawing);
    void ConvertObjectTags(const CSVXObject& record, SVObject* owner, SVDrawing& drawing);
    void ConvertTextRecord(const CSVXObject& record, SVDrawing& drawing);
    void ConvertText(const CSVXObject& record, SVDrawing& drawing, bool genericNickname);
    void ResolvePendingAfter(const CSVXObject& record, SVDrawing& drawing, size_t pendingBefore,
                             int32_t objectsBefore);
    void ConvertReactionLayout(const CSVXObject& step, SVDrawing& drawing);

    // Node conversion steps.
    SVAtom* CreateNodeAtom(const CSVXObject& record, SVDrawing& drawing);
    void ReadNodeQueryData(const CSVXObject& record, SVAtom* atom);
    void ReadNodeLabel(const CSVXObject& record, SVAtom* atom, int32_t nodeType);
    void ConvertChildTexts(const CSVXObject& record, SVAtom* atom, SVDrawing& drawing, int32_t nodeType);
    void ConvertContractedLabel(const CSVXObject& record, SVAtom* atom, SVDrawing& drawing);
    void ReadGraphicPoints(const CSVXObject& record, SVArrow& graphic, const SVDrawing& drawing);

    Document* document_;
    std::vector<int16_t> colorMap_;
    bool swap_;
    std::vector<SVObject*> containerStack_;
    std::unordered_map<const CSVXObject*, SVObject*> links_;
};

// A graphic of a chemistry symbol or a one-character text that is a chemistry sign, at any depth;
// -50 is raised for a text record without text.
bool TreeHasChemistry(const CSVXObject& record);
// A graphic with an arrow type at any depth.
bool TreeHasArrow(const CSVXObject& record);

// "[" + text + "]" + first + "-" + last when the two differ, the counts in the lowered style.
class SVAtomLabel;
void SetRepeatCountSuffix(SVAtomLabel& label, int32_t first, int32_t last);

// The style a text read without runs takes from the drawing: the label settings in the formula
// face for a label, the caption settings for a caption.
class SVDrawing;
SVXTextDefaults Docio_TextDefaults(const SVDrawing& drawing, bool label);
// A new label text is made in the caption style; a label built from element data takes the
// drawing's label font and size in the formula face (counts lowered, charges raised), in the
// atom's colour, as a typed label does.
class SVAtom;
void Docio_GiveLabelStyle(SVAtomLabel& label, const SVAtom& atom);
