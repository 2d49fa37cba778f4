// The context menu of a right press: what lies under the pointer, the selection made for it, the
// popup chosen and prepared, its tracking and the command it runs.
#include "shell/ContextMenus.h"

#include <windows.h>

#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "drawing/HitTesting.h"
#include "drawing/ViewTransform.h"
#include "drawing/WindowUpdate.h"
#include "framework/AppFrame.h"
#include "framework/Cursor.h"
#include "framework/Dialog.h"
#include "framework/Port.h"
#include "graphics/InnermostDrawing.h"
#include "graphics/SVArrow.h"
#include "graphics/SVTable.h"
#include "graphics/TableCommands.h"
#include "graphics/portable/GraphicTypes.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "app/ToolState.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/ContextPopups.h"
#include "app/DocumentBinding.h"
#include "shell/Help.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"
#include "app/Messages.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

// ContextMenu_Show turns the press into a point of the page or of a table cell's drawing, finds
// the object there and adjusts the selection. Choose then maps the hit and the selection to one
// popup, hanging its submenus and setting its items, and Run tracks it and dispatches the chosen
// command. The popups and submenus are shared objects fetched by menu id, so what one showing
// hangs or appends has to be set again or taken out around the next. The shared click record holds
// the drawing for the commands while the popup is up, and is cleared at the end.
constexpr uint16_t kObjectSettings = 224;

ContextMenuTracker g_tracker = nullptr;

// None and Other are kept apart: away from an edited text, None leads to the document popup and
// Other to the object popup.
enum class Hit { None, Atom, Bond, Curve, Text, Table, Graphic, Other };

// SelectHit and Choose rely on this result for their static_casts to atom, bond and table, so a
// kind must stay tied to its class.
Hit Classify(const SVObject* object) {
    if (!object) return Hit::None;
    switch (object->Kind()) {
    case SVObjectKind::Atom: return Hit::Atom;
    case SVObjectKind::Bond: return Hit::Bond;
    case SVObjectKind::Curve: return Hit::Curve;
    case SVObjectKind::Text: return Hit::Text;
    case SVObjectKind::Table: return Hit::Table;
    case SVObjectKind::Graphic: return Hit::Graphic;
    default: return Hit::Other;
    }
}

// Greys the table popup, then enables what the table commands offer for the click.
void PrepareTablePopup(Menu* popup, SvSelection* selection, const DPoint& click) {
    if (!popup) return;
    // Greying comes first, so a command absent from the list below cannot keep its state from an
    // earlier showing.
    Menu_DisableAll(popup);
    for (uint16_t id : TablePopup_EnabledItems(selection, click)) Menu_EnableItem(popup, id);
}

// One submenu serves several popups: Font hangs under 480, 393 or 496 depending on the popup
// shown. It therefore has to be hung again before each showing that uses it.
void Hang(int16_t menuId, uint16_t holder) {
    Menu_AttachSubmenu(Menus_Get(menuId), -1, holder);
}

// A null object or one of another class fails the cast and gives false; one flag within AnyBracket
// is enough.
bool IsBracket(const SVObject* object) {
    const auto* graphic = dynamic_cast<const SVArrow*>(object);
    return graphic && (graphic->Flags() & GraphicFlag::AnyBracket);
}

// A partly selected object, such as a table with one selected cell, counts as selected. The object
// must not be null.
bool IsSelected(const SVObject* object) {
    return !object->SelectedParts().IsEmpty();
}

// The first search that finds something wins, so the order sets the priority among overlapping
// objects. Null is a normal result and is classified as Hit::None.
SVObject* FindHit(Document& document, SVDrawing& drawing, const DPoint& at) {
    if (document.FitsDrawingAreaToContents()) return nullptr; // made with kind 3
    if (SVObject* atom = Drawing_FindObjectAt(drawing, at, nullptr)) return atom;
    if (SVObject* any = Drawing_FindNextObjectAt(drawing, at, nullptr)) return any;
    return Drawing_FindAttachedAt(drawing, at);
}

