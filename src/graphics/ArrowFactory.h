// The graphic factory registry: one factory per graphic type code makes the object of the class
// of that code. Every code 0 to 128 is registered at start; a later registration under a code
// replaces the earlier one.
#pragma once

#include <cstdint>
#include <memory>

class SVArrow;
class SVDrawing;

class ArrowFactoryBase {
public:
    virtual ~ArrowFactoryBase() = default;
    virtual std::unique_ptr<SVArrow> Create(SVDrawing* drawing, int32_t code) const = 0;

    // Enters the factory under the code (borrowed; it must outlive its registration).
    static void Register(int32_t code, const ArrowFactoryBase* factory);
    // A new graphic of the code's class; none for a code without a factory.
    static std::unique_ptr<SVArrow> CreateGraphic(SVDrawing* drawing, int32_t code);
};

template <class T>
class ArrowFactory : public ArrowFactoryBase {
public:
    std::unique_ptr<SVArrow> Create(SVDrawing* drawing, int32_t code) const override {
        return std::make_unique<T>(drawing, code);
    }
};

// Makes a graphic of the code in the drawing, with the requested ID (0 for a new one), and
// enters it into the drawing's graphics; none for a code without a factory.
SVArrow* Drawing_CreateGraphic(SVDrawing* drawing, int32_t code, int32_t requestedID = 0);

// Puts every type code under the factory of its class and gives the object layer the flag table
// of the types; runs at program start.
void Graphics_RegisterTypes();
