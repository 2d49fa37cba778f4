// The menu state pass: the stale flag, the order of the pass, the rules of the File, Edit, View,
// Object, Structure and Color menus, Undo and Redo texts and the Repeat item.
#include "shell/MenuState.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "drawing/WindowFields.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "graphics/SVArrow.h"
#include "graphics/SVOleClientItem.h"
#include "document/selection/DrawingSelections.h"
#include "settings/Preferences.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/DocWindow.h"
#include "app/DocumentBinding.h"
#include "shell/Extensions.h"
#include "shell/FileCommands.h"
#include "shell/FolderMenus.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/RecentFiles.h"
#include "shell/TextStyleMenus.h"
#include "framework/CommandIds.h"

#include <oledlg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace {

// These are string resource numbers: Str loads the text, and the Save, New, Undo, Redo, Repeat and
// flip items are renamed from it while the program runs.
constexpr int16_t kStrRepeat = 33;
constexpr int16_t kStrNotAvailable = 34;
constexpr int16_t kStrUndo = 40;
constexpr int16_t kStrRedo = 41;
constexpr int16_t kStrNewDocument = 42;
constexpr int16_t kStrSave = 52;
constexpr int16_t kStrSaveStyleSheet = 53;
constexpr int16_t kStrFlipHorizontal = 93;
constexpr int16_t kStrFlipSelection = 94;
// The action code that stands for no action. Menus_Update starts with it for Undo and Redo, and a
// document that reports it leaves the item grey even when CanUndo or CanRedo says yes.
constexpr int32_t kActionNotAvailable = 200;
constexpr uint16_t kColorOther = 209;
constexpr int32_t kShowStereoAtoms = 1083;
constexpr int32_t kShowStereoBonds = 1549;

// Lives from one pass to the next. Menus_Update clears curveState, openCurve, join and colorMarks
// at the start of each pass. repeatEnabled, repeatPrefix and tableTexts must survive it: the first
// two describe the last command, and the last holds the texts of items 68 to 73 while they are out
// of the Edit menu.
struct PassState {
    uint8_t curveState = 0;
    uint8_t openCurve = 0;
    uint8_t join = 0;
    uint8_t colorMarks = 0;
    uint8_t repeatEnabled = 0;
    std::string repeatPrefix;
    std::string tableTexts[6];
};
PassState& MenuPassState() {
    static PassState state;
    return state;
}

// While no callback is set, choosing a dynamic colour item does nothing; ApplyColorItem tests for
// it.
ColorItemCallback g_colorCallback = nullptr;

std::string Str(int16_t id) {
    std::string text;
    return Rsrc_GetString(text, id);
}

// The service, when one is installed, decides alone; otherwise the document of the front window is
// taken. Menus_Update compares its own document with this answer before it offers Undo, Redo and
// the object verbs.
Document* PassFrontDocument() {
    if (auto query = MenuState_Services().frontDocument) return query();
    return Document_FindByWindow(Doc_GetFrontWindow());
}

// The document must not be null, because its port is read here. A document without a port or
// window counts as not minimised, so its items are still worked out.
bool WindowMinimized(Document* document) {
    if (auto query = MenuState_Services().documentWindowMinimized) return query(document);
    VwPort* port = document->Port();
    return port && port->window && IsIconic(port->window);
}

// No frame, or a hidden or minimised one, while no document is active in place in a container.
bool FrameUnusable() {
    if (auto query = MenuState_Services().frameUnusable) return query();
    if (App_InPlaceFrameWindow()) return false;
    VwPort* frame = App_FramePort();
    return !frame || !frame->window || !IsWindowVisible(frame->window) || IsIconic(frame->window);
}

// A query nobody has installed counts as the answer no, so the items that depend on it stay grey.
bool AskService(bool (*query)()) {
    return query && query();
}

// An object counts as selected when the selection holds it or when at least one of its parts is
// selected. A null object is not selected, so the ends of a bond may be passed unchecked.
bool IsSelected(SvSelection* selection, SVObject* object) {
    return object && (selection->Contains(object) || object->SelectedPartCount() > 0);
}

// The number of drawings divided by the columns, rounded up: 7 drawings in 3 columns give (7 + 2)
// / 3 = 3 rows. A pane height of 0 or no columns means there is no grid and gives 0, which also
// keeps the division from meeting a zero.
int32_t TemplateRows(Document* document) {
    const int32_t columns = document->Template().columns;
    if (document->Template().paneHeight == 0 || columns <= 0) return 0;
    const int32_t count = static_cast<int32_t>(document->Drawings().size());
    return (count + columns - 1) / columns;
}

// Preferences (29), Document Settings (26), Object Settings (224), Scale (243), Atom, Bond and
// Bracket Properties (352, 353, 354) and Insert Object (64) open dialogs that come with their
// own parts of the program; until one has registered its command the item stays grey, rather
// than offering a choice that only fails.
void EnableDialogCommand(Menu* menu, uint16_t id) {
    if (CommandHandler_IsRegistered(id)) Menu_EnableItem(menu, id);
}

// --- 2. Items that are always there ------------------------------------------------------------

void UpdateFileItems() {
    Menu* file = Menus_Get(kMenuFile);
    for (uint16_t id : {16, 17, 30, 31})
        Menu_EnableItem(file, id);
    EnableDialogCommand(file, 29);
    Menu_EnableTitle(Menus_Get(kMenuOpenSpecial));
    Menu_EnableTitle(Menus_Get(kMenuApplyObjectSettings));
    Menu_EnableTitle(Menus_Get(kMenuApplyDocumentSettings));
    RecentFiles_UpdateMenu();
    // The name stays empty when neither the service nor the stored file gives one, and
    // Menus_NewDocumentItemText then answers the plain text of item 16.
    std::string name;
    if (auto query = MenuState_Services().lastUsedStationery) {
        name = query();
    } else if (VwFileSpec last; Stationery_GetLastUsed(last)) {
        name = last.GetFileName();
    }
    Menu_SetItemText(file, 16, Menus_NewDocumentItemText(name));
}

