// In-place editing of captions and atom labels through the styled text engine: the engine's
// window side (metrics, write-back and re-layout, pixel caches, caret, painting, clipboard),
// starting and committing an edit, keys and Edit commands with their undo records, and the
// caption-to-label conversions.
#include "text/TextEditing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include <imm.h>

#include "core/kvRound.h"
#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/HitTesting.h"
#include "drawing/WindowUpdate.h"
#include "app/PressServices.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/Event.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "framework/ToolboxShims.h"
#include "app/ToolState.h"
#include "app/AppPreferences.h"
#include "app/FileCommandServices.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/TextNavigation.h"
#include "text/TextStyleCommands.h"
#include "text/SVTextLayout.h"
#include "text/portable/LabelParserCore.h"
#include "text/portable/NicknameGroups.h"
#include "text/portable/TextLayoutCore.h"
#include "text/portable/TextMeasurer.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

constexpr int32_t kBeepTicks = 5;

// A keyboard layout with an input method: its low and high words differ.
bool IsInputMethodLayout(HKL layout) {
    // An HKL holds the language in its low word and the device in its high word. 0x04090409 has
    // equal words and gives false; 0xE0010411 has different ones and gives true.
    const auto value = reinterpret_cast<uintptr_t>(layout);
    return (value & 0xFFFF) != ((value >> 16) & 0xFFFF);
}

// Only spaces, line feeds and carriage returns count as blank, so a tab makes the string
// non-blank. An empty string gives false. Redraw relies on this to tell a text with nothing to
// show from one with content.
bool HasNonBlank(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\n' && c != '\r') return true;
    return false;
}

// The arguments are horizontal then vertical, while Rect itself is ordered top, left, bottom,
// right.
Rect Grow(Rect r, int32_t h, int32_t v) {
    return Rect{r.top - v, r.left - h, r.bottom + v, r.right + h};
}

// An empty rectangle is not ignored here: its corner still pulls the result out to it.
// ComputeFrame uses that to force a single point into the frame.
Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

// One edit: the engine, its host side and what it keeps for the text.
class TextEdit : public TerHost {
public:
    TextEdit(Document* document, SVText* text);
    ~TextEdit() override;

    // --- TerHost ---
    bool IsEditable() override { return text->IsTextEditable(); }
    void CannotChange() override { Alert_ShowString(0, kAlertTextNotEditable); }
    void Beep() override { Sound_SysBeep(kBeepTicks); }
    // The results are zeroed first, so that without an installed measurer the engine gets zero
    // metrics instead of unset values.
    void FontMetrics(int16_t font, double wholeSize, uint8_t face, double& ascent, double& descent) override {
        ascent = descent = 0.0;
        if (!Text_Measurer()) return;
        const TextFontMetrics m = Text_Measurer()->Metrics(TextFontKey{font, wholeSize, face});
        ascent = m.ascent;
        descent = m.descent;
    }
    // The scale is document units per pixel: lengths are divided by it to get pixels (see Pix) and
    // multiplied by it to get back. A drawing without a view counts as 1 to 1.
    double ViewScale() override { return drawing->View() ? drawing->View()->scale : 1.0; }
    double SmallerSize(double size) override {
        return Text_SmallerSize(static_cast<int32_t>(size), App_TwipsPerPixel());
    }
    // While the engine still calls itself unchanged, Redraw may skip its write-back, so the layout
    // has to be made stale here. Once it is changed, Redraw writes the text back and invalidates
    // it itself.
    void Changed(bool textChanged, bool) override {
        if (textChanged && ter.unchanged) text->Invalidate();
        drawing->NoteTextStyleStale();
    }
    void Redraw() override;
    void PlaceCaret() override;
    int32_t Justification() override { return text->JustificationSetting(); }
    // Either half of the clipboard pair may be empty: a copy is then dropped, and a paste gets an
    // empty clip.
    void PutClipboard(const TerClip& clip) override {
        if (Text_Clipboard().put) Text_Clipboard().put(clip);
    }
    TerClip GetClipboard() override { return Text_Clipboard().get ? Text_Clipboard().get() : TerClip{}; }
    std::string FontName(int16_t font) override {
        std::string name;
        return Font_GetFontName(name, font);
    }
    // Any negative answer is folded into -1, the one value this host uses for "no such font".
    int16_t FontNumber(const std::string& name) override {
        const int16_t n = Font_GetFontNumber(name, -1);
        return n < 0 ? -1 : n;
    }
    bool IsLeadByte(uint8_t b) override { return IsDBCSLeadByte(b) != 0; }
    uint8_t FontCharSet(int16_t font) override { return Font_GetCharset(font); }
    uint8_t SystemCharSet() override { return System_GetAsianCharset(); }
    void FollowCharSet(bool plain) override { Input_SelectImeLayout(plain); }
    // The first family in the list's own order wins when several share the character set; -1 means
    // that none has it.
    int16_t MenuFontOfCharSet(uint8_t charSet) override {
        for (int16_t font : Font_FamilyNumbers())
            if (Font_GetCharset(font) == charSet) return font;
        return -1;
    }
    int16_t FontOfCharSet(uint8_t charSet) override { return Font_FirstOfCharset(charSet); }
    void ApplyFont(int16_t font) override {
        Text_ApplyStyleToEditor(document, kTerFont, font, 0, 0, RGBColor{});
    }

    void ComputeFrame();
    void ComputeXPositions();
    void ComputeLineTops();
    void Paint(VwPort* port);
    void ResetCaret(int32_t height);
    // Turns a document length into whole pixels: at a scale of 15, a length of 300 gives 20. A
    // zero scale leaves the length undivided, which avoids a division by zero.
    int32_t Pix(double v) const {
        const double s = drawing->View() ? drawing->View()->scale : 1.0;
        return kvRound(s != 0 ? v / s : v);
    }

    Document* document;
    SVDrawing* drawing;
    SVText* text;
    Ter ter{*this};
    // The parser the text had before the edit. Commit gives it back when the characters end up as
    // they began; otherwise it is destroyed with the edit.
    std::unique_ptr<SVLabelParser> heldParser;
    // The characters at the start, compared at commit to decide on the undo record, on giving the
    // old parser back and on turning a left-hand label round.
    std::string initial;
    bool changesPosted = false; // a key or command of this edit posted its undo record
    // Set only for a rotated text, which is moved to an unrotated place while it is edited.
    // Whoever restores the position first must clear the flag, or the destructor restores it a
    // second time.
    bool savedPositionFlag = false;
    DPoint savedPosition;
    // True while a system caret made by ResetCaret exists. Showing, hiding and destroying the
    // caret all depend on it.
    bool caretMade = false;
    // The document is being destroyed: its window may be gone, so nothing is repainted.
    bool documentClosing = false;
    // Height in pixels of the caret last made; PlaceCaret needs it to set the caret on the bottom
    // of a subscript's line.
    int32_t caretHeight = 0;
};

// Holds at most one edit per document and owns it. The key is the document's bare address, so an
// entry has to go before its document does. Erasing an entry runs ~TextEdit, which writes to the
// text, so the text must still exist then.
std::map<Document*, std::unique_ptr<TextEdit>>& Edits() {
    static std::map<Document*, std::unique_ptr<TextEdit>> edits;
    return edits;
}

// The edit of the document when its text is still the document's edited text; an edit whose
// text the undo machinery dropped is ended without commit.
TextEdit* EditOf(Document* document) {
    // The lookup itself can destroy an edit, so a pointer got earlier must not be used after the
    // active text has changed. A null document is simply not found.
    auto& edits = Edits();
    auto it = edits.find(document);
    if (it == edits.end()) return nullptr;
    if (document->ActiveText() != it->second->text) {
        edits.erase(it);
        return nullptr;
    }
    return it->second.get();
}

// Takes the text over for editing. The order matters: the original characters and position are
// saved before anything moves, the text is laid out in its editing state, the engine gets its base
// style, and the pixel tables are built last from both. ~TextEdit undoes the layout flag and the
// position.
TextEdit::TextEdit(Document* d, SVText* t) : document(d), drawing(t->GetDrawing()), text(t) {
    initial = text->Characters();
    if (text->Rotation() != 0) {
        savedPositionFlag = true;
        savedPosition = text->Position();
        DRect bounds;
        text->GetBounds(bounds);
        const int32_t j = text->JustificationSetting();
        // DPoint takes y before x. The text stands at the edge its justification keeps fixed: with
        // bounds from 100 to 300, centred (1) gives x 200, right (-1) gives 300 and the rest give
        // 100.
        DPoint at{bounds.top, j == 1    ? (bounds.left + bounds.right) / 2
                              : j == -1 ? bounds.right
                                        : bounds.left};
        // The position is the first line's baseline, so it is kept at least one line height below
        // coordinate zero.
        if (!text->LineHeights().empty() && text->LineHeights()[0].height > at.y)
            at.y = text->LineHeights()[0].height;
        text->SetPositionNoUndo(at);
        text->Invalidate();
        text->Recompute();
    }
    // The flag stays down for the whole edit and is raised again by the destructor. The parser is
    // taken out before the layout below, so that the text is laid out without it.
    text->SetLayoutFlag(0);
    heldParser = text->TakeParser();
    text->Invalidate();
    text->Recompute();
    TerStyle first;
    // The engine's base style comes from the text's first run. A text without runs supplies only a
    // size, from the caption setting, and leaves the other fields at their defaults.
    if (!text->StyleRuns().empty()) {
        const std::vector<EditorStyleRun> runs = Text_EditorRunsFromText(drawing, {text->StyleRuns()[0]});
        first.font = runs[0].font, first.face = runs[0].face, first.size = runs[0].size,
        first.color = runs[0].color;
    } else {
        first.size = text->GetSetting(SVSettingId::CaptionSize).doubleValue;
    }
    ter.ResetStyles(first); // may raise TerFontError: the caller gives up the edit
    ter.RememberKeyboardCharSet();
    // The frame needs the engine's styles from ResetStyles. The x positions and line tops need the
    // line division from SetContents, and the line tops also read the frame and may lengthen it,
    // so they come last.
    ComputeFrame();
    ter.SetContents(text->Characters(), Text_EditorRunsFromText(drawing, text->StyleRuns()),
                    text->LineStarts());
    ComputeXPositions();
    ComputeLineTops();
}

