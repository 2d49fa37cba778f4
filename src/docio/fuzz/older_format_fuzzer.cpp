// libFuzzer target of the reader of the older native format (the "STRU" data and the files that
// start with its signature): the whole stream into records, then the label rules over every
// label it holds.
#include <cstddef>
#include <cstdint>

#include "framework/portable/OlderFormatStream.h"
#include "docio/portable/OlderLabelText.h"

namespace {

double Larger(double size) {
    return size + 20;
}
double Smaller(double size) {
    return size - 20;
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
    return 0;
}
