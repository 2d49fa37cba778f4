// The bracket analysis of a selection: for every bracket graphic the bonds that cross it, the
// atoms on each side of them and the atoms it encloses; which brackets belong together, and how
// bracket groups nest. The selection caches it; the chemical analysis reads repeat counts from it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "framework/portable/Geometry.h"
#include "document/selection/SvSelection.h"

class SVArrow;
class SVAtom;
class SVBond;
struct BracketGroup;
class BracketAnalysis;

// One bracket line. A point with a positive side value lies inside: for a side running down the
// page the inside is to its right.
struct BracketSide {
    DPoint start, end;
    SVArrow* graphic = nullptr;
    BracketSide* parent = nullptr; // the leader of the group that encloses this side's group
    BracketGroup* group = nullptr;
    std::set<SVBond*> crossingBonds;
    std::set<SVAtom*> innerAtoms, outerAtoms, enclosedAtoms, groupAtoms;
    std::vector<BracketSide*> facingSides, nestedSides, groupMembers;

    double SideValue(const DPoint& a) const;
    DPoint MidPoint() const;
    // Whether the point's projection falls strictly inside the segment.
    bool Spans(const DPoint& a) const;
    void CollectEnclosedAtoms(SvSelection& selection);
    void Relate(BracketSide& other);
    bool Grow(bool anyPartner);
};

struct BracketCrossing {
    SVBond* bond = nullptr;
    SVAtom* innerAtom = nullptr;
};

struct BracketGroup {
    BracketGroup(BracketAnalysis& analysis, BracketSide& leader);

    std::vector<BracketSide*> memberSides;
    std::vector<std::unique_ptr<BracketGroup>> nestedGroups;
    std::vector<BracketCrossing> crossings;
    bool singleCrossingSide = false;
};

class BracketAnalysis : public SelectionRecord {
public:
    BracketAnalysis() = default;
    explicit BracketAnalysis(SvSelection& selection) { Build(selection); }

    void Build(SvSelection& selection);
    void AddSidesOf(SVArrow* graphic);
    BracketSide& AddSide(SVArrow* graphic, const DPoint& start, const DPoint& end);
    // The graphics of the group of the side nearest the point and that side's group atoms.
    void BracketedObjectsNear(const DPoint& point, SVObjectSet& result) const;

    const std::vector<std::unique_ptr<BracketSide>>& Sides() const { return sides_; }
    const std::vector<std::unique_ptr<BracketGroup>>& Groups() const { return groups_; }

private:
    std::vector<std::unique_ptr<BracketSide>> sides_;
    std::vector<std::unique_ptr<BracketGroup>> groups_;
};

// The selection's cached analysis; none before the services are installed.
BracketAnalysis* Selection_BracketAnalysis(SvSelection& selection);