// Ends the edit without writing anything back; Drawing_CommitTextEdit does that beforehand. The
// text must still be alive, since its position and layout flag are set here.
TextEdit::~TextEdit() {
    if (savedPositionFlag) text->SetPositionNoUndo(savedPosition);
    text->SetLayoutFlag(1);
    if (!documentClosing) text->Invalidate();
    if (caretMade) DestroyCaret();
}

// Works out the edit frame in window pixels from the laid-out text, then widens it to the wrap
// width and to minimum sizes. Without a view the engine keeps the frame it had.
void TextEdit::ComputeFrame() {
    const SVViewTransform* view = drawing->View();
    if (!view) return;
    Rect f = text->GetPixelBounds();
    const Point at{view->DocToPixelY(text->Position().y), view->DocToPixelX(text->Position().x)};
    // An empty text has no pixel bounds, so the frame collapses to the text's position and grows
    // from there. The union below keeps that point inside in the other cases too.
    if (f.right <= f.left || f.bottom <= f.top) f = Rect{at.v, at.h, at.v, at.h};
    f = Union(f, Rect{at.v, at.h, at.v, at.h});
    const auto& heights = text->LineHeights();
    if (text->Characters().empty() || heights.empty() || f.top + 1 >= f.bottom)
        f.top = at.v - ter.StyleOf(0).ascent;
    // The first line's top is the baseline less its ascent, and the line heights add up from
    // there. With a baseline at 100, an ascent of 12 and two lines of 15, the frame reaches at
    // least to 118. Heights are rounded one by one.
    if (!heights.empty()) {
        int32_t bottom = at.v - Pix(heights[0].ascent);
        for (const TextLineHeight& h : heights)
            bottom += Pix(h.height);
        f.bottom = std::max(f.bottom, bottom);
    }
    f.bottom = std::max(f.bottom, f.top + ter.StyleOf(0).lineHeight);
    const int32_t j = text->JustificationSetting();
    // The wrap width replaces the measured width, but the edge that the justification holds stays
    // put: the right edge for -1, the middle for 1, otherwise the left edge.
    if (text->WrapWidth() > 0) {
        const int32_t w = Pix(text->WrapWidth());
        if (j == -1) {
            f.left = f.right - w;
        } else if (j == 1) {
            // A frame from 100 to 140 with a wrap width of 200 pixels keeps its middle at 120 and
            // becomes 20 to 220.
            const int32_t m = (f.left + f.right) / 2;
            f.left = m - Pix(text->WrapWidth() / 2), f.right = m + Pix(text->WrapWidth() / 2);
        } else {
            f.right = f.left + w;
        }
    }
    // A narrow or empty text still gets a frame 20 pixels wide, grown away from the same fixed
    // edge. Drawing_DragTextWidth keeps to the same minimum.
    if (f.right - f.left < 20) {
        if (j == -1) {
            f.left = f.right - 20;
        } else if (j == 1) {
            const int32_t m = (f.left + f.right) / 2;
            f.left = m - 10, f.right = m + 10;
        } else {
            f.right = f.left + 20;
        }
    }
    ter.frame = f;
    ter.drawingArea = view->DocRectToPixels(document->DrawingArea());
}

// Fills, for each engine line, the x of its left edge followed by the right edge of each
// character, so a line of n characters has n + 1 entries. Blank lines keep an empty list, which
// readers such as Paint must check for.
void TextEdit::ComputeXPositions() {
    const SVViewTransform* view = drawing->View();
    ter.boundaryX.assign(ter.LineCount(), {});
    if (!view) return;
    const int32_t length = static_cast<int32_t>(text->Characters().size());
    for (int32_t r = 0; r < ter.LineCount(); ++r) {
        auto& b = ter.boundaryX[r];
        int32_t byte = ter.ByteOffsetOfLine(r);
        const auto& line = ter.Line(r);
        // An engine line that starts at or past the end of the text has no character boxes to
        // read.
        if (line.empty() || byte >= length) continue;
        b.push_back(view->DocToPixelX(text->CharBox(byte).left));
        for (uint16_t unit : line) {
            // A unit with a non-zero high byte is a double-byte character and covers two bytes of
            // the text: a single-byte character followed by a double-byte one moves the offset
            // from 0 to 1 to 3. The clamp lets a unit past the last byte reuse the last
            // character's box.
            const DRect box = text->CharBox(std::min(byte, length - 1));
            b.push_back(view->DocToPixelX(box.right));
            byte += (unit >> 8) ? 2 : 1;
        }
    }
}

// Builds one more entry than there are lines: entry r is the top of line r and entry r + 1 its
// bottom. Without a view or line heights there are just the two edges of the frame, so a row must
// be checked against the size before it is used.
void TextEdit::ComputeLineTops() {
    const SVViewTransform* view = drawing->View();
    const auto& heights = text->LineHeights();
    if (!view || heights.empty()) {
        ter.lineTops = {ter.frame.top, ter.frame.bottom};
        return;
    }
    ter.lineTops.clear();
    double y = text->Position().y - heights[0].ascent;
    ter.lineTops.push_back(view->DocToPixelY(y));
    for (int32_t i = 0; i < ter.LineCount(); ++i) {
        // The engine may have more lines than the layout measured, for instance after a trailing
        // break; the extra ones take the last measured height.
        const double h = heights[std::min<size_t>(i, heights.size() - 1)].height;
        // When the line before already ends on the frame's bottom, the clamp below would leave
        // this one with no height, so the frame grows first. In a frame from 100 to 130 with lines
        // of 15 pixels, the third line finds 130 reached and moves the bottom to 145.
        if (i > 0 && ter.lineTops.back() == ter.frame.bottom) ter.frame.bottom += Pix(h);
        y += h;
        ter.lineTops.push_back(std::min(ter.frame.bottom, view->DocToPixelY(y)));
        // The first line is at least as tall as the base style, so that the caret and highlight
        // fit: with a top of 100 and a line height of 16, a bottom of 110 becomes 116.
        if (i == 0 && ter.lineTops[1] < ter.lineTops[0] + ter.StyleOf(0).lineHeight)
            ter.lineTops[1] = ter.lineTops[0] + ter.StyleOf(0).lineHeight;
    }
}

// A system caret cannot be resized, so a new height means destroying it and making another. Zero
// or less asks for the base style's line height, or 10 pixels if that is not known either. A new
// caret starts hidden, and PlaceCaret shows it.
void TextEdit::ResetCaret(int32_t height) {
    if (height <= 0) height = ter.StyleOf(0).lineHeight > 0 ? ter.StyleOf(0).lineHeight : 10;
    VwPort* port = drawing->Port();
    if (!port || !port->window) return;
    if (caretMade) DestroyCaret();
    caretMade = CreateCaret(port->window, nullptr, 1, height) != 0;
    caretHeight = height;
    PlaceCaret();
}

void TextEdit::PlaceCaret() {
    VwPort* port = drawing->Port();
    if (!caretMade || !port || !port->window) return;
    const TerPosition c = ter.Caret();
    const int32_t left = ter.XOfColumn(c.column, c.row, 0);
    const size_t row = static_cast<size_t>(std::max(c.row, 0));
    int32_t top = row < ter.lineTops.size() ? ter.lineTops[row] : ter.frame.top;
    const TerStyle& t = ter.TypingStyle(c);
    const int32_t lineHeight =
        row + 1 < ter.lineTops.size() ? ter.lineTops[row + 1] - ter.lineTops[row] : t.lineHeight;
    // A subscript's caret is shorter than its line and stands on the line's bottom: in a 20 pixel
    // line, a 12 pixel caret moves down by 8. A superscript's caret stays at the line's top.
    if ((t.face & kTerScriptBits) == kTerSubscript) top += lineHeight - caretHeight;
    // SetCaretPos wants client coordinates, while the engine works in the port's, hence the origin
    // is taken off.
    const Point origin = Port_GetOrigin(port);
    SetCaretPos(left - origin.h, top - origin.v);
    ShowCaret(port->window);
}

