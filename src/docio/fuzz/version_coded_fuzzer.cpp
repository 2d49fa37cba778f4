// libFuzzer target of the reader of version-coded documents, the native documents of the
// earliest versions: every drawing section, the font table, the print record, the margins and the
// pictures into records, whose indices must name what they refer to; each picture's bytes are
// then read as the PICT they hold.
#include <cstddef>
#include <cstdint>

#include "framework/portable/OlderFormatStream.h"
#include "docio/portable/VersionCodedStream.h"
#include "framework/portable/PictForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    VwInStreamPtr stream(data, static_cast<uint32_t>(size));
    SvStorage storage(true);
    storage.SetStream(&stream);
    VersionCodedDocument out;
    if (VersionCoded_ReadStream(storage, out) != 0) return 0;
    if (out.tailOffset > size) __builtin_trap();
    for (const VersionCodedDrawing& d : out.drawings) {
        for (const VersionCodedBond& bond : d.bonds)
            if (bond.order != 0 &&
                (bond.atom1 < 0 || bond.atom2 < 0 || size_t(bond.atom1) >= d.atoms.size() ||
                 size_t(bond.atom2) >= d.atoms.size()))
                __builtin_trap();
        for (const auto& [upper, lower] : d.crossings)
            if (upper < 0 || lower < 0 || size_t(upper) >= d.bonds.size() || size_t(lower) >= d.bonds.size())
                __builtin_trap();
        const size_t sizes[4] = {d.atoms.size(), d.bonds.size(), d.graphics.size(), d.curves.size()};
        for (size_t kind = 0; kind < 4; ++kind)
            if (d.colors[kind].size() != sizes[kind]) __builtin_trap();
        for (const VersionCodedText& text : d.texts)
            if (text.code < 0 && size_t(-int32_t(text.code) - 1) >= d.atoms.size()) __builtin_trap();
        for (const VersionCodedPicture& picture : d.pictures) {
            SvInStoragePtr bytes(picture.data.data(), static_cast<uint32_t>(picture.data.size()), true);
            PictFormContents pict;
            if (PictForm_Read(bytes, static_cast<uint32_t>(picture.data.size()), pict) != 0) continue;
            if (pict.bits.size() > picture.data.size() || (pict.foreign && !pict.bits.empty())) __builtin_trap();
        }
    }
    return 0;
}