// --- 3. Clipboard items --------------------------------------------------------------------------

void UpdateClipboardItems(Document* document) {
    const MenuStateServices& services = MenuState_Services();
    const bool nameToStructure = AskService(services.nameLexiconExists);
    if (nameToStructure && document) Menu_EnableItem(Menus_Get(kMenuStructure), 365);
    if (document) {
        if (AskService(services.canPaste)) Menu_EnableItem(Menus_Get(kMenuEdit), 52);
        // An installed service replaces the look at the real clipboard; it is not asked in
        // addition to it.
        const bool text = services.clipboardHasText ? services.clipboardHasText() : IsClipboardFormatAvailable(CF_TEXT) != 0;
        if (text) {
            Menu_EnableItem(Menus_Get(kMenuPasteSpecial), 336);
            if (nameToStructure) Menu_EnableItem(Menus_Get(kMenuPasteSpecial), 337);
        }
        SvLassoedOnly* selection = Document_Selection(document);
        if (selection && !selection->Members().empty())
            for (uint16_t id : {50, 51, 53})
                Menu_EnableItem(Menus_Get(kMenuEdit), id);
    }
    Menu_EnableTitle(Menus_Get(kMenuCopyAs));
    Menu_EnableTitle(Menus_Get(kMenuPasteSpecial));
}

// --- 4. View items -----------------------------------------------------------------------------

void UpdateViewItems(Document* document) {
    Menu* view = Menus_Get(kMenuView);
    Menu_EnableAll(view);
    AppPreferences& prefs = Prefs_App();
    if (document) {
        // The document window's flags, kept as the defaults of the next new window.
        const DocWindowFields* fields = Document_WindowFields(document);
        Menu_CheckItem(view, 80, fields->crossHair);
        Menu_CheckItem(view, 81, fields->rulers);
        // The pass writes to the preferences here, not just to the menus: opening a menu over a
        // document window stores that window's cross hair and ruler flags.
        prefs.showXHair = fields->crossHair ? 1 : 0;
        prefs.showRulers = fields->rulers ? 1 : 0;
    } else {
        Menu_DisableItem(view, 80);
        Menu_DisableItem(view, 81);
    }
    Menu_CheckItem(view, 91, prefs.showChemicalWarnings != 0);
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (drawing && drawing->View()) {
        // The scale may run from an eighth of the screen scale to eight times it. With a screen
        // scale of 1, item 95 goes grey at 8 and item 94 at 0.125. The 0.0001 lets a scale that
        // rounding left just short of a limit count as having reached it; item 92 goes grey on
        // exact equality.
        const double s = drawing->View()->scale;
        const double a = App_ScreenScale();
        if (s + 0.0001 >= 8 * a) Menu_DisableItem(view, 95);
        if (s - 0.0001 <= a / 8) Menu_DisableItem(view, 94);
        if (s == a) Menu_DisableItem(view, 92);
    } else {
        for (uint16_t id : {92, 93, 94, 95})
            Menu_DisableItem(view, id);
    }
}

// --- 6. Selection items ----------------------------------------------------------------------------

bool AnyAtomWithNodeType(const SVObjectSet& atoms, std::initializer_list<int32_t> types) {
    for (SVObject* object : atoms) {
        const auto* atom = dynamic_cast<const SVAtom*>(object);
        if (atom && std::find(types.begin(), types.end(), atom->nodeType) != types.end()) return true;
    }
    return false;
}

// The Define Nickname condition and the number of connecting bonds it counted.
struct NicknameCondition {
    bool holds = false;
    int32_t connecting = 0;
};

// Walks the bonds of the selected atoms and counts those not selected themselves. The condition
// fails at the third such bond, or at one whose order is above 1. An unselected bond between two
// selected atoms is met from each end and so counts twice. The inner break leaves just the bond
// loop; the test of holds at the top ends the outer one.
NicknameCondition ComputeNickname(SvSelection* selection) {
    NicknameCondition result;
    result.holds = !selection->Members().empty();
    for (SVObject* object : selection->SelectedAtoms()) {
        if (!result.holds) break;
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        for (SVBond* bond : atom->bonds) {
            if (IsSelected(selection, bond)) continue;
            ++result.connecting;
            if (result.connecting > 2 || bond->order > 1) {
                result.holds = false;
                break;
            }
        }
    }
    return result;
}

// Contract Label: every check runs, whatever the nickname condition says.
bool ContractLabelAllowed(SvSelection* selection, SVDrawing* drawing) {
    const SVObjectSet& atoms = selection->SelectedAtoms();
    // At least one selected bond must have both its ends selected; a selection of loose atoms is
    // refused here.
    bool bondWithBothEnds = false;
    for (SVObject* object : selection->SelectedBonds()) {
        auto* bond = dynamic_cast<SVBond*>(object);
        if (bond && IsSelected(selection, bond->atom1) && IsSelected(selection, bond->atom2)) bondWithBothEnds = true;
    }
    if (!bondWithBothEnds) return false;
    // The reverse test goes through all bonds of the drawing: one that joins two selected atoms
    // but is not selected itself refuses the command, since the selection then leaves out a bond
    // inside the piece. Without a drawing this test is skipped.
    if (drawing)
        for (SVObject* object : drawing->KindList(SVObjectKind::Bond)) {
            auto* bond = dynamic_cast<SVBond*>(object);
            if (bond && !IsSelected(selection, bond) && IsSelected(selection, bond->atom1) &&
                IsSelected(selection, bond->atom2))
                return false;
        }
    if (AnyAtomWithNodeType(atoms, {NodeType::ConnectionPoint})) return false;
    if (!selection->SelectedPictures().empty() || !selection->SelectedTexts().empty()) return false;
    // Curves and graphics must be bound to an object; the graphics layer reports their bindings.
    return selection->SelectedCurves().empty();
}

