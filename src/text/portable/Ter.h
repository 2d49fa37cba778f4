// Ter: the styled text engine with which a caption or an atom label is edited in place. It keeps
// the characters as lines of 16-bit units (a double-byte character is one unit, lead byte in the
// low half) with one style index per unit, a table of styles with their pixel metrics, a caret,
// a selection and a pending style for the next typed character, and the pixel caches (frame, line
// tops, character boundaries) that the window side derives from the text object's layout.
//
// What the engine needs of its text object and window (metrics, editability, the alert, the
// redraw cycle, the clipboard) comes through a TerHost; the engine itself needs no window layer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"
#include "text/portable/EditorStyleRun.h"

// Longest text the engine holds, in bytes of the text object's string (its positions are 16-bit).
constexpr int32_t kTerMaxBytes = 32767;
// Face bits the engine looks at.
constexpr uint8_t kTerItalic = 0x02, kTerSubscript = 0x20, kTerSuperscript = 0x40, kTerScriptBits = 0x60;
// Style masks.
constexpr uint32_t kTerFont = 1, kTerFace = 2, kTerSize = 4, kTerColor = 8, kTerAll = 15;
// Key codes of the in-place editing layer.
enum TerKey : int32_t {
    kTerBackspace = 8,
    kTerReturn = 13,
    kTerEnd = 23,
    kTerHome = 24,
    kTerLeft = 28,
    kTerRight = 29,
    kTerUp = 30,
    kTerDown = 31,
    kTerDelete = 127,
};

// Raised when a font's metrics give an ascent of 0; the editing entry points catch it.
class TerFontError : public std::runtime_error {
public:
    TerFontError() : std::runtime_error("Ter::CreateNewFont: met.ascent == 0") {}
};

struct TerPosition {
    int32_t row = 0;
    int32_t column = 0;
    friend bool operator==(const TerPosition&, const TerPosition&) = default;
};

// A word of a line: its first column and the column after the spaces that follow it.
struct TerWord {
    int32_t start = 0;
    int32_t end = 0;
};

struct TerStyle {
    int16_t font = 0;
    uint8_t face = 0;
    double size = 0.0; // document units
    RGBColor color;
    int16_t lineHeight = 0; // pixels
    int16_t ascent = 0;     // pixels
};
// Font, face, size (exactly) and colour equal; the metrics do not count.
bool TerStyle_Equal(const TerStyle& a, const TerStyle& b);

class Ter;

class TerSelection {
public:
    TerPosition anchor, active;
    bool valid = false;
    Ter* engine = nullptr;

    bool IsSet() const { return valid && !(anchor == active); }
    TerPosition First() const;
    TerPosition Last() const;
    int32_t StartRow() const { return valid ? First().row : 0; }
    int32_t StartColumn() const { return valid ? First().column : 0; }
    int32_t EndRow() const { return valid ? Last().row : 0; }
    int32_t EndColumn() const { return valid ? Last().column : 0; }
    void SetAnchor(TerPosition p);
    void SetActive(TerPosition p);
    void ExtendTo(TerPosition p, TerPosition q);
    void Update(bool extend, TerPosition old, TerPosition now);
    void Clear();
    bool Contains(TerPosition p) const;
    void LineRemoved(int32_t row);

private:
    void Touch();
};

// The clipboard's two forms of the engine's text.
struct TerClip {
    std::string text;         // "TEXT"
    std::vector<uint8_t> styl; // "styl", empty when absent
};

class TerHost {
public:
    virtual ~TerHost() = default;
    virtual bool IsEditable() { return true; }
    virtual void CannotChange() {} // alert 751
    virtual void Beep() {}
    // Ascent and descent in document units of (font, whole size, face without the script bits).
    virtual void FontMetrics(int16_t font, double wholeSize, uint8_t face, double& ascent, double& descent) = 0;
    virtual double ViewScale() { return 1.0; } // document units per pixel
    virtual double SmallerSize(double size) { return size; }
    virtual void Changed(bool /*textChanged*/, bool /*checkKeyboard*/) {}
    virtual void Redraw() {}
    virtual void CaretMoved() {} // the text menus follow the caret
    virtual void PlaceCaret() {}
    virtual int32_t Justification() { return 0; }
    virtual void PutClipboard(const TerClip&) {}
    virtual TerClip GetClipboard() { return {}; }
    virtual std::string FontName(int16_t) { return {}; }
    virtual int16_t FontNumber(const std::string&) { return -1; } // -1: unknown
    virtual bool IsLeadByte(uint8_t) { return false; } // of the system code page
    // Character sets: of a font, and of the system's input-method script.
    virtual uint8_t FontCharSet(int16_t) { return 0; }
    virtual uint8_t SystemCharSet() { return 0; }
    // The keyboard follows the font at the caret: a plain layout with the input method closed
    // (plain), else the system's input-method layout, opened.
    virtual void FollowCharSet(bool /*plain*/) {}
    // The first font with the character set of the document's font menu, and of the system;
    // -1 when there is none.
    virtual int16_t MenuFontOfCharSet(uint8_t) { return -1; }
    virtual int16_t FontOfCharSet(uint8_t) { return -1; }
    // Gives the edited text's selection or insertion point the font, as the Font menu does.
    virtual void ApplyFont(int16_t) {}
};

