// The circle inside a ring: its place and size from the ring's bond attachment points.
#include "graphics/RingCircle.h"

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/RingGeometry.h"

// Turns a ring of atoms into the circle graphic drawn inside it, through a table of function
// pointers shared by the whole program that starts out empty. Walking the ring collects one
// attachment point per bond, Ring_CircleGeometry turns that polygon and the bond spacing into a
// centre and radius, and the installed create makes the object. A missing bond, a radius of 0 or a
// circle already near the centre ends in null.
RingCircleServices& Ring_CircleServices() {
    static RingCircleServices services;
    return services;
}

SVObject* Ring_AddCircle(const std::vector<SVAtom*>& atoms) {
    const size_t n = atoms.size();
    if (n < 3 || n > 8 || !atoms[0]) return nullptr;
    SVDrawing* drawing = atoms[0]->GetDrawing();
    RingCircleServices& services = Ring_CircleServices();
    if (!drawing || !services.create) return nullptr;
    std::vector<DPoint> polygon;
    for (size_t i = 1; i <= n; ++i) {
        SVAtom* from = atoms[i - 1];
        // The modulo closes the ring: with six atoms, i = 6 pairs atoms[5] with atoms[0].
        SVAtom* to = atoms[i % n];
        SVBond* bond = from && to ? from->FindBondTo(to, -1, -1) : nullptr;
        if (!bond) return nullptr;
        polygon.push_back(from->GetAttachPoint(from->BondIndexHere(bond)));
    }
    double spacing = drawing->Setting(SVSettingId::BondSpacing).doubleValue;
    // A negative spacing is an absolute distance and becomes a fraction of the bond length: -3
    // with length 30 gives 0.1.
    if (spacing < 0) {
        const double length = drawing->Setting(SVSettingId::BondLength).doubleValue;
        spacing = length != 0 ? -spacing / length : 0.0;
    }
    DPoint centre;
    double radius = 0.0;
    Ring_CircleGeometry(spacing, polygon, centre, radius);
    if (radius <= 0) return nullptr;
    if (services.existsNear && services.existsNear(*drawing, centre)) return nullptr;
    return services.create(*drawing, centre, radius, atoms[0]->GetParentGroup());
}