// Adds the selection, the frame and the width handle over text that is already drawn; it draws no
// characters, so callers draw the text first.
void TextEdit::Paint(VwPort* port) {
    if (!port) return;
    if (ter.HasSelection()) {
        const TerPosition f = ter.Selection().First(), l = ter.Selection().Last();
        for (int32_t r = f.row; r <= l.row && r < ter.LineCount(); ++r) {
            // The highlight needs the top of the next entry as this line's bottom; the list can be
            // shorter than the line count in its two-edge form.
            if (r + 1 >= static_cast<int32_t>(ter.lineTops.size())) break;
            const auto& b = ter.boundaryX[r];
            if (b.empty()) continue;
            // The first and last selected lines are cut at the selection's columns, while lines
            // between them are highlighted across their full extent.
            const int32_t left = r == f.row ? ter.XOfColumn(f.column, r, 0) : b.front();
            const int32_t right = r == l.row ? ter.XOfColumn(l.column, r, 0) : b.back();
            Port_HiliteRect(port, Rect{ter.lineTops[r], left, ter.lineTops[r + 1], right});
        }
    }
    Port_PenNormal(port);
    port->SetForeIndex(3);
    Port_FrameRect(port, ter.FrameRect());
    const Rect h = ter.HandleRect();
    // A bar 5 pixels tall in the middle of the handle's height: for a handle from 100 to 121 it
    // covers 108 to 113.
    const int32_t v = (h.top + h.bottom - 5) / 2;
    Port_PaintRect(port, Rect{v, h.left, v + 5, h.right});
}

// Carries the engine's state to the text and back. It writes changed characters and runs to the
// text, has the text laid out, reloads the engine with the resulting lines, restores the selection
// and draws. Typing, dragging and view changes all reach the screen through here.
void TextEdit::Redraw() {
    VwPort* port = drawing->Port();
    // Selection and caret are kept as flat character indices, because rows and columns stop being
    // valid once the text is wrapped anew.
    const int32_t anchor = ter.FlatIndex(ter.Selection().anchor),
                  active = ter.FlatIndex(ter.Selection().active);
    const bool selected = ter.HasSelection();
    const int32_t caret = ter.FlatIndex(ter.Caret());
    // The caret is painted by inverting pixels, so drawing under a visible one would leave traces.
    // No matching show is needed here: the caret is replaced or destroyed at the end.
    if (caretMade && port && port->window) HideCaret(port->window);
    const std::string s = ter.GetText();
    const bool u = ter.unchanged;
    // The write-back is skipped only if the engine is unchanged and the text either has visible
    // content or the engine has none to give. An unchanged engine holding "CH3" over a blank text
    // is still written back.
    if (!(u && (HasNonBlank(text->Characters()) || !HasNonBlank(s)))) {
        document->InvalidateRect(ter.OuterRect());
        const std::vector<EditorStyleRun> runs = ter.GetRuns();
        if (!runs.empty()) {
            text->SetStyleRuns(Text_RunsFromEditor(document, runs));
            drawing->NoteTextStyleStale();
        }
        text->SetText(s.size() > static_cast<size_t>(kTextMaxLength) ? s.substr(0, kTextMaxLength) : s);
        // The old line starts no longer fit the new characters. They are cleared so that the
        // layout finds new ones, which the engine then reads back below.
        text->SetLineStarts({});
        text->Invalidate();
    }
    // Still the old frame, since the engine is reloaded further down. These are the pixels the
    // previous drawing covered.
    const Rect before = ter.OuterRect();
    if (port) {
        VwPortDC dc(port);
        port->SetForeIndex(3);
        Port_SetBackColorIndex(port, 2);
        Port_EraseRect(port, before);
    }
    text->Update(); // lays the text out anew
    // The engine takes back the text as it was stored and laid out, cut to the length limit and
    // with new line starts. The calls keep the constructor's order for the same reasons.
    if (!u) {
        ComputeFrame();
        ter.SetContents(text->Characters(), Text_EditorRunsFromText(drawing, text->StyleRuns()),
                        text->LineStarts());
        ComputeXPositions();
        ComputeLineTops();
    }
    ter.SetCaretNoRedraw(ter.PositionOfIndex(caret));
    if (selected) {
        ter.Selection().anchor = ter.PositionOfIndex(anchor);
        ter.Selection().active = ter.PositionOfIndex(active);
        ter.Selection().valid = true;
    }
    if (port) {
        VwPortDC dc(port);
        const Rect after = ter.OuterRect();
        // Only the old frame has been erased so far, so a frame that moved or changed size needs
        // its new area cleared before the text is drawn.
        if (after.top != before.top || after.left != before.left || after.bottom != before.bottom ||
            after.right != before.right)
            Port_EraseRect(port, after);
        text->DrawToPort(port, 0);
        Paint(port);
    }
    if (!ter.HasSelection()) {
        const TerStyle& t = ter.TypingStyle(ter.Caret());
        int32_t height = t.lineHeight;
        const uint8_t script = t.face & kTerScriptBits;
        // The line height is scaled by the size reduced twice over the full size. With a 20 pixel
        // line, a size of 200 and a reduced size of 100, the caret is 10 pixels tall. The lower
        // limit of 1 avoids dividing by a zero size.
        if (script == kTerSubscript || script == kTerSuperscript)
            height =
                Pix(SmallerSize(SmallerSize(t.size)) * (t.lineHeight * ViewScale()) / std::max(t.size, 1.0));
        ResetCaret(height);
    } else if (caretMade && port && port->window) {
        DestroyCaret();
        caretMade = false;
    }
}

// --- Clipboard on the Win32 clipboard --------------------------------------------------------

// The style runs travel under the name the clipboard registers for the type "styl", so that a
// caption pasted outside editing keeps them too.
UINT StylFormat() {
    static UINT format = RegisterClipboardFormatA("Skelvane Text Styles");
    return format;
}

// Emptying the clipboard first removes the previous content in every format, so old style runs
// cannot be paired with new text. If the clipboard cannot be opened, the copy is given up quietly.
void PutWin32(const TerClip& clip) {
    VwPort* frame = App_FramePort();
    if (!OpenClipboard(frame ? frame->window : nullptr)) return;
    EmptyClipboard();
    auto put = [](UINT format, const void* data, size_t size) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!h) return;
        if (void* p = GlobalLock(h)) {
            std::memcpy(p, data, size);
            GlobalUnlock(h);
            // Once SetClipboardData succeeds the system owns the block, and freeing it would break
            // the clipboard; only a refused block is still ours to free.
            if (!SetClipboardData(format, h)) GlobalFree(h);
        } else {
            GlobalFree(h);
        }
    };
    // CF_TEXT has to end with a zero byte, hence the extra byte.
    put(CF_TEXT, clip.text.c_str(), clip.text.size() + 1);
    if (!clip.styl.empty()) put(StylFormat(), clip.styl.data(), clip.styl.size());
    CloseClipboard();
}

