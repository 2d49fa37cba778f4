// Fragment texts of large fused systems for the numbering's benchmark and
// tests: linear acenes, a honeycomb sheet and a belt of rings.
#pragma once

#include <string>

namespace fusedtexts {

inline std::string Label(int i) {
    return i < 10 ? std::to_string(i) : "%" + std::to_string(i);
}

// A linear acene of k >= 2 rings.
inline std::string Acene(int k) {
    std::string s = "C1CCC" + Label(2);
    for (int i = 3; i <= k; ++i)
        s += "CC" + Label(i);
    s += "CCCCC" + Label(k);
    for (int i = k - 1; i >= 2; --i)
        s += "CC" + Label(i);
    return s + "C1";
}

// A parallelogram of 6 x 6 fused six-membered rings (96 atoms).
inline const char* Sheet() {
    return "C12C3CCCC1CC1C4C2C2C(C3)CC3C5C2C2C4C4C(C1)CC1C6C4C4C2C2C5C5C(C3)CC3C7C5C5C2C2C4C4C6C6C(C1)"
           "CCC1C6C6C4"
           "C4C2C2C5C5C7C(CC3)CC3C5C5C2C2C4C4C6C(C1)CC1C4C4C2C2C5C(C3)CC3C2C2C4C(C1)CC1C2C(C3)CCC1";
}

// Twelve six-membered rings fused in a closed belt: rows of rings run round.
inline const char* Belt() {
    return "C12CC3CC4CC5CC6CC7CC8CC9CC%10CC%11CC%12CC(C1)C1CC%12CC%11CC%10CC9CC8CC7CC6CC5CC4CC3CC2C1";
}

} // namespace fusedtexts