// The bonds at selected atoms whose two end atoms differ in being selected.
int32_t CountCutBonds(SvSelection* selection) {
    // Unlike ComputeNickname, this looks at the ends of a bond and not at the bond's own
    // selection, so a selected bond that leads to an unselected atom counts here. A missing end
    // counts as unselected. The set keeps a bond that is reached a second time from being counted
    // again.
    std::set<SVBond*> seen;
    int32_t count = 0;
    for (SVObject* object : selection->SelectedAtoms()) {
        auto* atom = dynamic_cast<SVAtom*>(object);
        if (!atom) continue;
        for (SVBond* bond : atom->bonds)
            if (seen.insert(bond).second && IsSelected(selection, bond->atom1) != IsSelected(selection, bond->atom2))
                ++count;
    }
    return count;
}

// Compares the two axes separately, so the reach is a square and not a circle: with t = 3, atoms
// 2.9 apart on both axes are within it although their distance is about 4.1. The comparison is
// strict, so atoms exactly t apart are not.
bool Within(const SVAtom* a, const SVAtom* b, double t) {
    DPoint pa{}, pb{};
    a->GetPosition(pa);
    b->GetPosition(pb);
    return std::fabs(pa.x - pb.x) < t && std::fabs(pa.y - pb.y) < t;
}

// The outermost integral group around the object, none for most: atoms of two structures in no
// such group may be joined, as Join itself decides.
SVObject* Outermost(SVObject* object) { return object ? object->GetFlaggedGroup() : nullptr; }

// Looks for one reason to allow Join and stops at the first: two open curves, then ends of
// crossing bonds that lie close together, then loose atoms close to another selected atom. It just
// sets state.join; Menus_Update enables item 235 from it later in the same pass.
void FindJoin(SvSelection* selection, SVDrawing* drawing) {
    PassState& state = MenuPassState();
    if (state.join || !drawing) return;
    if (auto open = MenuState_Services().openCurveCount; open && open(selection) >= 2) {
        state.join = 1;
        return;
    }
    // Any selected bond or atom will do here, since it just supplies the view whose scale turns
    // the pick tolerance into a drawing distance. Without a view or with a tolerance of 0 nothing
    // could be close, and the search ends.
    SVObject* first = selection->SelectedBonds().empty() ? nullptr : *selection->SelectedBonds().begin();
    if (!first && !selection->SelectedAtoms().empty()) first = *selection->SelectedAtoms().begin();
    if (!first || !first->View()) return;
    const double t = SVObject::PickTolerance() * first->View()->scale;
    if (t == 0) return;
    for (SVObject* object : selection->SelectedBonds()) {
        auto* b = dynamic_cast<SVBond*>(object);
        if (!b) continue;
        auto crossing = drawing->FindBondCrossings(b);
        if (!crossing) continue;
        for (SVBond* c : *crossing) {
            // The order of the IDs keeps a pair from being examined twice and a bond from being
            // paired with itself: bonds 5 and 9 are compared when b is 5 and passed over when b is
            // 9. Bonds in different outermost groups are not joined.
            if (c->ID() <= b->ID() || Outermost(c) != Outermost(b)) continue;
            // All four pairings of ends are tried. Two bonds that already share an atom do not
            // count by that atom, because end and other are then the same.
            for (SVAtom* end : {b->atom1, b->atom2})
                for (SVAtom* other : {c->atom1, c->atom2})
                    if (end && other && end != other && Within(end, other, t)) {
                        state.join = 1;
                        return;
                    }
        }
    }
    // Loose selected atoms close to another selected atom of the same structure.
    for (SVObject* object : selection->SelectedAtoms()) {
        auto* a = dynamic_cast<SVAtom*>(object);
        if (!a) continue;
        // An atom with a selected bond was covered by the bond search above. The partner in the
        // loop below is not restricted this way, so a loose atom beside the end of a selected bond
        // is still found.
        const bool bondSelected =
            std::any_of(a->bonds.begin(), a->bonds.end(), [&](SVBond* bond) { return IsSelected(selection, bond); });
        if (bondSelected) continue;
        for (SVObject* otherObject : selection->SelectedAtoms()) {
            auto* x = dynamic_cast<SVAtom*>(otherObject);
            if (x && x != a && Outermost(x) == Outermost(a) && Within(a, x, t)) {
                state.join = 1;
                return;
            }
        }
    }
}

