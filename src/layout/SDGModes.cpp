/*
 * Converts mode words to and from text and settles conflicts between their flags. One table feeds
 * a shared map, which the two text functions use for printing and parsing. The repair works
 * separately, on the bits alone, and its steps run in a fixed order because later ones test flags
 * that earlier ones set.
 */
#include "layout/SDGModes.h"

namespace {

// The entry with a null name ends the table.
const kvCodeNamesMapFlags::Entry kModeTable[] = {
    {kIgnoreCoordinates, "kIgnoreCoordinates"},
    {kAeF, "kAeF"},
    {kCutCorners, "kCutCorners"},
    {kSimpleRings, "kSimpleRings"},
    {kComplexRings, "kComplexRings"},
    {kIgnoreChains, "kIgnoreChains"},
    {kPreserveZigZags, "kPreserveZigZags"},
    {kPreserveChainStyle, "kPreserveChainStyle"},
    {kBigRotationsOK, "kBigRotationsOK"},
    {kIndividBondAlign, "kIndividBondAlign"},
    {kVertCarbonyl, "kVertCarbonyl"},
    {kMakeADifference, "kMakeADifference"},
    {kFixSmallRingStereo, "kFixSmallRingStereo"},
    {kRing_KeepStyles, "kRing_KeepStyles"},
    {kRing_Dynamic, "kRing_Dynamic"},
    {kTranslateToOrigin, "kTranslateToOrigin"},
    {kTraceDump, "kTraceDump"},
    {kCollapseToPoint, "kCollapseToPoint"},
    {kChangeRingCfs, "kChangeRingCfs"},
    {kReposition, "kReposition"},
    {kDontRepoFrozenFrags, "kDontRepoFrozenFrags"},
    {kEitherDbInDeNovo, "kEitherDbInDeNovo"},
    {kTidy, "kTidy"},
    {kRedraw, "kRedraw"},
    {kDeNovo, "kDeNovo"},
    {kAutoTesting, "kAutoTesting"},
    {kCleanup, "kCleanup"},
    {0, nullptr},
};

} // namespace

const kvCodeNamesMapFlags& SDG_ModeNames() {
    static const kvCodeNamesMapFlags names("SDG mode values", kModeTable);
    return names;
}

std::string SDG_ModeText(uint32_t mode) {
    return SDG_ModeNames().Format(mode);
}

int64_t SDG_ModeValue(const std::string& names) {
    // A minimum length beyond every name asks for whole names, not prefixes.
    return SDG_ModeNames().Parse(names, true, 64);
}

uint32_t SDG_RepairMode(uint32_t mode, bool hasCoordinates) {
    if (mode & kComplexRings) mode |= kSimpleRings;
    // Must precede the next test, since kDeNovo contains kIgnoreCoordinates. Mode 0 without
    // coordinates becomes 0x205c19 here and 0x605c19 once kReposition is added below.
    if ((mode & kCollapseToPoint) || !hasCoordinates) mode |= kDeNovo;
    if (mode & kIgnoreCoordinates) {
        mode &= ~(kPreserveZigZags | kPreserveChainStyle);
        mode |= kReposition | kVertCarbonyl | kComplexRings | kSimpleRings;
    }
    if (mode & kIgnoreChains) mode &= ~kPreserveChainStyle;
    // kAeF is dropped whatever the caller asked for.
    mode &= ~kAeF;
    return mode;
}
