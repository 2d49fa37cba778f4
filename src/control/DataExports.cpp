// Every function that reaches an instance holds the global lock from its start to its end; the
// look-up of a handle goes through the instance list under the same lock, so an instance that
// another thread destroyed is simply not found. Exceptions end here: the callers are C code.
#include "control/DataExports.h"

#include <cstdlib>
#include <cstring>

#include "analysis/ChemicalAnalysis.h"
#include "clipboard/ExportByType.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/portable/ScrapData.h"
#include "control/ControlLock.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "control/portable/ControlData.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/portable/Stream.h"
#include "text/TextEditing.h"

namespace {

// Null stands both for a handle that finds no instance and for an instance without a document, so
// callers test one pointer.
Document* DocumentOfHandle(const void* handle) {
    CSVPlugin* p = Plugin_FromHandle(handle);
    return p ? Plugin_DocumentOf(p) : nullptr;
}

// The block comes from malloc and belongs to the caller, who returns it through SVP_FreeData. The
// count includes the terminator only on request: "C6H6" gives 4 from SVP_GetData and 5 from
// SVP_GetFormula. On 0 nothing was allocated and *out is untouched, so a caller must look at the
// count before the pointer.
int32_t HandOut(const std::string& text, char** out, bool countNul) {
    if (text.empty() || !out) return 0;
    auto* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (!block) return 0;
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    *out = block;
    return static_cast<int32_t>(text.size() + (countNul ? 1 : 0));
}

bool HasAtom(SVDrawing* drawing) {
    SvSelection* all = Drawing_AllObjects(drawing, true);
    return all && !all->SelectedAtoms().empty();
}

// Null is a signal, not an error: Control_ExportTypeNumber then tries two formats in turn. The
// other entries must stay in step with kCodes in SVP_PutData, or a type number would mean
// different formats on reading and writing.
const char* CodeOfType(int32_t type) {
    switch (type) {
    case 0: return "SKLS";
    case 2: return "SMI~";
    case 3: return "SKF1";
    case 4: return "SKFQ";
    case 5: return "SvxM";
    case 6: return "nAme";
    default: return nullptr; // 1 and any other: the reaction file, else the molfile
    }
}

// Clearing first matters for the second attempt after a failed one: the stream writes into the
// same string, and remains of the first format must not precede the second.
OSErr Export(TypeCode code, SvSelection* set, std::string& out) {
    out.clear();
    VwOutStreamString stream(out);
    return Document_ExportByType(code, set, stream, 0, 0);
}

// The set of a measuring function: the deep user selection or all objects of the current drawing,
// when it holds an atom; null otherwise.
SvSelection* MeasuredSet(Document* document, int32_t selectionOnly) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return nullptr;
    // Any nonzero selectionOnly restricts the measure to the user selection. The casts give both
    // branches of the conditional one pointer type.
    SvSelection* set = selectionOnly ? static_cast<SvSelection*>(Drawing_UserSelection(drawing, true))
                                     : static_cast<SvSelection*>(Drawing_AllObjects(drawing, true));
    // A selection without atoms is not widened to the whole drawing; the measuring functions then
    // answer 0.
    if (!set || set->SelectedAtoms().empty()) return nullptr;
    return set;
}

} // namespace

// Takes no lock itself; SVP_GetData calls it with the lock held. Whenever the status is not noErr
// the text is empty.
int16_t Control_ExportTypeNumber(Document* document, int32_t type, std::string& text) {
    text.clear();
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return paramErr;
    // Type 0 needs only some object on the page, every other type at least one atom. A page
    // holding objects but no atom therefore exports as type 0 and gives paramErr for type 2.
    if (type == 0 ? Drawing_AllObjects(drawing, true)->CountMembers() == 0 : !HasAtom(drawing)) return paramErr;
    // Lives until the function returns, so both the choice of the set and each export attempt run
    // within its scope.
    const TextEditReading reading(document);
    OSErr status;
    if (const char* code = CodeOfType(type)) {
        SvSelection* set = Drawing_AllObjects(drawing, type != 0);
        status = Export(TypeCode_FromText(code), set, text);
    } else {
        SvSelection* set = Drawing_AllObjects(drawing, true);
        // Reached for type 1 and for any number without a code, such as 7. A failed reaction
        // export is not reported; the status of the molfile attempt replaces it.
        status = Export(TypeCode_FromText("mRXN"), set, text);
        if (status != noErr) status = Export(TypeCode_FromText("mMOL"), set, text);
    }
    if (status != noErr) {
        // Drops whatever a failing export had already written.
        text.clear();
        return status;
    }
    // The same three types are decoded in SVP_PutData, so the text handed out can be put back
    // unchanged. Both conditions have to change together.
    if (type == 0 || type == 3 || type == 4) text = Data_EncodeText(text, false);
    return noErr;
}

