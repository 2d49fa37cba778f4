// R and S terms whose locants name no atom of the parent, as on a trivial
// parent written without locants ((1S)-camphor, (R)-nicotine, (2S)-lactic
// acid): on a parent whose entry carries its configuration they choose the
// entry or its mirror image, on one without they fill its open centres when
// they all say the same. Terms that fit both ways, or neither, stay
// discarded.
#include <vector>

#include "nametostructure/NameTree.h"
#include "nametostructure/StereoRules.h"
#include "nametostructure/TokenListSearches.h"
#include "perception/kvCIPLabeler.h"

namespace {

constexpr int kR = 2;
constexpr int kS = 3;

bool NamesNoAtom(LigandNode& parent, const StereoObj& term) {
    return term.locant.empty() ||
           (parent.FindLocant(term.locant, false, false) < 0 && parent.FindLocant(term.locant, true, true) < 0);
}

struct Centres {
    int configuredR = 0, configuredS = 0;
    std::vector<int16_t> open;
};

Centres CentresOf(LigandNode& parent, kvCIPLabeler& labeler) {
    Centres centres;
    for (int16_t a = 0; a < parent.AtomCount(); ++a) {
        const int code = labeler.AtomCode(a);
        if (parent.HasStereoParity(a)) {
            centres.configuredR += code == kR;
            centres.configuredS += code == kS;
        } else if ((code == 6 || code == 7) && !IsAxisEndCarbon(parent, a)) {
            centres.open.push_back(a);
        }
    }
    return centres;
}

} // namespace

void nomTree::SettleTermsOfParentWithoutLocants() {
    LigandNode* parent = ParentOfPrefixes(root);
    if (!parent || stereoTerms.empty()) return;
    std::vector<size_t> loose;
    int r = 0, s = 0;
    for (size_t i = 0; i < stereoTerms.size(); ++i) {
        const StereoObj& term = stereoTerms[i];
        if ((term.kind != kR && term.kind != kS) || !NamesNoAtom(*parent, term)) continue;
        loose.push_back(i);
        (term.kind == kR ? r : s) += 1;
    }
    if (loose.empty()) return;

    // The labels of the parent as it will be built, delocalised bonds
    // resolved.
    LigandNode completed(static_cast<const nomToken&>(*parent));
    completed.AssignBondOrders();
    kvCIPLabeler labeler(&completed.fragment, true, true);
    const Centres centres = CentresOf(*parent, labeler);

    bool settled = false;
    if (centres.open.empty() && centres.configuredR + centres.configuredS > 0) {
        const bool entry = r <= centres.configuredR && s <= centres.configuredS;
        const bool mirror = r <= centres.configuredS && s <= centres.configuredR;
        if (entry != mirror) {
            if (mirror) parent->InvertAllParities();
            settled = true;
        }
    } else if (centres.configuredR + centres.configuredS == 0 && (r == 0 || s == 0) &&
               static_cast<size_t>(r + s) == centres.open.size()) {
        // All centres or none: a rule that fails leaves no marks behind.
        const kvMolecule before(parent->fragment);
        settled = true;
        for (int16_t centre : centres.open) {
            StereoObj term = stereoTerms[loose.front()];
            term.atom = centre;
            term.locant.clear();
            settled = settled && ApplyStereoTerm(term, parent, labeler, true);
        }
        if (!settled) parent->fragment = before;
    }
    if (!settled) return;
    for (auto i = loose.rbegin(); i != loose.rend(); ++i)
        stereoTerms.erase(stereoTerms.begin() + static_cast<std::ptrdiff_t>(*i));
}
