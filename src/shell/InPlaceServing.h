// In-place activation of a served drawing: when a container activates the drawing with its
// primary verb, the document window is lifted into a hatched frame in the container's window, the
// program's menus are merged into the container's menu bar and the drawing is zoomed to the
// rectangle the container gives. The container reaches the activation through the served
// drawing's IOleInPlaceObject and IOleInPlaceActiveObject.
#pragma once

#include <ole2.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ole/InPlaceWindows.h"

class Document;
class SVCrossReference;
class ToolBarCollection;

// The served drawing as its in-place activation sees it.
class InPlaceServed {
public:
    virtual ~InPlaceServed() = default;
    // The served drawing's identity (not referenced).
    virtual IUnknown* Identity() = 0;
    // The container's client site (not referenced), or none.
    virtual IOleClientSite* ClientSite() = 0;
    virtual Document* ServedDocument() = 0;
    // The bounds of the drawing's objects, HIMETRIC, without the in-place extra space.
    virtual RECT BaseBounds() = 0;
    virtual const std::string& ContainerAppName() const = 0;
    // Shows the drawing in its own window.
    virtual HRESULT ShowOwnWindow() = 0;
    // Tells the container: 0 saved, 3 save request, 4 contents or extent changed.
    virtual void Notify(int32_t kind) = 0;
};

class InPlaceActivation final : public InPlaceWindowsOwner {
public:
    explicit InPlaceActivation(InPlaceServed* served);
    ~InPlaceActivation() override;
    InPlaceActivation(const InPlaceActivation&) = delete;
    InPlaceActivation& operator=(const InPlaceActivation&) = delete;

    // IOleInPlaceObject, IOleInPlaceActiveObject and IOleWindow, made on first request; none else.
    void* InterfaceFor(REFIID iid);

    bool IsInPlaceActive() const { return active_; }
    // The bounds a container is told (HIMETRIC): while active, the extra space is added.
    RECT Bounds();
    // A container's SetExtent (HIMETRIC) becomes the stored in-place size in pixels.
    void SetExtent(const SIZEL& size);
    // The primary and show verbs: true when the drawing is active in place (or nothing more is
    // to be done), false when the caller is to show it in its own window.
    bool ActivateInPlace();
    void DeactivateUI(bool undoable);
    void DeactivateInPlace();
    void SetObjectRects(const RECT& position, const RECT& clip);
    void ResizeFromBorder(const RECT& rectangle) override;
    void ShowPalettes(bool show);
    // After Notify(4): the container is asked for the rectangle the drawing now needs.
    void ChangedExtent();
    void OnFrameWindowActivate(bool activate);
    void OnDocWindowActivate(bool activate);
    // The in-place menus get the states the program's own menus would have for the drawing.
    void UpdateMenus();

    // The container's frame window while active in place with its frame information, else none.
    HWND FrameWindow() const;
    HWND DocumentWindow() const;
    const InPlaceWindows* Windows() const { return windows_.get(); }
    double Zoom() const { return zoom_; }

private:
    class InPlaceObject;
    class ActiveObject;

    bool ActivateUI(IOleInPlaceSite* site);
    void RemoveWindows();
    // The extent in pixels at zoom 1 (through Bounds, so with the extra space while active).
    SIZE ExtentPixels();
    void MagnifyTo(double zoom);
    void MoveObjectsTo(double left, double top);
    void ShowFromOrigin();
    IOleInPlaceSite* Site();

    InPlaceServed* served_;
    InPlaceObject* inPlaceObject_ = nullptr;
    ActiveObject* activeObject_ = nullptr;
    std::unique_ptr<InPlaceWindows> windows_;
    ToolBarCollection* palettes_ = nullptr; // the container frame's, kept in the program-wide map
    double zoom_ = 1.0;
    int32_t extraWidth_ = 10, extraHeight_ = 10;
    int32_t pendingRequests_ = 0;
    RECT requested_{};
    bool active_ = false;
};

// Installs the document's view of in-place activation (Document::IsInPlaceActive and the
// container's frame window for palettes and dialogs); App_Main calls it once.
void InPlaceServing_Install();
// The container's frame window of a document edited in place, else none.
HWND Doc_GetInPlaceFrameWindow(const Document* document);
// The in-place menus of a document active in place brought up to date (the document window
// calls it when a menu of the shared menu opens).
void Doc_UpdateInPlaceMenus(const Document* document);
// Ends the in-place activation of a document that a container activated; false when there is
// none to end.
bool Doc_EndInPlaceActivation(const Document* document);

// A cross-reference that a word processor places in the document: at (400, 400) in the caption
// style with the word processor's font, size (points at the screen's resolution) and face, no
// fixed line height, its text and the identifier of the sequence it refers to; made without
// undo. The offset, when asked, is the text's descent below its position in pixels times 3/4.
SVCrossReference* CrossReference_AddForWordProcessor(Document* document, const std::string& text,
                                                     const std::string& identifier, const std::string& fontName,
                                                     int32_t fontSize, int32_t fontStyle, LONG* offset);
