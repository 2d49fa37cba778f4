/*
 * Turns a drawn atom's bonds into a used valence and that into the hydrogens still missing,
 * without keeping any state.
 */
#include "analysis/portable/ValenceRules.h"

#include <algorithm>
#include <iterator>

#include "core/kvIsotopes.h"

namespace {

// Elements whose first delocalised bond counts as a double bond, and those whose third counts
// as none.
const int32_t kFirstDelocalisedDouble[] = {5, 6, 7, 14, 15, 32, 33, 51};
const int32_t kThirdDelocalisedNone[] = {5, 7, 15, 16, 33, 34, 51, 52, 84};

template <size_t N> bool Among(const int32_t (&list)[N], int32_t value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

} // namespace

int32_t Valence_BondSum(const std::vector<ValenceBond>& bonds, int32_t atomicNumber) {
    int32_t halves = 0, delocalised = 0;
    for (const ValenceBond& bond : bonds) {
        if (!bond.delocalised) {
            halves += 2 * bond.order;
            continue;
        }
        // Only the position among the delocalised bonds matters, whatever plain bonds lie between.
        // Three of them give carbon 4 + 2 + 2 = 8 halves, valence 4, and nitrogen 4 + 2 + 0 = 6
        // halves, valence 3.
        if (delocalised == 0 && Among(kFirstDelocalisedDouble, atomicNumber))
            halves += 4;
        else if (delocalised == 2 && Among(kThirdDelocalisedNone, atomicNumber))
            halves += 0;
        else
            halves += 2;
        ++delocalised;
    }
    return (halves + halves % 2) / 2;
}

int32_t Valence_QueryAllowance(int32_t kind, int32_t count, int32_t bondCount) {
    if (kind == 1) return count;
    if (kind == 2 || kind == 3) return std::max(0, count - bondCount);
    return 0;
}

int32_t Valence_ImplicitHydrogens(const ElementValences& allowed, int32_t used) {
    int32_t best = -1;
    // The search covers the whole list, so the order of the values does not matter: with 5 and 3
    // allowed, used 4 gives 1 and used 6 gives -7.
    for (int i = 0; i < allowed.count && i < ElementValences::kMaxValues; ++i) {
        const int32_t v = allowed.values[i];
        if (v >= used && (best < 0 || v < best)) best = v;
    }
    return best < 0 ? -used - 1 : best - used;
}