// A "styl" block checked against its length: header counts and offsets within the block, at most
// 255 entries, sizes 1 to 19999. Fails on anything else.
struct TerScrapEntry {
    std::string fontName;
    uint8_t face = 0;
    int16_t size = 0;
    RGBColor color;
};
struct TerScrap {
    int32_t lines = 0;
    std::vector<TerScrapEntry> entries;
    std::string text;
    std::vector<uint8_t> styles; // one a byte of the text
};
bool TerScrap_Read(const std::vector<uint8_t>& block, TerScrap& out);

// The engine runs of a style scrap: one a stretch of equal style bytes; empty when the block is
// malformed. fontNumber maps entry names to font numbers (unknown: 0).
std::vector<EditorStyleRun> Text_EditorRunsFromClip(const std::vector<uint8_t>& block, TerHost& host);

class Ter {
public:
    explicit Ter(TerHost& host);

    // --- Contents ---
    void SetContents(const std::string& characters, const std::vector<EditorStyleRun>& runs,
                     const std::vector<int16_t>& lineStarts);
    std::vector<uint16_t> GetUnits() const;
    std::string GetText() const;
    std::vector<EditorStyleRun> GetRuns() const;
    std::vector<EditorStyleRun> GetSelectionRuns();
    std::vector<int16_t> GetLineStarts() const;
    int32_t ByteOffsetOfLine(int32_t row) const;
    int32_t UnitIndexOfByte(int32_t offset) const;
    bool HasText() const;
    void TrimTrailingSpace();
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    int32_t LineLength(int32_t row) const;
    const std::vector<uint16_t>& Line(int32_t row) const { return lines_[row]; }
    const std::vector<uint16_t>& LineStyles(int32_t row) const { return styles_[row]; }
    bool HardLineEnd(int32_t row) const { return hard_[row] != 0; }
    int32_t FlatIndex(TerPosition p) const;
    TerPosition PositionOfIndex(int32_t index) const;

    // --- Styles ---
    const TerStyle& CreateNewFont(const TerStyle& style);
    int32_t FindOrAddStyle(int32_t hint, const TerStyle& style);
    int32_t MergeStyle(int32_t index, uint32_t mask, const TerStyle& style);
    int32_t StyleIndexAt(int32_t row, int32_t column) const;
    int32_t TypingStyleIndex(TerPosition p);
    const TerStyle& TypingStyle(TerPosition p);
    TerStyle CurrentStyle();
    const std::vector<TerStyle>& Styles() const { return table_; }
    const TerStyle& StyleOf(int32_t index) const;
    void ResetStyles(const TerStyle& first); // the table holds this style alone
    void RecreateStyles();                   // metrics again, for a new view scale
    uint32_t PendingMask() const { return pendingMask_; }
    const TerStyle& PendingStyle() const { return pending_; }
    void SetPending(uint32_t mask, const TerStyle& style) { pendingMask_ = mask, pending_ = style; }

    // --- Selection and caret ---
    bool HasSelection();
    int32_t SelectionStart();
    int32_t SelectionEnd();
    void SetSelection(int32_t a, int32_t b);
    TerSelection& Selection() { return selection_; }
    TerPosition Caret() const { return caret_; }
    void SetCaret(int32_t row, int32_t column);
    void SetCaretNoRedraw(TerPosition p) { caret_ = p; }
    TerWord WordAt(TerPosition p) const;

