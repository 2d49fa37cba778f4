// The palettes shown for one frame window, and the process-wide map from frame windows to them:
// building a collection, showing and hiding it, placement sets, the menu commands that show and
// hide single palettes and their check marks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "framework/ToolBar.h"
#include "palettes/toolbars/PaletteCommands.h"

class AppDialog;
class Document;
class GridToolBar;
class MainToolBar;
class Menu;
class VwFileSpec;

// A template source: a template file of the items folder, an open template document, or both.
struct TemplateSource {
    const VwFileSpec* file = nullptr;
    Document* document = nullptr;
};

class ToolBarCollection {
public:
    ToolBarCollection() = default;
    ~ToolBarCollection();
    ToolBarCollection(const ToolBarCollection&) = delete;
    ToolBarCollection& operator=(const ToolBarCollection&) = delete;

    void Build(void* inPlace, HWND frame, HWND client, HWND statusBar);
    void Show(bool show, bool park);
    void LoadPlacements(const char* set);
    void SavePlacements(const char* set);
    void SetContext(void* inPlace, HWND frame, HWND client, HWND statusBar);
    void Destroy();

    // Hands the collection's context values to a palette.
    void HandContext(AppDialog* palette);
    MainToolBar* Main() const { return main_; }
    bool IsShown() const { return shown_ != 0; }
    bool PlacementLoaded() const { return placementLoaded_ != 0; }
    void SetPlacementLoaded() { placementLoaded_ = 1; }
    HWND ClientWindow() const { return client_; }
    HWND FrameWindow() const { return frame_; }
    const std::map<AppDialog*, PalettePlacement>& Palettes() const { return palettes_; }

    // Cuts the menu after its fixed items and lists one template palette per source after a
    // separator, each with a fresh command id that shows and hides it; a palette whose document or
    // file is listed again is kept, the others are destroyed.
    void RebuildTemplatePalettes(Menu* menu, const std::vector<TemplateSource>& sources);
    // The template palettes in menu order.
    std::vector<GridToolBar*> ListTemplatePalettes() const;

private:
    void Register(AppDialog* palette, bool shown, int16_t h, int16_t v);

    uint8_t inPlace_ = 0;
    uint8_t shown_ = 0;
    uint8_t placementLoaded_ = 0;
    int32_t savedType_ = 0, savedLastType_ = 0;
    int16_t savedSubtype_ = 0, savedLastSubtype_ = 0;
    void* inPlaceObject_ = nullptr;
    HWND frame_ = nullptr;
    HWND client_ = nullptr;
    HWND statusBar_ = nullptr;
    MainToolBar* main_ = nullptr;
    std::map<AppDialog*, PalettePlacement> palettes_; // owns the palettes
    std::vector<std::pair<uint16_t, GridToolBar*>> templatePalettes_; // owned, by menu command
};

// The collection of a frame window, or none.
ToolBarCollection* Palettes_ForWindow(HWND frame);
void Palettes_CreateForMainFrame();
// Lays the shown floating palettes of the frame's collection over the frame again when the
// frame has come above them (under Wine the frame comes over the windows it owns some time after
// a dialog ends, and at its first show), as Windows keeps owned windows over their owner.
void Palettes_KeepAboveFrame(HWND frame);
// Raises the frame's shown windows above it (its floating palettes, template palettes among
// them) over it one by one, keeping their order, unless a modal dialog holds the frame. Under
// Wine the screen's stacking follows a window only when it becomes the topmost: after a message
// box or a dialog over the frame ends, and at start-up, the frame comes over a palette on the
// screen while the system's list of windows keeps the palette above.
void Palettes_RaiseOverFrame(HWND frame);
void Palettes_ShowForWindow(HWND window, bool show, bool park, bool useTemporarySet);
void Palettes_DestroyAll();
void Palettes_UpdateMenuChecks(Document* document);
// The collection of a container's frame window, made and entered in the map on first use, for a
// drawing active in place there: its palettes float over the container's frame (nothing docks in
// a frame that is not the program's). A collection whose palettes went with an earlier window of
// the same handle is made anew.
ToolBarCollection* Palettes_ForContainerFrame(HWND frame, void* inPlace);
// Shows a container frame's palettes as they were placed when they were last shown there, or
// keeps that placement and hides them all.
void Palettes_ShowInContainer(ToolBarCollection* collection, bool show);

