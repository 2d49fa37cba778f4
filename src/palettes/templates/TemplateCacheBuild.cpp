/*
 * Makes a missing cache by opening the template as a document, letting
 * TemplateCache_WriteForDocument draw and write it, and closing the document again. One message
 * window is shared by all builds of a run: it is made by the first, retitled by later ones, and
 * stays until TemplateCache_EndBuilding.
 */
#include "palettes/templates/TemplateCacheBuild.h"

#include <string>

#include <windows.h>

#include "document/Document.h"
#include "framework/AppFrame.h"
#include "framework/FileSpec.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "framework/Window.h"
#include "palettes/templates/TemplateCache.h"
#include "app/DocumentWindows.h"
#include "app/Messages.h"

namespace {

constexpr int16_t kMsgCreatingImages = 43; // Creating images for templates in "^0"
constexpr int32_t kCacheOpenInvisible = 2;

// Returned by reference so that ShowBuilding and TemplateCache_EndBuilding can replace the one
// shared pointer.
VwPort*& MessageWindow() {
    static VwPort* window = nullptr;
    return window;
}

// The message window with the template's name: made at the alert position, or given the new
// text and painted at once.
bool ShowBuilding(const VwFileSpec& templateFile) {
    std::string text;
    Rsrc_GetString(text, kMsgCreatingImages, templateFile.GetFileName());
    if (VwPort* shown = MessageWindow()) {
        Wind_SetTitle(shown, text.c_str());
        InvalidateRect(shown->window, nullptr, TRUE);
        UpdateWindow(shown->window);
        return true;
    }
    ShortRect bounds{0, 0, 64, 450};
    Window_AlertPosition(bounds);
    MessageWindow() = Wind_New(bounds, text.c_str(), true, App_FramePort(), kWindowMessage, 0);
    return MessageWindow() != nullptr;
}

} // namespace

OSErr TemplateCache_Build(const VwFileSpec& templateFile) {
    VwFileSpec cache;
    // Opening is the whole test: the contents of an existing cache are not looked at here.
    if (TemplateCache_Open(templateFile, cache, false) == noErr) {
        cache.Close();
        return noErr;
    }
    if (!ShowBuilding(templateFile)) return paramErr;
    Document* document = nullptr;
    if (OSErr status = DocWindows_OpenFile(document, templateFile, kCacheOpenInvisible, templateFile.GetTypeCode()))
        return status;
    if (!document) return paramErr;
    bool written = false;
    // A grid without usable cells also gives noErr with nothing written, so noErr alone does not
    // prove that a cache exists.
    const OSErr status = TemplateCache_WriteForDocument(document, templateFile, cache, written);
    // Cleared before the close, so that the document does not count as modified when it is closed.
    document->ClearModified();
    DocWindows_Close(document);
    return status;
}

void TemplateCache_EndBuilding() {
    if (MessageWindow()) Wind_Dispose(MessageWindow());
    // Reset so that the next build makes a new window and a second call here does nothing.
    MessageWindow() = nullptr;
}

VwPort* TemplateCache_MessageWindow() {
    return MessageWindow();
}
