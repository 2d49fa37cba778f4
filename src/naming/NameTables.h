// The fixed word lists of ring and chain names: replacement prefixes in
// heteroatom seniority, numeral and assembly multiplying prefixes, alkane stems.
#pragma once

namespace tavlex {

// Writes ReplacementPrefix, ReplacementElement, AssemblyMultiplier,
// NumeralPrefix and AlkaneStem into the engine state; clears StereoBondSeen
// and MessageFlags.
void LoadNameTables();

} // namespace tavlex
