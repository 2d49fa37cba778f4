/*
 * Lays out one text: it copies the characters and runs, settles the justification, breaks and
 * measures lines, and writes line starts, heights, frame, character boxes and, for a label, its
 * position over the atom back to the text. Text_GeometryPass shows the order: SetAngle, Compute,
 * then ComputeBoxes, which reads the lines and advances Compute left behind. A label may be
 * reordered or split to suit its side of the atom; this changes the copy, not the text, and a key
 * map leads from laid-out indices back to stored ones. Text_LayoutInputs gathers what a layout
 * depends on, so two states can be compared without laying out.
 */
#include "text/SVTextLayout.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/AtomDrawing.h"
#include "text/LabelParser.h"
#include "framework/AppFrame.h"
#include "text/SVText.h"
#include "text/portable/LabelParserCore.h"
#include "text/portable/LabelReversal.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/NumberText.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

constexpr double kLayoutDegreesToRadians = 0.0174532925;

bool IsLayoutSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLeadByte(uint8_t c) { return IsDBCSLeadByte(c) != 0; }

constexpr int32_t kFractionalWidthsSetting = 2061; // the drawing's fractional character widths

} // namespace

// Returned by reference so that start-up code can install a measurer through it. While it is null,
// Compute, ComputeBoxes and Text_GeometryPass return without touching the text.
TextMeasurer*& Text_Measurer() {
    static TextMeasurer* measurer = nullptr;
    return measurer;
}

TextWidthCache& Text_WidthCache() {
    static TextWidthCache cache;
    return cache;
}

SVTextLayout::SVTextLayout(SVText* text) : text_(text) {}

// Has to run before Compute, which uses the cosine and sine for the frame box and the label
// position. Without a call the text is laid out level.
void SVTextLayout::SetAngle(int16_t degrees) {
    angle_ = degrees;
    cosine_ = std::cos(degrees * kLayoutDegreesToRadians);
    sine_ = std::sin(degrees * kLayoutDegreesToRadians);
}

// The result points into this layout's own members, so it must not outlive the layout. It sees
// whatever they hold when it is used, which is why characters, runs and classes must be filled
// before measuring.
TextLayoutInput SVTextLayout::Input() {
    TextLayoutInput in;
    in.characters = &characters_, in.runs = &runs_, in.classes = &classes_;
    in.measurer = Text_Measurer(), in.cache = &Text_WidthCache();
    in.twipsPerPixel = App_TwipsPerPixel(), in.isLead = IsLeadByte;
    return in;
}

// The steps build on each other: classes come from the prepared characters, advances are measured
// with the classes in place, and lines need the advances. Without a measurer the text keeps its
// former geometry.
void SVTextLayout::Compute() {
    if (!Text_Measurer()) return;
    PrepareText();
    ClassifyCharacters();
    MeasureAdvances();
    SVAtom* atom = text_->OwnerAtom();
    const std::vector<int16_t>& stored = text_->LineStarts();
    // Stored line starts are reused when they reach the end of the prepared characters: with 10
    // characters a last entry of 10 is kept, while 7 leads to new breaking. A label on a node of
    // type 15 is also broken anew outside device mode, because its order and breaks can change
    // with the alignment its atom chooses.
    const bool breaks = stored.empty() || (!Text_DeviceMode() && atom && atom->nodeType == 15) ||
                        stored.back() < static_cast<int32_t>(characters_.size());
    if (breaks)
        BreakLines();
    else
        UseStoredLineStarts();
    ComputeLineMetrics();
    DRect frame = Text_FrameBox(lines_, metrics_, text_->JustificationSetting(), cosine_, sine_);
    // Stored first relative to the text's origin, because AlignLabelToAtom reads top and bottom
    // from the text to centre several lines. Once the position is final, the frame is shifted by
    // it and stored again.
    text_->FrameBox() = frame;
    if (atom) AlignLabelToAtom();
    const DPoint& at = text_->Position();
    frame.top += at.y, frame.bottom += at.y, frame.left += at.x, frame.right += at.x;
    text_->FrameBox() = frame;
}