// The handles read here belong to the clipboard: they are locked and copied, not freed. A format
// that is absent leaves its part of the clip empty.
TerClip GetWin32() {
    TerClip clip;
    VwPort* frame = App_FramePort();
    if (!OpenClipboard(frame ? frame->window : nullptr)) return clip;
    if (HANDLE h = GetClipboardData(StylFormat())) {
        // GlobalSize may report more than was asked for at allocation, so the copied style bytes
        // can be followed by padding.
        const size_t size = GlobalSize(h);
        if (const auto* p = static_cast<const uint8_t*>(GlobalLock(h))) {
            clip.styl.assign(p, p + size);
            GlobalUnlock(h);
        }
    }
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        const size_t size = GlobalSize(h);
        if (const auto* p = static_cast<const char*>(GlobalLock(h))) {
            // The text ends at its first zero byte, or at the end of the block if there is none.
            clip.text.assign(p, strnlen(p, size));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return clip;
}

// --- Starting and ending ---------------------------------------------------------------------

void BondIndicesToLength(SVAtom* atom, int32_t length) {
    // Pulls the character a bond is attached to back inside a label that has become shorter: with
    // 3 characters, index 5 becomes 2. Negative indices are left alone, and an empty label gives
    // 0. The undo record is posted before the index changes, so it holds the old value.
    for (SVBond* bond : atom->bonds) {
        int8_t& index = bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2;
        if (index >= 0 && index > length - 1) {
            atom->PostUndo(std::make_unique<UndoBondProperties>(bond));
            index = static_cast<int8_t>(std::max(length - 1, 0));
            if (SVAtom* other = bond->OtherAtom(atom)) {
                other->InvalidateBonds();
                other->RefreshLabel();
            }
        }
    }
}

// The edit of the document, made when its edited text has none (an undo brought it back).
TextEdit* EnsureEdit(Document* document) {
    if (TextEdit* edit = EditOf(document)) return edit;
    SVText* text = document->ActiveText();
    if (!text) return nullptr;
    // Text_BeginEdit returns at once for a text that is already active, so the active text is
    // cleared first. The result is still null if the edit could not be started.
    document->SetActiveText(nullptr);
    Text_BeginEdit(text);
    return EditOf(document);
}

// The range a press selects at a position: the position itself after a single click, its word
// after a double click, its line after a triple one.
std::pair<TerPosition, TerPosition> PressRange(const Ter& ter, TerPosition p, int32_t clickCount) {
    // The click count is zero-based: 0 is a single click, 1 a double and 2 or more a triple.
    if (clickCount == 1) {
        const TerWord w = ter.WordAt(p);
        return {TerPosition{p.row, w.start}, TerPosition{p.row, w.end}};
    }
    if (clickCount >= 2) return {TerPosition{p.row, 0}, TerPosition{p.row, ter.LineLength(p.row)}};
    return {p, p};
}

// While the button stays down the selection follows the mouse: character by character after a
// single click, by words or lines after a double or triple one; the anchor stays.
void DragSelection(TextEdit& edit, TerPosition last, int32_t clickCount) {
    Ter& ter = edit.ter;
    VwPort* port = edit.drawing->Port();
    if (!port) return;
    while (Event_StillDown()) {
        Point m;
        Port_GetMouse(port, m);
        const TerPosition p = ter.PositionAtPoint(m.v, m.h);
        // The loop spins while the button is held; redrawing only on a new position keeps it from
        // repainting for nothing.
        if (p == last) continue;
        last = p;
        const auto [from, to] = PressRange(ter, p, clickCount);
        if (clickCount == 0) {
            ter.Selection().Update(true, ter.Caret(), p);
        } else {
            // ExtendTo takes the later position first.
            ter.Selection().ExtendTo(to, from);
        }
        ter.SetCaretNoRedraw(ter.Selection().active);
        ter.Changed(false, true);
        ter.Redraw();
    }
}

// Returns true when the press was used by the edit, false when there is no edit or the press lies
// outside it. The handle is tested before the frame, so a press on it changes the width and not
// the caret.
bool PressInEditedText(SVDrawing& drawing, Point where, int32_t clickCount, bool shift) {
    TextEdit* edit = EditOf(drawing.GetDocument());
    if (!edit) return false;
    Ter& ter = edit->ter;
    if (ter.HitsHandle(where)) {
        Drawing_DragTextWidth(&drawing, where);
        return true;
    }
    if (!ter.HitsFrame(where)) return false;
    const TerPosition p = ter.PositionAtPoint(where.v, where.h);
    ter.Changed(false, true);
    // A double or triple click selects its word or line whether or not Shift is down. Shift with a
    // single click extends from the old caret, which is therefore read before the caret moves.
    if (clickCount >= 1) {
        const auto [from, to] = PressRange(ter, p, clickCount);
        ter.SetSelection(ter.FlatIndex(from), ter.FlatIndex(to));
    } else if (shift) {
        const TerPosition old = ter.Caret();
        ter.SetCaretNoRedraw(p);
        ter.Selection().Update(true, old, p);
        ter.Redraw();
    } else {
        if (ter.HasSelection()) ter.Selection().Clear();
        ter.SetCaret(p.row, p.column);
        ter.Redraw();
    }
    DragSelection(*edit, p, clickCount);
    return true;
}

bool TextPress(SVDrawing& drawing, const DPoint& point, int32_t, bool) {
    return Drawing_TextToolClick(&drawing, point);
}

bool EditAtomLabel(SVAtom& atom, const DPoint&, bool lastTyped) {
    Document* document = atom.GetDocument();
    if (!document) return false;
    if (lastTyped) {
        // There must be a last edited atom, and it must be another one, since a label cannot be
        // repeated onto itself.
        if (!Label_LastEditedAtom() || Label_LastEditedAtom() == &atom) return false;
        Atom_RepeatLastLabel(&atom);
        return true;
    }
    // The running edit is ended before the label is looked up, because committing an emptied label
    // takes it off its atom and one must then be created.
    Document_EndTextEditing(document);
    auto* label = atom.Label() ? dynamic_cast<SVText*>(atom.LabelObject()) : nullptr;
    if (!label) label = dynamic_cast<SVText*>(atom.CreateLabel(nullptr) ? atom.LabelObject() : nullptr);
    if (!label) return false;
    Text_BeginEdit(label);
    return true;
}

Rect EditedTextArea(Document& document) {
    TextEdit* edit = EditOf(&document);
    return edit ? edit->ter.OuterRect() : Rect{};
}

void RedrawEditedText(Document& document, VwPort* port) {
    TextEdit* edit = EditOf(&document);
    // The edit belongs to the drawing's own port; a redraw into another port gets no frame or
    // highlight.
    if (!edit || port != edit->drawing->Port()) return;
    edit->text->DrawToPort(port, 0);
    edit->Paint(port);
}

} // namespace

// --- Program-wide state ----------------------------------------------------------------------

bool& Text_TypingFlag() {
    static bool flag = false;
    return flag;
}

// A plain pointer without ownership, set at commit. It has to be cleared with
// Label_ClearLastEditedAtom before the atom is freed.
SVAtom*& Label_LastEditedAtom() {
    static SVAtom* atom = nullptr;
    return atom;
}

void Label_ClearLastEditedAtom() {
    Label_LastEditedAtom() = nullptr;
}

// The functions can be replaced, and the Win32 pair is the default.
TextClipboard& Text_Clipboard() {
    static TextClipboard clipboard{PutWin32, GetWin32};
    return clipboard;
}

// The engine belongs to the edit, so the pointer is good only until the edit ends.
Ter* Document_TextEngine(Document* document) {
    TextEdit* edit = document ? EditOf(document) : nullptr;
    return edit ? &edit->ter : nullptr;
}

// --- BeginEdit -------------------------------------------------------------------------------

// The step in progress reopens the edit on the text when it is undone, unless it names one
// already. The text is named as an object too, so that the undo can tell whether it is still
// in the document.
static void NoteActiveTextAtStart(Document* document, SVText* text) {
    // During a replay no step is being recorded. The first text named in a step stays, so undoing
    // a step that touched several texts reopens the first.
    UndoGroup* group = document->IsReplaying() ? nullptr : document->PendingUndo();
    if (!group || group->activeTextAtStart) return;
    group->activeTextAtStart = text;
    group->activeTextObjectAtStart = text;
}

// Opens the edit on a text, or does nothing if that text is already active. The text becomes
// active before the TextEdit is stored, because EditOf discards an edit whose text is not the
// active one.
void Text_BeginEdit(SVText* text) {
    Document* document = text ? text->GetDocument() : nullptr;
    if (!document || document->ActiveText() == text) return;
    SVDrawing* drawing = text->GetDrawing();
    if (document->CanUseOffscreen()) text->Erase(document->OffscreenPort());
    document->SetActiveText(text);
    text->Recompute();
    NoteActiveTextAtStart(document, text);
    // The typing flag belongs to the edit: a text with characters starts a new typing step.
    if (!text->Characters().empty()) Text_TypingFlag() = false;
    if (text->Characters().empty()) {
        Text_TypingFlag() = true;
        // An empty text over an atom without label text becomes that atom's label, whether it
        // belongs to the atom already or just lies on it. A free caption is reset to the settings'
        // style unless it has exactly one run.
        if (!text->IsAltGroup()) {
            SVAtom* atom = text->OwnerAtom();
            if (!atom && drawing)
                if (SVObject* o = Drawing_FindObjectAt(*drawing, text->Position(), nullptr))
                    if (o->Kind() == SVObjectKind::Atom) atom = static_cast<SVAtom*>(o);
            if (atom && !SVAtom::HasLabelText(atom))
                Text_MakeLabelOf(text, atom);
            else if (!atom && text->StyleRuns().size() != 1)
                text->ResetStyleToSettings(text->Position());
        }
    }
    document->InvalidateRect(text->GetPixelBounds());
    std::unique_ptr<TextEdit> edit;
    try {
        edit = std::make_unique<TextEdit>(document, text);
    } catch (const TerFontError&) {
        // A font without metrics: the text stays as it was and is not edited.
        document->SetActiveText(nullptr);
        // When the constructor throws, ~TextEdit does not run, so the layout flag that the
        // constructor lowered is raised here.
        text->SetLayoutFlag(1);
        Sound_SysBeep(kBeepTicks);
        return;
    }
    TextEdit* e = edit.get();
    // Storing replaces and destroys an edit the table may still hold for this document.
    Edits()[document] = std::move(edit);
    e->ter.SetSelection(0, 0x7FFF);
    if (drawing->Port()) document->InvalidateRect(e->ter.OuterRect());
    e->ter.Changed(false, true);
    e->ter.Redraw();
}

bool Drawing_TextToolClick(SVDrawing* drawing, const DPoint& point) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return false;
    // Ending the edit can delete an empty caption or turn one into an atom, so the search for a
    // hit comes after it.
    Document_EndTextEditing(document);
    const auto& texts = drawing->KindList(SVObjectKind::Text);
    SVText* hit = nullptr;
    for (SVObject* o : drawing->Objects()) {
        auto* t = dynamic_cast<SVText*>(o);
        // Later objects overwrite earlier hits, so of several texts at the point the last in the
        // drawing's order is edited.
        if (t && t->IsVisible() && t->HitTest(point)) hit = t;
    }
    (void)texts;
    if (hit) {
        Text_BeginEdit(hit);
        return true;
    }
    Text_TypingFlag() = true;
    SVText* text = nullptr;
    // A click on an atom edits its label, made first if there is none; a click elsewhere makes a
    // new caption in the settings' style.
    SVObject* found = Drawing_FindObjectAt(*drawing, point, nullptr);
    if (found && found->Kind() == SVObjectKind::Atom) {
        auto* atom = static_cast<SVAtom*>(found);
        if (!atom->Label()) atom->CreateLabel(nullptr);
        text = dynamic_cast<SVText*>(atom->LabelObject());
    } else {
        text = Drawing_CreateText(drawing, nullptr, -1);
        if (text) text->ResetStyleToSettings(point);
    }
    if (!text) return false;
    text->Invalidate();
    if (VwPort* port = drawing->Port()) text->DrawToPort(port, 0);
    const bool empty = text->Characters().empty();
    Text_BeginEdit(text);
    // A new text's typing font follows the keyboard; an atom's existing label, all selected at
    // the start of its edit, keeps its font.
    if (empty) Document_TextInputMethodChanged(document);
    return true;
}

