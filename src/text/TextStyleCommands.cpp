// The text style commands: Style (faces), Size, justification and colour, acting on the text
// being edited in place through its engine, else on every selected caption and atom label with
// undo. When the selection holds every atom label of the document, a change offers to change
// the document's label settings too.
#include "text/TextStyleCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/ToolboxShims.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "app/MenuAccess.h"
#include "text/SVText.h"
#include "text/TextEditing.h"
#include "text/TextStyleDialogs.h"
#include "text/TextUndo.h"
#include "text/portable/NumberText.h"
#include "text/portable/TextFaceRule.h"
#include "text/portable/TextStyleMaps.h"
#include "framework/CommandIds.h"

namespace {

constexpr int16_t kAlertFontSizes = 640;
constexpr int16_t kAlertChangeLabelSettings = 634;
constexpr int16_t kStringNot = 55;
constexpr int16_t kStringPoints = 56;

// One value for the whole program, not one per document. Cmd_TextFace toggles it, and the editor
// path and the caption path both read it to decide whether the chosen face is being put on or
// taken off.
uint8_t& FaceState() {
    static uint8_t state = 0;
    return state;
}

// The result is a mask of face bits. Formula is both script bits together (0x20 | 0x40 = 0x60), so
// code testing for a script must compare the whole of 0x60. Plain, 128, has no case of its own and
// gets 0, which the callers take as "clear the faces".
uint8_t FaceOfCommand(CommandId id) {
    switch (id) {
    case 129:
        return 0x01;
    case 130:
        return 0x02;
    case 131:
        return 0x04;
    case 134:
        return 0x20;
    case 135:
        return 0x40;
    case 136:
        return 0x60;
    default:
        return 0;
    }
}

// The points of the Size menu's items.
double PointsOfItem(CommandId id) {
    // Used only when the menu's text gives no number. The ids don't follow the order of sizes: 152
    // is 11 points. An id without a case gives 0, which Cmd_TextSize later rejects as too small.
    switch (id) {
    case 144:
        return 9;
    case 145:
        return 10;
    case 146:
        return 12;
    case 147:
        return 14;
    case 148:
        return 16;
    case 149:
        return 18;
    case 150:
        return 24;
    case 152:
        return 11;
    default:
        return 0;
    }
}

// Captions are taken as they are, while an atom stands for its label and is passed over when it
// has no label text. The pointers belong to the drawing's objects, and the result is empty without
// a document, drawing or selection.
std::vector<SVText*> SelectedTexts(Document* document) {
    std::vector<SVText*> out;
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    SvLassoedOnly* selection = drawing ? Drawing_UserSelection(drawing, false) : nullptr;
    if (!selection) return out;
    for (SVObject* member : selection->AllMembers()) {
        if (auto* text = dynamic_cast<SVText*>(member)) {
            out.push_back(text);
        } else if (auto* atom = dynamic_cast<SVAtom*>(member)) {
            if (SVAtom::HasLabelText(atom))
                if (auto* label = dynamic_cast<SVText*>(atom->LabelObject())) out.push_back(label);
        }
    }
    return out;
}

// Uses the same HasLabelText test as SelectedTexts, so that the two counts can be compared to find
// out whether every label of the drawing is selected.
int32_t CountLabels(SVDrawing* drawing) {
    int32_t n = 0;
    for (SVObject* o : drawing->KindList(SVObjectKind::Atom))
        if (SVAtom::HasLabelText(static_cast<SVAtom*>(o))) ++n;
    return n;
}

// Turns a size in document units into points with up to two decimals. With 20 twips per pixel, 240
// becomes 24000 / 20 = 1200 hundredths, printed as "12.00" and shortened to "12". The divisor is
// at least 1, so the division can't be by zero.
std::string PointsText(double size) {
    const int16_t twips = static_cast<int16_t>(std::max(1.0, std::trunc(App_TwipsPerPixel())));
    const double points = Math_RoundDivToShort(static_cast<int32_t>(std::lround(size * 100)), twips) * 0.01;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", points);
    std::string s = buffer;
    // The decimal point stops this loop, so zeros of the whole part survive: "10.00" becomes "10."
    // and then "10", while "10.50" becomes "10.5".
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The title of a Style menu item, without its shortcut; the built-in title without the menu.
std::string StyleItemTitle(CommandId id) {
    std::string title;
    if (Menu* menu = MenuAccess_ByRole(kMenuStyle)) title = Menu_TitleOfText(MenuAccess_ItemText(menu, id));
    if (!title.empty()) return title;
    // These titles keep the "&" of their shortcut letter, and Document_ApplyTextStyle strips it
    // from the finished description.
    switch (id) {
    case 128:
        return "&Plain";
    case 129:
        return "&Bold";
    case 130:
        return "&Italic";
    case 131:
        return "&Underline";
    case 134:
        return "Subsc&ript";
    case 135:
        return "Superscrip&t";
    case 136:
        return "&Formula";
    default:
        return "";
    }
}

// The number of a menu item's text: characters other than digits and points dropped.
double NumberOfItemText(const std::string& text) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    char* end = nullptr;
    // When no digit was kept, strtof leaves end at the start of the string and the result is 0,
    // which tells Text_SizeOfMenuItem to use its table. "12 pt" gives 12.
    const float value = std::strtof(digits.c_str(), &end);
    return end && end != digits.c_str() ? value : 0.0;
}

// Held in points, unlike the sizes passed to the style functions, which are in document units. 0
// means that no size has been chosen in the dialog yet.
double& LastOtherSize() {
    static double size = 0;
    return size;
}

} // namespace