// A table that is not selected: a click in the header strip beside its left edge selects that
// row's cells, above its top edge that column's; elsewhere the whole table.
void SelectTableAt(Document& document, SVTable& table, const DPoint& at) {
    document.UnselectAllQuietly();
    const int32_t rows = table.RowCount(), columns = table.ColumnCount();
    const int32_t r = table.RowAtMargin(at), c = table.ColumnAtMargin(at);
    // A row or column outside the table's range means the press is not on that margin. The row is
    // tested first, so it wins if both are valid.
    if (r >= 0 && r < rows) {
        // Cells are numbered row by row: with 4 columns, row 2 takes parts 8 to 11.
        for (int32_t column = 0; column < columns; ++column)
            table.SelectPart(r * columns + column);
    } else if (c >= 0 && c < columns) {
        // With 3 rows and 4 columns, column 1 takes parts 1, 5 and 9.
        for (int32_t row = 0; row < rows; ++row)
            table.SelectPart(row * columns + c);
    }
    // The selection was cleared at the start, so an empty set here means that neither margin
    // selected a cell, and the whole table is taken.
    if (table.SelectedParts().IsEmpty()) {
        document.UnselectAllQuietly();
        table.SetSelected(true);
    } else {
        const SVPartSet parts = table.SelectedParts();
        table.SelectParts(parts, true);
    }
    if (SVDrawing* drawing = table.GetDrawing()) drawing->NoteSelectionChanged();
    if (document.Port()) Document_Update(document, document.Port());
}

// The object under the pointer becomes the selection, unless it is selected already; a bond
// brings its unlabelled atoms. True when the selection changed.
bool SelectHit(Document& document, SVObject* hit, Hit kind, const DPoint& at) {
    // A newly selected table returns false because SelectTableAt has already updated the view, so
    // ContextMenu_Show does not redraw again.
    if (kind == Hit::Table && !IsSelected(hit)) {
        SelectTableAt(document, *static_cast<SVTable*>(hit), at);
        return false;
    }
    // The null test must come before IsSelected, which dereferences the object. The text being
    // edited is left alone so that its edit continues under the popup.
    if (!hit || IsSelected(hit) || hit == document.ActiveText()) return false;
    Document_EndTextEditing(&document);
    document.UnselectAllQuietly();
    hit->SetSelected(true);
    if (kind == Hit::Bond) {
        auto* bond = static_cast<SVBond*>(hit);
        // Either end may be null. For a bond from a plain atom to one labelled OH, the bond and
        // the plain atom are selected and the labelled atom is not.
        for (SVAtom* atom : {bond->atom1, bond->atom2})
            if (atom && !SVAtom::HasLabelText(atom)) atom->SetSelected(true);
    }
    // The redraw is left to the caller, which does it on a true result.
    document.MarkDrawingsLayoutStale();
    return true;
}

// A right press on a curve while another curve of the drawing is being edited moves the editing
// to the curve pressed; one on the curve in editing leaves it so. False when no curve is being
// edited or the press is on no curve: then the selection is made as for any other press.
bool SwitchEditedCurve(SVDrawing& drawing, SVObject* hit, Hit kind, bool& changed) {
    SvAllObjects* all = Drawing_AllObjects(&drawing, true);
    SVObject* edited = all ? all->ActiveCurve() : nullptr;
    if (!edited || kind != Hit::Curve) return false;
    // Pressing the curve already being edited changes nothing, yet still returns true, so
    // SelectHit is not run and cannot replace the selection.
    if (hit != edited) {
        edited->InvalidateView();
        hit->Activate();
        // Besides causing a redraw, this flag keeps Choose from taking the press as one on an
        // earlier, unchanged selection.
        changed = true;
    }
    return true;
}

