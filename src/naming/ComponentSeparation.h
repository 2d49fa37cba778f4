// The counter-part of a two-component structure: water, a counter-ion or an
// inorganic component is recognised from the counter-ion entry of the
// dictionary, given its text and taken away, so that only the other
// component is named; of two organic components, the one to name second is
// chosen.
#pragma once

#include <cstdint>

#include "naming/ComponentPair.h"
#include "naming/EngineState.h"

namespace tavlex {

// Mode 0: no atom of the set carries a charge; 1: an atom carries a positive
// charge; 2: an atom carries a negative charge.
bool ComponentHasCharge(const AtomSet& set, int mode);

// Runs on the whole structure as read, with the counter-ion entry looked up
// (DictionaryEntryStart, entryEnd). On success the counter-part's text is in
// NameSuffix and SecondNameSuffix, with the pair flags and ChargeSign2, and
// the component left to name is the working structure (organicPair false);
// or both components are organic and `pair` names first the one that is not
// to be named second (organicPair true; nothing loaded). Fails with 210 or
// 214 for a second organic component the naming steps cannot take, and with
// the dictionary's own code for a damaged record.
bool SeparateComponents(ComponentPair& pair, int32_t entryEnd, bool& organicPair);

} // namespace tavlex
