// The object drawing protocol as the pipeline calls it.
#include "drawing/ObjectDrawing.h"

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "drawing/AtomDrawing.h"
#include "drawing/BondDrawing.h"
#include "drawing/DrawServices.h"
#include "app/BusyCursor.h"

namespace {

// Routes each drawing operation by the object's kind: atoms and bonds go to the free functions of
// their own drawing code, other kinds to their virtual operations. In these routing functions a
// null object draws nothing or answers false. Object_Render drives the protocol: it updates the
// object, asks whether it shows itself and its attached objects, and sends each part that shows to
// the port, the sink or both through the same routing.
SVAtom* AsAtom(SVObject* object) {
    return object && object->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(object) : nullptr;
}
SVBond* AsBond(SVObject* object) {
    return object && object->Kind() == SVObjectKind::Bond ? static_cast<SVBond*>(object) : nullptr;
}

} // namespace

bool Object_BaseShowsAttached(const SVObject* object) { return object && object->HasVisibleAttached(); }

// Loops over its own copy of the attached set, so a drawing call that changes the set cannot
// invalidate the iteration. The object must not be null here.
void Object_BaseDrawAttachedToPort(SVObject* object, VwPort* port, int32_t mask) {
    for (SVObject* attached : SVObjectSet(object->Attached()))
        if (attached->IsVisible()) Object_DrawAttachedToPort(attached, port, mask);
}

bool Object_ShowsSelf(SVObject* object) {
    if (SVAtom* atom = AsAtom(object)) return Atom_ShowsSelf(*atom);
    if (SVBond* bond = AsBond(object)) return Bond_ShowsSelf(*bond);
    return object && object->DrawsItself();
}

bool Object_ShowsAttached(SVObject* object) {
    if (SVAtom* atom = AsAtom(object)) return Atom_ShowsAttached(*atom);
    if (SVBond* bond = AsBond(object)) return Bond_ShowsAttached(*bond);
    return Object_BaseShowsAttached(object);
}

void Object_DrawToPort(SVObject* object, VwPort* port, int32_t mask) {
    if (SVAtom* atom = AsAtom(object)) return Atom_DrawToPort(*atom, port, mask);
    if (SVBond* bond = AsBond(object)) return Bond_DrawToPort(*bond, port, mask);
    if (object) object->DrawToPort(port, mask);
}

void Object_DrawAttachedToPort(SVObject* object, VwPort* port, int32_t mask) {
    if (SVAtom* atom = AsAtom(object)) return Atom_DrawAttachedToPort(*atom, port, mask);
    if (SVBond* bond = AsBond(object)) return Bond_DrawAttachedToPort(*bond, port, mask);
    if (object) object->DrawAttachedToPort(port, mask);
}

void Object_DrawToPostScript(SVObject* object, PostScriptSink* sink) {
    if (SVAtom* atom = AsAtom(object)) return Atom_DrawToPostScript(*atom, sink);
    if (SVBond* bond = AsBond(object)) return Bond_DrawToPostScript(*bond, sink);
    if (object) object->DrawToPostScript(sink);
}

void Object_DrawAttachedToPostScript(SVObject* object, PostScriptSink* sink) {
    if (SVAtom* atom = AsAtom(object)) return Atom_DrawAttachedToPostScript(*atom, sink);
    if (SVBond* bond = AsBond(object)) return Bond_DrawAttachedToPostScript(*bond, sink);
    if (object) object->DrawAttachedToPostScript(sink);
}

void Object_EraseFromPort(SVObject* object, VwPort* port) {
    if (SVAtom* atom = AsAtom(object)) return Atom_EraseFromPort(*atom, port);
    if (SVBond* bond = AsBond(object)) return Bond_EraseFromPort(*bond, port);
    if (object) object->Erase(port);
}

void Object_Render(SVObject* object, VwPort* port, PostScriptSink* sink, int32_t mask) {
    if (!object) return;
    BusyCursor_Check();
    // Must come before the two shows questions, so that they and the drawing calls work from the
    // updated object.
    object->Update();
    const DrawServices& services = Drawing_Services();
    if (Object_ShowsSelf(object)) {
        if (port) {
            // This service is called only when the object goes to both outputs, and before the
            // port drawing starts.
            if (sink && services.beforePort) services.beforePort(sink);
            Object_DrawToPort(object, port, mask);
        }
        if (sink) Object_DrawToPostScript(object, sink);
    }
    if (Object_ShowsAttached(object)) {
        // Without a sink, or without an entry in the table, the attached objects count as taken.
        // When a sink declines them, they are left out of the PostScript, and beforeAttached is
        // called ahead of the port drawing if there is a port.
        const bool takes = !sink || !services.takesAttached || services.takesAttached(sink);
        if (port) {
            if (sink && !takes && services.beforeAttached) services.beforeAttached(sink);
            Object_DrawAttachedToPort(object, port, mask);
        }
        if (sink && takes) Object_DrawAttachedToPostScript(object, sink);
        // Does not depend on whether the sink takes attached objects, only on the atom showing
        // some. The kind check is what makes the cast valid.
        if (sink && services.writeMapNumber && object->Kind() == SVObjectKind::Atom)
            services.writeMapNumber(*static_cast<SVAtom*>(object), sink);
    }
}

void Object_RenderAttachedMembers(SVObject* object, VwPort* port, PostScriptSink* sink, int32_t mode,
                                  const SVObjectSet* members) {
    // Iterates over a copy for the same reason as the base drawing above: rendering updates
    // objects and may change the attached set.
    for (SVObject* attached : SVObjectSet(object->Attached())) {
        if (!attached->IsVisible()) continue;
        if (members && !members->count(attached)) continue;
        // Only mode 1 gives mask 1; mode 0, 2 or another value gives mask 0.
        Object_Render(attached, port, sink, mode == 1 ? 1 : 0);
    }
}
