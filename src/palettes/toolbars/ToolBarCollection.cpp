// Palette collections: which palettes a frame window has, showing and hiding them, placement
// sets, the palette menu commands and their check marks, and the start and end of the program's
// palettes.
#include "palettes/toolbars/ToolBarCollection.h"
#include "palettes/toolbars/NalvexToolBar.h"
#include "analysis/PropertyInterfaceBinding.h"
#include "palettes/toolbars/AnalysisToolBar.h"
#include "palettes/toolbars/ColorBar.h"
#include "palettes/toolbars/GeneralCommandsToolBar.h"
#include "palettes/toolbars/InfoToolBar.h"
#include "palettes/toolbars/ObjectCommandsToolBar.h"
#include "palettes/toolbars/StyleToolBar.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "palettes/templates/GridToolBar.h"
#include "palettes/toolbars/MainToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"
#include "app/CommandRegistry.h"
#include "palettes/toolbars/ToolSubPalettes.h"
#include "app/ToolState.h"
#include "settings/Preferences.h"
#include "app/FrameState.h"
#include "app/DocumentBinding.h"
#include "app/FrameWindowServices.h"
#include "app/MenuAccess.h"

namespace {

// Holds the palettes of each frame window in a process-wide map that owns the collections, and
// drives them as sets. The first show of the main frame builds its collection and loads the
// "Application" placement set; container frames get theirs on first use and work with "InPlace".
// Hiding a collection keeps visibility, floating state and the current tools in the collection, so
// that a later show can put them back. Single palettes are toggled through the same placement
// sets, after which the menu check marks are refreshed. At the end placements must be saved before
// the collections are destroyed, because they are read from the live palettes.
std::map<HWND, std::unique_ptr<ToolBarCollection>>& Collections() {
    static std::map<HWND, std::unique_ptr<ToolBarCollection>> map;
    return map;
}

// Null when there is no frame port. No collection is entered under a null handle, so looking that
// result up finds none.
HWND MainFrameWindow() {
    VwPort* frame = App_FramePort();
    return frame ? frame->window : nullptr;
}

// The frame whose collection shows the tools: the container's frame while a document is active
// in place, else the program's main frame.
ToolBarCollection* HostingCollection() {
    HWND host = App_InPlaceFrameWindow() ? App_InPlaceFrameWindow() : MainFrameWindow();
    return Palettes_ForWindow(host);
}

// Depth of a palette: the number of palettes it is nested in.
int32_t Depth(VwToolBar* palette) {
    // A palette without an owner has depth 0; one inside a palette that itself has an owner has
    // depth 2. LoadPlacements sorts by this number.
    int32_t depth = 0;
    for (VwToolBar* owner = palette->Owner(); owner; owner = owner->Owner())
        ++depth;
    return depth;
}

// Whether the first top-level window lies above the second.
bool Above(HWND upper, HWND lower) {
    // GW_HWNDPREV steps towards the top of the window order, so the walk visits just the windows
    // over the lower one. A window is not above itself.
    for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (w == upper) return true;
    return false;
}

} // namespace

// --- A collection ------------------------------------------------------------------------------------------

ToolBarCollection::~ToolBarCollection() {
    // Palettes_DestroyAll calls Destroy itself before the object goes; this second call then finds
    // no palettes and returns early.
    Destroy();
}

void ToolBarCollection::HandContext(AppDialog* palette) {
    palette->SetCollectionContext(nullptr, frame_, client_, statusBar_);
}

// Entering the palette in palettes_ hands over ownership: Destroy deletes the map's keys. The
// record is a separate copy from the palette's default placement, so the later changes of
// DefaultPlacement().floating do not reach it.
void ToolBarCollection::Register(AppDialog* palette, bool shown, int16_t h, int16_t v) {
    PalettePlacement record;
    record.visible = shown ? 1 : 0;
    record.h = h;
    record.v = v;
    palette->DefaultPlacement().visible = record.visible;
    palette->DefaultPlacement().h = h;
    palette->DefaultPlacement().v = v;
    palettes_[palette] = record;
    HandContext(palette);
}

