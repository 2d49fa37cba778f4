/*
 * Implements the text object, which serves both as an atom's label (when atom_ is set) and as
 * free-standing text. Characters and style runs are the lasting content; frame, character boxes
 * and hit mask are derived from them, and Invalidate drops the frame and mask after a change.
 * Text_LayoutAndDraw hands the text to the installed layout pass, and hit testing then reads the
 * mask while part lookup reads the character boxes. Text_InstallServices has to run first: without
 * a pass, no visible text is laid out. Changes that can be undone post their record before the
 * state is altered.
 */
#include "text/SVText.h"
#include "text/TextEditing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/AppPreferences.h"
#include "document/Document.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/UndoRecords.h"
#include "drawing/BondGeometry.h"
#include "document/ObjectHighlighter.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/ToolboxShims.h"
#include "document/selection/DrawingSelections.h"
#include "text/FontTextMeasurer.h"
#include "text/LabelParser.h"
#include "text/TextDrawing.h"
#include "text/SVTextLayout.h"
#include "text/TextPostScript.h"
#include "text/TextUndo.h"
#include "text/portable/NumberText.h"
#include "text/portable/TextStyleMaps.h"

namespace {

// AcceptsSetting answers from this list. Line height, justification, font and size are looked up
// under the Label ids when atom_ is set and under the Caption ids otherwise.
constexpr int32_t kTextSettings[] = {
    SVSettingId::LabelLineHeight, SVSettingId::CaptionLineHeight, SVSettingId::CaptionJustification,
    SVSettingId::LabelFont,       SVSettingId::CaptionFont,       SVSettingId::LabelSize,
    SVSettingId::CaptionSize,     SVSettingId::LabelFace,         SVSettingId::CaptionFace,
    SVSettingId::LabelJustification,
};

constexpr double kDegreesToRadians = 0.017453292519943295;

// A tab counts as blank here, whereas the visibility check in Text_LayoutAndDraw skips only spaces
// and line ends.
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

void OffsetRect(DRect& r, double dx, double dy) {
    r.left += dx, r.right += dx;
    r.top += dy, r.bottom += dy;
}

// Gives 0 for a point inside the box or on its edge, otherwise the straight distance to the
// nearest edge or corner. For a box with right 20 and bottom 5, the point x 23, y 9 gives hypot(3,
// 4) = 5.
double RectDistance(const DRect& r, const DPoint& p) {
    const double dx = std::max({r.left - p.x, 0.0, p.x - r.right});
    const double dy = std::max({r.top - p.y, 0.0, p.y - r.bottom});
    return std::hypot(dx, dy);
}

// The right and bottom edges are outside, so a point on the edge shared by two neighbouring boxes
// belongs to the one that starts there.
bool Contains(const DRect& r, const DPoint& p) {
    return p.y >= r.top && p.x >= r.left && p.y < r.bottom && p.x < r.right;
}

} // namespace

// --- Process-wide seams ----------------------------------------------------------------------

bool& Text_DeviceMode() {
    // One flag for the whole process; DrawToPort raises it for a single text and must put it back,
    // or the next text would be drawn under it too.
    static bool deviceMode = false;
    return deviceMode;
}

// Returns a reference so that the pass can be assigned; it is null until Text_InstallServices sets
// it.
TextLayoutPass& Text_LayoutPass() {
    static TextLayoutPass pass = nullptr;
    return pass;
}

// May be null; SetSetting then posts no separate record for the wrap width. The factories below
// follow the same pattern, so test them before calling.
TextRecordFactory& Text_WidthRecord() {
    static TextRecordFactory factory = nullptr;
    return factory;
}

TextRecordFactory& Text_LineHeightRecord() {
    static TextRecordFactory factory = nullptr;
    return factory;
}

TextRecordFactory& Text_JustificationRecord() {
    static TextRecordFactory factory = nullptr;
    return factory;
}

TextRecordFactory& Text_CharactersRecord() {
    static TextRecordFactory factory = nullptr;
    return factory;
}