uint8_t& Text_FaceState() {
    return FaceState();
}

// Shared by two commands with different units: Cmd_TextSize stores a size in document units,
// Cmd_LineSpacing a line height. A reader has to know which command ran last.
double& Text_LastStyleValue() {
    static double value = 0;
    return value;
}

// Compares the proposed face with the document's label face and appends a title only when the
// item's full set of bits appears or disappears. From 0x01 to 0x03 only Italic is named, since
// Bold is in both; from 0x03 to 0x01 Italic is named with the "not" string before it.
void Text_DescribeFaceChange(Document* document, std::string& description, uint8_t face, uint8_t bits,
                             CommandId item) {
    const uint8_t labelFace = static_cast<uint8_t>(document->Setting(SVSettingId::LabelFace).intValue);
    const bool on = (face & bits) == bits && (labelFace & bits) != bits;
    const bool off = (face & bits) != bits && (labelFace & bits) == bits;
    if (!on && !off) return;
    if (!description.empty()) description += ", ";
    if (off) {
        std::string no;
        description += Rsrc_GetString(no, kStringNot);
    }
    description += StyleItemTitle(item);
}

// Styles the text being edited. Face is handled apart from the other attributes because it is
// toggled against what is there, while font, size and colour simply replace the old value. An
// out-of-range size stops the whole call, so nothing else in the mask is applied either.
void Text_ApplyStyleToEditor(Document* document, uint32_t mask, int16_t font, uint8_t face, double size,
                             const RGBColor& color) {
    if ((mask & kTerSize) && !Text_SizeInRange(size, App_TwipsPerPixel())) {
        Alert_ShowString(0, kAlertFontSizes);
        return;
    }
    Ter* ter = Document_TextEngine(document);
    if (!ter) return;
    try {
        // Undo must be posted before the engine changes the text. Without a selection only the
        // pending style changes and no characters do, so no undo step is made.
        if (ter->HasSelection()) Document_PostTypingUndo(document, UndoCode::StyleChange);
        TerStyle style;
        style.font = font, style.face = face, style.size = size, style.color = color;
        // The face bit is masked out here; otherwise the chosen face would be set outright before
        // the toggling below had looked at the old one.
        if (mask & ~kTerFace) ter->SetStyle(mask & ~kTerFace, style);
        if (mask & kTerFace) {
            // Cmd_TextFace has already toggled this state, so it tells the wanted result and not
            // the one before the command.
            const uint8_t s = FaceState();
            if (face == 0) {
                ter->SetStyle(kTerFace, style);
            } else if (ter->HasSelection()) {
                if ((s & face) == face) {
                    ter->SetStyle(kTerFace, style);
                } else {
                    ter->SetFaceOfSelection(face, false);
                }
            } else {
                uint8_t current = ter->CurrentStyle().face;
                const uint8_t script = current & 0x60;
                // Subscript and Superscript replace whatever script the caret's text has, the
                // formula face's two bits too: toggling one bit of 0x60 would give the other
                // script (Superscript typing subscript digits).
                if ((face == 0x40 && (script == 0x20 || script == 0x60)) ||
                    (face == 0x20 && (script == 0x40 || script == 0x60)) ||
                    (face == 0x60 && (script == 0x20 || script == 0x40)))
                    current &= static_cast<uint8_t>(~0x60);
                // A pending face must be carried on, or two face commands in a row at the caret
                // would lose the first one's other attributes. The final XOR switches the face:
                // bold superscript 0x41 with Subscript chosen is first cut to 0x01 and becomes
                // 0x21, and choosing Subscript again returns it to 0x01.
                TerStyle pending = ter->PendingStyle();
                if (!(ter->PendingMask() & kTerFace)) pending = ter->CurrentStyle();
                pending.face = static_cast<uint8_t>(current ^ face);
                ter->SetPending(ter->PendingMask() | kTerFace, pending);
            }
        }
        if (mask & kTerFace && (face == 0x20 || face == 0x40))
            if (SVText* text = document->ActiveText()) text->MarkChanged();
    } catch (const TerFontError&) {
        // A font failure ends the remaining style steps with a beep. The editor is still refreshed
        // below, because steps done before the failure may have changed it.
        Sound_SysBeep(5);
    }
    Document_RefreshTextEditor(document);
}

