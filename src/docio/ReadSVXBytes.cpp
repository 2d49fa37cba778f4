// Interchange bytes (a binary SVX stream in memory) read into a drawing as new objects.
#include "docio/DocumentReading.h"

#include "framework/portable/Stream.h"

OSErr Document_ReadSVXBytes(SVDrawing* drawing, const std::string& bytes, int flags) {
    if (!drawing || bytes.empty()) return paramErr;
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return Document_ReadSVXStream(drawing, &stream, kReadInsert, flags);
}