// A successful cast does not prove that the object is a group, so IsGroup is asked as well. One
// integral group is enough for Choose to offer the selection popup, whatever was hit.
bool HoldsIntegralGroup(SvSelection& selection) {
    for (SVObject* object : selection.SelectedGroups()) {
        const auto* group = dynamic_cast<const SVGroupLikeThing*>(object);
        if (group && object->IsGroup() && group->integral) return true;
    }
    return false;
}

// The right and bottom edges are outside: with left 10 and right 20, h from 10 to 19 is in and 20
// is out. An empty frame holds no point. The point must already include the port's origin.
bool InFrame(SVDrawing& drawing, Point local) {
    const Rect& r = drawing.SelectionFrame();
    return local.h >= r.left && local.h < r.right && local.v >= r.top && local.v < r.bottom;
}

// A click inside the frame of the text the drawing is editing, widened by 4 pixels, belongs to
// that edit whatever lies under it.
bool InEditingFrame(Document& document, SVDrawing& drawing, Point local) {
    SvAllObjects* all = Drawing_AllObjects(&drawing, true);
    // The engine is fetched through the document, so this drawing must first prove to have an
    // active text; otherwise the press is not matched against the engine's frame.
    const Ter* engine = all && all->ActiveText() ? Document_TextEngine(&document) : nullptr;
    return engine && engine->HitsFrame(local);
}

// When selection is true the popup is still unprepared and the caller must run
// PrepareSelectionPopup; otherwise Choose has prepared it. A null popup shows nothing.
struct Choice {
    Menu* popup = nullptr;
    bool selection = false;
};

// The selection popup carries the other popups as submenus, so each is hung under its holder and
// then prepared for the same selection. The holders differ from those used when a submenu's owner
// is shown alone.
void PrepareSelectionPopup(Document* document, SvSelection& selection, SVDrawing* drawing) {
    Hang(kMenuAlign, 546);
    Hang(17, 547);
    Hang(25, 548);
    Hang(ContextPopup::AtomPlain, 550);
    Hang(ContextPopup::CopyAs, 676);
    Hang(ContextPopup::Molecule, 554);
    Hang(99, 555);
    Hang(ContextPopup::Bond, 551);
    // Menu ids and holders run in step: SingleBond hangs under 448, the next id under 449. A menu
    // added inside the range shifts the holders after it.
    for (int16_t id = ContextPopup::SingleBond; id <= ContextPopup::BondPosition; ++id)
        Hang(id, static_cast<uint16_t>(448 + (id - ContextPopup::SingleBond)));
    Hang(ContextPopup::Caption, 552);
    Hang(kMenuFont, 480);
    Hang(kMenuSize, 482);
    Hang(kMenuStyle, 481);
    Hang(ContextPopup::Alignment, 483);
    Hang(ContextPopup::Bracket, 557);
    for (int16_t id = ContextPopup::BracketUsage; id <= ContextPopup::FlipType; ++id)
        Hang(id, static_cast<uint16_t>(1059 + (id - ContextPopup::BracketUsage)));
    Hang(ContextPopup::Curve, 553);
    Hang(ContextPopup::Table, 556);
    Hang(kMenuColor, 549);
    SelectionPopup_Prepare(selection);
    AtomPopup_Prepare(selection);
    MoleculePopup_Prepare(document, selection);
    BondPopup_Prepare(selection);
    CaptionPopup_Prepare(selection);
    AlignmentPopup_Prepare(selection);
    BracketPopup_Prepare(drawing, selection);
    CurvePopup_Prepare(drawing, selection);
    // The table submenu is entirely grey here; PrepareTablePopup enables items when a table itself
    // is the hit.
    UnofferedPopup_Prepare(Menus_Get(ContextPopup::Table));
}

