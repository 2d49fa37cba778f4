// The system clipboard of the program: type codes mapped to registered Windows clipboard formats
// (by the CLIPBOARDNAMES resources), the clipboard kept open across nested uses, data blocks put
// and read, and the paste context that pasted data comes from (the clipboard itself, or a data
// object pushed for the duration of a drop).
#pragma once

#include <deque>
#include <map>
#include <string>

#include "clipboard/portable/ScrapData.h"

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

    // The paste context now: the top of the pushed ones, else the clipboard (retained).
    VwPasteContext* CurrentPasteContext();
    OSErr PushPasteContext(VwPasteContext* context);
    OSErr PopPasteContext();

    int32_t OpenCount() const { return openCount_; }
    void SetOpenCount(int32_t count) { openCount_ = count; }

protected:
    void Dispose() override {}

private:
    VwClipboard();
    int32_t openCount_ = 0;
    std::map<TypeCode, unsigned> formats_;
    std::deque<VwPasteContext*> pushed_;
};

// Opens the Windows clipboard for the front window at the outermost level; every level, nested
// ones too, empties it.
OSErr Clipboard_Open();
OSErr Clipboard_Close();

// Installs the clipboard as the scrap objects' access to the system clipboard.
void Clipboard_Install();