// --- Preparing the characters ----------------------------------------------------------------

void SVTextLayout::WriteJustification(int32_t value) {
    // Sets the pass's copy and, where it differs, the text's setting, so the two agree after this
    // call. PrepareText may then overwrite the copy alone to keep a finer code.
    justification_ = static_cast<int16_t>(value);
    if (text_->JustificationSetting() == value) return; // storing an equal value would only invalidate
    // Labels and captions keep their justification under separate setting IDs; having an owner
    // atom decides which one is written.
    const int32_t id = text_->OwnerAtom() ? SVSettingId::LabelJustification : SVSettingId::CaptionJustification;
    text_->SetSetting(id, SVSettingValue::FromInt(value));
    if (SVDrawing* drawing = text_->GetDrawing()) drawing->NoteTextStyleStale();
}

void SVTextLayout::PrepareText() {
    runs_ = text_->StyleRuns();
    characters_ = text_->Characters();
    justification_ = static_cast<int16_t>(text_->JustificationSetting());
    // Trailing blanks are dropped from the copy except during editing, when it must keep the same
    // length as the text being typed. The text itself is not trimmed.
    if (!text_->IsBeingEdited()) characters_ = Text_TrimTrailingBlanks(characters_);
    SVAtom* atom = text_->OwnerAtom();
    if (!atom) return;
    // Lives to the end of the function and so covers the setting writes below: a justification
    // derived during layout is not a step the user took.
    SVUndoSuspender quiet(text_->GetDocument());
    if (characters_.size() == 1) return WriteJustification(0);
    if (atom->nodeType != 15) return WriteJustification(Text_JustificationOf(atom->nodeType));
    if (text_->IsBeingEdited()) return WriteJustification(0);
    int32_t j = Text_JustificationOf(atom->ChooseLabelAlignment());
    LabelParser* parser = text_->GetLabelParser();
    // A parser result of 13 overrides the alignment chosen by the atom, so such a label is neither
    // reversed nor stacked.
    if (parser && parser->Classify() == 13) j = 0;
    // The setting receives just 1, -1 or 0, but the pass keeps the full code. With j = 3 the
    // setting becomes 0 while justification_ stays 3, which AlignLabelToAtom later needs to lift
    // the stacked lines.
    WriteJustification(j == 1 || j == -1 ? j : 0);
    justification_ = static_cast<int16_t>(j);
    // A label that opens with a bracket is not stacked, since its first unit would not be a plain
    // atom symbol to set beside the bonds. The write also resets the pass's code to 0, so no lift
    // is applied.
    const char first = characters_.empty() ? 0 : characters_[0];
    if ((j == 3 || j == 4 || j == 5) && (first == '(' || first == '[' || first == '{'))
        return WriteJustification(0);
    if (j == -1) ReverseUnits(parser);
    if (j == 3 || j == 4) StackUnits(j == 3);
}