// The tests run from the most general to the most specific, and the first match decides. A
// document that cannot be changed comes before all others and gets the Molecule popup whatever was
// hit.
Choice Choose(Document& document, SVDrawing& drawing, SvSelection& selection, SVObject* hit, Point local,
              bool hadSelection, bool changed) {
    const Hit kind = Classify(hit);
    if (Document_CheckChangeable(&document, nullptr) != noErr) {
        Hang(ContextPopup::CopyAs, 676);
        MoleculePopup_Prepare(&document, selection);
        return {Menus_Get(ContextPopup::Molecule)};
    }
    if (HoldsIntegralGroup(selection)) return {Menus_Get(ContextPopup::Selection), true};
    // This applies to a selection that existed before the press and was not replaced by it. A
    // single labelled atom is left out so that it reaches its own popup below.
    if (hadSelection && !changed && !selection.SingleLabeledAtom() && InFrame(drawing, local)) {
        const int32_t count = static_cast<int32_t>(selection.Members().size());
        // With three objects selected, a press on a bond within the frame gives the selection
        // popup; with that bond alone selected, it gives the bond popup.
        if (count != 1 || kind == Hit::None || kind == Hit::Curve || kind == Hit::Other)
            return {Menus_Get(ContextPopup::Selection), true};
    }
    switch (kind) {
    case Hit::Curve:
        CurvePopup_Prepare(&drawing, selection);
        return {Menus_Get(ContextPopup::Curve)};
    case Hit::Graphic:
        if (IsBracket(hit)) {
            for (int16_t id = ContextPopup::BracketUsage; id <= ContextPopup::FlipType; ++id)
                Hang(id, static_cast<uint16_t>(1059 + (id - ContextPopup::BracketUsage)));
            BracketPopup_Prepare(&drawing, selection);
            return {Menus_Get(ContextPopup::Bracket)};
        }
        // A graphic that is not a bracket goes on to the object popup, unless the press lies in
        // the frame of the edited text.
        break;
    case Hit::Table:
        Hang(kMenuAlign, 546);
        PrepareTablePopup(Menus_Get(ContextPopup::Table), &selection, ContextMenu_Click().point);
        return {Menus_Get(ContextPopup::Table)};
    case Hit::Bond:
        for (int16_t id = ContextPopup::SingleBond; id <= ContextPopup::BondPosition; ++id)
            Hang(id, static_cast<uint16_t>(448 + (id - ContextPopup::SingleBond)));
        Hang(ContextPopup::CopyAs, 676);
        BondPopup_Prepare(selection);
        return {Menus_Get(ContextPopup::Bond)};
    case Hit::Atom:
        Hang(ContextPopup::CopyAs, 676);
        if (SVAtom::HasLabelText(static_cast<SVAtom*>(hit))) {
            Hang(kMenuFont, 393);
            Hang(kMenuSize, 395);
            Hang(kMenuStyle, 394);
            Hang(ContextPopup::Alignment, 396);
            Hang(kMenuColor, 397);
            AtomPopup_PrepareLabelled(selection);
            AlignmentPopup_Prepare(selection);
            MoleculePopup_Prepare(&document, selection);
            return {Menus_Get(ContextPopup::AtomLabelled)};
        }
        AtomPopup_Prepare(selection);
        MoleculePopup_Prepare(&document, selection);
        return {Menus_Get(ContextPopup::AtomPlain)};
    default: break;
    }
    // Texts, plain graphics, other objects and empty paper arrive here. A press within the editing
    // frame passes this test even with no object hit, and ends at the caption editing popup.
    if (kind != Hit::Text && !InEditingFrame(document, drawing, local)) {
        if (hit) {
            Hang(kMenuColor, 528);
            ObjectPopup_Prepare();
            return {Menus_Get(ContextPopup::Object)};
        }
        DocumentPopup_Prepare(&document);
        return {Menus_Get(ContextPopup::Document)};
    }
    if (kind == Hit::Text && hit != document.ActiveText()) {
        Hang(ContextPopup::Alignment, 483);
        Hang(kMenuFont, 480);
        Hang(kMenuSize, 482);
        Hang(kMenuStyle, 481);
        CaptionPopup_Prepare(selection);
        AlignmentPopup_Prepare(selection);
        return {Menus_Get(ContextPopup::Caption)};
    }
    // What remains is the edited text itself or a press within its frame.
    Hang(ContextPopup::Alignment, 499);
    Hang(kMenuFont, 496);
    Hang(kMenuSize, 498);
    Hang(kMenuStyle, 497);
    Hang(kMenuColor, 500);
    CaptionEditingPopup_Prepare(&document);
    AlignmentPopup_Prepare(selection);
    return {Menus_Get(ContextPopup::CaptionEditing)};
}

