/*
 * Turns the bytes of a spectrum file into spectrum objects of a drawing's document. The selection
 * is cleared before the file is opened, so even a file that cannot be read leaves nothing
 * selected. The spectra are then read and inserted one by one, and stacked together once the last
 * is in.
 */
#include "docio/SpectrumImport.h"

#include <algorithm>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/Undo.h"
#include "graphics/spectra/Spectrum.h"
#include "graphics/spectra/SpectrumFile.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "app/Messages.h"

namespace {

constexpr int32_t kMostSpectra = 5;
constexpr OSErr kNoSpectra = 528;

} // namespace

OSErr ImportSpectra(SVDrawing* drawing, const std::string& bytes) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return paramErr;
    document->UnselectAllQuietly();
    SpectrumFile file;
    if (!file.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
        return Err_SetMessageText(file.GetErrorText());
    const int32_t n = file.GetCount();
    if (n <= 0) return kNoSpectra;
    // A file of eight gives indices 0 to 4. When one cannot be read, those before it stay inserted
    // and the stacking is not reached.
    for (int32_t i = 0; i < std::min(n, kMostSpectra); ++i) {
        std::unique_ptr<Spectrum> spectrum = file.GetSpectrum(i);
        if (!spectrum) return Err_SetMessageText(file.GetErrorText());
        SVUndoSuspender off(document);
        Document_InsertSpectrum(document, std::move(spectrum), 0);
    }
    Drawing_StackSpectra(*drawing);
    return noErr;
}
