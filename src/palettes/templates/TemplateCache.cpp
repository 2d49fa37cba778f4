/*
 * Keeps the picture of a template's grid in a companion file whose path follows from the
 * template's own path. Writing takes the cell size from the document's grid, has the picture drawn
 * and stores header and bits as one run of bytes; reading parses that run back into a header and,
 * when asked, a picture. The writing and renaming functions are also installed as export services,
 * through which the document writer reaches them.
 */
#include "palettes/templates/TemplateCache.h"

#include <algorithm>
#include <string>

#include "clipboard/ExportByType.h"
#include "document/Document.h"
#include "framework/FileSpec.h"
#include "framework/Picture.h"
#include "palettes/templates/TemplateGrid.h"

namespace {

constexpr TypeCode kCacheType = TypeCode_Make("SKLR");

} // namespace

void TemplateCache_Spec(const VwFileSpec& templateFile, VwFileSpec& cache) {
    // Folder and name are joined without a separator, so GetFolder is relied on to end with one.
    cache.SetPath(templateFile.GetFolder() + TemplateCache_FileName(templateFile.GetFileName()));
    cache.SetTypeCode(kCacheType);
}

OSErr TemplateCache_Open(const VwFileSpec& templateFile, VwFileSpec& cache, bool write) {
    TemplateCache_Spec(templateFile, cache);
    cache.SetWriteAccess(write);
    return cache.Open();
}

OSErr TemplateCache_ReadHeader(VwFileSpec& cache, VwPict* picture, TemplateCacheHeader& header) {
    uint32_t size = 0;
    if (OSErr status = cache.GetSize(size)) return status;
    if (OSErr status = cache.SetPosition(0, 0)) return status;
    // Only the header when no picture is asked for; a picture's bytes stay on the disk.
    const uint32_t wanted = picture ? size : std::min<uint32_t>(size, 18);
    std::string bytes(wanted, '\0');
    // An empty file skips the read and goes to the parser with no bytes, which leaves the verdict
    // to the parser's status.
    if (wanted)
        if (OSErr status = cache.ReadBuffered(bytes.data(), wanted)) return status;
    std::string bits;
    const OSErr status = TemplateCache_Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header,
                                             picture ? &bits : nullptr);
    if (status != noErr || !picture) return status;
    // The order top, left, bottom, right must match the one TemplateCache_Write stores; a grid of
    // 60 by 120 pixels comes back as 0, 0, 60, 120.
    const Rect frame{header.frame[0], header.frame[1], header.frame[2], header.frame[3]};
    return Picture_SetBits(picture, bits, frame) == noErr ? noErr : static_cast<OSErr>(paramErr);
}

OSErr TemplateCache_Write(VwFileSpec& cache, const VwPict& picture, int16_t cellHeight, int16_t cellWidth) {
    TemplateCacheHeader header;
    header.cellHeight = cellHeight;
    header.cellWidth = cellWidth;
    const Rect& f = picture.frame;
    const int32_t sides[4] = {f.top, f.left, f.bottom, f.right};
    for (int i = 0; i < 4; ++i) header.frame[i] = static_cast<int16_t>(sides[i]);
    const std::string bytes = TemplateCache_Format(header, Picture_GetBits(&picture));
    return cache.WriteBuffered(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

OSErr TemplateCache_Rename(VwFileSpec& cache, const VwFileSpec& documentFile) {
    VwFileSpec final;
    TemplateCache_Spec(documentFile, final);
    // Without this test a cache that already has its final name would go on to the exchange and
    // the delete below.
    if (final.Equals(cache)) return noErr;
    // Only fnfErr leads to the plain rename; every other result of Exists, an error included, goes
    // on to the exchange.
    if (final.Exists() == fnfErr) return cache.Rename(final.GetFileName());
    if (OSErr status = cache.Exchange(final)) return status;
    // The name written under now holds the earlier cache.
    return cache.Delete();
}

OSErr TemplateCache_WriteForDocument(Document* document, const VwFileSpec& file, VwFileSpec& cache, bool& written) {
    written = false;
    if (!document) return paramErr;
    const TemplateGridCells cells = TemplateGrid_Cells(*document);
    if (!cells.Usable()) return noErr;
    std::unique_ptr<VwPict, void (*)(VwPict*)> picture(nullptr, Picture_Dispose);
    // Drawn before the cache is opened for writing, so a failed drawing leaves an earlier cache as
    // it was.
    if (OSErr status = TemplateGrid_MakePicture(document, document->Port(), picture)) return status;
    if (OSErr status = TemplateCache_Open(file, cache, true)) return status;
    written = true;
    OSErr status = TemplateCache_Write(cache, *picture, static_cast<int16_t>(cells.cellHeight),
                                       static_cast<int16_t>(cells.cellWidth));
    uint32_t end = 0;
    // Flushed first, so that the position read next, which becomes the file's size, takes in the
    // buffered bytes.
    if (status == noErr) status = cache.FlushOutput();
    if (status == noErr) status = cache.GetPosition(end);
    if (status == noErr) status = cache.SetSize(end); // a longer earlier cache loses its tail
    const OSErr closed = cache.Close();
    // The file is closed whatever happened before, but a close failure counts only when nothing
    // failed earlier.
    if (status == noErr) status = closed;
    if (status != noErr) {
        cache.Delete();
        written = false;
    }
    return status;
}

void TemplateCache_InstallWriterServices() {
    Export_Services().writeTemplateCache = TemplateCache_WriteForDocument;
    Export_Services().renameTemplateCache = TemplateCache_Rename;
}