bool TakesSettingsItem(int16_t id) {
    return id == ContextPopup::Bond || id == ContextPopup::Object || id == ContextPopup::Curve ||
           id == ContextPopup::Bracket;
}
// Popups that hang Color under an item of their own are left out: labelled atom (397), object
// (528), caption editing (500) and selection (549).
bool TakesColorItem(int16_t id) {
    return id == ContextPopup::Bond || id == ContextPopup::Caption || id == ContextPopup::Curve ||
           id == ContextPopup::Bracket;
}
bool TakesMoleculeItem(int16_t id) {
    return id == ContextPopup::AtomLabelled || id == ContextPopup::AtomPlain || id == ContextPopup::Bond;
}

// Items the popup takes for one showing only, and takes out again.
class AppendedItems {
public:
    // The parent of the Color menu is read in the initializer list, before the body can append
    // that menu to the popup and change it.
    AppendedItems(Menu* popup, Document* document, SvSelection* selection)
        : popup_(popup), colorParent_(Menus_Get(kMenuColor) ? Menus_Get(kMenuColor)->parent : nullptr) {
        const int16_t id = popup->menuId;
        if (TakesSettingsItem(id)) Menu_InsertItem(popup, "Object Settings...", kObjectSettings, 0);
        if (TakesColorItem(id)) Menu_AppendSubmenu(popup, Menus_Get(kMenuColor), 0);
        if (TakesMoleculeItem(id)) {
            Menu_AppendSubmenu(popup, Menus_Get(ContextPopup::Molecule), 0);
            Hang(ContextPopup::CopyAs, 676);
            if (selection) MoleculePopup_Prepare(document, *selection);
        }
    }
    // Additions are undone in reverse order under the same menu id tests as in the constructor, so
    // a change to those tests affects both sides alike.
    ~AppendedItems() {
        const int16_t id = popup_->menuId;
        if (TakesMoleculeItem(id)) Menu_RemoveSubmenu(popup_, Menus_Get(ContextPopup::Molecule));
        if (TakesColorItem(id)) Menu_RemoveSubmenu(popup_, Menus_Get(kMenuColor));
        if (TakesSettingsItem(id)) Menu_DeleteItem(popup_, kObjectSettings);
        // The Color menu belongs to the menu bar again.
        if (Menu* color = Menus_Get(kMenuColor)) color->parent = colorParent_;
    }
    // A copy would take the same items out a second time.
    AppendedItems(const AppendedItems&) = delete;
    AppendedItems& operator=(const AppendedItems&) = delete;

private:
    Menu* popup_;
    HMENU colorParent_;
};

uint16_t Track(Menu* popup, Point screen) {
    if (g_tracker) return g_tracker(popup, screen);
    HWND owner = App_FramePort() ? App_FramePort()->window : nullptr;
    return Menu_TrackPopup(owner, popup, screen.v, screen.h, 0, true);
}

// Tracks the popup and runs the choice: help in help mode, else the command for the selection.
void Run(Document* document, Menu* popup, Point screen, SvSelection* selection) {
    Cursor_Set(0);
    const uint16_t chosen = Track(popup, screen);
    // In help mode the choice is explained, not run. The mode ends even when the popup is
    // dismissed, and the current tool is set again.
    if (App_HelpMode) {
        App_HelpMode = false;
        if (chosen) Help_Show(kMsgHelpFileName, kHelpContext, chosen);
        if (document) Document_SetTool(document, ToolState().type, ToolState().subtype);
        return;
    }
    if (!chosen) return;
    // If the document was closed while the popup was up, neither branch runs and the status stays
    // noErr.
    OSErr status = noErr;
    if (!document)
        status = CommandHandler_Dispatch(chosen, nullptr);
    else if (Document_IsOpen(document))
        status = CommandHandler_DispatchForObject(chosen, selection);
    Err_Alert(kAlertStop, status, nullptr);
}

