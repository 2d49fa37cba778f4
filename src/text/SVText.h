// SVText: the drawing object that holds styled text, serving as a free caption of its drawing
// and as the label of an atom (owned by the atom, not in the drawing's lists). It keeps the
// characters, style runs, explicit line starts, the geometry of its last layout, a 1-bit hit
// mask of its drawn pixels and, for labels and formula captions, an owned label parser.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/SVAtomLabel.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "text/portable/EditorStyleRun.h"
#include "text/portable/TextStyleRun.h"

class SVAtom;
class Document;
class LabelParser;
struct TextLayoutCache;

// One laid-out line of a text: its height first, then its ascent.
struct TextLineHeight {
    double height = 0.0;
    double ascent = 0.0;
};

class SVText : public SVObject, public SVAtomLabel {
public:
    explicit SVText(SVDrawing* drawing);                 // empty, without runs
    SVText(SVDrawing* drawing, const SVText* templ);     // from a template, or the caption style
    ~SVText() override;

    // --- Own operations; subclasses override as their kinds need. ---
    virtual bool IsAltGroup() const { return false; }
    virtual bool IsSequence() const { return false; }
    virtual bool IsCrossReference() const { return false; }
    virtual bool IsObjectTag() const { return false; }
    virtual bool IsTextEditable() const { return true; }
    virtual bool AcceptsText(const std::string&) const { return true; }
    virtual void DeleteText();
    virtual void OffsetBy(double dx, double dy); // position, boxes; no undo
    virtual void TransformFrame(const VwTransform& transform);
    virtual bool IsFormulaText() const;
    virtual void PostResizeUndo(int32_t) {}

    // --- Contracted labels (the editing layer's operations). ---
    // Replaces the objects by one new atom whose label reads the text and holds them.
    static int16_t ContractObjects(const std::string& text, const SVObjectSet& objects, bool check);
    // Puts the objects this label holds back into the drawing and deletes its atom.
    int16_t ExpandContracted();

    // --- Characters, runs, lines. ---
    const std::string& Characters() const { return text_; }
    void SetText(const std::string& text) override;
    void SetParser(std::unique_ptr<SVLabelParser> parser) override;
    SVLabelParser* Parser() const override { return parser_.get(); }
    // A label parser over a text that is not blank: its reading errors are worth a warning.
    bool HasLabelParserText() const override;
    LabelParser* GetLabelParser() const;
    std::unique_ptr<SVLabelParser> TakeParser() override { return std::move(parser_); }
    const std::vector<TextStyleRun>& StyleRuns() const { return runs_; }
    void SetStyleRuns(const std::vector<TextStyleRun>& runs) { runs_ = runs; } // no undo
    void ApplyStyle(const TextStyleRun& run, uint8_t mask);
    const std::vector<int16_t>& LineStarts() const { return lineStarts_; }
    void SetLineStarts(const std::vector<int16_t>& starts);
    void SetLineStartsFrom(int32_t count, const int16_t* positions);
    void ClearLineStarts(); // posts UndoLineBreaks
    DRect CharBox(int32_t index) override;
    std::vector<DRect>& CharBoxes() { return charBoxes_; }
    std::vector<TextLineHeight>& LineHeights() { return lineHeights_; }
    double MaxLineHeight() const;
    bool HasAtomBondFlag() const;
    void ScaleBy(const VwTransform& transform, const VwTransform* second);
    // Direction 0: from the older native format's character set after reading (its increment
    // sign becomes the Symbol font's delta); 1: back to it. The status of the last run's
    // conversion (-232 for a character without equivalent).
    OSErr ConvertCharacterSet(int32_t direction);
    void SetJustificationSetting(int8_t value);
    // One run in the caption style, no wrap width, placed at the point (without undo).
    void ResetStyleToSettings(const DPoint& point);
    int32_t JustificationSetting() const; // the role's setting as a signed byte

    // --- Geometry and flags. ---
    const DPoint& Position() const { return position_; }
    void SetPositionNoUndo(const DPoint& at) { position_ = at; }
    DRect& FrameBox() { return frame_; }
    DRect& LayoutBox() { return layoutBox_; }
    int16_t Rotation() const { return rotation_; }
    void SetRotation(int16_t degrees) { rotation_ = degrees; }
    double WrapWidth() const { return wrapWidth_; }
    void SetWrapWidth(double width) { wrapWidth_ = width; }
    uint8_t LayoutFlag() const { return layoutFlag_; }
    void SetLayoutFlag(uint8_t flag) { layoutFlag_ = flag; }
    bool IsLabel() const { return atom_ != nullptr; }
    bool IsBeingEdited() const override;
    int32_t LineHeightSetting() const; // the role's line height; above 1 is a fixed height
    std::vector<uint8_t>& HitMask() { return hitMask_; }
    int32_t& HitMaskRows() { return hitMaskRows_; }
    // The layout the text was last drawn smoothly with, kept for the next redraw while what it
    // was made from stays the same (none: laid out anew); dropped with the hit mask.
    std::unique_ptr<TextLayoutCache>& LayoutCache() { return layoutCache_; }