// Both the id and the window must match: the instance's host window is followed up its parents to
// the outermost one, which has to be the browser window.
void* __cdecl SVP_GetPeer(int32_t id) {
    try {
        HWND browser = Plugin_BrowserWindow();
        CSVPlugin* p = Plugin_FindFirst([id, browser](CSVPlugin* i) {
            auto* view = static_cast<CSVPluginView*>(i->View());
            HWND host = view ? view->HostWindow() : nullptr;
            while (host && GetParent(host)) host = GetParent(host);
            return i->id == id && host == browser;
        });
        return p ? p->Handle() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// Compares the host window itself, without the walk to the outermost parent that SVP_GetPeer
// makes; passing a parent or child of the host window finds nothing.
void* __cdecl SVP_GetID(HWND window) {
    try {
        CSVPlugin* p = Plugin_FindFirst([window](CSVPlugin* i) {
            auto* view = static_cast<CSVPluginView*>(i->View());
            return view && view->HostWindow() == window;
        });
        return p ? p->Handle() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int32_t __cdecl SVP_GetData(void* instance, int32_t type, char** out) {
    try {
        // Answered before the lock and the handle look-up, so the version can be asked for with a
        // null instance.
        if (type == -1) return HandOut(kControlVersionText, out, false);
        CSVSync sync;
        Document* document = DocumentOfHandle(instance);
        if (!document) return 0;
        std::string text;
        // A failed export is answered with 0; nothing is shown to the user from here.
        if (Control_ExportTypeNumber(document, type, text) != noErr) return 0;
        return HandOut(text, out, false);
    } catch (...) {
        return 0;
    }
}

// The block must go back to the C runtime that allocated it, which need not be the host's own.
// Null is allowed, as free ignores it.
void __cdecl SVP_FreeData(char* text) { std::free(text); }

int32_t __cdecl SVP_PutData(void* instance, int32_t type, const char* text, int32_t length) {
    try {
        CSVSync sync;
        Document* document = DocumentOfHandle(instance);
        if (!document) return paramErr;
        // Indexed by the type number, so the range check below has to come before any use. Type 1
        // is the molfile only here, whereas reading type 1 tries a reaction file first.
        static const char* const kCodes[] = {"SKLS", "mMOL", "SMI~", "SKF1", "SKFQ", "SvxM", "nAme"};
        if (type < 0 || type > 6) return paramErr; // an unknown type leaves the page alone
        if (!text || length < 0) return paramErr;
        // The explicit length means the text needs no terminator and may contain zero bytes. A
        // length of 0 passes as empty data.
        std::string data(text, static_cast<size_t>(length));
        if (type == 0 || type == 3 || type == 4) data = Data_DecodeText(data);
        const OSErr status = Plugin_ReplaceData(document, TypeCode_FromText(kCodes[type]), data, 0);
        // Only a successful put marks the document as unmodified.
        if (status == noErr) document->ClearModified();
        return status;
    } catch (...) {
        return memFullErr;
    }
}

void __cdecl SVP_Clear(void* instance) {
    try {
        CSVSync sync;
        if (Document* document = DocumentOfHandle(instance)) Plugin_ClearDocument(document);
    } catch (...) {
    }
}

// The result 0.0 covers an unknown handle, a set without atoms and an exception alike; the caller
// cannot tell them apart.
double __cdecl SVP_GetExactMass(void* instance, int32_t selectionOnly) {
    try {
        CSVSync sync;
        SvSelection* set = MeasuredSet(DocumentOfHandle(instance), selectionOnly);
        if (!set) return 0.0;
        ChemicalAnalysis analysis(*set, false);
        return analysis.GetExactMass();
    } catch (...) {
        return 0.0;
    }
}

double __cdecl SVP_GetMolWeight(void* instance, int32_t selectionOnly) {
    try {
        CSVSync sync;
        SvSelection* set = MeasuredSet(DocumentOfHandle(instance), selectionOnly);
        if (!set) return 0.0;
        ChemicalAnalysis analysis(*set, false);
        return analysis.GetMolecularWeight();
    } catch (...) {
        return 0.0;
    }
}

int32_t __cdecl SVP_GetFormula(void* instance, int32_t selectionOnly, char** out) {
    try {
        CSVSync sync;
        SvSelection* set = MeasuredSet(DocumentOfHandle(instance), selectionOnly);
        if (!set) return 0;
        ChemicalAnalysis analysis(*set, false);
        // GetFormula fills both strings, but only the text is handed out.
        std::string text, faces;
        analysis.GetFormula(text, faces);
        return HandOut(text, out, true);
    } catch (...) {
        return 0;
    }
}

int32_t __cdecl SVP_GetAnalysis(void* instance, int32_t selectionOnly, char** out) {
    try {
        CSVSync sync;
        SvSelection* set = MeasuredSet(DocumentOfHandle(instance), selectionOnly);
        if (!set) return 0;
        ChemicalAnalysis analysis(*set, false);
        std::string text;
        analysis.GetElementalAnalysis(text);
        return HandOut(text, out, true);
    } catch (...) {
        return 0;
    }
}

HGLOBAL __cdecl SVP_GetPicture(void* instance) {
    try {
        CSVSync sync;
        Document* document = DocumentOfHandle(instance);
        SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
        if (!drawing) return nullptr;
        // Uses the set made with false and asks for any member, not for an atom, so a drawing
        // without atoms still gives a picture.
        SvSelection* all = Drawing_AllObjects(drawing, false);
        if (!all || all->CountMembers() == 0) return nullptr;
        VwPict* picture = nullptr;
        ScrapList none;
        HGLOBAL block = nullptr;
        if (Selection_RenderPicture(*all, &picture, none, true, 0) == noErr && picture)
            block = Picture_ToMetaFilePict(picture);
        // The picture is disposed only after the conversion has read it; the block returned is the
        // caller's, to be released with SVP_FreePicture.
        Picture_Dispose(picture);
        return block;
    } catch (...) {
        return nullptr;
    }
}

// The block is only a record that refers to a metafile, so freeing the block alone would leak the
// metafile. The result is null on every path, which lets a caller write h = SVP_FreePicture(h). No
// instance is touched, hence no lock.
HGLOBAL __cdecl SVP_FreePicture(HGLOBAL picture) {
    if (!picture) return nullptr;
    if (auto* record = static_cast<METAFILEPICT*>(GlobalLock(picture))) {
        if (record->hMF) DeleteMetaFile(record->hMF);
        GlobalUnlock(picture);
    }
    GlobalFree(picture);
    return nullptr;
}

void __cdecl SVP_PutPicture(void* instance, HGLOBAL picture) {
    try {
        CSVSync sync;
        Document* document = DocumentOfHandle(instance);
        SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
        if (!drawing || !picture) return;
        // A non-null drawing implies a non-null document, so the port can be asked for without
        // another test.
        VwPict* made = Clipboard_GetPicture(document->Port(), picture);
        if (!made) return;
        // Because ownership moves here, this function must not dispose of the picture itself.
        SvPictureScrapData data(made); // takes the picture over
        data.InsertPicture(drawing, 0, false, 0);
        // The document's own window is hidden: the host, which paints the page, is told.
        Plugin_RepaintView(document);
    } catch (...) {
    }
}