void RedrawDocument(Document& document) {
    if (document.Port()) Document_Update(document, document.Port());
}

} // namespace

ContextMenuTracker& ContextMenu_Tracker() {
    return g_tracker;
}

OSErr ContextMenu_Show(Document* document, Point screen) {
    if (!document) {
        Menu* toolbars = Menus_Get(ContextPopup::ToolBars);
        if (!toolbars) return noErr;
        ToolBarPopup_Prepare();
        Run(nullptr, toolbars, screen, nullptr);
        Menus_Invalidate();
        return noErr;
    }
    SVDrawing* page = document->CurrentDrawing();
    VwPort* port = document->Port();
    if (!page || !port || !port->window || !Menus_Get(ContextPopup::Selection)) return noErr; // no menus made
    POINT client{screen.h, screen.v};
    ScreenToClient(port->window, &client);
    // The scroll origin is added to the client position: client y 40 with origin v 100 gives v
    // 140. Point takes the vertical value first, POINT the horizontal.
    const Point origin = Port_GetOrigin(port);
    const Point local{client.y + origin.v, client.x + origin.h};
    // A click inside a table cell is the cell drawing's: its objects and its selection.
    SVDrawing* drawing = Drawing_FindTextAt(*page, local, ContextMenu_Click().point, false);
    ContextMenu_Click().drawing = drawing;

    SVObject* hit = FindHit(*document, *drawing, ContextMenu_Click().point);
    SvLassoedOnly* selection = Drawing_UserSelection(drawing, true);
    // This is sampled before SelectHit runs, because afterwards the object just pressed would
    // count as an earlier selection.
    const bool hadSelection = selection && selection->Count() > 0;
    bool changed = false;
    if (!SwitchEditedCurve(*drawing, hit, Classify(hit), changed))
        changed = SelectHit(*document, hit, Classify(hit), ContextMenu_Click().point);
    if (changed) RedrawDocument(*document);
    // The menu bar is brought up to date after the selection is settled and before Choose, since
    // several popups copy marks and enabled states from it.
    Menus_Invalidate();
    Menus_Update(document);

    if (selection) {
        Choice choice = Choose(*document, *drawing, *selection, hit, local, hadSelection, changed);
        if (choice.selection) PrepareSelectionPopup(document, *selection, drawing);
        if (choice.popup) {
            // Both objects last until Run has returned, so the added items are present during
            // tracking; the warnings are destroyed first, then the appended items.
            AppendedItems appended(choice.popup, document, selection);
            ContextWarningItems warnings(choice.popup, hit);
            Run(document, choice.popup, screen, selection);
        }
    }
    // The command may have closed the document, so it is checked before use. With a tool other
    // than the lasso, the selection does not outlast the menu.
    if (ToolState().type != TypeToolLasso && Document_IsOpen(document)) {
        document->UnselectAllQuietly();
        RedrawDocument(*document);
    }
    ContextMenu_Click().drawing = nullptr;
    Menus_Invalidate();
    return noErr;
}

void ContextMenus_Install() {
    CommandHandler_Services().mouseDrawing = Mouse_GetDrawing;
    // A right press on a palette or a dialog's button opens the general menu (no document).
    DialogHost dialogs = Dialog_Host();
    // The host is read, given this one callback and set again, so its other members keep their
    // values.
    dialogs.showContextMenu = [](Point screen) {
        Err_ReportIfError(kAlertStop, ContextMenu_Show(nullptr, screen));
    };
    Dialog_SetHost(dialogs);
    AtomContextCommands_Install();
    BondContextCommands_Install();
    SelectionContextCommands_Install();
    BracketContextCommands_Install();
}
