// The system clipboard of the program: type codes mapped to registered Windows clipboard formats
// (by the CLIPBOARDNAMES resources), the clipboard kept open across nested uses, data blocks put
// and read, and the paste context that pasted data comes from (the clipboard itself, or a data
// object pushed for the duration of a drop).
#pragma once

#include <deque>
#include <map>
#include <string>

#include "clipboard/portable/ScrapData.h"

class Document;
struct IDataObject;

// The one clipboard instance; never freed by a release.
class VwClipboard : public VwPasteContext {
public:
    static VwClipboard& Instance();

    // The Windows format number of a type code; 0 when it has none (tried again next time).
    unsigned FormatOf(TypeCode type);

    bool HasFormat(TypeCode type) override;
    std::string GetData(TypeCode type) override;
    // The metafile-picture block on the clipboard as a new picture, or none.
    VwPict* GetPicture() override;

    // The paste context now (retained for the caller): the top of the pushed ones; else the
    // program's own data object while it is still the OLE clipboard's; else a context over the
    // data object the OLE clipboard gives (when the OLE layer makes such contexts); else the
    // clipboard itself, which reads the Windows clipboard.
    VwPasteContext* CurrentPasteContext();
    OSErr PushPasteContext(VwPasteContext* context);
    OSErr PopPasteContext();

    int32_t OpenCount() const { return openCount_; }
    void SetOpenCount(int32_t count) { openCount_ = count; }

    // True while the program has no data object of its own on the OLE clipboard.
    bool IsCurrentClipboard() override { return owned_ == nullptr; }
    // Forgets the program's data object on the OLE clipboard; 0.
    OSErr SetAsClipboard() override;
    // The program's data object for a copy: the earlier one is released, the new one retained and
    // placed on the OLE clipboard. -50 for none.
    OSErr SetOleClipboardObject(VwPasteContext* context);
    VwPasteContext* OleClipboardObject() const { return owned_; }
    // Leaves the program's data on the OLE clipboard without the program (at exit, and before the
    // OLE layer changes the clipboard), and forgets the data object.
    void FlushOleClipboard();
    // Drops the data object the program owns and clears the OLE clipboard: the outermost open
    // takes the Windows clipboard over.
    void ForgetOleClipboardObject();

protected:
    void Dispose() override {}

private:
    VwClipboard();
    int32_t openCount_ = 0;
    std::map<TypeCode, unsigned> formats_;
    std::deque<VwPasteContext*> pushed_;
    VwPasteContext* owned_ = nullptr;
};

// What the OLE layer lends the clipboard: the copy through the program's own data object, and a
// paste context over a data object that another program put on the OLE clipboard. Without them a
// copy puts every format itself and a paste reads the Windows clipboard.
struct ClipboardOle {
    // Makes the data object for the document's selection and hands it to
    // VwClipboard::SetOleClipboardObject; 0 when the copy went that way.
    OSErr (*copy)(Document* document) = nullptr;
    // A new context (reference 1) over the data object, which it retains; none on failure.
    VwPasteContext* (*context)(IDataObject* data) = nullptr;
};
ClipboardOle& Clipboard_Ole();

// Opens the Windows clipboard for the front window and empties it, at the outermost level only:
// a nested open inside a multi-format put keeps what was put already.
OSErr Clipboard_Open();
OSErr Clipboard_Close();

// Installs the clipboard as the scrap objects' access to the system clipboard.
void Clipboard_Install();