void SVTextLayout::StackUnits(bool above) {
    // A label set above its atom puts its first unit, the atom's own letters, alone on the last
    // line (NH becomes H over N); one set below breaks the line after it (N over H). The bonds,
    // which meet the atom from the sides, then meet its own letter.
    const int32_t length = static_cast<int32_t>(characters_.size());
    const LabelUnitNames names{Labels_NicknameTable(), &Labels_GenericNicknames(), IsLeadByte};
    const int32_t u = NextUnitLength(characters_, 0, length, runs_, false, names);
    // With no unit found, or one unit filling the whole label, there is nothing to put on a second
    // line.
    if (u <= 0 || u >= length) return;
    std::vector<int32_t> keys(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        keys[static_cast<size_t>(i)] = i;
    // For NH with u = 1 the break is appended, giving N, H, break with keys 0, 1, -1. Rotating at
    // u then brings H and the break to the front and N to the end, with keys 1, -1, 0. The key -1
    // marks the inserted break, which has no character in the text.
    if (above) {
        const char last = characters_.back();
        const char atU = characters_[static_cast<size_t>(u)];
        // Leaves a label alone that already ends in a break, or whose remainder is a single charge
        // sign: N+ stays on one line.
        if (last == '\r' || (length == u + 1 && (atU == '+' || IsDash(static_cast<uint8_t>(atU))))) return;
        characters_.push_back('\r');
        keys.push_back(-1);
        RotateLabelSegment(characters_, runs_, u, length + 1, &keys);
    } else {
        if (characters_[static_cast<size_t>(u)] == '\r') return;
        characters_.insert(static_cast<size_t>(u), 1, '\r');
        keys.insert(keys.begin() + u, -1);
        // The break joins the run before it, so runs starting at or after u move on by one. With u
        // = 1, a run starting at 1 now starts at 2 and still begins on the same character.
        if (runs_.size() > 1)
            for (TextStyleRun& run : runs_)
                if (run.start >= u) ++run.start;
    }
    keyMap_ = std::move(keys);
}

void SVTextLayout::ReverseUnits(LabelParser* parser) {
    // A label on the left of its atom reads towards the atom: NH2 is drawn H2N, CO2H as HO2C.
    if (!text_->LayoutFlag()) return;
    const int32_t length = static_cast<int32_t>(characters_.size());
    const LabelUnitNames names{Labels_NicknameTable(), &Labels_GenericNicknames(), IsLeadByte};
    if (NextUnitLength(characters_, 0, length, runs_, false, names) >= length) return;
    // A label typed with its hydrogens first (HO, H2N, HO2C) already reads towards its atom.
    if (length > 1 && characters_[0] == 'H' && !(characters_[1] >= 'a' && characters_[1] <= 'z')) return;
    if (parser) {
        const int32_t kind = parser->Classify();
        if (kind == LabelKind::ElementList || kind == LabelKind::AnonymousAlternativeGroup) return;
    }
    std::vector<int32_t> keys(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        keys[static_cast<size_t>(i)] = i;
    // The reversal works on copies, so that a failed or rejected result leaves characters, runs
    // and key map as they were. All three are replaced together, since they must describe the same
    // order.
    std::string characters = characters_;
    std::vector<TextStyleRun> runs = runs_;
    if (!ReverseLabel(characters, length, runs, &keys, false, names)) return;
    // A count typed in the plain face is no unit of its own to the reversal, which would then lead
    // with it ("NH2" with a plain 2, as in the amino-acid templates, read "2HN"): such a label keeps
    // its order.
    if (!characters.empty() && characters[0] >= '0' && characters[0] <= '9') return;
    characters_ = std::move(characters);
    runs_ = std::move(runs);
    keyMap_ = std::move(keys);
}

// An empty map means the order was not changed, and the index is returned as it is, without a
// range check.
int32_t SVTextLayout::TextIndexOf(int32_t i) const {
    if (keyMap_.empty()) return i;
    return i >= 0 && i < static_cast<int32_t>(keyMap_.size()) ? keyMap_[static_cast<size_t>(i)] : -1;
}

void SVTextLayout::ClassifyCharacters() {
    classes_ = Text_ClassifyCharacters(characters_, runs_, NumberText_Environment().separators.decimal, IsLeadByte);
}

void SVTextLayout::MeasureAdvances() { advances_ = Text_MeasureAdvances(Input()); }

void SVTextLayout::BreakLines() {
    SVDrawing* drawing = text_->GetDrawing();
    AvailableWidthInput area;
    if (drawing) {
        const DRect& extent = drawing->Extent();
        area.areaWidth = area.extentWidth = extent.right - extent.left;
        area.areaHeight = extent.bottom - extent.top;
        // A top-level drawing with a document has its area width multiplied by the page count: 2
        // pages across and 3 down give 6 times the extent width. The extent width itself stays
        // unmultiplied, and a nested drawing uses its own extent for both.
        if (!drawing->Owner() && drawing->GetDocument()) {
            const Document::PageLayout& page = drawing->GetDocument()->Page();
            area.areaWidth *= page.widthPages * page.heightPages;
        }
        area.viewScale = drawing->View() ? drawing->View()->scale : 1.0;
    }
    area.position = text_->Position();
    area.angle = angle_;
    area.justification = text_->JustificationSetting();
    area.isObjectTag = text_->IsObjectTag();
    area.wrapWidth = text_->WrapWidth();
    lines_ = Text_BreakLines(Input(), advances_, Text_AvailableWidth(area), justification_);
    // The text is handed the ends as the breaker found them. The closing end added below goes into
    // this pass's lines, so that the last line reaches the final character.
    if (!lines_.ends.empty()) text_->SetLineStarts(lines_.ends);
    if (!lines_.ends.empty() && lines_.ends.back() < static_cast<int32_t>(characters_.size()))
        lines_.ends.push_back(static_cast<int16_t>(characters_.size()));
}

void SVTextLayout::UseStoredLineStarts() { lines_ = Text_LinesFromStarts(Input(), advances_, text_->LineStarts()); }

void SVTextLayout::ComputeLineMetrics() {
    metrics_ = Text_ComputeLineMetrics(Input(), lines_, text_->LineHeightSetting());
    // Rebuilt from nothing on each pass, so that entry n belongs to line n even when the number of
    // lines has changed.
    text_->LineHeights().clear();
    for (const TextLineMetric& m : metrics_) text_->LineHeights().push_back(TextLineHeight{m.height, m.ascent});
}

// --- Labels: the aligned character over the atom ----------------------------------------------

bool SVTextLayout::DigitMode() const {
    SVAtom* atom = text_->OwnerAtom();
    if (!atom || text_->HasAtomBondFlag()) return false;
    // One bond steeper than 45 degrees is enough: dx = 3 and dy = 4 count, equal values do not.
    // Bonds lacking an end atom are passed over, because their direction is unknown.
    for (SVBond* bond : atom->bonds) {
        if (!bond->atom1 || !bond->atom2) continue;
        const double dx = std::fabs(bond->atom1->position.x - bond->atom2->position.x);
        const double dy = std::fabs(bond->atom1->position.y - bond->atom2->position.y);
        if (dx < dy) return true;
    }
    return false;
}

// Finds the character of the first line that should sit on the atom and returns the shift along
// the baseline that centres its ink there. It also reports that character's cap height and script
// bits for the vertical shift. The characters must not be empty and a measurer must be set;
// AlignLabelToAtom checks both.
double SVTextLayout::AlignedCharacterOffset(bool backwards, double& capHeight, uint8_t& script) {
    TextLayoutInput in = Input();
    const int32_t lineEnd = lines_.ends.empty() ? static_cast<int32_t>(characters_.size()) : lines_.ends.front();
    const bool digits = DigitMode();
    // In digit mode a plain 13C aligns on its C, because digits, signs, dashes, brackets and
    // blanks are passed over. Otherwise blanks and superscripts alone are skipped, and the same
    // label aligns on the 1.
    auto skipped = [&](int32_t i) {
        const char c = characters_[static_cast<size_t>(i)];
        if (digits) return (c >= '0' && c <= '9') || c == '+' || IsDash(static_cast<uint8_t>(c)) || IsLayoutSpace(c) || c == '(' || c == ')';
        return IsLayoutSpace(c) || classes_[static_cast<size_t>(i)] == CharClass::Superscript;
    };
    int32_t i = 0, step = 1, stop = lineEnd - 1;
    if (backwards) {
        i = lineEnd - 1;
        // A break that ends the line is stepped over without adding its advance to the skipped
        // width.
        if (i > 0 && characters_[static_cast<size_t>(i)] == '\r') --i;
        step = -1, stop = 1;
    }
    double skippedWidth = 0.0;
    while ((backwards ? i > stop : i < stop) && skipped(i)) {
        skippedWidth += advances_[static_cast<size_t>(i)];
        i += step;
    }
    // Keeps the index valid when the first line is empty and the backward search starts at -1.
    i = std::clamp<int32_t>(i, 0, static_cast<int32_t>(characters_.size()) - 1);
    const TextStyleRun& run = runs_.empty() ? TextStyleRun{} : runs_[Runs_IndexAt(runs_, i)];
    const TextFontKey key = Text_RunFontKey(run);
    const TextFontMetrics metrics = in.measurer->Metrics(key);
    script = run.face & TextFace::ScriptBits;
    // Script characters are drawn smaller than their run's size, so their metrics are scaled by
    // the script size over the full size. A size of zero leaves them unscaled instead of dividing
    // by it.
    const double ratio = run.size > 0 ? Text_ScriptSize(static_cast<int32_t>(run.size), in.twipsPerPixel) / run.size : 1.0;
    capHeight = (script == TextFace::Subscript || script == TextFace::Superscript) ? metrics.capHeight * ratio
                                                                                     : metrics.capHeight;
    // The aligned character's ink width and its bearing on the atom's side: the font's own
    // (left bearing, ink, right bearing) when it gives them, else estimated from its width.
    double left = 0.0, ink = 0.0, right = 0.0;
    // For an estimated width of 10, reading forwards takes a bearing of 1 and ink of 9, giving a
    // shift of -5.5. Reading backwards takes ink of 8 and a bearing of 1, giving 5.
    if (!in.measurer->CharABC(key, characters_[static_cast<size_t>(i)], left, ink, right)) {
        const double width = Text_MeasureWidth(in, i, i + 1, run);
        ink = (backwards ? 0.8 : 0.9) * width;
        left = right = 0.1 * width;
    }
    if (classes_[static_cast<size_t>(i)] != 0) left *= ratio, ink *= ratio, right *= ratio;
    if (backwards) return ink / 2 + right + skippedWidth;
    return -(ink / 2 + skippedWidth + left);
}

void SVTextLayout::AlignLabelToAtom() {
    DPoint at;
    SVAtom* atom = text_->OwnerAtom();
    const int32_t justification = text_->JustificationSetting();
    if (!characters_.empty() && Text_Measurer()) {
        // Centred labels ignore single characters. One line moves by half the cap height, which
        // brings the middle of a capital to the anchor. Several lines are centred by their frame:
        // top -12 and bottom 24 give d = -6.
        if (justification == 1) {
            double d = 0.0;
            if (lines_.ends.size() <= 1) {
                const TextFontMetrics m = Text_Measurer()->Metrics(Text_RunFontKey(runs_.front()));
                d = m.capHeight / 2;
            } else {
                d = -(text_->FrameBox().top + text_->FrameBox().bottom) / 2;
            }
            // The shift is at right angles to the baseline: at 0 degrees all of it goes into y, at
            // 90 degrees all of it into x with the sign reversed.
            at.y += d * cosine_, at.x -= d * sine_;
        } else {
            double capHeight = 0.0;
            uint8_t script = 0;
            const double offset = AlignedCharacterOffset(justification == -1, capHeight, script);
            at.x += offset * cosine_, at.y += offset * sine_;
            // A subscript or superscript moves by two thirds of its cap height rather than half: 6
            // instead of 4.5 for a height of 9.
            const bool oneScriptBit = script == TextFace::Subscript || script == TextFace::Superscript;
            const double j = oneScriptBit ? capHeight * 2 / 3 : capHeight / 2;
            at.y += j * cosine_, at.x -= j * sine_;
            // The label's own atom letter stands on the last line, so the text moves back by the
            // heights of the lines before it. Two lines with a first height of 12 move by 12.
            if (justification_ == 3)
                for (size_t line = 0; line + 1 < metrics_.size(); ++line)
                    at.y -= metrics_[line].height * cosine_, at.x += metrics_[line].height * sine_;
        }
    }
    if (atom) {
        const DPoint anchor = Atom_IndicatorAnchor(*atom);
        at.y += anchor.y, at.x += anchor.x;
    }
    // Written without undo because the position is derived from the atom and is worked out again
    // by each Compute.
    text_->SetPositionNoUndo(at);
}

// --- The pass without drawing ------------------------------------------------------------------

void SVTextLayout::ComputeBoxes() {
    // Needs a finished Compute, since it places the boxes from the final position. The pens it
    // fills stay in laid-out order, even where the boxes are mapped back below.
    if (!Text_Measurer()) return;
    std::vector<DRect> boxes =
        Text_CharacterBoxes(Input(), lines_, metrics_, advances_, text_->JustificationSetting(),
                            text_->Position(), cosine_, sine_, &pens_);
    if (!keyMap_.empty()) {
        // A reordered label's boxes go back to the characters of the text they belong to.
        std::vector<DRect> own(text_->Characters().size(), DRect{});
        // With keys 1, -1, 0 the first box goes to character 1 and the third to character 0, while
        // the inserted break's box is dropped. Characters trimmed from the copy keep an empty box.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const int32_t key = TextIndexOf(static_cast<int32_t>(i));
            if (key >= 0 && static_cast<size_t>(key) < own.size()) own[static_cast<size_t>(key)] = boxes[i];
        }
        boxes = std::move(own);
    }
    text_->CharBoxes() = std::move(boxes);
}

// Moves this layout's baseline points alone; the frame and character boxes are held by the text
// and have to be moved separately.
void SVTextLayout::OffsetPens(double dx, double dy) {
    for (DPoint& pen : pens_) pen.x += dx, pen.y += dy;
}

// Whatever newly influences the layout must be added here and to the struct, or a kept layout
// would compare equal although it is out of date.
TextLayoutInputs Text_LayoutInputs(SVText* text) {
    TextLayoutInputs in;
    in.characters = text->Characters();
    in.runs = text->StyleRuns();
    in.lineStarts = text->LineStarts();
    in.position = text->Position();
    in.wrapWidth = text->WrapWidth();
    in.editing = text->IsBeingEdited();
    // Follows the same rule as Text_GeometryPass: a text being edited is laid out level, so its
    // rotation must not make the inputs differ.
    in.angle = in.editing ? 0 : text->Rotation();
    in.justification = text->JustificationSetting();
    in.lineHeight = text->LineHeightSetting();
    in.layoutFlag = text->LayoutFlag();
    in.objectTag = text->IsObjectTag();
    in.device = Text_DeviceMode();
    in.twipsPerPixel = App_TwipsPerPixel();
    in.measurer = Text_Measurer();
    in.decimal = NumberText_Environment().separators.decimal;
    if (SVDrawing* drawing = text->GetDrawing()) {
        const DRect& extent = drawing->Extent();
        in.extentWidth = extent.right - extent.left;
        in.extentHeight = extent.bottom - extent.top;
        if (!drawing->Owner() && drawing->GetDocument()) {
            const Document::PageLayout& page = drawing->GetDocument()->Page();
            in.pages = page.widthPages * page.heightPages;
        }
        in.viewScale = drawing->View() ? drawing->View()->scale : 0.0;
        in.fractionalWidths = drawing->Setting(kFractionalWidthsSetting).intValue;
    }
    if (SVAtom* atom = text->OwnerAtom()) {
        in.nodeType = atom->nodeType;
        // Asked for under the conditions in which PrepareText may consult it; for other nodes the
        // alignment follows from the node type, which is recorded above.
        if (atom->nodeType == 15 && !in.editing) in.alignment = atom->ChooseLabelAlignment();
        in.anchor = Atom_IndicatorAnchor(*atom);
        in.beyondFirst = text->HasAtomBondFlag();
        // A temporary layout is enough, because DigitMode reads the text's atom and bonds and
        // nothing that Compute fills in.
        in.digits = SVTextLayout(text).DigitMode();
    }
    return in;
}

void Text_GeometryPass(SVText* text, VwPort*, bool) {
    if (!text || !Text_Measurer()) return;
    SVTextLayout layout(text);
    layout.SetAngle(text->IsBeingEdited() ? 0 : text->Rotation());
    layout.Compute();
    layout.ComputeBoxes();
    // Copied after Compute, when the frame already includes the final position.
    text->LayoutBox() = text->FrameBox();
}
