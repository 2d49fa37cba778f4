// Hydro prefixes and indicated hydrogen of ring assemblies of partly
// saturated heteromonocycles and fused systems.
#pragma once

#include <string>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

// What the hydro prefixes of one member are made from: its saturated
// positions, the positions that take no double bond and those whose
// hydrogen is not cited; for a heteromonocycle its name without hydro
// prefixes. mancudeName is false for a member whose name already says it is
// saturated (pyrrolidine, piperidine).
struct MemberHydrogen {
    AtomSet saturated, excluded, added;
    std::string stem;
    bool mancudeName = false;
};

// The sets of a heteromonocycle or fused member whose link atoms are links,
// bonded to the link atoms otherLinks of its neighbours; false for a member
// of another class (or with the failure state set).
bool MemberHydrogenSets(const RingParent& member, const AtomSet& links, const AtomSet& otherLinks,
                        MemberHydrogen& sets);

// The hydro prefix and indicated hydrogen of the assembly a, whose chosen
// numbering is stored, for its members in chain order (engine text, empty
// when nothing is saturated); false when they cannot be cited (268 set when
// the positions cannot be placed).
bool AssemblyHydroPrefix(const RingParent& a, const std::vector<const RingParent*>& members,
                         const std::vector<MemberHydrogen>& sets, NamePart& prefix);

// Too long a hydro prefix with its assembly name (the primes add up).
constexpr int32_t kAssemblyDescriptorTooLong = 227;

// Puts the hydro prefix in front of the assembly's two name texts; false
// with 227 when it and the first text together reach 200 characters.
bool JoinAssemblyHydroPrefix(const std::string& hydro, std::string& first, std::string& second);

} // namespace tavlex
