// Writing a document as a binary interchange stream: the objects of a selection, with the
// document's properties, settings, font table and page, written straight to a stream.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "docio/portable/SVXRecordWriter.h"
#include "document/SVSettings.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"
#include "framework/portable/Stream.h"
#include "text/portable/LabelFragment.h"

class Document;
class SVArrow;
struct BracketGroup;
class SVAtom;
class SVBond;
class SVDrawing;
class SVSpectrum;
class SVSpline;
class SVTable;
class SVText;
class SVObject;
class SvSelection;
class SVXDocumentWriter;

// One element of a parsed label: atomic number (108 deuterium, 109 tritium, 110 generic
// nickname), isotope, hydrogen count, radical code, charge and text.
struct SVXLabelElement {
    int32_t element = 6;
    int32_t isotope = 0;
    int32_t hydrogens = 0;
    int32_t radical = 0;
    int32_t charge = 0;
    std::string text;
};

// What the writer uses of the shell, the window, the text and graphics layers and the chemical
// analysis. Each has a plain default for a document without a window.
struct SVXWriterHost {
    // The document window's kind (0 none, 12 invisible); default: its port's kind.
    int32_t (*windowKind)(const Document& document) = nullptr;
    // The view's scale (document units a pixel) and the default scale (1440 / screen dpi);
    // false when the drawing has no view. Default: the drawing's view and App_TwipsPerPixel.
    bool (*viewScale)(const SVDrawing& drawing, double& scale, double& defaultScale) = nullptr;
    // The window's state as document lengths: maximised, top-left corner, size (height, width).
    bool (*windowFrame)(const SVDrawing& drawing, bool& zoomed, DPoint& topLeft, DPoint& size) = nullptr;
    // The document's comment.
    std::string (*comment)(const Document& document) = nullptr;
    // The colour table's payload; default: the document window's palette (a count of 0 without one).
    OSErr (*writeColorTable)(const Document& document, SvStorage& out) = nullptr;
    // The Macintosh print record of the document; empty without one.
    std::string (*printRecord)(const Document& document) = nullptr;
    // A font's name and the code page of its character set.
    std::string (*fontName)(int16_t font) = nullptr;
    uint16_t (*fontCodePage)(int16_t font) = nullptr;
    // Progress over the objects written; the writer does not act on a stop request.
    bool (*progressBegin)(int32_t total) = nullptr;
    void (*progressStep)() = nullptr;
    void (*progressEnd)() = nullptr;
    // The node type and element record of a labelled atom from its label parser; default: the
    // parser's single group (type 1) or an unspecified label (type 0).
    bool (*labelNode)(SVAtom& atom, int32_t& nodeType, SVXLabelElement& element) = nullptr;
    // The inner fragment of a label that stands for a structure, written inside the atom's node.
    void (*writeLabelStructure)(SVXDocumentWriter& writer, SVAtom& atom) = nullptr;
    // The bond lies in a delocalised ring of its drawing.
    bool (*isDelocalised)(const SVBond& bond) = nullptr;
    // The text of the first warning of the structure analysis for the object.
    std::string (*warning)(const SVObject& object) = nullptr;
    // Writers of the kinds the structure writer does not own (texts, graphics, curves, tables,
    // embedded objects, sequences, ...): the object's own record at the current place.
    void (*writeObject)(SVXDocumentWriter& writer, SVObject& object) = nullptr;
    // An attached object tag, written inside its owner's record with the given record ID.
    void (*writeTag)(SVXDocumentWriter& writer, SVObject& tag, int32_t recordID) = nullptr;
    // 1/20 point per document size unit: the default scale truncated (15 at 96 dots per inch).
    int16_t defaultScale = 15;
};
SVXWriterHost& Docio_WriterHost();

// The object's attached objects in the order they are written: by drawing order and ID, then
// (value tags have neither) by kind and value text, so that two saves write them alike.
std::vector<SVObject*> Docio_AttachedInWriteOrder(const SVObject& object);

// The objects of the selection as one stream; noTemplateGrid (any non-null value) forbids the
// template-grid form. 0, the status of the first failing write, or -50.
OSErr Document_WriteSVXStream(SvSelection* selection, VwStream* stream, const void* noTemplateGrid);

// The state of one write and the writers of the frame and the structure objects; the writers of
// the other kinds call its record primitives and its common properties.
class SVXDocumentWriter {
public:
    SVXDocumentWriter(SvStorage& storage, SvSelection& selection, bool allowTemplateGrid);

    void Write(); // raises the status of a failing write