// Text being edited takes precedence: the style goes to its engine and the selection is left
// alone. Otherwise each selected caption and label is restyled. The mask says which of the
// arguments count; callers pass 0 for the rest.
void Document_ApplyTextStyle(Document* document, uint32_t mask, int16_t font, uint8_t face, double size,
                             int16_t color, bool ask) {
    if (!document) return;
    if (document->ActiveText()) {
        RGBColor rgb;
        VwPort* port = document->Port();
        // The engine works with real colours, not palette indices. Without a palette, or at a
        // depth of 1 bit, the default RGBColor is passed on.
        if (port && port->palette && port->GetDepth() > 1) Palette_GetEntry(port->palette, color, rgb);
        Text_ApplyStyleToEditor(document, mask, font, face, size, rgb);
        return;
    }
    SVDrawing* drawing = document->CurrentDrawing();
    const std::vector<SVText*> texts = SelectedTexts(document);
    if (!drawing || texts.empty()) return;
    int32_t labels = 0;
    for (SVText* t : texts)
        labels += t->IsLabel() ? 1 : 0;
    // The question is asked only when all labels of the drawing are selected, since otherwise the
    // settings would no longer match the labels left out. Selected captions don't prevent it.
    if (ask && document->Template().paneHeight == 0 && labels > 0 && labels == CountLabels(drawing)) {
        std::string description;
        const uint8_t labelFace = static_cast<uint8_t>(document->Setting(SVSettingId::LabelFace).intValue);
        // The rule is applied to the settings' own face, so the value offered and stored is the
        // one a label with the default face ends up with.
        const uint8_t newFace = Text_ApplyFaceRule(face, labelFace, FaceState());
        if ((mask & kTerFace) && newFace != labelFace) {
            if (face == 0) {
                description = StyleItemTitle(128);
            } else {
                const struct {
                    uint8_t bits;
                    CommandId item;
                } faces[] = {{0x01, 129}, {0x02, 130}, {0x04, 131}, {0x20, 134}, {0x40, 135}, {0x60, 136}};
                for (const auto& f : faces)
                    Text_DescribeFaceChange(document, description, newFace, f.bits, f.item);
            }
        }
        if ((mask & kTerFont) && font != document->Setting(SVSettingId::LabelFont).intValue) {
            if (!description.empty()) description += ", ";
            std::string name;
            description += Font_GetFontName(name, font);
        }
        if ((mask & kTerSize) && size != document->Setting(SVSettingId::LabelSize).doubleValue) {
            if (!description.empty()) {
                description += NumberText_Environment().separators.list;
                description += ' ';
            }
            std::string points;
            description += PointsText(size) + " " + Rsrc_GetString(points, kStringPoints);
        }
        // Removes the shortcut marks that StyleItemTitle leaves in. Colour never adds to the
        // description, so a pure colour change leaves it empty and no alert appears, even with ask
        // set.
        description.erase(std::remove(description.begin(), description.end(), '&'), description.end());
        if (!description.empty() && Alert_ShowString(1, kAlertChangeLabelSettings, description) == 1) {
            // Has to come before the first SetSetting, so that undo gets back the old settings.
            document->PostSettingsUndo();
            if (mask & kTerFace)
                document->SetSetting(SVSettingId::LabelFace, SVSettingValue::FromInt(newFace));
            if (mask & kTerFont) document->SetSetting(SVSettingId::LabelFont, SVSettingValue::FromInt(font));
            if (mask & kTerSize)
                document->SetSetting(SVSettingId::LabelSize, SVSettingValue::FromDouble(size));
        }
    }
    for (SVText* text : texts) {
        // Both undo records are posted while the text still has its old runs and size; after
        // SetStyleRuns they would capture the new state.
        text->PostResizeUndo(205);
        text->PostUndo(std::make_unique<UndoTitleStyle>(text));
        // Works on a copy that goes back through SetStyleRuns as a whole. The face rule is applied
        // to each run's own face, so a text with mixed faces isn't flattened to a single one.
        std::vector<TextStyleRun> runs = text->StyleRuns();
        for (TextStyleRun& run : runs) {
            if (mask & kTerFace) run.face = Text_ApplyFaceRule(face, run.face, FaceState());
            if (mask & kTerFont) run.font = font;
            if (mask & kTerSize) run.size = size;
            if (mask & kTerColor) run.color = color;
        }
        text->SetStyleRuns(runs);
        text->Invalidate();
    }
    drawing->NoteTextStyleStale();
}

