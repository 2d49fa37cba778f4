/*
 * Turns packed flag words of atoms, bonds and molecules into readable text, and reaction-centre
 * marks into text and back. Single bits are named through row tables, while multi-bit fields are
 * masked out first and then added by their own names. Atoms and bonds share one helper and differ
 * only in title, rows, shifts and masks.
 */
#include "core/kvFlagTexts.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCodeNamesMap.h"
#include "core/kvMolecule.h"
#include "core/kvQueryText.h"

namespace {
using Row = kvCodeNamesMapFlags::Entry;

const Row kAtomRows[] = {
    {0x1, "MstRing"},   {0x2, "Highlighted"}, {0x40, "MstDeloc"}, {0x80, "Isotope"},
    {0x100, "Colored"}, {0x200, "EDG"},       {0x400, "EWG"},     {0, nullptr},
};

// Bits do not mean the same as for atoms: 0x80 is "Colored" here but "Isotope" there, so the
// tables cannot be swapped. The null row ends each table.
const Row kBondRows[] = {
    {0x1, "MstRing"},    {0x2, "Highlighted"}, {0x40, "MstDeloc"},  {0x80, "Colored"}, {0x100, "Alkyl_12"},
    {0x200, "Alkyl_21"}, {0x400, "Aliph_12"},  {0x800, "Aliph_21"}, {0, nullptr},
};

const Row kMolRows[] = {
    {0x1, "ContainsQuery"},    {0x2, "HasZCoords"},
    {0x4, "IsFragment"},       {0x8, "DontNormalize"},
    {0x10, "MstHasAStereo"},   {0x20, "MstHasBStereo"},
    {0x40, "IsReaction"},      {0x80, "AutoAaMap"},
    {0x100, "Chiral"},         {0x200, "Validated"},
    {0x1000, "InUseAsQuery"},  {0x2000, "Normalized"},
    {0x4000, "Unperceivable"}, {0, nullptr},
};

void AppendField(std::string& text, const std::string& field) {
    // No comma is written before the first field, so a word with only stereo fields does not start
    // with one.
    if (!text.empty()) text += ",";
    text += field;
}

// The flag names of word without its two stereo fields, then those fields.
std::string StereoFlagsText(const char* title, const Row* rows, uint32_t word, int mstShift, uint32_t mstMask,
                            int extShift, uint32_t extMask) {
    const kvCodeNamesMapFlags map(title, rows);
    const kvFlags flags(word);
    const int mst = int(flags.GetField(mstShift, mstMask));
    const int ext = int(flags.GetField(extShift, extMask));
    // The masks are unshifted, hence the shifts here. Clearing both fields keeps their bits from
    // being formatted as single flags.
    std::string text = map.Format(word & ~(mstMask << mstShift) & ~(extMask << extShift));
    // Two of the states add no text, so their absence from the output does not tell them apart.
    if (mst != kvStereo_Incapable && mst != kvStereo_NotPerceived)
        AppendField(text, std::string("MstSter=") + kvMstSterName(mst));
    if (ext != 0) AppendField(text, std::string("ExtSter=") + kvExtSterName(ext));
    return text;
}
} // namespace

std::string kvAtomFlagsText(uint32_t word) {
    using namespace kvAtomFlag;
    return StereoFlagsText("atom flags", kAtomRows, word, MstSterShift, MstSterMask, ExtSterShift,
                           ExtSterMask);
}

std::string kvBondFlagsText(uint32_t word) {
    using namespace kvBondFlag;
    return StereoFlagsText("bond flags", kBondRows, word, MstSterShift, MstSterMask, ExtSterShift,
                           ExtSterMask);
}

std::string kvMolFlagsText(uint32_t word) {
    using namespace kvMolFlag;
    static const char* const origins[] = {"RC_Extern", "RC_Osw", "RC_Synth", ""};
    const kvCodeNamesMapFlags map("mol flags", kMolRows);
    std::string text = map.Format(word & ~(RcOriginMask << RcOriginShift));
    // The comma goes before the origin even when origin 3 adds nothing.
    if (!text.empty()) text += ",";
    // The field value indexes four entries directly, so RcOriginMask must not exceed 3. Origin 0
    // has a name too: a word of 0 yields "RC_Extern" after whatever the map gives for no flags.
    return text + origins[kvFlags(word).GetField(RcOriginShift, RcOriginMask)];
}

std::string kvRxnCenterMarkName(int code) {
    return kvRxnCenterMarkMap().Name(kvRxnCenterStatus(code));
}

int kvRxnCenterMarkFromText(const std::string& text) {
    // Text that matches no mark gives kvRxnCtr_None, so callers cannot tell it from text that
    // names that mark.
    return int(kvRxnCenterMarkMap().CodeOf(text, true, 2).value_or(kvRxnCtr_None));
}