// Called with a document and a selection that has members, after Menus_Update has greyed the
// menus. It enables broadly first and takes items away later, so the order of the blocks matters:
// the flip, rotate and scale items are enabled before the single-object rules grey them.
void UpdateSelectionItems(Document* document, SvSelection* selection) {
    PassState& state = MenuPassState();
    // Keeps Menus_Update from clearing the check marks of the Color menu at the end of the pass.
    state.colorMarks = 1;
    SVDrawing* drawing = document->CurrentDrawing();
    Menu* object = Menus_Get(kMenuObject);
    Menu* structure = Menus_Get(kMenuStructure);
    EnableDialogCommand(object, 224);
    if (!selection->IsEverything()) {
        Menu_EnableItem(object, 236);
        Menu_EnableItem(object, 237);
    }
    for (uint16_t id : {229, 242, 238, 239})
        Menu_EnableItem(object, id);
    EnableDialogCommand(object, 243);
    Menu_EnableAll(Menus_Get(kMenuAddFrame));

    const SVObjectSet& all = selection->AllMembers();
    // Fragments come with their selected atoms; they are not objects of their own here.
    std::vector<SVObject*> objects;
    for (SVObject* member : all)
        if (!member->IsFragment() || member->IsGroup()) objects.push_back(member);
    // When the members are nothing but plain fragments n is 0; then, as for several objects around
    // a single labelled atom, neither branch below runs and the items enabled above keep their
    // state.
    const size_t n = objects.size();
    if (n > 1 && !selection->SingleLabeledAtom()) {
        // The count is of top-level objects, not of members, so a group's parts do not add to it.
        // Two allow the Align menu and item 233; Distribute needs a third, because with two there
        // is no gap to even out.
        const int32_t u = selection->TopLevelCount();
        if (u > 1) {
            Menu_EnableAll(Menus_Get(kMenuAlign));
            Menu_EnableItem(object, 233);
            if (u > 2) Menu_EnableAll(Menus_Get(kMenuDistribute));
        }
    } else if (n == 1) {
        const SVObject* only = objects.front();
        // An atom is neither flipped, rotated nor scaled on its own.
        const bool atom = only->Kind() == SVObjectKind::Atom;
        if (atom || !only->CanFlip()) {
            Menu_DisableItem(object, 238);
            Menu_DisableItem(object, 239);
        }
        if (atom || !only->CanRotate()) Menu_DisableItem(object, 242);
        if (atom || !only->CanScale()) Menu_DisableItem(object, 243);
    }

    const SVObjectSet& atoms = selection->SelectedAtoms();
    const SVObjectSet& bonds = selection->SelectedBonds();
    // One atom that is neither a connection point nor an attachment point is enough for Atom
    // Properties; the rest of the selection does not matter.
    for (SVObject* a : atoms) {
        const auto* atom = dynamic_cast<const SVAtom*>(a);
        if (atom && atom->nodeType != NodeType::ConnectionPoint && atom->nodeType != NodeType::AttachmentPoint) {
            EnableDialogCommand(structure, 352);
            break;
        }
    }
    for (SVObject* b : bonds) {
        const auto* bond = dynamic_cast<const SVBond*>(b);
        // For Bond Properties both ends of the same bond must be ordinary atoms; a missing end
        // fails the test as well.
        auto plain = [](const SVAtom* atom) {
            return atom && atom->nodeType != NodeType::ConnectionPoint && atom->nodeType != NodeType::AttachmentPoint;
        };
        if (bond && plain(bond->atom1) && plain(bond->atom2)) {
            EnableDialogCommand(structure, 353);
            break;
        }
    }

    for (SVObject* g : selection->SelectedArrows()) {
        const auto* graphic = dynamic_cast<const SVArrow*>(g);
        if (graphic && (graphic->Flags() & GraphicFlag::AnyBracket)) {
            EnableDialogCommand(structure, 354);
            break;
        }
    }

    if (!atoms.empty()) {
        Menu_EnableAll(Menus_Get(kMenuCopyAs));
        Menu_EnableItem(Menus_Get(kMenuEdit), 58);
        for (uint16_t id : {355, 356, 359, 360, 361})
            Menu_EnableItem(structure, id);
        // Without the service item 362 stays grey. The test of the kind must come before the
        // number is asked for, since the static_cast relies on it.
        if (auto number = MenuState_Services().atomMapNumber)
            for (SVObject* a : atoms)
                if (a->Kind() == SVObjectKind::Atom && number(*static_cast<const SVAtom*>(a)) > 0) {
                    Menu_EnableItem(structure, 362);
                    break;
                }
        // Gathers the distinct values of the two stereo settings over the selected atoms and
        // bonds, so the set ends with one or two entries. One gives a plain check mark or none;
        // two, such as an atom that shows the mark and a bond that does not, give the mixed mark.
        // This replaces the mark that UpdateDocumentItems took from the document's own setting.
        std::set<bool> values;
        for (SVObject* a : atoms)
            values.insert(a->GetSetting(kShowStereoAtoms).intValue != 0);
        for (SVObject* b : bonds)
            values.insert(b->GetSetting(kShowStereoBonds).intValue != 0);
        if (values.size() < 2)
            Menu_CheckItem(object, 228, values.size() == 1 && *values.begin());
        else
            Menu_SetItemMark(object, 228, kMarkMixed);
        if (selection->CountOrderFourBonds() == 0 && AskService(MenuState_Services().namingAvailable)) {
            Menu_EnableItem(structure, 366);
            Menu_EnableItem(structure, 367);
        }
        if (!AnyAtomWithNodeType(atoms, {NodeType::ConnectionPoint, NodeType::AttachmentPoint})) {
            Menu_EnableItem(structure, 368);
            Menu_EnableItem(structure, 369);
        }
    }

    const NicknameCondition nickname = ComputeNickname(selection);
    // Since the condition fails above two connecting bonds, the item is available for one or two.
    // A selection with none, such as a whole molecule, leaves it grey.
    Menu_SetItemEnabled(structure, 364, !atoms.empty() && nickname.holds && nickname.connecting > 0);
    Menu_SetItemEnabled(structure, 358, ContractLabelAllowed(selection, drawing));

    const int32_t cut = CountCutBonds(selection);
    // With one or two bonds cut by the edge of the selection, item 238 takes another text and 239
    // is greyed. This reads the state of 238, so it must follow the CanFlip test above. The else
    // branch is needed because a menu text stays from pass to pass and has to be set back.
    if ((cut == 1 || cut == 2) && Menu_IsItemEnabled(object, 238)) {
        Menu_DisableItem(object, 239);
        Menu_SetItemText(object, 238, Str(kStrFlipSelection));
    } else {
        Menu_SetItemText(object, 238, Str(kStrFlipHorizontal));
    }

    // Ungrouping is possible when a member is itself a group, or lies directly in one, that is not
    // flagged. Flagged groups are passed over in both tests.
    bool ungroup = false;
    for (SVObject* member : all) {
        if (member->IsGroup() && !member->IsFlaggedGroup()) ungroup = true;
        SVObject* parent = member->GetParentGroup();
        if (parent && !parent->IsFlaggedGroup()) ungroup = true;
    }
    Menu_SetItemEnabled(object, 234, ungroup);
    // This popup is not among the menus that Menus_Update greys at the start, so the item has to
    // be set both ways here.
    Menu_SetItemEnabled(Menus_Get(kMenuGroupPopup), 234, ungroup);

    for (SVObject* a : atoms)
        if (SVAtom::HasLabelText(dynamic_cast<const SVAtom*>(a))) {
            Menu_EnableItem(structure, 357);
            break;
        }
    if (auto assignment = MenuState_Services().spectrumAssignmentText) {
        // The answer is the number of the string for the item; 0 greys the item and leaves its old
        // text.
        const int16_t text = assignment(selection);
        Menu_SetItemEnabled(structure, 363, text != 0);
        if (text != 0) Menu_SetItemText(structure, 363, Str(text));
    }
    FindJoin(selection, drawing);
}