void Cmd_TextFace(Document* document, CommandId id) {
    const uint8_t f = FaceOfCommand(id);
    // The state must be toggled before the style is applied, because both paths of
    // Document_ApplyTextStyle read it to choose between adding and removing the face.
    FaceState() = Text_ToggleFaceState(f, FaceState());
    Document_ApplyTextStyle(document, kTerFace, 0, f, 0, 0, true);
}

// False means that the name is empty or has no installed family. True says only that the font was
// found: the style call may still have had no text to act on.
bool Text_ApplyFontNamed(Document* document, const std::string& name) {
    if (name.empty()) return false;
    const int16_t number = Font_GetFontNumber(name, -1);
    if (number < 0 || !Font_HasFamily(number)) return false;
    Document_ApplyTextStyle(document, kTerFont, number, 0, 0, 0, true);
    return true;
}

void Cmd_TextFont(Document* document, CommandId id) {
    // A Font menu item's text is the font's name.
    Menu* menu = MenuAccess_ByCommand(id);
    if (menu) Text_ApplyFontNamed(document, Menu_TitleOfText(MenuAccess_ItemText(menu, id)));
}

// The menu's text comes first, so an item showing another number than the built-in table is taken
// at its word. The result is in document units: 12 points at 20 twips per pixel give 240.
double Text_SizeOfMenuItem(CommandId id) {
    double points = 0;
    if (Menu* menu = MenuAccess_ByRole(kMenuSize)) points = NumberOfItemText(MenuAccess_ItemText(menu, id));
    if (points == 0) points = PointsOfItem(id);
    return points * App_TwipsPerPixel();
}

OSErr Cmd_TextSize(Document* document, CommandId id) {
    double size = 0;
    if (id == kCmdOtherSize) {
        // On first use the dialog starts from the free size item's value. Dividing by the twips
        // undoes the multiplication in Text_SizeOfMenuItem, as this value is kept in points.
        if (!(LastOtherSize() > 0))
            LastOtherSize() = Text_SizeOfMenuItem(kCmdFreeSize) / App_TwipsPerPixel();
        double points = LastOtherSize();
        // The dialog edits a local copy, so cancelling keeps both the remembered size and the last
        // style value.
        if (!Text_RunFontSizeDialog(points)) return userCanceledErr;
        LastOtherSize() = points;
        size = points * App_TwipsPerPixel();
    } else {
        size = Text_SizeOfMenuItem(id);
    }
    Text_LastStyleValue() = size;
    // The limits are in document units. A rejected size is reported by returning the alert's
    // number as the error code; this function shows no alert itself.
    if (size < 1 || size > 19999) return kAlertFontSizes;
    Document_ApplyTextStyle(document, kTerSize, 0, 0, size, 0, true);
    return noErr;
}

OSErr Text_ApplySize(Document* document, double size) {
    if (size < 1 || size > 19999) return kAlertFontSizes;
    Document_ApplyTextStyle(document, kTerSize, 0, 0, size, 0, true);
    return noErr;
}

