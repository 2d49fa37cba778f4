// libFuzzer target of the reader of the older native format (the "STRU" data and the files that
// start with its signature): the whole stream into records, then the label rules over every
// label it holds; what was read is written again as version 'I' and must read back with the same
// lists.
#include <cstddef>
#include <cstdint>

#include "framework/portable/OlderFormatStream.h"
#include "docio/portable/OlderFormatWriter.h"
#include "docio/portable/OlderLabelText.h"

namespace {

double Larger(double size) {
    return size + 20;
}
double Smaller(double size) {
    return size - 20;
}

// The records read, as the writer takes them.
OlderFormatOut AsWritten(const OlderFormatStream& in) {
    OlderFormatOut out;
    out.version = 'I';
    out.header = in.header;
    out.pictures = in.pictures;
    out.graphics = in.graphics;
    out.curves = in.curves;
    out.atoms = in.atoms;
    out.bonds = in.bonds;
    out.crossings = in.crossings;
    for (const OlderFormatLabel& label : in.labels)
        out.labels.push_back(OlderFormatLabelOut{label.atom, label.kind, SvStyledText{label.characters, {}}});
    for (const OlderFormatText& text : in.texts)
        out.texts.push_back(OlderFormatTextOut{text, SvStyledText{text.characters, {}}});
    out.fonts = in.fonts;
    out.hasPalette = !in.colors.empty();
    out.colors = in.colors;
    return out;
}

void CheckRoundTrip(const OlderFormatStream& in) {
    std::string bytes;
    SvOutStorageString written(bytes, true);
    OlderFormatWriteNotes notes;
    const OSErr status = OlderFormat_WriteStream(written, AsWritten(in), notes);
    // Records beyond what the format counts are refused before anything is written.
    if (status == -50) {
        if (!bytes.empty()) __builtin_trap();
        return;
    }
    if (status != 0 || notes.labelsCut != 0) __builtin_trap();
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    SvStorage storage(true);
    storage.SetStream(&stream);
    OlderFormatStream back;
    if (OlderFormat_ReadStream(storage, back) != 0 || back.version != 'I') __builtin_trap();
    if (back.atoms.size() != in.atoms.size() || back.bonds.size() != in.bonds.size() ||
        back.graphics.size() != in.graphics.size() || back.curves.size() != in.curves.size() ||
        back.pictures.size() != in.pictures.size() || back.labels.size() != in.labels.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    VwInStreamPtr stream(data, static_cast<uint32_t>(size));
    SvStorage storage(true);
    storage.SetStream(&stream);
    OlderFormatStream out;
    if (OlderFormat_ReadStream(storage, out) != 0) return 0;
    // Every bond the reader passes names two different atoms of the list.
    for (const OlderFormatBond& bond : out.bonds)
        if (bond.atom1 < 0 || bond.atom2 < 0 || size_t(bond.atom1) >= out.atoms.size() ||
            size_t(bond.atom2) >= out.atoms.size() || bond.atom1 == bond.atom2)
            __builtin_trap();
    for (const OlderFormatLabel& label : out.labels)
        if (label.atom < 0 || size_t(label.atom) >= out.atoms.size()) __builtin_trap();
    volatile double length = OlderFormat_EstimateBondLength(out);
    (void)length;
    for (const OlderFormatLabel& label : out.labels) {
        (void)OlderLabel_StackAbove(label.characters);
        (void)OlderLabel_StackBelow(label.characters);
        const OlderLabelCodes codes =
            OlderLabel_ReadControlCodes(label.characters, {3, 200, 0x60}, Larger, Smaller);
        if (codes.characters.size() > label.characters.size()) __builtin_trap();
    }
    CheckRoundTrip(out);
    return 0;
}