// --- 5. Document items -------------------------------------------------------------------------------

int32_t ColorCount(Document* document) {
    if (auto query = MenuState_Services().colorCount) return query(document);
    VwPort* port = document->Port();
    return port && port->palette && port->palette->table ? ColorTable_GetCount(port->palette->table) : 0;
}

// False leaves the item's colour as it was. The service gives three 16-bit parts in the order red,
// green, blue; without it the colour table of the document's port is read.
bool ColorEntry(Document* document, int32_t index, RGBColor& out) {
    if (auto query = MenuState_Services().colorEntry) {
        uint16_t rgb[3] = {};
        if (!query(document, index, rgb)) return false;
        out = RGBColor{rgb[0], rgb[1], rgb[2]};
        return true;
    }
    VwPort* port = document->Port();
    if (!port || !port->palette || !port->palette->table) return false;
    ColorTable_GetEntry(port->palette->table, index, out);
    return true;
}

int32_t PixelDepth(Document* document) {
    if (auto query = MenuState_Services().pixelDepth) return query(document);
    VwPort* port = document->Port();
    return port ? port->GetDepth() : 0;
}


// The item after "Insert Object...": the verbs of the one selected embedded object, through the
// OLE user-interface library, or its grey "Object" item when no such object is selected (the
// resource's placeholder text is never shown). Remade only when the object changes.
void UpdateObjectVerbs(Document* document) {
    // The value 1 is neither null nor the address of an item, so the first call always differs
    // from it and builds the menu item. The pointer is just compared, never followed.
    static SVOleClientItem* shown = reinterpret_cast<SVOleClientItem*>(1); // not yet made
    SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
    SVOleClientItem* item = nullptr;
    if (selection && selection->Members().size() == 1)
        item = dynamic_cast<SVOleClientItem*>(*selection->Members().begin());
    Menu* edit = Menus_Get(kMenuEdit);
    const int32_t insertObject = Menu_FindItemByCommand(edit, 64);
    if (!edit || !edit->handle || insertObject == 0) return;
    // True when the text begins with '<', which marks the resource's own item. It forces a rebuild
    // even for the same object, as after the menus were made anew.
    const bool placeholder = Menu_GetItemText(edit, kCmdFirstObjectVerb).rfind('<', 0) == 0;
    if (item == shown && !placeholder) return;
    shown = item;
    HMENU verbs = nullptr;
    // The library counts positions from 0 and Menu_FindItemByCommand from 1, so the number found
    // for command 64 is already the position of the item after it.
    OleUIAddVerbMenuA(item ? item->Object() : nullptr, nullptr, edit->handle, static_cast<UINT>(insertObject),
                      kCmdFirstObjectVerb, kCmdLastObjectVerb, FALSE, 0, &verbs);
}

// One handler serves all dynamic items and finds the colour from the item's position at the moment
// of the choice: the first item gives index 3, the second 4.
void ApplyColorItem(Document* document, CommandId id) {
    const int32_t position = Menu_FindItemByCommand(Menus_Get(kMenuColor), id);
    if (position > 0 && g_colorCallback) g_colorCallback(document, static_cast<int16_t>(position + 2));
}

void UpdateColorItems(Document* document) {
    Menu* color = Menus_Get(kMenuColor);
    const int32_t n = ColorCount(document);
    if (!color || PixelDepth(document) <= 1 || n <= 0) return;
    // The first three colours of the table get no item: 11 colours want 8 items. The menu's last
    // item is not a colour of the table, hence the count less one in both loops.
    const int32_t wanted = std::max(0, n - 3);
    while (Menu_CountItems(color) - 1 < wanted) {
        // Each added item needs a command id of its own; when none is left the menu stays shorter
        // than wanted instead of the loop running on.
        const uint16_t id = Menu_AllocCommandId();
        if (id == 0) break;
        Menu_InsertItem(color, "X", id, Menu_CountItems(color));
        (new VoidCommandHandlerDocCmd(id, ApplyColorItem))->SetOwned(true);
    }
    while (Menu_CountItems(color) - 1 > wanted) {
        const int32_t position = Menu_CountItems(color) - 1;
        const uint16_t id = Menu_GetItemCommand(color, position);
        if (id < 4096) break; // the resource's own item stays
        // The id is given back last, after the item and the handler are gone, so that it cannot be
        // handed out again while either still uses it.
        Menu_DeleteItem(color, id);
        CommandHandler_Unregister(id);
        Menu_FreeCommandId(id);
    }
    const int32_t m = Menu_CountItems(color) - 1;
    Menu_SetItemEnabled(color, kColorOther, m <= 20);
    // Item k shows entry n - m + k - 1. With 11 colours and 8 items the first item shows entry 3
    // and the last entry 10, the same indexes ApplyColorItem passes on.
    for (int32_t k = 1; k <= m; ++k) {
        RGBColor entry{};
        if (ColorEntry(document, n - m + k - 1, entry)) Menu_SetItemColor(color, Menu_GetItemCommand(color, k), entry);
    }
}