namespace {

// A selected text that already shows justification j: choosing it again changes nothing and
// leaves no undo step behind.
bool HasJustification(SVText* text, int32_t j) {
    // Only values up to 2 are stored as the text's setting. Higher ones exist as an atom type
    // alone and are stored as 0, so a label must match in both its atom type and its setting. For
    // a caption a j of 3 or more means nothing and counts as already set, which makes the callers
    // skip it.
    const int32_t setting = j <= 2 ? j : 0;
    if (SVAtom* atom = text->OwnerAtom())
        return atom->nodeType == Text_AtomTypeOfJustification(j) && text->JustificationSetting() == setting;
    return j >= 3 || text->JustificationSetting() == setting;
}

} // namespace

// Sets the justification and then moves the text so that its centre stays in place. The old bounds
// have to be measured before the setting changes, since they are what the new ones are compared
// with.
void Text_SetJustification(SVText* text, int32_t j) {
    if (HasJustification(text, j)) return;
    DRect before;
    text->GetBounds(before);
    SVAtom* atom = text->OwnerAtom();
    if (atom || j < 3) {
        // A label's undo step is the atom type record posted further down, so this record is for
        // captions only.
        if (!atom && Text_JustificationRecord()) text->PostUndo(Text_JustificationRecord()(text));
        text->SetJustificationSetting(static_cast<int8_t>(j <= 2 ? j : 0));
        text->Invalidate();
    }
    if (atom) {
        if (Document* document = text->GetDocument()) document->SetUndoCode(221);
        atom->PostUndo(std::make_unique<UndoChangeAtomType>(atom, atom->nodeType));
        atom->nodeType = Text_AtomTypeOfJustification(j);
        text->SetLineStarts({});
        for (SVBond* bond : atom->bonds)
            bond->Invalidate();
        // A label with bonds isn't recentred, since moving its atom would drag the bond ends
        // along. Only free-standing labels and captions go on.
        if (!atom->bonds.empty()) return;
    }
    text->Recompute();
    DRect after;
    text->GetBounds(after);
    const double dx = (before.left + before.right) / 2 - (after.left + after.right) / 2;
    const double dy = (before.top + before.bottom) / 2 - (after.top + after.bottom) / 2;
    SVObject* moved = atom ? static_cast<SVObject*>(atom) : text;
    DPoint at;
    moved->GetPosition(at);
    // The coordinates are listed y first. If the centre went from x 30 to x 40, dx is -10 and
    // brings it back. For a label the atom is moved and not the text.
    moved->MoveTo(DPoint{at.y + dy, at.x + dx});
}

// Maps the item to a justification code; 259 has no case and gives 0. Text being edited is handled
// here in full, because its frame on screen must not jump, while selected texts go through
// Text_SetJustification.
void Cmd_TextJustification(Document* document, CommandId id) {
    int32_t j = 0;
    switch (id) {
    case 260:
        j = 1;
        break;
    case 261:
        j = -1;
        break;
    case 262:
        j = 2;
        break;
    case 263:
        j = 3;
        break;
    case 264:
        j = 5;
        break;
    default:
        j = 0;
        break;
    }
    if (SVText* text = document->ActiveText()) {
        Ter* ter = Document_TextEngine(document);
        if (!ter) return;
        SVAtom* atom = text->OwnerAtom();
        const int32_t o = atom ? Text_JustificationOf(atom->nodeType) : text->JustificationSetting();
        if (j == o) return;
        if (Text_JustificationRecord()) text->PostUndo(Text_JustificationRecord()(text));
        // The text moves so that its characters stay where the frame shows them.
        const Rect f = ter->frame;
        // The pixel column of the frame that the text's position stands for: the right edge for
        // -1, the middle for 1, the left edge for everything else.
        auto anchor = [&f](int32_t x) {
            return x == -1 ? f.right - 1 : x == 1 ? (f.left + f.right) / 2 : f.left;
        };
        // With a frame from 100 to 200, going from left (0) to centred (1) gives 100 - 150 = -50.
        // Subtracting this times the scale moves the position 50 pixels to the right, onto the new
        // anchor, and the characters stay put.
        const int32_t distance = anchor(o) - anchor(j);
        DRect before;
        text->GetBounds(before);
        SVDrawing* drawing = text->GetDrawing();
        const double scale = drawing && drawing->View() ? drawing->View()->scale : 1.0;
        if (distance != 0) {
            DPoint at = text->Position();
            at.x -= distance * scale;
            text->MoveTo(at);
        }
        document->InvalidateRect(Rect{f.top - 5, f.left - 10, f.bottom + 5, f.right + 10});
        text->SetJustificationSetting(static_cast<int8_t>(j < 3 ? j : 0));
        if (atom) {
            atom->PostUndo(std::make_unique<UndoChangeAtomType>(atom, atom->nodeType));
            atom->nodeType = Text_AtomTypeOfJustification(j);
            text->MarkChanged();
            if (atom->bonds.empty()) {
                // A free-standing label keeps its frame centre.
                text->Recompute();
                DRect after;
                text->GetBounds(after);
                DPoint p;
                atom->GetPosition(p);
                atom->MoveTo(DPoint{p.y + (before.top + before.bottom) / 2 - (after.top + after.bottom) / 2,
                                    p.x + (before.left + before.right) / 2 - (after.left + after.right) / 2});
            }
        }
        Document_RefreshTextEditor(document);
        return;
    }
    for (SVText* text : SelectedTexts(document)) {
        // The same test inside Text_SetJustification would return early, but MarkChanged below
        // would still run for a text that didn't change.
        if (HasJustification(text, j)) continue;
        Text_SetJustification(text, j);
        text->MarkChanged();
    }
}

