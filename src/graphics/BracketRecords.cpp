#include "graphics/BracketRecords.h"

#include <algorithm>
#include <map>

#include "graphics/BracketAnalysis.h"
#include "graphics/SVArrow.h"
#include "document/selection/DrawingSelections.h"

BracketAnalysis* Drawing_BracketRecords(SVDrawing* drawing) {
    SvAllObjects* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    if (!all) return nullptr;
    all->ForgetAnalysis(); // points may have moved without a word to the selection
    return Selection_BracketAnalysis(*all);
}

BracketRecordSide BracketRecord_Side(const BracketSide& side) {
    BracketRecordSide out;
    out.bracket = side.graphic;
    // The analysis runs a pair's first edge from the first point, like the tool, and every other
    // side the other way; the inside of an analysis side lies to the tool's left when the two run
    // alike and to its right when they do not.
    const bool alike = side.graphic && (side.graphic->Flags() & GraphicFlag::BracketPair) &&
                       side.start.x == side.graphic->first.x && side.start.y == side.graphic->first.y;
    out.from = alike ? side.start : side.end;
    out.to = alike ? side.end : side.start;
    out.leftAtoms = alike ? side.innerAtoms : side.outerAtoms;
    return out;
}

std::vector<SVArrow*> BracketRecords_Partners(const BracketAnalysis& records, const SVArrow* graphic) {
    std::vector<SVArrow*> partners;
    for (const auto& side : records.Sides()) {
        if (side->graphic != graphic) continue;
        for (const BracketSide* member : side->groupMembers)
            if (member->graphic && std::find(partners.begin(), partners.end(), member->graphic) == partners.end())
                partners.push_back(member->graphic);
    }
    return partners;
}

std::set<SVArrow*> BracketRecords_CrossedTwice(SVDrawing* drawing, SvSelection* target) {
    std::set<SVArrow*> eligible;
    SvAllObjects* all = drawing ? Drawing_AllObjects(drawing, true) : nullptr;
    BracketAnalysis* analysis = all ? Selection_BracketAnalysis(*all) : nullptr;
    if (!analysis || !target) return eligible;
    std::map<SVArrow*, std::set<SVBond*>> crossings;
    for (const auto& side : analysis->Sides())
        if (side->graphic) crossings[side->graphic].insert(side->crossingBonds.begin(), side->crossingBonds.end());
    const SVObjectSet& members = target->Members();
    for (const auto& [graphic, bonds] : crossings)
        if (bonds.size() == 2 && members.count(graphic)) eligible.insert(graphic);
    return eligible;
}