// Items 68 to 73 are in the Edit menu just while the document has a grid of drawings. Whether 68
// is present tells which state the menu is in, so a pass without a change neither adds nor removes
// anything.
void UpdateTableItems(Document* document) {
    Menu* edit = Menus_Get(kMenuEdit);
    const int32_t rows = TemplateRows(document);
    const bool grid = rows > 0;
    const bool present = Menu_FindItemByCommand(edit, 68) > 0;
    PassState& state = MenuPassState();
    if (present && !grid) {
        // The texts must be read before the items go, as they are what the items are made from
        // when a grid appears again.
        for (int i = 0; i < 6; ++i)
            state.tableTexts[i] = Menu_GetItemText(edit, static_cast<uint16_t>(68 + i));
        // The separator is found by its place just before item 68, so it has to be deleted while
        // that item still exists.
        const int32_t at = Menu_FindItemByCommand(edit, 68);
        if (at > 1 && Menu_IsSeparator(edit, at - 1)) Menu_DeleteItemAt(edit, at - 1);
        for (uint16_t id = 68; id <= 73; ++id)
            Menu_DeleteItem(edit, id);
    } else if (!present && grid) {
        Menu_InsertItem(edit, "-", 0, 0);
        for (int i = 0; i < 6; ++i)
            Menu_InsertItem(edit, state.tableTexts[i], static_cast<uint16_t>(68 + i), 0);
    }
    if (grid) {
        for (uint16_t id = 68; id <= 73; ++id)
            Menu_EnableItem(edit, id);
        // Item 72 needs a second row and item 73 a second column: 4 drawings in 4 columns make one
        // row, so 72 is grey and 73 available.
        if (rows <= 1) Menu_DisableItem(edit, 72);
        if (document->Template().columns <= 1) Menu_DisableItem(edit, 73);
    }
}

void UpdateDocumentItems(Document* document) {
    const MenuStateServices& services = MenuState_Services();
    // Leaving here keeps the document's items as grey as Menus_Update made them.
    if (WindowMinimized(document) || FrameUnusable()) return;
    PassState& state = MenuPassState();
    Menu* file = Menus_Get(kMenuFile);
    Menu* edit = Menus_Get(kMenuEdit);
    Menu* object = Menus_Get(kMenuObject);
    Menu_EnableAll(Menus_Get(kMenuApplyObjectSettings));
    Menu_EnableAll(Menus_Get(kMenuApplyDocumentSettings));

    const int32_t storage = Document_GetStorageState(document);
    const bool modified = document->IsModified();
    // A changed document without objects that was never saved as a drawing holds nothing but
    // settings, so Save is worded as saving a style sheet.
    const bool styleSheet = modified && (storage == kStorageUntitled || storage == kStorageStationery) &&
                            document->CountObjects() == 0;
    // When the service answers true it has dealt with the File menu itself, and the text of item
    // 21 must not be overwritten. Whether the item is enabled is still decided below.
    const bool embedded = services.adjustFileMenu && services.adjustFileMenu(document, file);
    if (!embedded) Menu_SetItemText(file, 21, Str(styleSheet ? kStrSaveStyleSheet : kStrSave));
    if (modified) Menu_EnableItem(file, 21);
    Menu_EnableItem(file, 22);
    if (modified && storage != kStorageUntitled) Menu_EnableItem(file, 23);
    for (uint16_t id : {19, 24, 25})
        Menu_EnableItem(file, id);
    EnableDialogCommand(file, 26);

    SvLassoedOnly* selection = Document_Selection(document);
    const bool editing = document->ActiveText() != nullptr;
    // The count of objects is tested too, so that an empty drawing does not pass for one that is
    // wholly selected.
    const bool everything = selection && selection->IsEverything() && document->CountObjects() > 0;
    if (!everything && !editing && !document->FitsDrawingAreaToContents()) Menu_EnableItem(edit, 54);

    Menu_EnableItem(edit, 63);
    const AppPreferences& prefs = Prefs_App();
    Menu_EnableItem(object, 226);
    Menu_CheckItem(object, 226, prefs.fixedLengths != 0);
    Menu_EnableItem(object, 227);
    Menu_CheckItem(object, 227, prefs.fixedAngles != 0);
    Menu_EnableItem(object, 228);
    // This is the mark for when no atoms are selected; UpdateSelectionItems runs later and puts
    // the selection's own value in its place.
    Menu_CheckItem(object, 228, document->Setting(kShowStereoAtoms).intValue != 0);
    if (services.currentToolType && services.currentToolType() == 8) state.curveState = 1;
    Menu_EnableTitle(Menus_Get(kMenuAlign));
    Menu_EnableTitle(Menus_Get(kMenuDistribute));
    Menu_EnableTitle(Menus_Get(kMenuAddFrame));
    UpdateTableItems(document);

    if (selection && !selection->Members().empty()) {
        UpdateSelectionItems(document, selection);
    } else if (selection && selection->ActiveCurve()) {
        // A curve being edited without a selection: the whole Object menu is offered except 233,
        // 234 and 235, which work on several objects or groups.
        state.colorMarks = 1;
        Menu_EnableAll(object);
        for (uint16_t id : {233, 234, 235})
            Menu_DisableItem(object, id);
    } else {
        if (editing) state.colorMarks = 1;
        Menu_DisableItem(Menus_Get(kMenuApplyObjectSettings), 273);
        Menu_DisableAll(Menus_Get(kMenuApplyObjectSettings));
    }
    UpdateColorItems(document);
    MenuBar_Draw();
}