// The character set counts only for a layout with an input method; other layouts pass 0.
void Document_TextInputLanguageChanged(Document* document, HKL layout, uint8_t charSet) {
    TextEdit* edit = document ? EditOf(document) : nullptr;
    if (!edit) return;
    try {
        edit->ter.MatchFontToKeyboard(IsInputMethodLayout(layout) ? charSet : 0);
    } catch (const TerFontError&) {
        Sound_SysBeep(kBeepTicks);
    }
}

void Document_TextInputMethodChanged(Document* document) {
    TextEdit* edit = document ? EditOf(document) : nullptr;
    VwPort* port = edit ? edit->drawing->Port() : nullptr;
    if (!port || !port->window) return;
    bool open = false;
    // An input method that is installed but switched off types plain characters, so its open state
    // decides and not the layout alone. A context that was obtained has to be released again.
    if (IsInputMethodLayout(GetKeyboardLayout(0))) {
        if (HIMC context = ImmGetContext(port->window)) {
            open = ImmGetOpenStatus(context) != 0;
            ImmReleaseContext(port->window, context);
        }
    }
    try {
        edit->ter.MatchFontToKeyboard(open ? System_GetAsianCharset() : 0);
    } catch (const TerFontError&) {
        Sound_SysBeep(kBeepTicks);
    }
}

// --- Keys and commands -----------------------------------------------------------------------

namespace {

// Keeps each bond on its character after an edit of the label. The old selection runs from a to b,
// and e and f are the selection after the change, so this must run after the engine has taken the
// key.
void AdjustBondCharIndices(Document* document, TextEdit& edit, int32_t a, int32_t b, int32_t key) {
    SVAtom* atom = edit.text->OwnerAtom();
    if (!atom) return;
    (void)document;
    const int32_t e = edit.ter.SelectionStart(), f = edit.ter.SelectionEnd();
    const std::string characters = edit.ter.GetText();
    int32_t length = static_cast<int32_t>(characters.size());
    if (length > 0 && characters.back() == '\r') --length; // the last line's end is not a character
    for (SVBond* bond : atom->bonds) {
        int8_t& index = bond->atom1 == atom ? bond->labelIndex1 : bond->labelIndex2;
        if (index < 0) continue;
        const int32_t g = index;
        int32_t n = g;
        // Indices past the old selection shift by the change in length. Typing one character at 2
        // gives f = 3, and index 4 becomes 4 + 3 - 2 = 5. Backspace at 3 leaves e = 2: index 4
        // becomes 3 and index 2, the removed character, stays at e. Delete at 2 moves 4 to 3.
        // Cutting 1 to 4 (key 0) moves 2 to 1.
        if (g >= a || (key == kTerBackspace && g >= e)) {
            if (g >= b)
                n = key == kTerDelete ? g - 1 : g + f - b;
            else if (key == 0 || g >= e)
                n = e;
            n = std::clamp(n, 0, std::max(length - 1, 0));
        }
        if (n != g) {
            // The index is stored in a signed byte, so 127 is the furthest character a bond can
            // name.
            index = static_cast<int8_t>(std::min(n, 127));
            if (SVAtom* other = bond->OtherAtom(atom)) {
                other->InvalidateBonds();
                other->RefreshLabel();
            }
        }
    }
}

} // namespace

// Must be called before the engine changes, since the record copies the engine's present
// characters, runs and selection. The bonds are recorded too, because AdjustBondCharIndices later
// changes their indices without a record of its own.
void Document_PostTypingUndo(Document* document, int32_t code) {
    TextEdit* edit = EditOf(document);
    if (!edit) return;
    edit->changesPosted = true;
    edit->text->PostUndo(std::make_unique<UndoTyping>(document, code, edit->text, edit->ter));
    if (SVAtom* atom = edit->text->OwnerAtom())
        for (SVBond* bond : atom->bonds)
            atom->PostUndo(std::make_unique<UndoBondProperties>(bond));
}

namespace {

// One axis of the caret's scroll rectangle: a span wider than the area is cut to the area's size
// in steps of a third of it, around the caret.
void NarrowToArea(int32_t& low, int32_t& high, int32_t size, int32_t caret) {
    // A span that fits is left alone. For a span of 0 to 300, a size of 90 and a caret at 200, a
    // third is 30, the caret is in step 10 * 200 / 300 = 6, and the result starts one step
    // earlier, at 150, and ends at 240. The caret thus has about a third of the area before it.
    const int32_t c = high - low;
    if (size >= c || c <= 0) return;
    const int32_t third = std::max(size / 3, 1); // an area narrower than 3 pixels divides by 1
    low += third * ((c / third) * (caret - low) / c - 1);
    high = low + size;
}

} // namespace

// Only the size of the area is used, not its place, and the two axes are cut independently.
Rect Text_CaretScrollRect(const Rect& frame, const Rect& area, Point caret) {
    Rect v = frame;
    NarrowToArea(v.left, v.right, area.right - area.left, caret.h);
    NarrowToArea(v.top, v.bottom, area.bottom - area.top, caret.v);
    return v;
}

// Empty until a window layer installs it; the key handling then leaves the view where it is.
TextScrollRect& Text_ScrollRectIntoView() {
    static TextScrollRect scroll = nullptr;
    return scroll;
}

void Document_TextEditKey(Document* document, int32_t key, bool shift, bool control) {
    TextEdit* edit = document ? EnsureEdit(document) : nullptr;
    if (!edit) return;
    Ter& ter = edit->ter;
    try {
        // Home and End only move the caret, as the arrows do: no typing step, no bond indices moved.
        if ((key >= kTerLeft && key <= kTerDown) || key == kTerHome || key == kTerEnd) {
            Text_TypingFlag() = false;
            ter.Key(key, shift, control);
            VwPort* port = edit->drawing->Port();
            if (!port) return;
            // Keep the caret in view: scroll so that the frame shows when the caret nears the edge.
            const Rect area = document->GetDrawingAreaInWindow();
            // 1440 twips are one inch, so the margin is an inch on the screen: 96 pixels at 15
            // twips per pixel.
            const int32_t m = kvRound(1440.0 / App_TwipsPerPixel());
            const TerPosition c = ter.Caret();
            const Point p{c.row < static_cast<int32_t>(ter.lineTops.size()) ? ter.lineTops[c.row]
                                                                            : ter.frame.top,
                          ter.XOfColumn(c.column, c.row, 0)};
            if (p.v > area.top + m && p.v < area.bottom - m && p.h > area.left + m && p.h < area.right - m)
                return;
            // Only the part of the frame around the caret is asked for when the frame is larger
            // than the window, as scrolling to the whole frame could leave the caret outside.
            const Rect shown = Text_CaretScrollRect(Grow(ter.FrameRect(), 1, 1), area, p);
            if (Text_ScrollRectIntoView() && Text_ScrollRectIntoView()(document, shown))
                document->InvalidateRect(area);
            return;
        }
        // The selection is read before the key is handled; afterwards its old extent, which the
        // bond indices need, is gone.
        const int32_t s = ter.SelectionStart(), e = ter.SelectionEnd();
        document->SetModified();
        const UndoGroup* pending = document->PendingUndo();
        const int32_t code = pending ? pending->code : UndoCode::None;
        // Typing joins the step in progress if that step is typing, drawing or none, and the
        // typing flag is up. Otherwise the state before this key is recorded, and the flag makes
        // the following keys join it.
        if ((code != UndoCode::Typing && code != UndoCode::Drawing && code != UndoCode::None) ||
            !Text_TypingFlag()) {
            Document_PostTypingUndo(document, UndoCode::Typing);
            Text_TypingFlag() = true;
        }
        const Rect before = ter.FrameRect();
        ter.Key(key, shift, control);
        AdjustBondCharIndices(document, *edit, std::min(s, e), std::max(s, e), key);
        const Rect after = ter.FrameRect();
        // The engine repaints its own frame; when that frame changed, the window around both the
        // old and the new one is redrawn as well.
        if (before.top != after.top || before.left != after.left || before.bottom != after.bottom ||
            before.right != after.right) {
            document->InvalidateRect(Grow(before, 10, 5));
            document->InvalidateRect(Grow(after, 10, 5));
        }
    } catch (const TerFontError&) {
        Sound_SysBeep(kBeepTicks);
    }
}