// Meant for a fresh collection, once. Order matters: the context comes before the palettes, since
// Register hands it on, and the main and style palettes come before the pop-ups attached to them.
// It leaves the collection counted as hidden; LoadPlacements or Show(true) does the showing.
void ToolBarCollection::Build(void* inPlace, HWND frame, HWND client, HWND statusBar) {
    inPlace_ = inPlace ? 1 : 0;
    SetContext(inPlace, frame, client, statusBar);
    const ToolStateRecord& tool = ToolState();
    // Saved here so that a Show(true) with no hide before it writes back the tools in effect now,
    // not zeros.
    savedType_ = tool.type;
    savedLastType_ = tool.lastType;
    savedSubtype_ = tool.subtype;
    savedLastSubtype_ = tool.lastSubtype;

    main_ = new MainToolBar(this);
    main_->SetUp(kMainToolBarFirst, kMainToolBarLast, "Tools", 82, false);
    Register(main_, true, 90, 30);
    main_->DefaultPlacement().floating = 0; // docked

    auto* object = new ObjectCommandsToolBar(this);
    object->SetUp();
    Register(object, false, -100, -100);
    auto* general = new GeneralCommandsToolBar(this);
    general->SetUp();
    Register(general, false, 0, 100);

    // Each sub-palette exists twice: a pop-up attached to its item of the main palette, and a
    // torn-off copy registered as a palette of its own. The pop-up is not in palettes_, so
    // placement sets and Show reach the copy alone. Finally the pop-up learns which palette is its
    // copy.
    for (int32_t n = 0; n < kSubPaletteCount; ++n) {
        ToolSubPalette* popUp = SubPalette_Make(n, this);
        popUp->SetUpAs(true);
        main_->AttachSubDialog(popUp->Kind().mainItem, popUp, true);
        ToolSubPalette* tornOff = SubPalette_Make(n, this);
        tornOff->SetUpAs(false);
        Register(tornOff, false, -100, -100);
        popUp->SetTornOffCopy(tornOff);
    }
    // The colours follow the same pattern as the sub-palettes, except that their pop-up hangs on
    // an item of the style palette, which therefore has to be set up before the attachment.
    auto* colourPopUp = new ColorBar(this, true);
    auto* colours = new ColorBar(this, false);
    colours->EnsureInitialized();
    Register(colours, false, -100, -100);
    colourPopUp->SetTornOffCopy(colours);
    auto* style = new StyleToolBar(this);
    style->SetUp();
    style->AttachSubDialog(kStyleColorItem, colourPopUp, true);
    Register(style, true, 50, 100);
    style->DefaultPlacement().floating = 0; // docked

    auto* analysis = new AnalysisToolBar(this);
    analysis->SetUp(0, -1, "Analysis", kAnalysisToolBarCommand, false);
    Register(analysis, false, 300, 60);
    // The chemical properties palette only while the property request interface is bound.
    if (EnsurePropertyInterface()) {
        auto* properties = new NalvexToolBar(this);
        properties->SetUp(0, -1, "Chemical Properties", kCmdShowChemicalProperties, false);
        Register(properties, false, 300, 120);
    }
    auto* info = new InfoToolBar(this);
    info->SetUp(0, -1, "Info", kInfoToolBarCommand, false);
    Register(info, false, 300, 200);
    shown_ = 0;
    Palettes_UpdateMenuChecks(nullptr);
}

// Also serves to point an existing collection at a new in-place object: palettes registered
// earlier get the new windows at once, later ones receive them in Register.
void ToolBarCollection::SetContext(void* inPlace, HWND frame, HWND client, HWND statusBar) {
    inPlaceObject_ = inPlace;
    frame_ = frame;
    client_ = client;
    statusBar_ = statusBar;
    for (auto& [palette, record] : palettes_)
        HandContext(palette);
}

void ToolBarCollection::Show(bool show, bool park) {
    // A repeated call must do nothing. A second hide would read the palettes just hidden, record
    // them as not visible and replace the saved tools, and the next show would bring back the
    // wrong state.
    if ((shown_ != 0) == show) return;
    shown_ = show ? 1 : 0;
    for (auto& [palette, record] : palettes_) {
        if (!show) {
            // Both states are read before the parking below, because docking changes the floating
            // state that the next show needs.
            record.visible = palette->IsActive() ? 1 : 0;
            record.floating = palette->IsFloating() ? 1 : 0;
            // Parking docks a visible floating palette so that it passes the test below and gets
            // hidden. Its record still says floating, so the next show makes it visible and floats
            // it again.
            if (park && record.visible && record.floating) palette->Dock(0, 100, 100);
        }
        // Without parking, a floating palette is left as it is here, and the caller has to hide
        // it, as Palettes_ShowInContainer does.
        if (palette->IsFloating()) continue;
        if (show) {
            palette->Show(record.visible != 0);
            if (record.visible && record.floating) palette->Float(true);
        } else {
            palette->Show(false);
        }
    }
    // The tool state is shared by all collections. Each collection keeps its own copy while
    // hidden: a show writes it back, a hide takes it.
    ToolStateRecord& tool = ToolState();
    if (show) {
        tool.type = savedType_;
        tool.lastType = savedLastType_;
        tool.subtype = savedSubtype_;
        tool.lastSubtype = savedLastSubtype_;
    } else {
        savedType_ = tool.type;
        savedLastType_ = tool.lastType;
        savedSubtype_ = tool.subtype;
        savedLastSubtype_ = tool.lastSubtype;
    }
}