// --- 7. Repeat -----------------------------------------------------------------------------------

std::string StripForRepeat(std::string w) {
    // Turns an item's text into words for the Repeat item: "Sca&le..." becomes "Scale". Just the
    // dots at the end go, not those inside.
    w.erase(std::remove(w.begin(), w.end(), '&'), w.end());
    while (!w.empty() && w.back() == '.')
        w.pop_back();
    return w;
}

// Must run at the end of the pass, because for 704, 706 and 707 it reads whether items 51, 243 and
// 242 came out enabled. For other commands the flag stays as Menus_SetRepeatEnabled last left it.
void UpdateRepeat(Document* document) {
    PassState& state = MenuPassState();
    Menu* edit = Menus_Get(kMenuEdit);
    Menu* object = Menus_Get(kMenuObject);
    const int32_t last = CommandHandler_LastCommandId();
    switch (last) {
    case 704: state.repeatEnabled = Menu_IsItemEnabled(edit, 51); break;
    case 705: {
        SvLassoedOnly* selection = document ? Document_Selection(document) : nullptr;
        state.repeatEnabled = selection && !selection->Members().empty();
        break;
    }
    case 706: state.repeatEnabled = Menu_IsItemEnabled(object, 243); break;
    case 707: state.repeatEnabled = Menu_IsItemEnabled(object, 242); break;
    default: break;
    }
    std::string text = Str(kStrRepeat);
    // Made before the command's name is added to text, so it can replace the whole text when the
    // name turns out empty.
    const std::string unavailable = text + Str(kStrNotAvailable);
    if (state.repeatEnabled && last > 0 && CommandHandler_IsRegistered(static_cast<CommandId>(last))) {
        std::string w = state.repeatPrefix;
        if (last == 706) w = Menu_GetItemText(object, 243);
        else if (last == 707) w = Menu_GetItemText(object, 242);
        else if (last == 705) w = "Move";
        else if (last == 704) w = Menu_GetItemText(edit, 51);
        else if (last == 304 || last == 305)
            w = Menu_GetTitle(Menus_Get(kMenuDistribute));
        else if (last >= 176 && last <= 181)
            w = Menu_GetTitle(Menus_Get(kMenuAlign));
        // Outside 704 to 707, w so far is just a lead-in, the stored prefix or the title of the
        // Align or Distribute menu, and the command's own item text follows it. After command 176
        // the text is therefore the repeat string, the Align title, a blank and the text of item
        // 176. For 704 to 707, w is already the whole name.
        if (last < 704 || last > 707) {
            if (!w.empty()) text += w + " ";
            const CommandId id = static_cast<CommandId>(last);
            w = Menu_GetItemText(Menu_FindByCommand(id), id);
        }
        w = StripForRepeat(w);
        text += w;
        if (!w.empty())
            Menu_EnableItem(edit, kCmdRepeat);
        else
            text = unavailable;
    } else {
        text = unavailable;
    }
    Menu_SetItemText(edit, kCmdRepeat, text);
}

// Text being edited, a selected text object or a selected atom with a label each make the Font,
// Style and Size menus available. Active text is tested before the selection, so it counts even
// when there is no selection.
bool TextSelected(Document* document) {
    if (!document) return false;
    SvLassoedOnly* selection = Document_Selection(document);
    if (document->ActiveText()) return true;
    if (!selection) return false;
    if (!selection->Members().empty() && !selection->SelectedTexts().empty()) return true;
    for (SVObject* a : selection->SelectedAtoms())
        if (SVAtom::HasLabelText(dynamic_cast<const SVAtom*>(a))) return true;
    return false;
}

} // namespace

void Menus_SetColorItemCallback(ColorItemCallback callback) {
    g_colorCallback = callback;
}

Document* Menus_FrontDocument() {
    return PassFrontDocument();
}

void Menus_SetRepeatPrefix(const std::string& prefix) {
    // Menus_RepeatPrefix hands out a reference to the stored string, so a caller may pass that
    // same string back; nothing is copied then.
    if (&prefix != &MenuPassState().repeatPrefix) MenuPassState().repeatPrefix = prefix;
}

const std::string& Menus_RepeatPrefix() {
    return MenuPassState().repeatPrefix;
}

// Answers the new value, not the one it replaced. UpdateRepeat works the flag out afresh when the
// last command is one of 704 to 707.
uint8_t Menus_SetRepeatEnabled(uint8_t enabled) {
    MenuPassState().repeatEnabled = enabled;
    return enabled;
}

uint8_t Menus_RepeatEnabled() {
    return MenuPassState().repeatEnabled;
}

void Menus_ResetState() {
    MenuPassState() = PassState{};
    Menus_Invalidate();
}