    SVXRecordWriter& Records() { return records_; }
    Document& GetDocument() { return *document_; }
    SvSelection& Selection() { return *selection_; }
    int32_t TakeNextID() { return nextID_++; }
    // The stream ID of an object that exists only in the stream, handed out on first request.
    int32_t PageID(const void* object);
    // The object's place in its drawing's order counted over the objects that carry one in the
    // stream (groups and fragments carry none), so that a reopened document, whose fragments
    // stand before their members, writes the same numbers; -1 for an object outside the order.
    int32_t DrawingOrderOf(const SVObject& object);
    void WriteDrawingOrder(const SVObject& object);

    void WriteSettings(const SVSettingsMap& settings, const Document* document);
    void WriteCommonProperties(SVObject& object);
    void WriteFragment(const std::vector<SVObject*>& objects, int32_t id);
    void WriteObject(SVObject& object);
    void WriteAtom(SVAtom& atom);
    void WriteBond(SVBond& bond);
    void WriteElementProperties(const SVXLabelElement& element);
    void WriteBondOrderDisplay(int32_t order, int32_t display, bool delocalised);
    // The structure behind a label that stands for one (nickname, abbreviation, formula): the
    // hidden objects of a contracted label, or the expansion of the label's parsed items.
    void WriteLabelStructure(SVAtom& atom);
    // The items of a label as an inner fragment at the current place, laid out afresh.
    void WriteLabelExpansion(SVAtom& atom, const LabelFragment& items);
    // A text as an object record of the tag (closed when close is set).
    void WriteText(SVText& text, uint16_t tag, bool close);
    // Captions and labels of the text layer; false for other objects.
    bool WriteTextObject(SVObject& object);
    // Graphics and curves; false for other objects.
    bool WriteGraphicObject(SVObject& object);
    void WriteGraphic(SVArrow& graphic);
    // The charges and radicals the symbol stands for: (object ID, property tag) per entry.
    void WriteRepresentedProperties(SVObject& symbol);
    void WriteCurve(SVSpline& curve);
    // Spectra with their model; false for other objects.
    bool WriteSpectrumObject(SVObject& object);
    // Sequences and cross-references; false for other objects.
    bool WriteSequenceObject(SVObject& object);
    void WriteSpectrum(SVSpectrum& spectrum);
    // Pictures as embedded objects with their metafile; false for other objects.
    bool WritePictureObject(SVObject& object);
    // Embedded items with their picture and storage; false for other objects.
    bool WriteOleItemObject(SVObject& object);
    // Tables with their cells as pages; false for other objects.
    bool WriteTableObject(SVObject& object);
    void WriteTable(SVTable& table);
    // An attached object tag inside its owner's record, with its place among the owner's tags
    // as record ID; other attached objects are not written there.
    void WriteObjectTag(SVObject& tag, int32_t recordID);

private:
    void WriteDocumentProperties();
    void WriteFontTable(const std::set<int16_t>& fonts);
    // A page of the selection's drawing; a table cell's page also carries its rectangle in the
    // table's drawing and its borders.
    void WritePage(SvSelection& selection, int32_t id, const DRect* inParent = nullptr);
    void WriteCellBorders(SVDrawing& cell);
    void WritePageSetup();
    void WriteObjectSet(std::vector<SVObject*> objects, SVObject* container);
    // The named alternative groups of the set in the container, each with its alternatives;
    // what they write leaves the set.
    void WriteAltGroups(std::vector<SVObject*>& objects, SVObject* container);
    // The step of the reaction the selection shows and the drawing's atom-map pairs among the
    // page's objects; nothing when there is neither.
    void WriteReactionStep(SvSelection& selection, const std::set<SVObject*>& objects);
    // The bracketed groups the selection's bracket analysis finds, nested as they enclose each
    // other.
    void WriteBracketedGroups(SvSelection& selection);
    void WriteBracketedGroup(const BracketGroup& group);
    void WriteLabelText(SVAtom& atom);
    void WriteAtomGeometry(SVAtom& atom);
    void WriteAtomQuery(SVAtom& atom);
    void WriteStyle(uint16_t tag, int32_t font, int32_t face, int32_t size);

    SVXRecordWriter records_;
    SvSelection* selection_;
    Document* document_;
    bool allowTemplateGrid_;
    int32_t nextID_ = 1;
    std::map<const void*, int32_t> pageIDs_;
    std::map<const SVDrawing*, std::map<const SVObject*, int32_t>> drawingOrders_;
    std::set<const SVObject*> labelObjects_;
};