// Colours whole objects as well as text: the style call sets the runs of the selected texts, then
// the loop sets each member's own colour. Text being edited without any selection gets the style
// alone.
void Document_SetColor(Document* document, int16_t index) {
    if (!document) return;
    SVDrawing* drawing = document->CurrentDrawing();
    SvLassoedOnly* selection = drawing ? Drawing_UserSelection(drawing, false) : nullptr;
    std::vector<SVObject*> members;
    if (selection)
        for (SVObject* o : selection->AllMembers())
            members.push_back(o);
    if (!members.empty()) {
        Document_ApplyTextStyle(document, kTerColor, 0, 0, 0, index, true);
        Rect area{};
        for (SVObject* o : members) {
            // Objects that already have the colour get no undo record and add nothing to the area
            // to redraw.
            if (o->GetColor() == index) continue;
            if (Text_ColorRecord()) o->PostUndo(Text_ColorRecord()(o));
            o->SetColor(index);
            const Rect bounds = o->GetPixelBounds();
            Rect_UnionInt(area, bounds);
        }
        // Joining with an all-zero rectangle leaves area as it is, so this call merely tests
        // whether there is anything to redraw.
        if (Rect_UnionInt(area, Rect{})) document->InvalidateRect(area);
    } else if (document->ActiveText()) {
        Document_ApplyTextStyle(document, kTerColor, 0, 0, 0, index, false);
    }
}

// Widens r to cover both rectangles and tells whether the result has any area. Only a rectangle of
// four zeros counts as empty and is ignored; one without area elsewhere, such as 5, 5, 5, 5, still
// stretches the union.
bool Rect_UnionInt(Rect& r, const Rect& other) {
    auto empty = [](const Rect& x) { return x.top == 0 && x.left == 0 && x.bottom == 0 && x.right == 0; };
    if (!empty(r) && !empty(other)) {
        r = Rect{std::min(r.top, other.top), std::min(r.left, other.left), std::max(r.bottom, other.bottom),
                 std::max(r.right, other.right)};
    } else if (!empty(other)) {
        r = other;
    }
    return r.left < r.right && r.top < r.bottom;
}

void Cmd_Color(Document* document, CommandId id) {
    if (!document) return;
    if (id != kCmdOtherColor) {
        // The item at position p of the Colour menu stands for colour index p + 2.
        Menu* menu = MenuAccess_ByRole(kMenuColor);
        int32_t position = menu ? MenuAccess_ItemPosition(menu, id) : 0;
        // Without a menu to look in, the first colour still works: position 1 gives index 3, the
        // lowest index the colour searches use.
        if (position == 0 && id == kCmdFirstColor) position = 1;
        if (position > 0) Document_SetColor(document, static_cast<int16_t>(position + 2));
        return;
    }
    VwPort* port = document->Port();
    VwPalette* palette = port ? port->palette : nullptr;
    if (!palette) return;
    int16_t current = 3;
    const std::vector<SVText*> texts = SelectedTexts(document);
    // The picker opens on the colour of the first run of the first selected text, however many
    // colours the selection has, and on index 3 when there is no such run.
    if (!texts.empty() && !texts.front()->StyleRuns().empty())
        current = texts.front()->StyleRuns().front().color;
    RGBColor shown, chosen;
    Palette_GetEntry(palette, current, shown);
    if (!Color_Pick(port, shown, chosen)) return;
    bool reused = false;
    const int16_t index = Text_FindOrAppendColor(palette, chosen, reused);
    Document_SetColor(document, index);
    if (reused) Sound_SysBeep(5);
}

