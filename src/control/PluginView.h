// The view of an engine instance in the host's window, the data streams the host delivers, and
// the document services of an instance: layout of the drawing in the window, loading a file,
// putting data, clearing. The view takes over the host window's procedure and paints the
// instance's document, which lives behind a hidden window of its own; the user's presses in the
// host window go on to that window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "control/PluginBase.h"
#include "framework/portable/FileType.h"
#include "framework/portable/Status.h"

class CSVPlugin;
class Document;
class VwFileSpec;

class CSVPluginView : public CPluginView {
public:
    explicit CSVPluginView(CSVPlugin* plugin);
    ~CSVPluginView() override;
    PlError SetWindow(PlWindow* record) override;
    PlError Attach(PlWindow* record);
    PlError Detach();

    bool IsAttached() const { return hostWindow_ != nullptr; }
    HWND HostWindow() const { return hostWindow_; }
    Document* GetDocument() const { return document_; }
    CSVPlugin* Instance() const;
    // Where the drawing's view pixel (0, 0) sits in the host window (client pixels), from the
    // last layout. Edits between layouts keep it, so that what the user drew stays where it was
    // drawn.
    POINT ViewOffset() const { return viewOffset_; }
    void SetViewOffset(POINT p) { viewOffset_ = p; }
    // Paints the drawing into the device context of the host window.
    void Paint(HDC dc, const RECT& client);
    // What the program's window draws over the objects, into the host's context: the text being
    // edited as its edit draws it, and the selection's frame with its handles.
    void PaintOverlays(HDC dc);
    // A press of the user in the host window goes to the document's window, which lies under the
    // host's pixels in the view's coordinates, so that the tools place and track what they draw
    // where the user sees it.
    void MouseDown(UINT message, WPARAM wParam, LPARAM lParam);
    // A key the user types into the host window goes to the document's window, as it would in
    // the program's own window: into the text being edited, or to the tool's keys.
    void Key(UINT message, WPARAM wParam, LPARAM lParam);
    WNDPROC PreviousProc() const { return previousProc_; }

private:
    Document* document_ = nullptr;
    HWND hostWindow_ = nullptr;
    PlWindow record_{};
    WNDPROC previousProc_ = nullptr;
    POINT viewOffset_{8, 8};
};

// A stream the host delivers: as a file (stream type 3).
class CSVPluginStream : public CNetscapeStream {
public:
    CSVPluginStream(CSVPlugin* plugin, const char* type, PlStream* stream, bool seekable);
    int32_t Write(int32_t offset, int32_t length, const void* buffer) override;
    void StreamAsFile(const char* fileName) override;

private:
    CSVPlugin* plugin_;
    std::string bytes_;
    bool noAddress_;
};

// The view of a host window (its "SVPLookup" property), or null.
CSVPluginView* Plugin_ViewOfWindow(HWND window);
// The default procedure for messages the view does not handle: the host window's own.
LRESULT CALLBACK Plugin_DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The drawing laid out in the instance's window: shrunk just enough to fit inside an 8-pixel
// margin when shrink is set (never enlarged beyond the screen scale), and centred.
void Plugin_LayoutView(Document* document, bool shrink);
// Opens the file into the document in place; the status of the open.
OSErr Plugin_LoadFile(Document* document, const VwFileSpec& spec, int32_t flags);
// Imports the bytes (decoded from base64 first when asked) into the current drawing; the
// status of the import. Unless mode is 2 or 3 the view is laid out again.
OSErr Plugin_PutData(Document* document, TypeCode type, const std::string& text, bool decode, int32_t mode);
// Replaces the current drawing's contents with the data: the data are read into a scratch
// document first, and the page is emptied only when that succeeded (a failed import leaves
// the drawing and its modified flag as they were). The status of the import.
OSErr Plugin_ReplaceData(Document* document, TypeCode type, const std::string& bytes, int32_t mode);
void Plugin_ClearDocument(Document* document);
// The host of the document's view paints it again: the document's own window, which it asks to
// repaint what a command changed, stays hidden.
void Plugin_RepaintView(Document* document);
// The help commands inside an instance open the online documentation in the user's browser.
void Plugin_OpenHelp(int16_t commandId);