// SetText compares trimmed texts to tell a real change from added trailing blanks. "OH \r" gives
// "OH"; a text of blanks alone gives an empty string.
std::string Text_TrimTrailingBlanks(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

void Text_LayoutAndDraw(SVText* text, VwPort* port, bool forced) {
    // A forced call is a request for layout only, and a filled hit mask means that it is already
    // there. Recompute therefore clears the mask before it calls.
    if (!text || (forced && !text->HitMask().empty())) return;
    const bool visibleCharacters = std::any_of(text->Characters().begin(), text->Characters().end(),
                                               [](char c) { return c != ' ' && c != '\r' && c != '\n'; });
    if (!text->IsBeingEdited() && !visibleCharacters) {
        const DPoint& at = text->Position();
        // Text without visible characters gets an empty frame at its position and never reaches
        // the pass. GetBounds turns such a frame into a box of 1 by 1. Text being edited is exempt
        // and goes on to the pass.
        text->FrameBox() = DRect{at.y, at.x, at.y, at.x};
        return;
    }
    if (TextLayoutPass pass = Text_LayoutPass()) pass(text, port, forced);
}

// Returns null without a drawing or when memory runs out. On success the text is already in the
// drawing's kind list and registered under an ID.
SVText* Drawing_CreateText(SVDrawing* drawing, const SVText* templ, int32_t requestedID) {
    if (!drawing) return nullptr;
    SVText* text = nullptr;
    try {
        text = new SVText(drawing, templ);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The selections learn the colours of a text's runs with the first text.
    if (!Selection_Services().runColors)
        Selection_Services().runColors = [](SVObject* object, std::vector<int16_t>& colors) {
            colors.clear();
            if (auto* made = dynamic_cast<SVText*>(object))
                for (const TextStyleRun& run : made->StyleRuns()) colors.push_back(run.color);
        };
    drawing->AppendToKindList(text);
    drawing->RegisterObject(text, requestedID);
    return text;
}

namespace {

std::unique_ptr<SVAtomLabel> MakeLabel(SVDrawing* drawing, SVAtomLabel* templ) {
    // A template label that is not an SVText counts as no template, so the new label starts with
    // the default style.
    const SVText* model = templ ? dynamic_cast<const SVText*>(templ->Object()) : nullptr;
    return std::make_unique<SVText>(drawing, model);
}

std::unique_ptr<SVLabelParser> MakeParser(SVAtom* atom) {
    // No parser is made for a null atom, or for one whose label is missing or of another type.
    SVText* text = atom ? dynamic_cast<SVText*>(atom->LabelObject()) : nullptr;
    if (!text) return nullptr;
    return std::make_unique<LabelParserDerived>(text, atom, nullptr, false);
}

} // namespace

void Text_InstallServices() {
    // Static because its address is stored in Text_Measurer and must outlive this call.
    static FontTextMeasurer fonts;
    Objects_LabelServices().makeLabel = MakeLabel;
    Objects_LabelServices().makeParser = MakeParser;
    // A measurer that was set earlier is kept; the other services assigned here replace what was
    // there.
    if (!Text_Measurer()) Text_Measurer() = &fonts;
    Text_LayoutPass() = Text_DrawingPass;
    Bond_LabelMaskSource() = Text_LabelMask;
    Graphic_Services().bindAltGroupAtoms = AltGroup_BindAtomsOfBond;
    NumberText_Environment().unitsSource = [] { return static_cast<int32_t>(Prefs_App().units); };
    TextEditing_Install();
}

// --- Construction ----------------------------------------------------------------------------

SVText::SVText(SVDrawing* drawing) : SVObject(drawing) { InitDefaults(); }

SVText::SVText(SVDrawing* drawing, const SVText* templ) : SVObject(drawing) {
    // The settings have to be in place before the branch below, which reads font, face and size
    // through GetSetting.
    InitDefaults();
    if (!templ) {
        TextStyleRun run;
        run.font = static_cast<int16_t>(GetSetting(SVSettingId::CaptionFont).intValue);
        run.face = static_cast<uint8_t>(GetSetting(SVSettingId::CaptionFace).intValue);
        run.size = GetSetting(SVSettingId::CaptionSize).doubleValue;
        runs_.push_back(run);
        return;
    }
    SetAllSettings(templ->OwnSettings());
    runs_ = templ->runs_;
    SetLineStarts(templ->lineStarts_);
    alignment_ = templ->alignment_;
    layoutFlag_ = templ->layoutFlag_;
    rotation_ = templ->rotation_;
    wrapWidth_ = templ->wrapWidth_;
    position_ = templ->position_;
    if (templ->Parent()) SetParentNoUndo(templ->Parent());
    frame_ = templ->frame_;
    layoutBox_ = templ->layoutBox_;
    // While this constructor runs, the call reaches SVText's own SetText, even when the object
    // being built is a derived group.
    SetText(templ->text_);
}

SVText::~SVText() = default;

void SVText::InitDefaults() {
    position_ = DPoint{};
    frame_ = layoutBox_ = DRect{};
    alignment_ = 15;
    layoutFlag_ = 1;
    atom_ = nullptr;
    rotation_ = 0;
    wrapWidth_ = 0.0;
    parser_.reset();
    // Without a document the fields keep their plain defaults and no settings are copied. With
    // one, undo is suspended so that filling a new object leaves no records.
    Document* document = GetDocument();
    if (!document) return;
    SVUndoSuspender suspend(document);
    SetAllSettings(document->Settings());
}

// --- Characters and parser -------------------------------------------------------------------

bool SVText::IsBeingEdited() const {
    Document* document = GetDocument();
    return document && document->ActiveText() == this;
}

void SVText::PostTextUndo() {
    // SetText posts no record of the characters itself, so a caller that wants the edit undone
    // posts one through here. Without an installed factory nothing is posted.
    if (Text_CharactersRecord()) PostUndo(Text_CharactersRecord()(this));
}

void SVText::SetText(const std::string& text) {
    // Refused text beeps and leaves the object untouched; the caller gets no status.
    if (!AcceptsText(text) || static_cast<int32_t>(text.size()) > kTextMaxLength) {
        Sound_SysBeep(5);
        return;
    }
    if (text == text_) return;
    // Taken before text_ is replaced, since the comparison below needs the old characters.
    const std::string oldTrimmed = Text_TrimTrailingBlanks(text_);
    text_ = text;
    if (atom_) atom_->RefreshLabel();
    Invalidate();
    lineStarts_.clear();
    // Trailing blanks do not change the meaning: "OH" to "OH " keeps the parser, while "OH" to
    // "OMe" marks the atom changed or, for a free text, drops the parser.
    if (Text_TrimTrailingBlanks(text_) != oldTrimmed) {
        if (atom_)
            MarkChanged();
        else if (parser_)
            SetParser(nullptr);
    }
    if ((IsAltGroup() || atom_) && GetDrawing()) GetDrawing()->CheckListStale() = true;
    ForgetDerivedCaches(false);
    // A label now naming (or no longer naming) an alternative group's title is bound anew; a
    // group's own text rebinds every label in its override.
    if (atom_ && !IsAltGroup()) AltGroup_OnTextChanged(this);
}

void SVText::SetParser(std::unique_ptr<SVLabelParser> parser) {
    // Also covers null passed while there is no parser. When both pointers own the same object,
    // releasing the argument prevents it from being destroyed on return while parser_ still points
    // to it.
    if (parser.get() == parser_.get()) {
        parser.release(); // the same parser handed in again: keep the one owner
        return;
    }
    // Cached analysis is dropped only when there was a parser to replace.
    if (parser_) ForgetDerivedCaches(true);
    if (!IsUndoSuspended() && !IsBeingEdited()) {
        // The old parser moves into the undo record, which keeps it alive for a later undo. With
        // undo suspended or the text being edited, the assignment below destroys it instead.
        PostUndo(std::make_unique<UndoUnSetParser>(this, std::move(parser_)));
        parser_ = std::move(parser);
        return;
    }
    parser_ = std::move(parser);
}

LabelParser* SVText::GetLabelParser() const { return dynamic_cast<LabelParser*>(parser_.get()); }

bool SVText::HasLabelParserText() const {
    return parser_ && text_.find_first_not_of(" \t\r\n") != std::string::npos;
}

void SVText::ForgetDerivedCaches(bool analysisOnly) {
    SVDrawing* drawing = GetDrawing();
    if (!drawing) return;
    // Covers four selections: the user's and the one of all objects, each shallow and deep. Those
    // that come back null are skipped.
    for (bool deep : {false, true}) {
        SvSelection* selections[] = {Drawing_UserSelection(drawing, deep), Drawing_AllObjects(drawing, deep)};
        for (SvSelection* selection : selections) {
            if (!selection) continue;
            if (analysisOnly)
                selection->ForgetAnalysis();
            else
                selection->ForgetDerived();
        }
    }
}

bool SVText::IsFormulaText() const {
    if (atom_) return true;
    // Any script bit in a run is enough, but every run must have one. A text without runs also
    // counts as formula text, because all_of is true for an empty range.
    return std::all_of(runs_.begin(), runs_.end(),
                       [](const TextStyleRun& run) { return (run.face & TextFace::ScriptBits) != 0; });
}

// --- Runs and lines --------------------------------------------------------------------------

void SVText::ApplyStyle(const TextStyleRun& run, uint8_t mask) {
    if (SVDrawing* drawing = GetDrawing()) drawing->NoteTextStyleStale();
    Runs_ApplyStyle(runs_, run, mask);
}

void SVText::SetLineStarts(const std::vector<int16_t>& starts) {
    lineStarts_ = starts;
    LineStarts_Normalize(lineStarts_);
}

void SVText::SetLineStartsFrom(int32_t count, const int16_t* positions) {
    if (count <= 0 || !positions) {
        lineStarts_.clear();
        return;
    }
    SetLineStarts(std::vector<int16_t>(positions, positions + count));
}

void SVText::ClearLineStarts() {
    // Posted before the clear, while the line starts are still there to be recorded.
    PostUndo(std::make_unique<UndoLineBreaks>(this));
    lineStarts_.clear();
}

DRect SVText::CharBox(int32_t index) {
    if (charBoxes_.empty()) Update();
    // An index outside the text, or past the boxes laid out so far, yields the whole frame, so
    // callers always get a usable rectangle.
    if (index < 0 || index >= static_cast<int32_t>(text_.size()) ||
        index >= static_cast<int32_t>(charBoxes_.size()))
        return frame_;
    return charBoxes_[static_cast<size_t>(index)];
}

double SVText::MaxLineHeight() const {
    double largest = 0.0;
    for (const TextLineHeight& line : lineHeights_) largest = std::max(largest, line.height);
    return largest;
}

bool SVText::HasAtomBondFlag() const { return atom_ && atom_->HasBondBeyondFirstChar(); }

std::vector<SVLabelRun> SVText::Runs() const {
    std::vector<SVLabelRun> out;
    for (const TextStyleRun& run : runs_) out.push_back(SVLabelRun{run.start, run.face});
    return out;
}

void SVText::SetRuns(const std::vector<SVLabelRun>& runs) {
    // A label run carries only start and face; font, size and colour come from the former first
    // run. Passing Runs() back in therefore gives all runs the first one's font, size and colour.
    const TextStyleRun model = runs_.empty() ? TextStyleRun{} : runs_.front();
    runs_.clear();
    for (const SVLabelRun& run : runs) {
        TextStyleRun styled = model;
        styled.start = static_cast<int16_t>(run.start);
        styled.face = run.face;
        runs_.push_back(styled);
    }
    Invalidate();
}

// --- Character sets --------------------------------------------------------------------------

OSErr SVText::ConvertCharacterSet(int32_t direction) {
    constexpr uint8_t kIncrement = 0xC6;
    if (direction == 0) {
        // Runs before the conversion below, while the character still has its byte 0xC6. The byte
        // becomes 'D' in the Symbol font, and the text after it gets its former style back. For
        // 0xC6 followed by "G", Symbol starts at 0 and the old font again at 1.
        for (size_t i = 0; i < text_.size() && !runs_.empty(); ++i) {
            if (static_cast<uint8_t>(text_[i]) != kIncrement) continue;
            // Copied rather than referenced, because ApplyStyle changes runs_ while the values are
            // still needed.
            const TextStyleRun run = runs_[Runs_IndexAt(runs_, static_cast<int32_t>(i))];
            if (run.font == kFontSymbol || Font_GetCharset(run.font) != ANSI_CHARSET) continue;
            text_[i] = 'D';
            TextStyleRun symbol = run, after = run;
            symbol.start = static_cast<int16_t>(i), symbol.font = kFontSymbol;
            after.start = static_cast<int16_t>(i + 1);
            ApplyStyle(symbol, 255);
            if (i + 1 < text_.size()) ApplyStyle(after, 255);
        }
    }
    OSErr status = noErr;
    // Each run is converted with its own font record, over the characters from its start to the
    // next run's start, or to the end of the text for the last one.
    for (size_t r = 0; r < runs_.size(); ++r) {
        const int32_t start = std::max<int32_t>(0, runs_[r].start);
        const int32_t end = r + 1 < runs_.size() ? runs_[r + 1].start : static_cast<int32_t>(text_.size());
        if (end <= start || start >= static_cast<int32_t>(text_.size())) continue;
        // Run sizes are twentieths of the unit that Font_Get takes: 240 is passed as 12.
        VwFontRecord* record = Font_Get(runs_[r].font, runs_[r].size / 20.0, 0);
        char* first = text_.data() + start;
        const int32_t length = std::min<int32_t>(end, static_cast<int32_t>(text_.size())) - start;
        status = direction == 0 ? Text_FromMacRoman(record, first, length) : Text_ToMacRoman(record, first, length);
    }
    return status;
}

// --- Settings --------------------------------------------------------------------------------

bool SVText::AcceptsSetting(int32_t id) const {
    return std::find(std::begin(kTextSettings), std::end(kTextSettings), id) != std::end(kTextSettings);
}

int32_t SVText::LineHeightSetting() const {
    return GetSetting(atom_ ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight).intValue;
}

int32_t SVText::JustificationSetting() const {
    const int32_t id = atom_ ? SVSettingId::LabelJustification : SVSettingId::CaptionJustification;
    // The narrowing restores the sign of a value stored as a byte: 255 reads as -1.
    return static_cast<int8_t>(GetSetting(id).intValue);
}

void SVText::SetJustificationSetting(int8_t value) {
    SetSetting(atom_ ? SVSettingId::LabelJustification : SVSettingId::CaptionJustification,
               SVSettingValue::FromInt(value));
    if (SVDrawing* drawing = GetDrawing()) drawing->NoteTextStyleStale();
}

void SVText::ResetStyleToSettings(const DPoint& point) {
    TextStyleRun run;
    run.font = static_cast<int16_t>(GetSetting(SVSettingId::CaptionFont).intValue);
    run.face = static_cast<uint8_t>(GetSetting(SVSettingId::CaptionFace).intValue);
    run.size = GetSetting(SVSettingId::CaptionSize).doubleValue;
    // All styling collapses into a single run with the caption settings, even for a text that has
    // an atom.
    runs_.assign(1, run);
    wrapWidth_ = 0.0;
    {
        // MoveTo posts a move record of its own, which is suppressed here.
        SVUndoSuspender quiet(GetDocument());
        MoveTo(point);
    }
    if (SVDrawing* drawing = GetDrawing()) drawing->NoteTextStyleStale();
}

void SVText::SetSetting(int32_t id, const SVSettingValue& value) {
    // A value equal to the present one leaves the runs alone but is still stored at the end. The
    // runs must not be empty, since the size branch reads the first.
    if (!value.Equals(GetSetting(id)) && !runs_.empty()) {
        const int32_t fontId = atom_ ? SVSettingId::LabelFont : SVSettingId::CaptionFont;
        const int32_t sizeId = atom_ ? SVSettingId::LabelSize : SVSettingId::CaptionSize;
        if (id == fontId) {
            PostUndo(std::make_unique<UndoTitleStyle>(this));
            for (TextStyleRun& run : runs_) run.font = static_cast<int16_t>(value.intValue);
            Invalidate();
        } else if (id == sizeId) {
            PostUndo(std::make_unique<UndoTitleStyle>(this));
            if (!IsUndoSuspended()) {
                // ScaleBy changes the wrap width and line height along with the runs, so each in
                // use gets its own record before the scaling.
                if (wrapWidth_ != 0 && Text_WidthRecord()) PostUndo(Text_WidthRecord()(this));
                if (LineHeightSetting() > 1 && Text_LineHeightRecord()) PostUndo(Text_LineHeightRecord()(this));
            }
            const double firstSize = runs_.front().size;
            if (firstSize > 0 && value.doubleValue > 0) { // a size of 0 from a file scales nothing
                VwTransform scale;
                // All runs scale by the first run's ratio, which keeps their proportions: with
                // runs of 200 and 100, a new size of 240 gives 240 and 120.
                Transform_Scale(scale, value.doubleValue / firstSize);
                ScaleBy(scale, nullptr);
            }
            Invalidate();
        }
    }
    SVObject::SetSetting(id, value);
}

// --- Scaling ---------------------------------------------------------------------------------

namespace {

// A bond attached at a later label character, and the offset from this end to the other.
struct KeptBond {
    SVBond* bond;
    SVAtom* other;
    int8_t indexHere;
    DPoint offset;
};

// DPoint is built as y, then x. Takes the scale out of the atom's position a but keeps the
// distance from a to p, which is not scaled yet: with a.x 200, p.x 210 and sx 2 the result is 110.
DPoint Unscaled(const DPoint& p, const DPoint& a, double sx, double sy) {
    return DPoint{p.y - a.y + a.y / sy, p.x - a.x + a.x / sx};
}

} // namespace

void SVText::ScaleRuns(double factor) {
    // No run shrinks below two pixels' worth of twips, so small runs can lose their proportion to
    // larger ones.
    const double smallest = 2.0 * App_TwipsPerPixel();
    for (TextStyleRun& run : runs_) run.size = std::max(run.size * factor, smallest);
}

// Scales the type and then shifts atoms whose bonds start at later label characters, so that those
// bonds keep their offsets. The second transform, when given, is a scale that the atom positions
// already carry.
void SVText::ScaleBy(const VwTransform& transform, const VwTransform* second) {
    VwTransform t = transform;
    // rotation_ is in degrees. The reverse turn is applied before the factors are read; sx then
    // goes to the wrap width, sy to line height and run sizes.
    if (rotation_ != 0) Transform_Rotate(t, -rotation_ * kDegreesToRadians);
    double sx = 1.0, sy = 1.0;
    Transform_GetScaleFactors(t, sx, sy);
    wrapWidth_ *= sx;
    const int32_t lineHeightId = atom_ ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight;
    const double lineHeight = GetSetting(lineHeightId).doubleValue;
    // Values up to 1 are left unscaled. The result is held at 2 or more, so that it never drops
    // into that range: 30 scaled by 0.05 gives 1.5 and is stored as 2.
    if (lineHeight > 1) {
        SetSetting(lineHeightId, SVSettingValue::FromDouble(lineHeight * sy));
        if (GetSetting(lineHeightId).doubleValue < 2) SetSetting(lineHeightId, SVSettingValue::FromDouble(2));
    }
    double ssx = 1.0, ssy = 1.0;
    if (second) Transform_GetScaleFactors(*second, ssx, ssy);
    const bool secondScales = second && ssx != 0 && ssy != 0;
    // The offsets must be measured before the runs change, because the attach points move with the
    // characters.
    std::vector<KeptBond> kept;
    if (HasAtomBondFlag()) {
        for (SVBond* bond : atom_->bonds) {
            const int8_t here = atom_->BondIndexHere(bond);
            if (here <= 0) continue;
            SVAtom* other = bond->OtherAtom(atom_);
            DPoint p = atom_->GetAttachPoint(here), q = other->GetBondAttachPoint(bond);
            if (secondScales) p = Unscaled(p, atom_->position, ssx, ssy), q = DPoint{q.y / ssy, q.x / ssx};
            kept.push_back(KeptBond{bond, other, here, DPoint{q.y - p.y, q.x - p.x}});
        }
    }
    ScaleRuns(sy);
    // Drops the layout made with the old sizes before the attach points are asked for again.
    Invalidate();
    const double fx = secondScales ? ssx : 1.0, fy = secondScales ? ssy : 1.0;
    for (const KeptBond& k : kept) {
        const DPoint p = atom_->GetAttachPoint(k.indexHere), q = k.other->GetBondAttachPoint(k.bond);
        VwTransform shift;
        // Moves the far atom by the wanted offset less the present one. If the near point goes
        // from x 210 to 220 and the far one stays at 300, the kept offset of 90 gives 90 - 80 =
        // 10, and the far atom moves to 310.
        Transform_Translate(shift, fx * k.offset.x - (q.x - p.x), fy * k.offset.y - (q.y - p.y));
        const SVObjectSet moved = SVDrawing::Dependents() ? SVDrawing::Dependents()(k.other) : SVObjectSet{k.other};
        for (SVObject* object : moved) object->Transform(shift);
    }
}

// --- Geometry --------------------------------------------------------------------------------

void SVText::OffsetBy(double dx, double dy) {
    // Shifts positions and boxes alone; unlike MoveTo it posts no undo and leaves the parser where
    // it is.
    position_.x += dx, position_.y += dy;
    OffsetRect(frame_, dx, dy);
    OffsetRect(layoutBox_, dx, dy);
    for (DRect& box : charBoxes_) OffsetRect(box, dx, dy);
}

void SVText::TransformFrame(const VwTransform& transform) {
    if (!IsValid()) return;
    DPoint a{frame_.top, frame_.left}, b{frame_.bottom, frame_.right};
    Transform_MapBox(transform, a, b);
    frame_ = DRect{a.y, a.x, b.y, b.x};
}

void SVText::Invalidate() {
    // The base object and the atom are told first, while the frame still has its width; equal left
    // and right edges below mark it as not laid out.
    if (IsValid()) {
        SVObject::Invalidate();
        if (atom_) atom_->Invalidate();
    }
    hitMask_.clear();
    hitMaskRows_ = 0;
    layoutCache_.reset();
    frame_.left = frame_.right = 0;
}

bool SVText::Recompute() {
    hitMask_.clear();
    hitMaskRows_ = 0;
    layoutCache_.reset();
    Text_LayoutAndDraw(this, GetDrawing() ? GetDrawing()->Port() : nullptr, true);
    return !Text_DeviceMode() && IsVisible();
}

DRect& SVText::GetBounds(DRect& out) const {
    // Bounds are computed on demand, so this const call can run a layout.
    if (!IsValid()) const_cast<SVText*>(this)->Update();
    if (frame_.right > frame_.left && frame_.bottom > frame_.top) return out = frame_;
    return out = DRect{position_.y, position_.x, position_.y + 1, position_.x + 1};
}

void SVText::MoveTo(const DPoint& where) {
    PostUndo(std::make_unique<UndoMoveObject>(this));
    const double dx = where.x - position_.x, dy = where.y - position_.y;
    // A box without width has not been laid out and stays as it is.
    if (frame_.right != frame_.left) OffsetRect(frame_, dx, dy);
    if (layoutBox_.right != layoutBox_.left) OffsetRect(layoutBox_, dx, dy);
    // The parser holds coordinates of its own and has to travel with the text.
    if (LabelParser* parser = GetLabelParser()) {
        VwTransform shift;
        Transform_Translate(shift, dx, dy);
        parser->Transform(shift);
    }
    for (DRect& box : charBoxes_) OffsetRect(box, dx, dy);
    position_ = where;
    if (SVDrawing* drawing = GetDrawing()) drawing->InvalidateLabelCaches();
}

void SVText::DrawToPort(VwPort* port, int32_t) {
    if (!IsVisible()) return;
    const SVViewTransform* view = View();
    const bool deviceMode = Text_DeviceMode();
    // At a very small view scale a text without a hit mask is drawn in device mode. The former
    // flag is restored below.
    if (view && view->scale < App_TwipsPerPixel() / 4 && hitMask_.empty()) Text_DeviceMode() = true;
    Text_LayoutAndDraw(this, port, false);
    Text_DeviceMode() = deviceMode;
}

void SVText::DrawAttachedToPort(VwPort* port, int32_t flag) {
    // Only a text with an atom draws itself here; both kinds go on to their attached objects.
    if (atom_ && IsVisible()) DrawToPort(port, flag);
    SVObject::DrawAttachedToPort(port, flag);
}

void SVText::DrawToPostScript(PostScriptSink* sink) {
    Text_WritePostScript(this, sink);
}

void SVText::DrawAttachedToPostScript(PostScriptSink* sink) {
    if (atom_ && IsVisible()) DrawToPostScript(sink);
    SVObject::DrawAttachedToPostScript(sink);
}

void SVText::Erase(VwPort* port) {
    Text_EraseWithHitMask(this, port);
    EraseAttached(port);
}

void SVText::RemoveFromList() {
    if (SVDrawing* drawing = GetDrawing()) drawing->RemoveFromKindList(this);
}

// --- Hit testing -----------------------------------------------------------------------------

bool SVText::PixelHasInk(int32_t h, int32_t v, const Rect& bounds) const {
    if (hitMaskRows_ <= 0) return false;
    // The mask has one bit per pixel, the leftmost in the highest bit, in rows of equal length.
    // Twelve bytes in 4 rows make 3 bytes a row; x 10 is then byte 1, bit 0x20.
    const size_t rowBytes = hitMask_.size() / static_cast<size_t>(hitMaskRows_);
    const int32_t x = h - bounds.left, y = v - bounds.top;
    if (x < 0 || y < 0 || y >= hitMaskRows_ || static_cast<size_t>(x / 8) >= rowBytes) return false;
    return (hitMask_[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
}

bool SVText::HitTest(const DPoint& where) const {
    const SVViewTransform* view = View();
    if (!view) return false;
    const int32_t h = view->DocToPixelX(where.x), v = view->DocToPixelY(where.y);
    if (IsBeingEdited()) {
        // The editor's frame is the text's pixel bounds until the editor keeps its own.
        const Rect frame = GetPixelBounds();
        return v >= frame.top && h >= frame.left && v < frame.bottom && h < frame.right;
    }
    const int32_t tolerance = SVObject::PickTolerance();
    // Half-open, hence the + 1: a tolerance of 3 gives a square of 7 by 7 pixels centred on the
    // point.
    const Rect square{v - tolerance, h - tolerance, v + tolerance + 1, h + tolerance + 1};
    const Rect bounds = GetPixelBounds();
    const Rect area{std::max(square.top, bounds.top), std::max(square.left, bounds.left),
                    std::min(square.bottom, bounds.bottom), std::min(square.right, bounds.right)};
    if (area.top >= area.bottom || area.left >= area.right) return false;
    // The mask may have been dropped by Invalidate. If it is still empty after the update, as for
    // blank text, nothing can be hit.
    if (hitMask_.empty()) const_cast<SVText*>(this)->Update();
    if (hitMask_.empty()) return false;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (PixelHasInk(x, y, bounds)) return true;
    return false;
}

int32_t SVText::PartAt(const DPoint& where) const {
    // Returns -1 only when there are no boxes; unlike CharBox it does not trigger an update.
    // Otherwise a point outside them all gets the nearest character, the earlier one on a tie.
    if (charBoxes_.empty()) return -1;
    for (size_t i = 0; i < charBoxes_.size(); ++i)
        if (Contains(charBoxes_[i], where)) return static_cast<int32_t>(i);
    size_t nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < charBoxes_.size(); ++i) {
        const double distance = RectDistance(charBoxes_[i], where);
        if (distance < best) best = distance, nearest = i;
    }
    return static_cast<int32_t>(nearest);
}

bool SVText::VisitHitBoxes(ObjectHighlighter& highlighter) {
    // The companion is visited even while this text is being edited.
    if (SVObject* companion = Companion()) companion->VisitHitBoxes(highlighter);
    if (IsBeingEdited()) return false;
    const int32_t tool = Objects_ToolState().type;
    const bool characterTool = tool >= 1 && (tool <= 4 || tool == 7 || tool == 9);
    // Only the first selected part is marked; -1 stands for the whole text.
    const int32_t part = SelectedParts().all || SelectedParts().parts.empty() ? -1 : *SelectedParts().parts.begin();
    Rect area = GetPixelBounds();
    // A label's box lies just outside its characters, whose ink reaches its bounds (a subscript's
    // foot, a capital's side): a mark framed on the box with its 2-pixel pen covered them.
    if (atom_) area = Rect{area.top - 2, area.left - 2, area.bottom + 2, area.right + 2};
    // The box narrows to one character only for a label with laid-out boxes and a tool that works
    // on characters and suits the atom.
    if (atom_ && !charBoxes_.empty() && part >= 0 && characterTool && atom_->AcceptsTool(tool) && View()) {
        area = View()->DocRectToPixels(CharBox(part));
        area = Rect{area.top - 2, area.left - 2, area.bottom + 2, area.right + 2};
    }
    highlighter.HighlightRectArea(GetDrawing(), area);
    return true;
}

bool SVText::AcceptsTool(int32_t toolType) const {
    if (IsBeingEdited()) return false;
    // Type 10 is the one that NoteToolKind sets.
    return toolType == 5 || toolType == 6 || toolType == 10;
}

// --- Colour, tool, changes, deletion ---------------------------------------------------------

int16_t SVText::GetColor() const { return runs_.empty() ? 3 : runs_.front().color; }

void SVText::SetColor(int16_t index) {
    for (TextStyleRun& run : runs_) run.color = index;
    SVObject::SetColor(index);
}

void SVText::NoteToolKind() {
    Objects_ToolState().type = 10;
    Objects_ToolState().variant = 0;
}

void SVText::MarkChanged() {
    // A label passes the change to its atom and stops; a free text drops its parser, which was
    // built for the old state.
    if (atom_) {
        atom_->MarkChanged();
        return;
    }
    SetParser(nullptr);
    SVObject::MarkChanged();
}

// With undo suspended the object is destroyed before this returns, so callers must not touch it
// afterwards. Otherwise it stays alive for the undo record.
void SVText::DeleteText() {
    std::unique_ptr<UndoDeleteTitle> record;
    const bool suspended = IsUndoSuspended();
    // Made before the text is marked and removed, so that it is built from the state to be
    // restored.
    if (!suspended) record = std::make_unique<UndoDeleteTitle>(this);
    MarkDeleted();
    Invalidate();
    SVDrawing* drawing = GetDrawing();
    if (!atom_ && drawing) {
        drawing->RemoveObject(this);
        // Only a free text is handed to the record, since it has just left the drawing; a label is
        // not.
        if (record) record->TakeOwnership();
    }
    if (record) PostUndo(std::move(record));
    if (!suspended) return;
    if (atom_ && atom_->Label() == this) {
        // The atom owns its label, so the text is destroyed through that owner; a plain delete
        // would leave the atom with a dangling pointer.
        atom_->DetachLabel().reset(); // destroys this text
        return;
    }
    delete this;
}