// Null until a factory is stored through the returned reference. Document_SetColor checks for that
// and changes colours without an undo record while it is null.
TextObjectRecordFactory& Text_ColorRecord() {
    static TextObjectRecordFactory factory = nullptr;
    return factory;
}

// Negative values are refused because Cmd_LineSpacing uses -1 for differing heights; 0 is
// accepted. Labels and captions keep their line height under different settings, so the kind is
// checked for each text.
void Document_SetTextLineHeight(Document* document, int32_t value) {
    if (!document || value < 0) return;
    auto apply = [value](SVText* text) {
        if (Text_LineHeightRecord()) text->PostUndo(Text_LineHeightRecord()(text));
        text->SetSetting(text->IsLabel() ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight,
                         SVSettingValue::FromInt(value));
    };
    if (SVText* text = document->ActiveText()) {
        apply(text);
        if (!Document_EditedTextFormatChanged(document, text)) Document_RefreshTextEditor(document);
        return;
    }
    const std::vector<SVText*> texts = SelectedTexts(document);
    for (SVText* text : texts) {
        apply(text);
        text->Invalidate();
    }
}

void Cmd_LineSpacing(Document* document) {
    if (!document) return;
    // A height of -1 stands for texts that differ: 12 and 14 give -1, two texts of 12 give 12. A
    // largest that is still negative after the search means no text was found, and the command
    // only beeps.
    int32_t height = -1;
    double largest = -1;
    if (SVText* text = document->ActiveText()) {
        height = text->LineHeightSetting();
        largest = text->MaxLineHeight();
    } else {
        bool first = true;
        for (SVText* text : SelectedTexts(document)) {
            const int32_t h = text->LineHeightSetting();
            if (first)
                height = h;
            else if (h != height)
                height = -1;
            first = false;
            largest = std::max(largest, text->MaxLineHeight());
        }
    }
    if (largest < 0) {
        Sound_SysBeep(5);
        return;
    }
    // The document is checked after the dialog because it may have been closed while the dialog
    // was up; it must not be touched before this test.
    if (!Text_RunLineHeightDialog(height, largest) || !Document_IsOpen(document)) return;
    Text_LastStyleValue() = height;
    Document_SetTextLineHeight(document, height);
}

// Returns the index of an equal colour from 3 upwards, or adds one at the end: with 10 entries the
// new one gets index 10 and the palette then holds 11. It must be resized before the entry is set,
// as that index doesn't exist until then.
int16_t Text_FindOrAppendColor(VwPalette* palette, const RGBColor& color, bool& reused) {
    reused = false;
    const int32_t count = Palette_GetCount(palette);
    for (int32_t i = 3; i < count; ++i) {
        RGBColor entry;
        Palette_GetEntry(palette, i, entry);
        if (entry == color) {
            reused = true;
            return static_cast<int16_t>(i);
        }
    }
    Palette_Resize(palette, count + 1);
    Palette_SetEntry(palette, count, color);
    return static_cast<int16_t>(count);
}

// The static flag makes further calls do nothing, so no command gets a second handler. The
// handlers are made with new and marked as owned, and no pointer to them is kept here.
void TextStyleCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    for (CommandId id : {128, 129, 130, 131, 134, 135, 136})
        (new VoidCommandHandlerDocCmd(id, Cmd_TextFace))->SetOwned(true);
    for (CommandId id : {144, 145, 146, 147, 148, 149, 150, 151, 152})
        (new OSErrCommandHandlerDocCmd(id, Cmd_TextSize))->SetOwned(true);
    for (CommandId id : {kCmdFirstColor, kCmdOtherColor})
        (new VoidCommandHandlerDocCmd(id, Cmd_Color))->SetOwned(true);
    (new VoidCommandHandlerDoc(265, Cmd_LineSpacing))->SetOwned(true);
    for (CommandId id : {259, 260, 261, 262, 263, 264})
        (new VoidCommandHandlerDocCmd(id, Cmd_TextJustification))->SetOwned(true);
}
