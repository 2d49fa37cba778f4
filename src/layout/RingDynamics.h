// RingDynamics: relaxes the drawn atoms of a ring system with a damped force
// iteration (bond lengths, ring bond angles, symmetry-equivalent bonds and
// angles, close contacts). The ring design then reads the relaxed shape and
// the coordinates are put back.
#pragma once

#include "core/kvPoint.h"
#include "core/kvSet.h"

#include <array>
#include <cstdint>
#include <vector>

class SDG;

class RingDynamics {
public:
    // Per atom: slots 0 to 7, one per term, and the total (slot 8).
    struct ForceSet {
        std::vector<std::array<kvPoint2, 9>> forces;
        double sum = 0.0;
        double mean = 0.0;
    };

    // X: the atoms that move; Y: the bonds in play.
    RingDynamics(SDG& sdg, const kvSet& X, const kvSet& Y);

    void Setup();
    void SetTerms(int mask, bool fullStep);
    void ComputeForces(ForceSet& set);
    void Move(const ForceSet& set);
    void Run();

    // The atoms that a move can displace: X and the substituent trees.
    const kvSet& MovingAtoms() const { return m_moving; }
    double StepFactor() const { return m_k; }
    void SetStepFactor(double k) { m_k = k; }
    // A cap on the trials of one run, so that it cannot overrun the budget.
    void SetMaxTrials(int trials) { m_maxTrials = trials; }
    int Trials() const { return m_trials; }
    double LargestDisplacement() const { return m_largest; }

private:
    struct RingRecord {
        std::vector<int16_t> atoms;
        std::vector<bool> retained;
        int32_t ring = -1;
    };
    struct Triple {
        int16_t centre, a, b;
    };

    void EqualBondsAtAtom(ForceSet& set) const;
    void BondLengths(ForceSet& set) const;
    void EqualEquivalentBonds(ForceSet& set) const;
    void RingAngles(ForceSet& set) const;
    void SymmetricAngles(ForceSet& set) const;
    void CloseContacts(ForceSet& set) const;
    void AngleForce(ForceSet& set, int16_t centre, int16_t a, int16_t b, double current, double target,
                    double weight) const;
    double AngleAt(int16_t centre, int16_t a, int16_t b) const;
    kvPoint2 BondVector(int16_t bond) const;
    int Degree(int16_t atom) const;

    SDG& m_sdg;
    kvSet m_X;
    kvSet m_Y;
    kvSet m_Yplus;
    kvSet m_moving;
    std::vector<kvPoint2> m_bondVectors;
    std::vector<kvSet> m_trees;
    std::vector<RingRecord> m_ringRecords;
    std::vector<kvSet> m_bondClasses;
    std::vector<std::vector<Triple>> m_angleGroups;
    double m_k = 0.5;
    double m_tmin = 0.0;
    int m_mask = 0;
    double m_weightSum = 0.0;
    double m_largest = 0.0;
    int m_maxTrials = 2000;
    int m_trials = 0;
};