    // --- The atom-label face. ---
    SVObject* Object() override { return this; }
    const std::string& Text() const override { return text_; }
    void PostTextUndo() override; // posts the editing layer's record of the characters and runs
    int32_t Alignment() const override { return alignment_; }
    void SetAlignment(int32_t code) override { alignment_ = code; }
    double RotationDegrees() const override { return rotation_; }
    std::vector<SVLabelRun> Runs() const override;
    void SetRuns(const std::vector<SVLabelRun>& runs) override;
    void Relayout() override { Invalidate(); }
    SVAtom* OwnerAtom() const override { return atom_; }
    void SetOwnerAtom(SVAtom* atom) override { atom_ = atom; }

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Text; }
    void SetSetting(int32_t id, const SVSettingValue& value) override;
    bool AcceptsSetting(int32_t id) const override;
    void Invalidate() override;
    bool Recompute() override;
    bool CanFlip() const override { return false; }
    DRect& GetBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override { return out = position_; }
    void MoveTo(const DPoint& where) override;
    // A caption moves with the objects it is transformed with; a label follows its atom instead.
    void Transform(const VwTransform& t) override;
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort* port, int32_t flags) override; // the second pass
    // A label is drawn by its atom as the atom's attached object.
    void DrawAttachedToPort(VwPort* port, int32_t flag) override;
    void DrawToPostScript(PostScriptSink* sink) override; // the second pass
    void DrawAttachedToPostScript(PostScriptSink* sink) override;
    void Erase(VwPort* port) override;
    void Delete() override { DeleteText(); }
    void RemoveFromList() override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override;
    void OnFlip(bool) override {}
    int32_t PartAt(const DPoint& where) const override;
    int16_t GetColor() const override;
    void SetColor(int16_t index) override;
    void Activate() override {}
    void NoteToolKind() override;
    void WriteInterchange(SVXObject&) override {}
    void MarkChanged() override;

private:
    void InitDefaults();
    // The drawing's user selections and all-objects sets drop their derived values (only their
    // analysis when the parser changes).
    void ForgetDerivedCaches(bool analysisOnly);
    bool PixelHasInk(int32_t h, int32_t v, const Rect& bounds) const;
    void ScaleRuns(double factor);

    std::string text_;
    std::vector<TextStyleRun> runs_;
    std::vector<uint8_t> hitMask_;
    int32_t hitMaskRows_ = 0;
    std::unique_ptr<TextLayoutCache> layoutCache_;
    std::vector<DRect> charBoxes_;
    std::vector<int16_t> lineStarts_;
    DPoint position_;
    DRect frame_;
    DRect layoutBox_;
    int32_t alignment_ = 15;
    SVAtom* atom_ = nullptr;
    std::vector<TextLineHeight> lineHeights_;
    int16_t rotation_ = 0;
    double wrapWidth_ = 0.0;
    uint8_t layoutFlag_ = 1;
    std::unique_ptr<SVLabelParser> parser_;
};

// A new caption of the drawing (from a template, or in the caption style) in the drawing's text
// list under the requested ID (-1: the next free one); none when it cannot be made.
SVText* Drawing_CreateText(SVDrawing* drawing, const SVText* templ, int32_t requestedID);

// The device-mode flag: set while printing, exporting pictures and drawing template cells.
bool& Text_DeviceMode();

// Lays the text out and draws it to the port; forced rebuilds the geometry and hit mask.
void Text_LayoutAndDraw(SVText* text, VwPort* port, bool forced);
// The layout and drawing pass behind Text_LayoutAndDraw for texts with visible characters.
using TextLayoutPass = void (*)(SVText* text, VwPort* port, bool forced);
TextLayoutPass& Text_LayoutPass();

// The editing layer's records of a text's wrap width (223), line height (224), justification
// (221) and characters with their style runs (210); none: nothing is posted.
using TextRecordFactory = std::unique_ptr<UndoCommand> (*)(SVText* text);
TextRecordFactory& Text_WidthRecord();
TextRecordFactory& Text_LineHeightRecord();
TextRecordFactory& Text_JustificationRecord();
TextRecordFactory& Text_CharactersRecord();

// Puts the text with its runs into the drawing as a new centred caption below the point, broken
// into lines for the width of the window, and selects it; none when no text can be made.
SVText* Drawing_AddResultCaption(SVDrawing* drawing, const std::string& characters,
                                 const std::vector<TextStyleRun>& runs, DPoint point);

// Moves a caption just made down, below every other caption of its drawing that it would cover,
// so that a second answer for the same structure does not print over the first. The pending
// undo step keeps its name.
void ResultCaption_MoveClearOfCaptions(SVText* caption);

// Runs between the text object and the styled text engine: engine runs of text runs (colours
// from the drawing's palette, line metrics in pixels), and text runs of engine runs (colour
// indices found in the document's palette, 3 otherwise; a run not after the one before replaces
// it).
std::vector<EditorStyleRun> Text_EditorRunsFromText(SVDrawing* drawing, const std::vector<TextStyleRun>& runs);
std::vector<TextStyleRun> Text_RunsFromEditor(Document* document, const std::vector<EditorStyleRun>& runs);

// Installs the text layer's label constructor into the document model and its layout pass
// (start-up).
void Text_InstallServices();

// Trailing spaces, line feeds, carriage returns and tabs removed.
std::string Text_TrimTrailingBlanks(const std::string& text);