void ToolBarCollection::LoadPlacements(const char* set) {
    struct Entry {
        AppDialog* palette;
        PalettePlacement record;
        int32_t depth;
    };
    // All placements are read before the first one is restored, so restoring a palette cannot
    // alter what is read for another.
    std::vector<Entry> entries;
    for (auto& [palette, record] : palettes_) {
        Entry e{palette, {}, Depth(palette)};
        palette->ReadPlacement(set, e.record);
        entries.push_back(e);
    }
    // Deeper palettes come first: depths 0, 2, 1 are restored as 2, 1, 0, a nested palette before
    // the one that holds it. The passes below put palettes stored as hidden ahead of the visible
    // ones, with the depth order kept inside each pass.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
    for (bool visiblePass : {false, true})
        for (Entry& e : entries)
            if ((e.record.visible != 0) == visiblePass) e.palette->RestorePlacement(set, e.record);
    if (main_) {
        // If the chosen tool item has a sub-palette, its current value is sent through ItemChanged
        // again, as if picked there. The value -1 means there is none to send.
        const int32_t chosen = main_->ChosenItem();
        if (auto* sub = dynamic_cast<AppDialog*>(main_->GetSubDialog(chosen))) {
            const int32_t value = main_->GetSubPaletteValue(sub);
            if (value != -1) sub->ItemChanged(value);
        }
    }
    // Set directly and not through Show(true), which would also replace the current tools with the
    // saved ones. The records in palettes_ are not updated here; the next hide fills them.
    shown_ = 1;
    Palettes_UpdateMenuChecks(nullptr);
}

void ToolBarCollection::SavePlacements(const char* set) {
    // While shown, the palettes themselves tell their state. While hidden they may be parked in a
    // dock, so the records taken by Show(false) are used instead, and saving works in both states.
    for (auto& [palette, record] : palettes_) {
        const bool visible = shown_ ? palette->IsActive() : record.visible != 0;
        const bool floating = shown_ ? palette->IsFloating() : record.floating != 0;
        palette->SavePlacement(set, visible, floating);
    }
}

void ToolBarCollection::Destroy() {
    // An empty source list removes all template palettes and releases their command ids; the null
    // menu leaves the menu itself untouched.
    RebuildTemplatePalettes(nullptr, {});
    if (palettes_.empty() && !main_) return;
    // Floating palettes are docked and hidden before deletion. This does nothing if the collection
    // is already hidden.
    Show(false, true);
    // The main palette is in the map and in main_. Without taking it out here it would be deleted
    // twice.
    if (main_) palettes_.erase(main_);
    for (auto& [palette, record] : palettes_)
        delete palette;
    palettes_.clear();
    delete main_;
    main_ = nullptr;
}

// --- Template palettes ------------------------------------------------------------------------------------

