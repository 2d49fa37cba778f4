// Globs: parts of a fragment whose geometry is settled before the assembly
// (designed ring systems, connected frozen parts), placed by the assembly as
// rigid pieces. GlobOrganizer keeps, per glob, the template position and the
// free sector of each atom, and loads one glob at a time back into the
// layout's per-atom arrays (a spiro atom carries the data of two globs).
#pragma once

#include "core/kvObject.h"
#include "core/kvPoint.h"
#include "core/kvSet.h"
#include "core/kvAngle.h"

#include <cstdint>
#include <vector>

class SDG;

struct Glob {
    // Entry k belongs to the k-th atom of the glob in increasing index order.
    std::vector<kvAngleArc> cfsV;
    std::vector<kvPoint2> vTmpl;
    kvSet bonds;
    kvSet atoms;
};

class GlobOrganizer : public kvObject {
public:
    explicit GlobOrganizer(SDG* owner) : m_owner(owner) {}

    // Empties the list and both unions; the loaded index keeps its value.
    void Reset();
    // Appends a glob with the current CFS_V and VTmpl of its atoms.
    void AddGlob(const kvSet& atoms, const kvSet& bonds);
    // The lowest glob whose bonds hold the bond; -1 when none.
    int32_t FindGlob(int16_t bond) const;
    // Makes the bond's glob the loaded one and answers its bonds.
    const kvSet& LoadGlob(int16_t bond);

    const kvSet& GlobBonds(int32_t index) const { return m_globs[size_t(index)].bonds; }
    const kvSet& GlobAtoms(int32_t index) const { return m_globs[size_t(index)].atoms; }
    const Glob& At(int32_t index) const { return m_globs[size_t(index)]; }
    int32_t Count() const { return int32_t(m_globs.size()); }
    int32_t Loaded() const { return m_loaded; }
    const kvSet& AllGlobAtoms() const { return m_allAtoms; }
    const kvSet& AllGlobBonds() const { return m_allBonds; }
    void Dump() const;

private:
    kvSet m_allAtoms;
    kvSet m_allBonds;
    SDG* m_owner;
    std::vector<Glob> m_globs;
    int32_t m_loaded = -1;
};