    // --- Keys and edits ---
    void Key(int32_t code, bool shift, bool control);
    void InsertChar(int32_t code);
    void InsertLineBreak();
    void Delete(int32_t a, int32_t b);
    void DeleteSelection(bool redraw);
    void JoinWithNext();
    void InsertLine(int32_t row);
    void RemoveLines(int32_t row, int32_t count);
    void EraseChars(int32_t row, int32_t column, int32_t count);
    void MoveUp(bool shift, bool control);
    void MoveDown(bool shift, bool control);
    void MoveLeft(bool shift, bool control);
    void MoveRight(bool shift, bool control);

    // --- Clipboard ---
    void CutOrCopy(bool cut);
    TerClip BuildClip();
    void Paste();
    void InsertUnits(const std::vector<uint16_t>& units, const std::vector<uint16_t>* styles); // engine style indices

    // --- Style changes ---
    void SetStyle(uint32_t mask, const TerStyle& style);
    void SetFaceOfSelection(uint8_t bits, bool on);
    void ApplyToSelection(uint32_t mask, const TerStyle& style);
    void ApplyStyleToRange(int32_t a, int32_t b, const TerStyle& style);
    void TakeStyleAt(TerPosition p);

    // --- Pixel caches and hit testing (window pixels) ---
    Rect frame;
    std::vector<std::vector<int32_t>> boundaryX;
    std::vector<int32_t> lineTops;
    Rect drawingArea; // the document's drawing area in pixels, for the handle
    Rect FrameRect() const;
    Rect HandleRect();
    Rect OuterRect();
    bool HitsFrame(Point p) const;
    bool HitsHandle(Point p);
    int32_t RowAtY(int32_t y) const;
    int32_t ColumnAtX(int32_t x, int32_t row) const;
    TerPosition PositionAtPoint(int32_t y, int32_t x) const;
    int32_t XOfColumn(int32_t column, int32_t row, int32_t mode);
    bool ItalicAtPoint(int32_t y, int32_t x) const;

    // --- Keyboard and input method ---
    // Remembers the character set of the pending style's font as the keyboard's (construction).
    void RememberKeyboardCharSet();
    // After an input-language change: the typing font becomes the first font of the style
    // table with the keyboard's character set, else of the font menu, else of the system;
    // nothing while the engine itself switches the keyboard, or when the font has that set.
    void MatchFontToKeyboard(uint8_t charSet);
    bool Busy() const { return busy_; }
    uint8_t KeyboardCharSet() const { return keyboardCharSet_; }

    // --- Change cycle ---
    void Changed(bool textChanged, bool checkKeyboard);
    void Redraw();
    bool dirty = true;
    bool unchanged = true;

    // The length of the text in bytes, line breaks counted; kept between edits so that typing
    // costs the same however long the text is.
    int32_t ByteLength() const {
        if (byteLength_ < 0) byteLength_ = ByteOffsetOfLine(LineCount());
        return byteLength_;
    }
    TerHost& Host() { return host_; }

private:
    bool Editable();
    void CloseSelection();
    void ArrowDone(TerPosition old, bool shift);
    void Up(bool shift, bool control);
    void Down(bool shift, bool control);
    void Left(bool shift, bool control);
    void Right(bool shift, bool control);
    std::vector<EditorStyleRun> BuildRuns(TerPosition from, TerPosition to, int32_t firstStyle) const;
    std::vector<uint16_t> UnitsOfBytes(const std::string& bytes);
    bool IsPair(const std::string& bytes, size_t i);
    int32_t UnitBytes(uint16_t unit) const { return (unit >> 8) ? 2 : 1; }
    bool Fits(int32_t extraBytes) const { return ByteLength() + extraBytes <= kTerMaxBytes; }
    int32_t BaseTypingIndex(TerPosition p) const; // before the pending style
    int16_t TypingFont(TerPosition p) const;
    void KeyboardFollowsFont();

    TerHost& host_;
    TerPosition caret_;
    TerSelection selection_;
    std::vector<TerStyle> table_;
    uint32_t pendingMask_ = 0;
    TerStyle pending_;
    std::vector<std::vector<uint16_t>> lines_;
    std::vector<std::vector<uint16_t>> styles_; // 16-bit indices: the table may pass 256 entries
    std::vector<uint8_t> hard_;
    mutable int32_t byteLength_ = -1; // -1 once the text changed: counted again on demand
    bool busy_ = false;           // set while the engine switches the keyboard layout
    uint8_t keyboardCharSet_ = 0; // of the font at the caret when the keyboard last followed
};