void ToolBarCollection::RebuildTemplatePalettes(Menu* menu, const std::vector<TemplateSource>& sources) {
    // The old palettes stay alive in this list until the end, so that a source listed again can
    // take its palette back. What is left over is deleted last.
    std::vector<GridToolBar*> earlier;
    for (auto& [command, palette] : templatePalettes_) {
        if (command != 0) {
            // The handler goes before the id is freed, since a freed id may be handed out again
            // for another item.
            CommandHandler_Unregister(command);
            MenuAccess_FreeCommandId(command);
        }
        if (palette) earlier.push_back(palette);
    }
    templatePalettes_.clear();
    if (menu) {
        // The fixed items end at the first separator or empty item.
        int32_t first = 0;
        // Positions count from 1, so 0 means that no end was found and nothing is cut. With three
        // fixed items, a separator at 4 and templates at 5 and 6, first becomes 4 and the items 6,
        // 5 and 4 are deleted, from the end so that the lower positions stay valid.
        for (int32_t position = 1; position <= MenuAccess_CountItems(menu) && first == 0; ++position)
            if (MenuAccess_IsSeparator(menu, position) || MenuAccess_ItemText(menu, MenuAccess_ItemCommandAt(menu, position)).empty())
                first = position;
        if (first > 0)
            while (MenuAccess_CountItems(menu) >= first) MenuAccess_DeleteItemAt(menu, MenuAccess_CountItems(menu));
        if (!sources.empty() && MenuAccess_CountItems(menu) > 0) MenuAccess_InsertItem(menu, "-", 0, 0);
    }
    for (const TemplateSource& source : sources) {
        if (!source.file && !source.document) continue;
        // A source with a document is matched by that document alone, even if it also names a
        // file. The second search compares files for sources that have no document.
        auto reused = std::find_if(earlier.begin(), earlier.end(), [&](GridToolBar* palette) {
            return source.document && palette->TemplateDocument() == source.document;
        });
        if (reused == earlier.end())
            reused = std::find_if(earlier.begin(), earlier.end(), [&](GridToolBar* palette) {
                return !source.document && source.file && palette->TemplateFile() &&
                       palette->TemplateFile()->Equals(*source.file);
            });
        // Ids are fresh on every rebuild, for reused palettes too. A palette with command 0 is
        // still made and kept in the list; it just gets no menu item or toggle command.
        const uint16_t command = menu ? MenuAccess_AllocCommandId() : 0;
        GridToolBar* palette = nullptr;
        if (reused != earlier.end()) {
            palette = *reused;
            // Taken off the list so that the palette is neither deleted below nor given to a
            // second source naming the same document or file.
            earlier.erase(reused);
        } else if (source.document) {
            palette = new GridToolBarFromDocument(this, source.document);
            palette->Create(command);
        } else {
            palette = new GridToolBarFromFile(this, *source.file);
            palette->Create(command);
        }
        palette->SetToggleCommand(command);
        templatePalettes_.emplace_back(command, palette);
        if (!menu || command == 0) continue;
        MenuAccess_InsertItem(menu, palette->PaletteName(), command, 0);
        Palettes_RegisterToggleCommand(command);
    }
    for (GridToolBar* palette : earlier) delete palette;
}

std::vector<GridToolBar*> ToolBarCollection::ListTemplatePalettes() const {
    std::vector<GridToolBar*> list;
    for (const auto& [command, palette] : templatePalettes_)
        if (palette) list.push_back(palette);
    return list;
}

std::vector<GridToolBar*> Palettes_TemplatePalettes(ToolBarCollection* collection) {
    return collection ? collection->ListTemplatePalettes() : std::vector<GridToolBar*>{};
}

// --- The collections of the program --------------------------------------------------------------------------

ToolBarCollection* Palettes_ForWindow(HWND frame) {
    auto found = Collections().find(frame);
    return found == Collections().end() ? nullptr : found->second.get();
}

