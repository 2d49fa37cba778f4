#include "palettes/templates/TemplateWindowState.h"

#include <memory>

#include <windows.h>

#include "docio/DocumentReading.h"
#include "document/Document.h"
#include "framework/FileSpec.h"
#include "framework/Picture.h"
#include "palettes/templates/TemplateCache.h"
#include "palettes/templates/TemplatePane.h"
#include "app/Messages.h"

namespace {

constexpr int16_t kVerbRead = 533;

bool ShownInDocumentWindow(const Document& document) {
    const VwPort* port = document.Port();
    return port && port->window && port->windowKind == kWindowDocument && !document.IsInPlaceActive();
}

// A pane that leaves less than 48 pixels of the window gets half of the window less 16.
void FitPane(Document& document) {
    const int32_t height = TemplateGrid_ClientRect(document.Port()).bottom;
    int16_t& pane = document.Template().paneHeight;
    if (height - 48 >= pane) return;
    const int32_t half = (height - 16) / 2;
    pane = static_cast<int16_t>(half > 0 ? half : 1);
}

// The cache is read whole; its picture is checked, not kept. A damaged cache is reported here and
// the template opens all the same: it is drawn from its cells and the next save writes the cache
// again.
void ReadCache(Document& document) {
    const VwFileSpec* file = document.FileSpec();
    if (!file || file->GetFileName().empty()) return;
    VwFileSpec cache;
    if (TemplateCache_Open(*file, cache, false) != noErr) return; // no cache: drawn from the cells
    std::unique_ptr<VwPict, void (*)(VwPict*)> picture(new VwPict, Picture_Dispose);
    TemplateCacheHeader header;
    const OSErr status = TemplateCache_ReadHeader(cache, picture.get(), header);
    cache.Close();
    if (status != noErr) Err_ReportIfError(kAlertStop, Err_FileOperationFailed(cache, kVerbRead, status));
}

} // namespace

OSErr TemplateGrid_ApplyWindowState(Document& document, const SVXWindowState&) {
    if (document.Template().paneHeight == 0) return noErr;
    if (ShownInDocumentWindow(document)) {
        TemplateGrid_CreateScrollBar(&document);
        FitPane(document);
        TemplateGrid_PaneHeightChanged(&document);
    }
    ReadCache(document);
    return noErr;
}

void TemplateGrid_InstallReaderHost() {
    Docio_ReaderHost().applyWindowState = TemplateGrid_ApplyWindowState;
}
