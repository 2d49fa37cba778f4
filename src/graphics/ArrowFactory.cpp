// The graphic factory registry and the registration of every graphic type code.
#include "graphics/ArrowFactory.h"

#include <map>

#include "document/ObjectServices.h"
#include "document/SVDrawing.h"
#include "graphics/GraphicClasses.h"

namespace {

// The map lives inside the function so that it exists at its first use, even when a registration
// runs while other globals are still being set up.
std::map<int32_t, const ArrowFactoryBase*>& Registry() {
    static std::map<int32_t, const ArrowFactoryBase*> registry;
    return registry;
}

// One factory object per class serves all the type codes of that class. The objects are static
// because the registry only borrows them. A class value outside the switch gets the straight
// graphic's factory.
const ArrowFactoryBase* FactoryOfClass(GraphicClass cls) {
    static const ArrowFactory<SVGraphicStraight> straight;
    static const ArrowFactory<SVGraphicRectangle> rectangle;
    static const ArrowFactory<SVGraphicArc> arc;
    static const ArrowFactory<SVGraphicOval> oval;
    static const ArrowFactory<SVGraphicCircle> circle;
    static const ArrowFactory<SVGraphicOrbital> orbital;
    static const ArrowFactory<SVGraphicCharge> charge;
    switch (cls) {
    case GraphicClass::Straight: return &straight;
    case GraphicClass::Rectangle: return &rectangle;
    case GraphicClass::Arc: return &arc;
    case GraphicClass::Oval: return &oval;
    case GraphicClass::Circle: return &circle;
    case GraphicClass::Orbital: return &orbital;
    case GraphicClass::Charge: return &charge;
    }
    return &straight;
}

uint32_t FlagsOfType(int32_t code) { return GraphicType_Flags(code); }

// The initializer is there for its side effect: it fills the registry before the program's own
// code asks for a graphic.
const bool kRegistered = (Graphics_RegisterTypes(), true);

} // namespace

void Graphics_RegisterTypes() {
    // Running this again puts the standard factories back over whatever was registered under these
    // codes in between.
    for (int32_t code = 0; code < kGraphicTypeCount; ++code)
        ArrowFactoryBase::Register(code, FactoryOfClass(GraphicType_Class(code)));
    Objects_GraphicTypeFlags() = &FlagsOfType;
}

void ArrowFactoryBase::Register(int32_t code, const ArrowFactoryBase* factory) { Registry()[code] = factory; }

std::unique_ptr<SVArrow> ArrowFactoryBase::CreateGraphic(SVDrawing* drawing, int32_t code) {
    (void)kRegistered;
    // Looking up with find keeps unknown codes from adding empty entries to the map. A null
    // factory registered under a code counts as no factory.
    const auto it = Registry().find(code);
    if (it == Registry().end() || !it->second) return nullptr;
    return it->second->Create(drawing, code);
}

// Returns a borrowed pointer, or null without touching the drawing when there is no drawing or no
// factory. The graphic enters the kind list first and is then registered under its ID.
SVArrow* Drawing_CreateGraphic(SVDrawing* drawing, int32_t code, int32_t requestedID) {
    if (!drawing) return nullptr;
    std::unique_ptr<SVArrow> graphic = ArrowFactoryBase::CreateGraphic(drawing, code);
    if (!graphic) return nullptr;
    SVArrow* raw = graphic.release(); // the drawing owns its objects
    drawing->AppendToKindList(raw);
    drawing->RegisterObject(raw, requestedID);
    return raw;
}
