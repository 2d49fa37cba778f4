// The bracketed groups of a page write: for each group the bracket analysis finds, the atoms its
// first bracket encloses, the group's usage and repeat settings, every bracket with the bonds that
// cross it and their inner atoms, and the groups nested in it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "graphics/BracketAnalysis.h"
#include "docio/DocumentWriting.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "graphics/SVArrow.h"
#include "graphics/SVObjectTag.h"
#include "interchange/SVXTags.h"

namespace {

constexpr int32_t kComponentUsage = 13, kMultipleGroupUsage = 16, kSRUUsage = 3;

template <typename T> std::vector<T*> ByID(const std::set<T*>& objects) {
    std::vector<T*> sorted(objects.begin(), objects.end());
    std::sort(sorted.begin(), sorted.end(), [](const T* a, const T* b) { return a->ID() < b->ID(); });
    return sorted;
}

int32_t GraphicID(const BracketSide* side) { return side->graphic ? side->graphic->ID() : 0; }

// The group's sides in the order of their brackets' IDs: the analysis finds them in the order of
// the objects in memory, which the same drawing need not keep from one save to the next.
std::vector<const BracketSide*> SidesByID(const BracketGroup& group) {
    std::vector<const BracketSide*> sides(group.memberSides.begin(), group.memberSides.end());
    std::stable_sort(sides.begin(), sides.end(),
                     [](const BracketSide* a, const BracketSide* b) { return GraphicID(a) < GraphicID(b); });
    return sides;
}

// The lowest ID of the group's brackets, which orders groups side by side.
int32_t FirstID(const BracketGroup& group) {
    const std::vector<const BracketSide*> sides = SidesByID(group);
    return sides.empty() ? 0 : GraphicID(sides.front());
}

std::vector<const BracketGroup*> GroupsByID(const std::vector<std::unique_ptr<BracketGroup>>& groups) {
    std::vector<const BracketGroup*> sorted;
    for (const auto& group : groups) sorted.push_back(group.get());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BracketGroup* a, const BracketGroup* b) { return FirstID(*a) < FirstID(*b); });
    return sorted;
}

// The group's bracket graphics in the order of their IDs.
std::vector<SVArrow*> BracketsOf(const BracketGroup& group) {
    std::vector<SVArrow*> brackets;
    for (const BracketSide* side : SidesByID(group))
        if (side->graphic && std::find(brackets.begin(), brackets.end(), side->graphic) == brackets.end())
            brackets.push_back(side->graphic);
    return brackets;
}

// What the group's brackets say, the last non-zero (non-empty) value of each winning.
struct BracketSettings {
    int32_t usage = 0, pattern = 0, flip = 0;
    std::string text;
};

BracketSettings SettingsOf(const std::vector<SVArrow*>& brackets) {
    BracketSettings settings;
    for (SVArrow* bracket : brackets) {
        if (bracket->bracketUsage != 0) settings.usage = bracket->bracketUsage;
        if (bracket->repeatPattern != 0) settings.pattern = bracket->repeatPattern;
        if (bracket->flipType != 0) settings.flip = bracket->flipType;
        if (const SVObjectTag* tag = SVObjectTag::Of(bracket->FindTag("bracketusage")))
            if (!tag->StringValue().empty()) settings.text = tag->StringValue();
    }
    return settings;
}

} // namespace

void SVXDocumentWriter::WriteBracketedGroups(SvSelection& selection) {
    BracketAnalysis* analysis = Selection_BracketAnalysis(selection);
    if (!analysis) return;
    for (const BracketGroup* group : GroupsByID(analysis->Groups())) WriteBracketedGroup(*group);
}

void SVXDocumentWriter::WriteBracketedGroup(const BracketGroup& group) {
    records_.BeginObject(SVXObj::BracketedGroup, static_cast<uint32_t>(TakeNextID()));
    std::vector<int32_t> enclosed;
    if (!group.memberSides.empty()) {
        // What the first bracket encloses as a member of its group, which is nothing when no atom
        // lies between the brackets: the side of one bracket line alone reaches past the facing
        // bracket, to the atoms outside it.
        const BracketSide& first = *SidesByID(group).front();
        for (const SVAtom* atom : ByID(first.groupAtoms))
            enclosed.push_back(atom->ID());
    }
    records_.WriteIDs(SVXProp::BracketedObjectIDs, enclosed);

    const std::vector<SVArrow*> brackets = BracketsOf(group);
    const BracketSettings settings = SettingsOf(brackets);
    if (settings.usage != 0) records_.WriteInt8(SVXProp::BracketUsage, settings.usage);
    if (settings.pattern != 0) records_.WriteInt8(SVXProp::PolymerRepeatPattern, settings.pattern);
    if (settings.flip != 0) records_.WriteInt8(SVXProp::PolymerFlipType, settings.flip);
    if (!settings.text.empty()) {
        if (settings.usage == kComponentUsage) {
            const int32_t order = std::atoi(settings.text.c_str() + 1);
            if (order > 0) records_.WriteInt16(SVXProp::ComponentOrder, order);
        } else if (settings.usage == kMultipleGroupUsage) {
            const double count = std::atof(settings.text.c_str());
            if (count > 0) records_.WriteDouble(SVXProp::RepeatCount, count);
        } else if (settings.usage == kSRUUsage) {
            records_.WriteString(SVXProp::SRULabel, settings.text);
        }
    }

    for (SVArrow* bracket : brackets) {
        records_.BeginObject(SVXObj::BracketAttachment, static_cast<uint32_t>(TakeNextID()));
        records_.WriteInt32(SVXProp::GraphicID, bracket->ID());
        std::set<SVBond*> crossing;
        std::set<SVAtom*> inner;
        for (const BracketSide* side : group.memberSides)
            if (side->graphic == bracket) {
                crossing.insert(side->crossingBonds.begin(), side->crossingBonds.end());
                inner.insert(side->innerAtoms.begin(), side->innerAtoms.end());
            }
        for (SVBond* bond : ByID(crossing)) {
            records_.BeginObject(SVXObj::CrossingBond, static_cast<uint32_t>(TakeNextID()));
            records_.WriteInt32(SVXProp::BondID, bond->ID());
            SVAtom* innerAtom = inner.count(bond->atom1) ? bond->atom1 : bond->atom2;
            records_.WriteInt32(SVXProp::InnerAtomID, innerAtom ? innerAtom->ID() : 0);
            records_.EndObject();
        }
        records_.EndObject();
    }
    for (const BracketGroup* nested : GroupsByID(group.nestedGroups)) WriteBracketedGroup(*nested);
    records_.EndObject();
}
