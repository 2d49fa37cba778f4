// What the drawing pipeline asks of a selection: the size of its member set, its membership
// test, its members in drawing order and the members with their selected attached objects. The
// selection layer's selections answer it; a drawing's all-objects view is built in here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/SVObject.h"
#include "document/Undo.h"

class SVDrawing;

class DrawSelection {
public:
    virtual ~DrawSelection() = default;
    virtual size_t MemberCount() = 0;
    virtual bool IsMember(SVObject* object) = 0;
    virtual std::vector<SVObject*> OrderedMembers() = 0;
    virtual const SVObjectSet* MembersWithAttached() = 0; // none: every attached object
    virtual SVDrawing* Drawing() = 0;
};

// Every object of a drawing; every membership test answers true.
class DrawAllObjects : public DrawSelection {
public:
    explicit DrawAllObjects(SVDrawing* drawing) : drawing_(drawing) {}
    size_t MemberCount() override;
    bool IsMember(SVObject*) override { return true; }
    std::vector<SVObject*> OrderedMembers() override;
    const SVObjectSet* MembersWithAttached() override { return nullptr; }
    SVDrawing* Drawing() override { return drawing_; }

private:
    SVDrawing* drawing_;
};