void Palettes_KeepAboveFrame(HWND frame) {
    ToolBarCollection* collection = Palettes_ForWindow(frame);
    if (!collection) return;
    // Goes through the registered palettes, not the template palettes, which
    // Palettes_RaiseOverFrame finds as windows owned by the frame.
    for (const auto& entry : collection->Palettes()) {
        AppDialog* palette = entry.first;
        HWND window = palette ? palette->FrameWindow() : nullptr;
        if (!window || !palette->IsFloating() || !IsWindowVisible(window) || Above(window, frame)) continue;
        // Just above the frame, so that a dialog over the frame stays over the palette.
        HWND over = GetWindow(frame, GW_HWNDPREV);
        // The window goes directly below the one that was over the frame, or to the top if the
        // frame was first. The neighbour is looked up anew for each palette, since the previous
        // move may have put another palette there.
        SetWindowPos(window, over ? over : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void Palettes_RaiseOverFrame(HWND frame) {
    // Not while a modal dialog holds the frame: it stays in front of the palettes.
    if (!frame || !IsWindowEnabled(frame) || !Palettes_ForWindow(frame)) return;
    // The frame's shown windows (its palettes), the lowest first; the frame's coming forward may
    // have left some of them below it in the system's list as well.
    std::vector<HWND> shown;
    // Collected before any is moved, because moving windows while walking the list would disturb
    // the walk. Raising the lowest first leaves the highest one on top, as before.
    for (HWND w = GetWindow(frame, GW_HWNDLAST); w; w = GetWindow(w, GW_HWNDPREV))
        if (w != frame && IsWindowVisible(w) && GetWindow(w, GW_OWNER) == frame) shown.push_back(w);
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (HWND window : shown) {
        // The screen's stacking follows a window only when it becomes the first of all windows,
        // which a palette under an always-on-top one (a template palette) never does by going to
        // the top of its own band: each passes through the top of the always-on-top band and
        // goes back to its own, a change of place both times.
        const bool onTop = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        SetWindowPos(window, onTop ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, kKeep);
        SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
    }
}

void Palettes_CreateForMainFrame() {
    HWND frame = MainFrameWindow();
    if (!frame || Palettes_ForWindow(frame)) return;
    auto collection = std::make_unique<ToolBarCollection>();
    ToolBarCollection* built = collection.get();
    // In the map before Build runs, so a lookup of this frame during the build finds this
    // collection and does not start another.
    Collections()[frame] = std::move(collection);
    built->Build(nullptr, frame, App_MdiClient(), App_FrameStatusBar());
}

void Palettes_ShowForWindow(HWND window, bool show, bool park, bool useTemporarySet) {
    if (!Palettes_ForWindow(window) && show && window && window == MainFrameWindow()) Palettes_CreateForMainFrame();
    ToolBarCollection* collection = Palettes_ForWindow(window);
    if (!collection) return;
    // The first show goes through the stored set, which makes the palettes visible itself, so the
    // temporary set and Show are passed over.
    if (show && !collection->PlacementLoaded()) {
        collection->LoadPlacements("Application");
        static const struct { int32_t type, subtype; } kOpenTools[] = {{6, 0}, {6, 1}, {3, 1}};
        // Values 1 to 3 pick a row, for example 2 gives type 6, subtype 1. Other values leave the
        // tool as it is.
        const int32_t open = Prefs_App().openTool;
        if (open >= 1 && open <= 3) {
            Document* front = Document_FindByWindow(Wind_Front());
            Document_SetTool(front, kOpenTools[open - 1].type, kOpenTools[open - 1].subtype);
        }
        collection->SetPlacementLoaded();
        return;
    }
    // When showing, Show must come before the load: LoadPlacements marks the collection as shown,
    // and Show(true) would then return without putting the tools back.
    if (useTemporarySet && !show) collection->SavePlacements("temp");
    collection->Show(show, park);
    if (useTemporarySet && show) collection->LoadPlacements("temp");
}

ToolBarCollection* Palettes_ForContainerFrame(HWND frame, void* inPlace) {
    if (!frame) return nullptr;
    auto found = Collections().find(frame);
    if (found != Collections().end()) {
        ToolBarCollection* collection = found->second.get();
        MainToolBar* main = collection->Main();
        // Window handles are reused by the system, so a known handle does not prove that this is
        // the same frame. A main palette window that no longer exists marks the collection as
        // stale.
        if (!main || (main->FrameWindow() && IsWindow(main->FrameWindow()))) {
            collection->SetContext(inPlace, nullptr, frame, nullptr);
            return collection;
        }
        // The palettes' windows were owned by a frame that was destroyed.
        std::unique_ptr<ToolBarCollection> stale = std::move(found->second);
        // Out of the map before it is torn down, so that a lookup meanwhile cannot return a
        // collection being destroyed.
        Collections().erase(found);
        stale->Destroy();
    }
    auto collection = std::make_unique<ToolBarCollection>();
    ToolBarCollection* built = collection.get();
    Collections()[frame] = std::move(collection);
    built->Build(inPlace, nullptr, frame, nullptr);
    // Has to follow Build, which makes docking the default for the main and style palettes, and
    // precede the first LoadPlacements of the new collection.
    for (const auto& entry : built->Palettes()) entry.first->DefaultPlacement().floating = 1;
    return built;
}

void Palettes_ShowInContainer(ToolBarCollection* collection, bool show) {
    if (!collection) return;
    if (show) {
        if (collection->IsShown()) return;
        collection->LoadPlacements("InPlace");
        collection->SetPlacementLoaded();
        return;
    }
    if (!collection->IsShown()) return;
    collection->SavePlacements("InPlace");
    collection->Show(false, false);
    // Floating palettes have no dock to be parked in: they are hidden one by one.
    for (const auto& entry : collection->Palettes())
        if (entry.first->IsActive()) entry.first->Show(false);
}

void Palettes_DestroyAll() {
    // Restarts from the first entry each time, as erasing it ends the iterator. The entry leaves
    // the map before its palettes are destroyed.
    while (!Collections().empty()) {
        auto first = Collections().begin();
        std::unique_ptr<ToolBarCollection> collection = std::move(first->second);
        Collections().erase(first);
        collection->Destroy();
    }
}

void Palettes_TogglePalette(Document*, uint16_t command) {
    // Owner and set belong together: the container's frame goes with "InPlace", the program's own
    // area with "Application".
    HWND owner = App_InPlaceFrameWindow() ? App_InPlaceFrameWindow() : App_MdiClient();
    const char* set = App_InPlaceFrameWindow() ? "InPlace" : "Application";
    VwToolBar* palette = Palette_FindByCommand(owner, command);
    if (!palette) return;
    PalettePlacement record;
    if (palette->IsActive()) {
        palette->SavePlacement(set, true, palette->IsFloating());
        // SavePlacement takes no position, so the record is read back to learn where the palette
        // docks.
        palette->ReadPlacement(set, record);
        palette->Dock(0, record.dockedH, record.dockedV);
        palette->Show(false);
    } else if (!palette->IsFloating()) {
        // Hidden where it was docked: it shows there again. (Restoring the placement would dock
        // it anew, which only a floating palette can, and so set it floating at the area's corner.)
        palette->Show(true);
    } else {
        palette->ReadPlacement(set, record);
        // The stored record may say hidden, so it is overridden before being restored.
        record.visible = 1;
        palette->RestorePlacement(set, record);
        palette->Show(true);
    }
    // Going to the top of the system's list of windows does not bring a palette over the frame
    // on the screen while the frame lies above it there.
    if (palette->IsActive() && !App_InPlaceFrameWindow()) Palettes_RaiseOverFrame(MainFrameWindow());
    Palettes_UpdateMenuChecks(nullptr);
}

void Palettes_UpdateMenuChecks(Document*) {
    HWND owner = App_InPlaceFrameWindow() ? App_InPlaceFrameWindow() : App_MdiClient();
    if (!owner) return;
    for (VwToolBar* palette : Palette_All()) {
        // Palettes of another host window are passed over, so a check mark shows the state in the
        // window now in charge.
        if (!palette->ToggleCommand() || palette->MainAreaWindow() != owner) continue;
        const uint16_t command = static_cast<uint16_t>(palette->ToggleCommand());
        Menu* menu = MenuAccess_ByCommand(command, MainFrameWindow());
        if (!menu) continue;
        if (MenuAccess_ItemPosition(menu, command) == 0) continue;
        MenuAccess_CheckItem(menu, command, palette->IsActive());
    }
}

// --- Start and end ------------------------------------------------------------------------------------------------

void Palettes_StartUp() {
    // Settings access, services and commands are installed before the last call, which builds the
    // palettes and loads their placements.
    ToolBar_SetHost(ToolBarHost{Prefs_GetInt, Prefs_GetBool, Prefs_SetInt, Prefs_SetBool});
    ToolServices& services = Tool_Services();
    services.frontDocument = [] { return Document_FindByWindow(Wind_Front()); };
    services.paletteItemHit = [](int16_t item) {
        // False tells the caller that no palette took the hit, because there is no collection or
        // it has no main palette.
        ToolBarCollection* collection = HostingCollection();
        if (!collection || !collection->Main()) return false;
        collection->Main()->ItemChanged(item);
        return true;
    };
    Palettes_RegisterCommands();
    // The frame lays its main area out beside the docked palettes.
    FrameWindow_Services().isPaletteWindow = [](HWND window) {
        VwToolBar* palette = Palette_FromWindow(window);
        // A floating palette takes no room from the main area, and neither does a hidden one.
        return palette && !palette->IsFloating() && IsWindowVisible(window);
    };
    FrameWindow_Services().paletteCaptionHeight = [] { return 0; };
    Palettes_ShowForWindow(MainFrameWindow(), true, false, false);
}

void Palettes_SavePlacementsNow() {
    if (ToolBarCollection* collection = HostingCollection()) collection->SavePlacements("Application");
}

void Palettes_ShutDown() {
    if (ToolBarCollection* collection = HostingCollection()) collection->SavePlacements("Application");
    Palettes_DestroyAll();
}
