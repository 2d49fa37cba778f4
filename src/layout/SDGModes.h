// The layout's mode word: its named bits and composites, the process-wide
// code-name map "SDG mode values" that prints and parses them, and the repair
// that turns a caller's mode into a consistent one.
#pragma once

#include "core/kvCodeNamesMap.h"

#include <cstdint>
#include <string>

constexpr uint32_t kIgnoreCoordinates = 0x1;
constexpr uint32_t kAeF = 0x2;
constexpr uint32_t kCutCorners = 0x4;
constexpr uint32_t kSimpleRings = 0x8;
constexpr uint32_t kComplexRings = 0x10;
constexpr uint32_t kIgnoreChains = 0x80;
constexpr uint32_t kPreserveZigZags = 0x100;
constexpr uint32_t kPreserveChainStyle = 0x200;
constexpr uint32_t kBigRotationsOK = 0x400;
constexpr uint32_t kIndividBondAlign = 0x800;
constexpr uint32_t kVertCarbonyl = 0x1000;
constexpr uint32_t kMakeADifference = 0x2000;
constexpr uint32_t kFixSmallRingStereo = 0x4000;
constexpr uint32_t kRing_KeepStyles = 0x8000;
constexpr uint32_t kRing_Dynamic = 0x10000;
constexpr uint32_t kTranslateToOrigin = 0x40000;
constexpr uint32_t kTraceDump = 0x80000;
constexpr uint32_t kCollapseToPoint = 0x100000;
constexpr uint32_t kChangeRingCfs = 0x200000;
constexpr uint32_t kReposition = 0x400000;
constexpr uint32_t kDontRepoFrozenFrags = 0x800000;
constexpr uint32_t kEitherDbInDeNovo = 0x1000000;
// Two bits without a name in the mode map: keep the external stereo codes of
// atoms and bonds instead of clearing them, and do not put the starting
// molecule back when the layout lost stereo.
constexpr uint32_t kKeepExternalStereo = 0x2000000;
constexpr uint32_t kKeepLostStereo = 0x4000000;

constexpr uint32_t kTidy = kPreserveZigZags | kPreserveChainStyle | kIndividBondAlign;
constexpr uint32_t kCleanup = kTidy | kMakeADifference;
constexpr uint32_t kAutoTesting = kCleanup | kSimpleRings | kComplexRings;
constexpr uint32_t kRedraw =
    kSimpleRings | kBigRotationsOK | kIndividBondAlign | kVertCarbonyl | kFixSmallRingStereo | kChangeRingCfs;
constexpr uint32_t kDeNovo = kRedraw | kIgnoreCoordinates | kComplexRings;

static_assert(kTidy == 0xb00 && kCleanup == 0x2b00 && kAutoTesting == 0x2b18);
static_assert(kRedraw == 0x205c08 && kDeNovo == 0x205c19);

// The map "SDG mode values": the 22 named bits, then kTidy, kRedraw, kDeNovo,
// kAutoTesting and kCleanup. Made on first use, destroyed at exit.
const kvCodeNamesMapFlags& SDG_ModeNames();
// The names of a mode's flags joined by commas (empty for 0).
std::string SDG_ModeText(uint32_t mode);
// The mode named by a comma-separated text of flag names; -1 when a name is unknown.
int64_t SDG_ModeValue(const std::string& names);

// The consistent mode for a caller's mode; hasCoordinates tells whether the
// molecule as a whole has usable coordinates.
uint32_t SDG_RepairMode(uint32_t mode, bool hasCoordinates);
