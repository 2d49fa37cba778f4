// In-place editing of captions and atom labels: a document holds at most one text being edited
// (Document::ActiveText) and, beside it, the styled text engine that takes its keys, clicks and
// Edit commands. Starting an edit, the text tool's click, keys, the Edit commands, typing undo,
// committing (which parses labels and turns captions that read as labels into atom labels) and
// ending every edit of a document.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/Undo.h"
#include "framework/portable/Geometry.h"
#include "text/portable/EditorStyleRun.h"
#include "text/portable/Ter.h"
#include "text/portable/TextStyleRun.h"

class Document;
class SVAtom;
class SVDrawing;
class SVText;

constexpr int16_t kAlertTextNotEditable = 751; // "Sorry, that text cannot be changed."

// Edit commands while a text is edited.
constexpr int32_t kTextCut = 50, kTextCopy = 51, kTextPaste = 52, kTextClear = 53, kTextSelectAll = 54;

// Starts editing the text in place (nothing when it is already the edited text).
void Text_BeginEdit(SVText* text);
// The text tool's click at a document point: ends every edit, then edits the text hit, the label
// of the atom there (made when it has none) or a new caption. True when a text is now edited.
bool Drawing_TextToolClick(SVDrawing* drawing, const DPoint& point);
// One key (character code, or 8, 13, 23, 24, 28-31, 127) for the text edited in the document.
void Document_TextEditKey(Document* document, int32_t key, bool shift, bool control);
// Cut, Copy, Paste, Clear and Select All while a text is edited.
void Drawing_TextEditCommand(SVDrawing* drawing, int32_t command);
// Ends the edit of the drawing's text (an emptied text is removed with undo).
void Drawing_CommitTextEdit(SVDrawing* drawing);
void Document_EndTextEditing(Document* document);
// While it lives, the caption or atom label being edited in the document holds what its editor
// shows, as ending the edit would leave it, without the edit ending or anything being recorded;
// the text gets its own characters back at the end. A script or host that only reads the page
// sees the typing, a label read as the chemistry it stands for, and the user's edit and undo and
// redo stacks stay as they were.
class TextEditReading {
public:
    explicit TextEditReading(Document* document);
    ~TextEditReading();
    TextEditReading(const TextEditReading&) = delete;
    TextEditReading& operator=(const TextEditReading&) = delete;

private:
    Document* document_ = nullptr;
    SVText* text_ = nullptr;
    std::string characters_;
    std::vector<TextStyleRun> runs_;
    std::vector<int16_t> lineStarts_;
};
// A press on the editor's handle: the wrap width follows the mouse until the button is released
// (twice the movement for a centred text, mirrored for a right-justified one; never below 20
// pixels), with one undo step for the old width.
void Drawing_DragTextWidth(SVDrawing* drawing, Point down);
// Invalidates the editor's area and lets it redraw.
void Document_RefreshTextEditor(Document* document);
// After the wrap width or the line height of a text changed outside the editor (an undo): when
// the text is the one being edited, the editor lays it out again with them and redraws (true);
// otherwise nothing (false).
bool Document_EditedTextFormatChanged(Document* document, SVText* text);
void Document_PostTypingUndo(Document* document, int32_t code);
// After the view's scale or scroll changed: the edited text's styles get their pixel metrics
// for the new scale and the editor its frame, lines and caret; it redraws. The magnification
// command calls it.
void Document_TextViewChanged(Document* document);
// The engine of the document's edited text, or none.
Ter* Document_TextEngine(Document* document);

// What an arrow key scrolls into view when the caret nears the edge of the drawing area: the
// editor's frame, cut to the area's width and height around the caret where it is larger.
Rect Text_CaretScrollRect(const Rect& frame, const Rect& area, Point caret);
// Scrolls the document so that a window rectangle shows; true when it scrolled. None: the
// caret keys do not scroll.
using TextScrollRect = bool (*)(Document* document, const Rect& r);
TextScrollRect& Text_ScrollRectIntoView();

// A key message of a document window for the text being edited: WM_KEYDOWN gives the arrows,
// Home, End, Delete and Tab (the next caption), WM_CHAR the characters, Backspace, Return and
// Escape (ends the edit), WM_IME_CHAR a composed character (a double-byte one as lead byte
// times 256 plus trail byte). True when it was taken. The document window calls it for every
// WM_KEYDOWN and WM_CHAR while a text is edited.
bool Text_DocumentWindowKey(Document* document, UINT message, WPARAM wParam);

// The font follows the keyboard while a text is edited: after an input-language change (the
// new layout and its character set) and after the input method was opened or closed, the
// typing font becomes one with the keyboard's character set (0 for a plain layout).
void Document_TextInputLanguageChanged(Document* document, HKL layout, uint8_t charSet);
void Document_TextInputMethodChanged(Document* document);

// Set when a keystroke posted a typing record (and when an edit of an empty text starts).
bool& Text_TypingFlag();
// The atom whose label was committed last.
SVAtom*& Label_LastEditedAtom();
void Label_ClearLastEditedAtom();

// The engine's clipboard: the Win32 clipboard ("TEXT" and the registered "styl") unless a
// test puts its own in place.
struct TextClipboard {
    void (*put)(const TerClip& clip) = nullptr;
    TerClip (*get)() = nullptr;
};
TextClipboard& Text_Clipboard();

// The caption and label conversions.
void Text_MakeLabelOf(SVText* text, SVAtom* atom);
bool Text_ConvertCaptionToAtom(SVText* text);
bool Text_TryConvertCaptionToAtom(SVText* text);
void Atom_RepeatLastLabel(SVAtom* atom);
int32_t Text_PlaceAt(SVText* text, const DPoint& point);

// Code 210 "Typing" (or the code it was posted with): the engine's state when posted.
class UndoTyping : public UndoCommand {
public:
    UndoTyping(Document* document, int32_t code, SVText* text, Ter& engine);
    void Undo() override;
    const std::string& Characters() const { return characters_; }

private:
    int32_t selectionStart_, selectionEnd_;
    std::string characters_;
    std::vector<EditorStyleRun> runs_;
    std::vector<int16_t> lineStarts_;
    SVText* text_;
};

// Code 210 "Typing": a caption turned into an atom label (converted 1) or back (0).
class UndoCvtTitleToAtom : public UndoCommand {
public:
    UndoCvtTitleToAtom(Document* document, bool converted, SVAtom* atom, SVText* text);
    void Undo() override;

private:
    bool converted_;
    SVAtom* atom_;
    SVText* text_;
};

// Installs the editing layer into the tool, window-update and file services (start-up).
void TextEditing_Install();