std::string Menus_NewDocumentItemText(const std::string& stationeryName) {
    const std::string plain = Str(kStrNewDocument);
    if (stationeryName.empty()) return plain;
    VwStringList list;
    Rsrc_GetStringList(list, kListStationeryPrefixes);
    std::vector<std::string> entries;
    // The list is numbered from 1 and ends at its first empty string, so the entries kept here are
    // never empty and back() may be called on them.
    for (int16_t i = 1;; ++i) {
        std::string entry;
        Rsrc_GetIndString(entry, kListStationeryPrefixes, i);
        if (entry.empty()) break;
        entries.push_back(entry);
    }
    auto startsWith = [](const std::string& text, const std::string& prefix) {
        if (text.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
                return false;
        return true;
    };
    bool match = false;
    for (const std::string& entry : entries) {
        // A prefix that ends in a blank also matches a file name with an underscore there, in any
        // letter case: the entry "New " fits "new_letter.svx".
        std::string underscored = entry;
        if (!underscored.empty() && underscored.back() == ' ') underscored.back() = '_';
        if (startsWith(stationeryName, entry) || (entry.back() == ' ' && startsWith(stationeryName, underscored)))
            match = true;
    }
    std::string text = stationeryName;
    // A name with none of the prefixes gets the first one in front: with "New " first in the list,
    // "Letter.svx" becomes "New Letter.svx", and the cut at the last dot below leaves "New
    // Letter".
    if (!match && !entries.empty()) {
        std::string first = entries.front();
        if (!first.empty() && first.back() == '_') first.back() = ' ';
        text = first + stationeryName;
    }
    const size_t amp = plain.find('&');
    if (amp != std::string::npos && amp + 1 < plain.size()) {
        // The mnemonic of the plain text is carried over to the same letter in the new text. If
        // the plain text marks 'w', "New Letter" has it at index 2 and becomes "Ne&w Letter".
        const int letter = std::tolower(static_cast<unsigned char>(plain[amp + 1]));
        size_t at = std::string::npos;
        for (size_t i = 0; i < text.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) == letter) {
                at = i;
                break;
            }
        if (at == std::string::npos) {
            if (text.size() > 1) text += '&';
        } else if (at >= 2) {
            text.insert(at, 1, '&');
        }
    }
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) text.erase(dot);
    return text;
}

void Menus_SetUndoItemText(Document* document, int16_t stringId, uint16_t commandId, int32_t actionCode) {
    std::string text = Str(stringId);
    // The name of the action is added just for the front document; without a document, or for
    // another one, the item shows the bare string.
    if (document && document == PassFrontDocument()) {
        const char* name = UndoCode_Name(actionCode);
        text += " ";
        text += name ? name : "";
    }
    Menu_SetItemText(Menus_Get(kMenuEdit), commandId, text);
}

void Menus_Update(Document* document) {
    PassState& state = MenuPassState();
    if (Menus_IsCurrent()) return;
    // Returning before the mark below leaves the menus stale, so the first call after they are
    // made does the full pass.
    if (!Menus_Get(kMenuFile)) return; // no menus yet
    Menus_MarkCurrent();
    // These are the findings of a single pass; left standing, a join found for an earlier
    // selection would keep item 235 available.
    state.curveState = state.openCurve = state.join = state.colorMarks = 0;

    // Everything in these menus starts grey and the steps below enable what applies, so they must
    // all come after this loop. Font, Style and Size are missing from the list because they are
    // set both ways further down.
    for (int16_t id : {kMenuFile, kMenuEdit, kMenuView, kMenuObject, kMenuStructure, kMenuText, kMenuAlign,
                       kMenuDistribute, kMenuAddFrame, kMenuCopyAs, kMenuPasteSpecial, kMenuCurves,
                       kMenuApplyObjectSettings, kMenuApplyDocumentSettings})
        Menu_DisableAll(Menus_Get(id));
    AddIns_UpdateMenus();
    Extensions_UpdateMenus();
    Menus_UpdateFolderMenus(document);
    UpdateFileItems();
    UpdateClipboardItems(document);
    UpdateViewItems(document);
    if (document) UpdateDocumentItems(document);
    if (auto curves = MenuState_Services().updateCurvesMenu) curves(document);
    // state.join comes from FindJoin, which runs within UpdateDocumentItems, so this has to stand
    // after that call.
    if (state.join) Menu_EnableItem(Menus_Get(kMenuObject), 235);
    const bool textSelected = TextSelected(document);
    Menus_UpdateTextItems(document);

    int32_t undoCode = kActionNotAvailable, redoCode = kActionNotAvailable;
    Menu* edit = Menus_Get(kMenuEdit);
    if (document && document == PassFrontDocument()) {
        if (document->CanUndo()) {
            undoCode = document->UndoCode();
            if (undoCode != kActionNotAvailable) Menu_EnableItem(edit, 48);
        }
        if (document->CanRedo()) {
            redoCode = document->RedoCode();
            if (redoCode != kActionNotAvailable) {
                Menu_EnableItem(edit, 49);
                // While something can be redone there is no command to repeat: with the id at 0,
                // UpdateRepeat below shows the text for not available.
                CommandHandler_SetLastCommandId(0);
            }
        }
        EnableDialogCommand(edit, 64);
        // Items 59 to 62 are not in every Edit menu; finding 59 stands for the group of four.
        if (Menu_FindItemByCommand(edit, 59))
            for (uint16_t id : {59, 60, 61, 62})
                Menu_EnableItem(edit, id);
    }
    // A document that is not the front one is passed as null, which brings back the grey item
    // without verbs.
    UpdateObjectVerbs(document == PassFrontDocument() ? document : nullptr);
    Menus_SetUndoItemText(document, kStrUndo, 48, undoCode);
    Menus_SetUndoItemText(document, kStrRedo, 49, redoCode);

    // With no selection, active curve or text being edited there is no current colour to show, so
    // the marks of an earlier pass are removed. The loop stops before the menu's last item.
    if (!state.colorMarks) {
        Menu* color = Menus_Get(kMenuColor);
        for (int32_t i = 1; i < Menu_CountItems(color); ++i)
            Menu_SetItemMark(color, Menu_GetItemCommand(color, i), kMarkNone);
    }
    for (int16_t id : {kMenuFont, kMenuStyle, kMenuSize}) {
        if (textSelected)
            Menu_EnableAll(Menus_Get(id));
        else
            Menu_DisableAll(Menus_Get(id));
    }
    UpdateRepeat(document);
}