// Returns true when the message was used by the edit, so that the caller handles it no further.
// GetKeyState is negative while a key is down.
bool Text_DocumentWindowKey(Document* document, UINT message, WPARAM wParam) {
    if (!document || !document->ActiveText()) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (message == WM_KEYDOWN) {
        int32_t key = 0;
        switch (wParam) {
        case VK_LEFT:
            key = kTerLeft;
            break;
        case VK_RIGHT:
            key = kTerRight;
            break;
        case VK_UP:
            key = kTerUp;
            break;
        case VK_DOWN:
            key = kTerDown;
            break;
        case VK_HOME:
            key = kTerHome;
            break;
        case VK_END:
            key = kTerEnd;
            break;
        case VK_DELETE:
            key = kTerDelete;
            break;
        case VK_TAB: // the next caption of the row, with Shift the one before; not with Alt or Control
            if (control != (GetKeyState(VK_MENU) < 0)) return false;
            if (SVDrawing* drawing = document->ActiveText()->GetDrawing())
                Drawing_MoveEditToNeighbour(drawing, shift ? kTerLeft : kTerRight);
            return true;
        default:
            return false;
        }
        Document_TextEditKey(document, key, shift, control);
        return true;
    }
    if (message == WM_IME_CHAR) { // a character the input method composed, double-byte ones whole
        const auto c = static_cast<int32_t>(wParam & 0xFFFF);
        if (c < 32) return false;
        Document_TextEditKey(document, c, shift, false);
        return true;
    }
    if (message == WM_CHAR) {
        const auto c = static_cast<int32_t>(wParam & 0xFFFF);
        if (c == 9) return false; // Tab was taken as a key press
        if (c == 27) { // Escape ends the edit
            if (SVDrawing* drawing = document->ActiveText()->GetDrawing()) Drawing_CommitTextEdit(drawing);
            return true;
        }
        // Control combinations arrive as codes below 32, such as 3 for Control+C. They are passed
        // back, except for Backspace and Return, which edit the text.
        if (c < 32 && c != kTerBackspace && c != kTerReturn) return false; // control shortcuts
        Document_TextEditKey(document, c, shift, false);
        return true;
    }
    return false;
}

void Drawing_DragTextWidth(SVDrawing* drawing, Point down) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    TextEdit* edit = document ? EditOf(document) : nullptr;
    if (!edit || !document->Port()) return;
    SVText* text = edit->text;
    Ter& ter = edit->ter;
    if (document->CanUseOffscreen()) text->Erase(document->OffscreenPort());
    const double twips = App_TwipsPerPixel();
    double width = text->WrapWidth();
    // A text without a wrap width starts from the width it shows now, turned from pixels into
    // document units.
    if (!(width > 0)) width = (ter.frame.right - ter.frame.left) * edit->ViewScale();
    SVAtom* atom = text->OwnerAtom();
    // A label takes its justification from the atom's node type, a caption from its own setting.
    const int32_t j = atom ? Text_JustificationOf(atom->nodeType) : text->JustificationSetting();
    const int16_t whole = static_cast<int16_t>(std::max(1.0, std::trunc(twips)));
    int32_t p = down.h;
    bool posted = false;
    while (Event_StillDown()) {
        Point h;
        Port_GetMouse(document->Port(), h);
        // A right-justified text grows to the left, a centred one on both sides.
        int32_t d = j == -1 ? p - h.h : j == 1 ? 2 * (h.h - p) : h.h - p;
        const int32_t w = Math_RoundDivToShort(static_cast<int32_t>(std::trunc(width)), whole);
        // With a width of 24 pixels, a move of -10 would leave 14, so it is cut to -4.
        if (w + d < 20) d = 20 - w; // never narrower than 20 pixels
        // The reference point stays where it is when nothing changes. At the minimum width, the
        // text therefore grows again only once the mouse comes back past the last place that
        // counted.
        if (d == 0) continue;
        const Rect before = ter.OuterRect();
        // One record for the whole drag, posted before the first change so that it holds the width
        // from before.
        if (!posted && Text_WidthRecord()) text->PostUndo(Text_WidthRecord()(text)); // the old width
        posted = true;
        width += d * twips;
        text->SetWrapWidth(width);
        ter.Changed(true, false);
        ter.Redraw();
        document->InvalidateRect(Union(before, ter.OuterRect()));
        p = h.h;
    }
}

void Document_RefreshTextEditor(Document* document) {
    TextEdit* edit = EditOf(document);
    if (!edit) return;
    document->InvalidateRect(edit->ter.OuterRect());
    edit->ter.Changed(false, true);
    edit->ter.Redraw();
}

// Returns false when this text is not the one being edited, so the caller knows it has to redraw
// the text itself.
bool Document_EditedTextFormatChanged(Document* document, SVText* text) {
    TextEdit* edit = document ? EditOf(document) : nullptr;
    if (!edit || edit->text != text || !document->Port()) return false;
    Ter& ter = edit->ter;
    const Rect before = ter.OuterRect();
    ter.Changed(true, false);
    ter.Redraw();
    document->InvalidateRect(Union(before, ter.OuterRect()));
    return true;
}

void Document_TextViewChanged(Document* document) {
    TextEdit* edit = EditOf(document);
    if (!edit) return;
    Ter& ter = edit->ter;
    try {
        // The styles hold pixel heights that ComputeFrame and ComputeLineTops read, so they are
        // renewed first. If a font has no metrics, the geometry is left as it was.
        ter.RecreateStyles(); // pixel metrics for the new scale
    } catch (const TerFontError&) {
        Sound_SysBeep(kBeepTicks);
        return;
    }
    edit->ComputeFrame();
    edit->ComputeXPositions();
    edit->ComputeLineTops();
    edit->ResetCaret(0);
    ter.Changed(true, true);
    ter.Redraw();
}

void Drawing_TextEditCommand(SVDrawing* drawing, int32_t command) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    TextEdit* edit = document ? EnsureEdit(document) : nullptr;
    if (!edit) return;
    Ter& ter = edit->ter;
    const int32_t s = std::min(ter.SelectionStart(), ter.SelectionEnd()),
                  e = std::max(ter.SelectionStart(), ter.SelectionEnd());
    try {
        switch (command) {
        case kTextCut:
            // Refused before the undo record is posted, so that a text which may not change leaves
            // no step behind.
            if (!edit->text->IsTextEditable()) {
                Alert_ShowString(0, kAlertTextNotEditable);
                return;
            }
            Document_PostTypingUndo(document, UndoCode::Delete);
            ter.CutOrCopy(true);
            break;
        case kTextCopy:
            ter.CutOrCopy(false);
            break;
        case kTextPaste:
            if (!edit->text->IsTextEditable()) {
                Alert_ShowString(0, kAlertTextNotEditable);
                return;
            }
            // A step that already has records is closed first, so that undoing the paste does not
            // take the typing before it along.
            if (document->PendingUndo() && !document->PendingUndo()->records.empty())
                document->CommitPendingUndo();
            Document_PostTypingUndo(document, 212);
            ter.Paste();
            break;
        case kTextClear:
            Document_PostTypingUndo(document, UndoCode::Delete);
            ter.Key(kTerBackspace, false, false);
            break;
        case kTextSelectAll:
            ter.SetSelection(0, 0x7FFF);
            break;
        default:
            return;
        }
        // Copying and selecting leave the characters alone, so the bonds stay. For Cut and Clear
        // the key is 0, which sends bonds inside the removed range to its start.
        if (command == kTextCut || command == kTextPaste || command == kTextClear)
            AdjustBondCharIndices(document, *edit, s, e, command == kTextPaste ? 12 : 0);
        // Looked up again, because the command may have ended the edit.
        if (EditOf(document)) Document_RefreshTextEditor(document);
    } catch (const TerFontError&) {
        Sound_SysBeep(kBeepTicks);
    }
}

// --- Commit ----------------------------------------------------------------------------------

namespace {

// A label typed on the left of its atom reads towards the atom (HO2C, MeO, NC): it is kept with
// its units in reading order from the atom (CO2H, OMe, CN), which the layout turns round again
// for display, so that the parser binds the bond to the atom the chemist meant.
void KeepReadingFromAtom(SVText* text, SVAtom* atom) {
    // (The editing holds the layout flag down until it ends, just after this.)
    if (atom->nodeType != 15 || atom->bonds.empty()) return;
    // Only a label that lies to the left of its atom, and so is right-justified, can have been
    // typed towards it.
    if (Text_JustificationOf(atom->ChooseLabelAlignment()) != -1) return;
    std::vector<int32_t> orders;
    for (SVBond* bond : atom->bonds)
        if (bond) orders.push_back(bond->order);
    const LabelUnitNames names{Labels_NicknameTable(), &Labels_GenericNicknames(),
                               [](uint8_t c) { return IsDBCSLeadByte(c) != 0; }};
    std::string stored;
    std::vector<TextStyleRun> runs;
    if (!Label_StoredFromLeftHand(text->Characters(), text->StyleRuns(), orders, names, stored, runs)) return;
    // The commit has already recorded the text as typed, so this rewriting must not add a record.
    SVUndoSuspender quiet(text->GetDocument());
    const std::vector<int16_t> starts = text->LineStarts();
    text->SetText(stored);
    text->SetStyleRuns(runs);
    text->SetLineStarts(starts);
}

} // namespace

