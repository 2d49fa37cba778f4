// The fixed parts of the fused-ring numbering (LigandNode::RenumberFusedSystem).
#pragma once

#include <cstddef>
#include <cstdint>

// Seniority of an element as a ring heteroatom of a fused system (helium
// 103, oxygen 92, sulfur 91, nitrogen 87, carbon 0, element 0 -1); 0 outside
// 0 to 103. The 102 elements other than carbon take 103 down to 2, so
// francium, the last, has 2.
int32_t FusionHeteroatomSeniority(int element);

// The most rows of linearly fused rings the numbering follows; rows beyond
// it are not grown or tried.
constexpr size_t kMaxFusionRows = 256;