// Ends the edit and settles what becomes of its text. The final characters are taken from the
// engine, the undo record is posted, the text gets its runs and lines, and then it is parsed,
// turned into an atom, or removed if empty. Nothing happens if the active text belongs to another
// drawing.
void Drawing_CommitTextEdit(SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !document->ActiveText() || document->ActiveText()->GetDrawing() != drawing) return;
    TextEdit* found = EditOf(document);
    std::unique_ptr<TextEdit> edit;
    if (found) {
        // The edit leaves the table first, so that calls made during the commit no longer find it;
        // it stays alive here until its contents have been taken.
        edit = std::move(Edits()[document]);
        Edits().erase(document);
    }
    SVText* text = document->ActiveText();
    const bool replaying = document->IsReplaying();
    SVAtom* atom = text->OwnerAtom();
    if (!replaying && atom) atom->RefreshLabel();
    Rect frame{};
    std::string characters = text->Characters();
    if (edit) {
        frame = edit->ter.OuterRect();
        document->InvalidateRect(frame);
        edit->ter.TrimTrailingSpace();
        characters = edit->ter.GetText();
    } else {
        // Without an engine, as after an undo that only named the active text, the stored
        // characters are trimmed instead.
        characters = Text_TrimTrailingBlanks(characters);
    }
    if (!characters.empty()) {
        // An edit that changed nothing (opened and closed again) leaves no undo step: its record
        // would give back what the text shows and only open the edit again.
        const bool changed = edit && (edit->changesPosted || characters != edit->initial);
        if (!replaying && !document->IsUndoSuspended() && changed && !edit->initial.empty())
            text->PostUndo(std::make_unique<UndoTyping>(document, UndoCode::Typing, text, edit->ter));
    } else if (text->IsAltGroup() && drawing->Port()) {
        text->Erase(drawing->Port());
    }
    document->SetActiveText(nullptr);
    if (edit && edit->savedPositionFlag) {
        // Cleared so that ~TextEdit does not set the position again after this move.
        edit->savedPositionFlag = false;
        text->MoveTo(edit->savedPosition);
    }
    std::vector<int16_t> starts;
    if (edit) {
        const std::vector<EditorStyleRun> runs = edit->ter.GetRuns();
        if (!runs.empty()) {
            text->SetStyleRuns(Text_RunsFromEditor(document, runs));
            drawing->NoteTextStyleStale();
        }
        // The engine's starts begin with 0; the text keeps the ends of its lines.
        starts = edit->ter.GetLineStarts();
        // With engine starts 0, 5, 9 and 12 characters, the text gets 5, 9, 12. A single line,
        // whose only start is 0, gets an empty list.
        if (!starts.empty()) starts.erase(starts.begin());
        if (!starts.empty())
            starts.push_back(static_cast<int16_t>(std::min<size_t>(characters.size(), kTextMaxLength)));
    }
    if (!characters.empty()) {
        // A parser with a status other than 0 is dropped, which lets a new one be made for the
        // final characters below.
        if (auto* parser = dynamic_cast<LabelParserDerived*>(text->Parser()))
            if (parser->GetStatus() != 0) text->SetParser(nullptr);
        text->SetText(characters);
        text->SetLineStarts(starts);
        if (edit && characters != edit->initial && atom && !text->Parser()) KeepReadingFromAtom(text, atom);
        if (edit && characters == edit->initial && edit->heldParser) {
            SVUndoSuspender quiet(document);
            text->SetParser(std::move(edit->heldParser)); // the parser it had, unchanged
        }
        // Destroying the edit raises the layout flag again, so this has to come before the label
        // is parsed and laid out below.
        edit.reset();
        if (atom && !text->Parser()) {
            // The label is read at once, so that its atoms and bonds can be built from it.
            SVUndoSuspender quiet(document);
            text->SetParser(std::make_unique<LabelParserDerived>(text, atom, nullptr, false));
        }
        // Only a plain caption is tried as a formula. A conversion gives the text an owner, which
        // is why the atom is read again afterwards.
        if (!replaying && !atom && !text->IsAltGroup() && !text->IsSequence() && !text->IsCrossReference() &&
            !text->IsObjectTag())
            Text_TryConvertCaptionToAtom(text);
        atom = text->OwnerAtom();
    } else {
        // The edit goes before the text does, since its destructor still writes to the text.
        edit.reset();
        if (atom) {
            atom->SetNodeType(NodeType::Vertex); // the atom's label leaves it, with undo
            atom->RefreshLabel();
        } else {
            text->DeleteText();
            if (!replaying && !document->IsUndoSuspended()) document->CommitPendingUndo();
        }
        text = nullptr;
    }
    if (!replaying && (frame.right > frame.left)) document->InvalidateRect(frame);
    if (text) {
        document->ClearNewSelection();
        text->Invalidate();
        if (atom) {
            Label_LastEditedAtom() = atom;
            document->AddToNewSelection(atom);
            // The final text may be shorter than the one the bonds were set to, so their indices
            // are brought into range before the bonds are updated.
            BondIndicesToLength(atom, static_cast<int32_t>(text->Characters().size()));
            atom->UpdateBonds();
            document->SetHoverObject(atom);
        } else {
            document->AddToNewSelection(text);
        }
        NoteActiveTextAtStart(document, text);
    }
}

// A document closed while one of its texts is edited: the edit is dropped with it, uncommitted,
// while its text still exists. Left in the table, it would be found again by the next document
// that happens to get the same address, and ending it then would touch the freed text.
static void ForgetEditOfClosingDocument(Document& document) {
    auto it = Edits().find(&document);
    if (it == Edits().end()) return;
    // Has to be set before the erase below, because the destructor reads it to decide on the
    // repaint.
    it->second->documentClosing = true;
    Edits().erase(it);
}

void Document_EndTextEditing(Document* document) {
    if (!document) return;
    if (SVText* text = document->ActiveText())
        if (SVDrawing* drawing = text->GetDrawing()) Drawing_CommitTextEdit(drawing);
    // An entry can remain when the active text was dropped without a commit; it is removed here.
    // If a commit did not take place and the text is still active, the edit is kept.
    if (document->ActiveText() == nullptr) Edits().erase(document);
}

// For as long as this object lives, the document's text holds what a commit would store, while the
// edit goes on. The destructor puts the saved characters, runs and line starts back, so the object
// must not outlive the text.
TextEditReading::TextEditReading(Document* document) {
    SVText* text = document ? document->ActiveText() : nullptr;
    TextEdit* edit = text ? EditOf(document) : nullptr;
    // A label's characters follow the typing already; it is read without the editor's trailing
    // line break as well. (A read may have given it a parser of what it reads as.)
    if (!edit || (text->Parser() && !text->OwnerAtom()) || text->IsAltGroup() || text->IsSequence() ||
        text->IsCrossReference() || text->IsObjectTag())
        return;
    // What ending the edit would leave: the editor's text without its trailing blanks and line
    // breaks, taken from a copy so that the editor keeps its own.
    Ter ended = edit->ter;
    ended.TrimTrailingSpace();
    const std::string shown = ended.GetText();
    if (shown.empty() || shown.size() > static_cast<size_t>(kTextMaxLength)) return;
    // Set only once the text is certain to be replaced: after the early returns above text_ stays
    // null and the destructor does nothing.
    document_ = document;
    text_ = text;
    characters_ = text->Characters();
    runs_ = text->StyleRuns();
    lineStarts_ = text->LineStarts();
    std::vector<int16_t> starts = ended.GetLineStarts();
    if (!starts.empty()) starts.erase(starts.begin());
    if (!starts.empty()) starts.push_back(static_cast<int16_t>(shown.size()));
    const SVUndoSuspender quiet(document);
    text->SetText(shown);
    const std::vector<EditorStyleRun> runs = ended.GetRuns();
    if (!runs.empty()) text->SetStyleRuns(Text_RunsFromEditor(document, runs));
    text->SetLineStarts(starts);
}

TextEditReading::~TextEditReading() {
    if (!text_) return;
    const SVUndoSuspender quiet(document_);
    text_->SetText(characters_);
    text_->SetStyleRuns(runs_);
    text_->SetLineStarts(lineStarts_);
}

// --- Typing undo -----------------------------------------------------------------------------

UndoTyping::UndoTyping(Document* document, int32_t code, SVText* text, Ter& engine)
    : UndoCommand(document, code), selectionStart_(engine.SelectionStart()),
      selectionEnd_(engine.SelectionEnd()), characters_(engine.GetText()), runs_(engine.GetRuns()),
      lineStarts_(engine.GetLineStarts()), text_(text) {}

// Returns the engine to the recorded state, reopening the edit if it has been closed or stands on
// another text.
void UndoTyping::Undo() {
    Document* document = GetDocument();
    if (document->ActiveText() != text_ || !EditOf(document)) {
        if (document->ActiveText() && document->ActiveText() != text_) Document_EndTextEditing(document);
        // Cleared because Text_BeginEdit ignores a text that is already active, which would leave
        // it without an engine.
        document->SetActiveText(nullptr);
        Text_BeginEdit(text_);
    }
    TextEdit* edit = EditOf(document);
    if (!edit) return;
    // The opposite record copies the present state, so it is posted before the contents are
    // replaced.
    Post(std::make_unique<UndoTyping>(document, Code(), text_, edit->ter));
    try {
        edit->ter.SetContents(characters_, runs_, lineStarts_);
    } catch (const TerFontError&) {
        return;
    }
    edit->ter.Changed(true, true);
    edit->ter.Redraw();
    // Set after the redraw, which would otherwise carry the previous selection over onto the
    // restored text.
    edit->ter.SetSelection(selectionStart_, selectionEnd_);
    Document_RefreshTextEditor(document);
    Text_TypingFlag() = false;
}

// --- Conversions -----------------------------------------------------------------------------

int32_t Text_PlaceAt(SVText* text, const DPoint& point) {
    double height = 0.0, ascent = 0.0;
    if (!text->StyleRuns().empty() && Text_Measurer()) {
        TextLayoutInput in;
        in.measurer = Text_Measurer();
        in.twipsPerPixel = App_TwipsPerPixel();
        Text_RunMetrics(in, text->StyleRuns()[0], height, ascent);
    }
    DRect& frame = text->FrameBox();
    // With y at 1000, an ascent of 150 and a height of 200, the frame runs from 850 to 1050 and
    // has no width yet. It is a reference into the text, so the widening below also changes the
    // text.
    if (text->IsValid()) frame = DRect{point.y - ascent, point.x, point.y - ascent + height, point.x};
    text->MoveTo(point);
    int32_t j = static_cast<int8_t>(text->JustificationSetting());
    if (SVAtom* atom = text->OwnerAtom()) {
        if (atom->nodeType == NodeType::LabelRight) j = -1;
        if (atom->nodeType == NodeType::LabelCentre) j = 1;
    }
    // The provisional width is 400 units, laid out from the point according to the justification:
    // to its left, half on both sides, or to its right.
    if (text->IsValid()) {
        if (j == -1) {
            frame.left -= 400;
        } else if (j == 1) {
            frame.right += 200, frame.left -= 200;
        } else {
            frame.right += 400;
        }
    }
    return j;
}

void Text_MakeLabelOf(SVText* text, SVAtom* atom) {
    Document* document = text->GetDocument();
    // Records the old node type, so it comes before the type is changed; the remaining changes are
    // made with undo suspended.
    atom->PostUndo(std::make_unique<UndoChangeAtomType>(atom, atom->nodeType));
    int32_t type = Prefs_App().automaticAtomLabels ? NodeType::LabelAuto : atom->ChooseLabelAlignment();
    if (type == NodeType::LabelBelow) type = NodeType::LabelLeft;
    atom->nodeType = type;
    SVUndoSuspender quiet(document);
    TextStyleRun run;
    run.font = static_cast<int16_t>(text->GetSetting(SVSettingId::LabelFont).intValue);
    run.face = static_cast<uint8_t>(text->GetSetting(SVSettingId::LabelFace).intValue | 0x60);
    run.size = text->GetSetting(SVSettingId::LabelSize).doubleValue;
    run.color = atom->colorIndex;
    text->SetStyleRuns({run});
    text->SetWrapWidth(0);
    text->SetOwnerAtom(atom);
    double ascent = 0.0, width = 0.0;
    if (Text_Measurer()) {
        // The 0x60 bits mark the run's face in the document and are masked off for measuring.
        const TextFontKey key{run.font, run.size, static_cast<uint8_t>(run.face & ~0x60)};
        ascent = Text_Measurer()->Metrics(key).ascent;
        width = Text_Measurer()->StringWidth(key, "O", 1);
    }
    // Places the text so that a capital O would sit centred on the atom. With an ascent of 160, a
    // width of 140 and the atom at y 1000, x 500, the baseline starts at y 1080, x 430. Without a
    // measurer it starts at the atom itself.
    const DPoint at{atom->position.y + ascent * 0.5, atom->position.x - width * 0.5};
    text->MoveTo(at);
    Text_PlaceAt(text, at);
}

// Turns a one-line caption that reads as a formula into an atom carrying it as its label. The
// caller must have given the text a parser; without one the status is -1 and nothing is converted.
bool Text_ConvertCaptionToAtom(SVText* text) {
    if (text->OwnerAtom() || text->IsAltGroup() || text->IsSequence() || text->IsCrossReference() ||
        text->IsObjectTag())
        return false;
    if (text->Characters().find('\r') != std::string::npos) return false;
    Document* document = text->GetDocument();
    SVDrawing* drawing = text->GetDrawing();
    if (!document || !drawing || text->StyleRuns().empty()) return false;
    const std::vector<TextStyleRun> saved = text->StyleRuns();
    TextStyleRun formula = saved[0];
    formula.start = 0;
    formula.face = 0x60;
    // The whole text gets a single formula run while its parser is asked; the saved runs are put
    // back below whether or not it was converted.
    text->SetStyleRuns({formula});
    bool converted = false;
    auto* parser = dynamic_cast<LabelParser*>(text->Parser());
    std::vector<std::pair<LabelAtom, double>> entries;
    const int32_t status = parser ? parser->GetStatus() : -1;
    // Status 0 is enough by itself, while status 1 also needs the formula to yield at least one
    // entry.
    if (parser && (status == 0 || (status == 1 && parser->ParseFormula(entries) && !entries.empty()))) {
        text->Invalidate();
        const DPoint at = text->Position();
        SVAtom* atom = drawing->CreateAtom(at, nullptr, -1);
        if (atom) {
            const int32_t j =
                static_cast<int8_t>(text->GetSetting(SVSettingId::CaptionJustification).intValue);
            atom->nodeType =
                j == -1  ? NodeType::LabelRight
                : j == 1 ? NodeType::LabelCentre
                         : (Prefs_App().automaticAtomLabels ? NodeType::LabelAuto : NodeType::LabelLeft);
            // Ownership moves from the drawing to the atom: the text leaves the drawing's objects
            // before the atom's unique_ptr takes it, so that it does not have two owners.
            drawing->RemoveObject(text);
            {
                SVUndoSuspender quiet(document); // the conversion's own record restores the type
                atom->AttachLabel(std::unique_ptr<SVAtomLabel>(text));
            }
            text->SetOwnerAtom(atom);
            text->PostUndo(std::make_unique<UndoCvtTitleToAtom>(document, true, atom, text));
            text->Recompute();
            const DPoint after = text->Position();
            // Laying the text out as a label can shift it. The atom moves by the opposite amount
            // and the text returns to its place, so the characters do not jump: a text that went
            // from x 500 to 480 moves the atom by 20.
            atom->position.x += at.x - after.x;
            atom->position.y += at.y - after.y;
            text->SetPositionNoUndo(at);
            text->Invalidate();
            converted = true;
        }
    }
    const bool formulaFirst = saved[0].face == 0x60;
    text->SetStyleRuns(saved);
    if (converted && formulaFirst) {
        SVUndoSuspender quiet(document);
        text->SetParser(nullptr);
    }
    drawing->NoteTextStyleStale();
    return converted;
}

bool Text_TryConvertCaptionToAtom(SVText* text) {
    Document* document = text->GetDocument();
    if (!text->Parser()) {
        SVUndoSuspender quiet(document);
        text->SetParser(std::make_unique<LabelParserDerived>(text, nullptr, nullptr, false));
    }
    return Text_ConvertCaptionToAtom(text);
}

void Atom_RepeatLastLabel(SVAtom* atom) {
    Document* document = atom->GetDocument();
    // Committing the running edit may itself set the last edited atom, so that is read afterwards.
    Document_EndTextEditing(document);
    SVAtom* last = Label_LastEditedAtom();
    if (!last || last == atom || last->nodeType == NodeType::Vertex || !last->Label()) {
        Sound_SysBeep(kBeepTicks);
        return;
    }
    document->ClearNewSelection();
    atom->RefreshLabel();
    // A label the atom already has is removed first, with its undo; the record below then covers
    // the change from a bare vertex to the copied label.
    if (atom->nodeType != NodeType::Vertex) atom->SetNodeType(NodeType::Vertex);
    atom->PostUndo(std::make_unique<UndoChangeAtomType>(atom, atom->nodeType));
    atom->CreateLabel(last->Label());
    atom->nodeType = last->nodeType;
    atom->MarkChanged();
    const auto* label = dynamic_cast<SVText*>(atom->LabelObject());
    // The bonds may point past the end of the copied label; a label that is not a text counts as
    // length 0.
    BondIndicesToLength(atom, label ? static_cast<int32_t>(label->Characters().size()) : 0);
    atom->Invalidate();
    atom->RefreshLabel();
}

UndoCvtTitleToAtom::UndoCvtTitleToAtom(Document* document, bool converted, SVAtom* atom, SVText* text)
    : UndoCommand(document, UndoCode::Typing), converted_(converted), atom_(atom), text_(text) {}

void UndoCvtTitleToAtom::Undo() {
    SVDrawing* drawing = text_->GetDrawing();
    if (converted_) {
        // DetachLabel hands over ownership. Without the release the unique_ptr would delete the
        // text, which the drawing takes back below.
        std::unique_ptr<SVAtomLabel> label = atom_->DetachLabel();
        (void)label.release(); // the text lives on as a caption of its drawing
        text_->SetOwnerAtom(nullptr);
        drawing->AddObject(text_);
    } else {
        drawing->RemoveObject(text_);
        SVUndoSuspender quiet(GetDocument());
        atom_->AttachLabel(std::unique_ptr<SVAtomLabel>(text_));
        text_->SetOwnerAtom(atom_);
    }
    // The same record with the flag turned round serves as the opposite step, so undo and redo
    // alternate between caption and label.
    Post(std::make_unique<UndoCvtTitleToAtom>(GetDocument(), !converted_, atom_, text_));
}

// --- Installation ----------------------------------------------------------------------------

void TextEditing_Install() {
    Tool_PressServices().pressInEditedText = PressInEditedText;
    Tool_PressServices().textPress = TextPress;
    Tool_PressServices().editAtomLabel = EditAtomLabel;
    Tool_Services().endTextEditing = Document_EndTextEditing;
    // Closing a document drops its edit uncommitted, unlike the endTextEditing services, which
    // commit it.
    Document_ClosingHook() = ForgetEditOfClosingDocument;
    FileCommands_Services().endTextEditing = Document_EndTextEditing;
    WindowUpdate_Services().editedTextArea = EditedTextArea;
    WindowUpdate_Services().redrawEditedText = RedrawEditedText;
    TextStyleCommands_Register();
}
