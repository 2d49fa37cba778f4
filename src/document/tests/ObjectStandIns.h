// Small drawing objects for the tests of the object layer: a point-like object with a box, an
// object tag, a group and a table whose cells are drawings. They stand in for the object kinds
// of the later layers and are not part of the program.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/SVDrawing.h"
#include "document/SVObject.h"

namespace standin {

// An object at a point with a square box of the given half size; accepts the ids it is told.
class Box : public SVObject {
public:
    Box(SVDrawing* drawing, DPoint at = {}, double half = 10.0,
        SVObjectKind kind = SVObjectKind::Graphic)
        : SVObject(drawing), at_(at), half_(half), kind_(kind) {}

    DRect& GetBounds(DRect& out) const override {
        out = DRect{at_.y - half_, at_.x - half_, at_.y + half_, at_.x + half_};
        return out;
    }
    DPoint& GetPosition(DPoint& out) const override { return out = at_; }
    void MoveTo(const DPoint& where) override { at_ = where; }
    void Delete() override { MarkDeleted(); }
    bool HitTest(const DPoint&) const override { return false; }
    bool VisitHitBoxes(ObjectHighlighter&) override { return false; }
    bool AcceptsTool(int32_t) const override { return false; }
    void OnFlip(bool) override {}
    int16_t GetColor() const override { return 3; }
    void Activate() override {}
    void NoteToolKind() override {}
    void WriteInterchange(SVXObject&) override {}
    SVObjectKind Kind() const override { return kind_; }
    bool AcceptsSetting(int32_t id) const override { return accepted.count(id) != 0; }

    std::set<int32_t> accepted;

private:
    DPoint at_;
    double half_;
    SVObjectKind kind_;
};

// An object tag that counts its destructions.
class Tag : public Box, public SVAttachedTag {
public:
    Tag(SVDrawing* drawing, std::string kind, int* destroyed)
        : Box(drawing), kind_(std::move(kind)), destroyed_(destroyed) {}
    ~Tag() override {
        if (destroyed_) ++*destroyed_;
    }
    SVAttachedTag* AsTag() override { return this; }
    const std::string& TagKind() const override { return kind_; }
    SVObject* TagOwner() const override { return owner_; }
    void SetTagOwner(SVObject* owner) override { owner_ = owner; }
    bool IsPlacedRelative() const override { return true; }
    int32_t SwapPlacementMode() override { return 0; }
    void Transform(const VwTransform& t) override {
        SVObject::Transform(t);
        ++transforms;
    }

    int transforms = 0;

private:
    std::string kind_;
    SVObject* owner_ = nullptr;
    int* destroyed_;
};

// A group with a member set.
class Group : public Box {
public:
    explicit Group(SVDrawing* drawing) : Box(drawing, {}, 0.0, SVObjectKind::Group) {}
    bool IsGroup() const override { return true; }
    bool AddMember(SVObject* member) override { return members.insert(member).second; }
    bool RemoveMember(SVObject* member) override { return members.erase(member) != 0; }
    SVObject* GetGroup(bool outermost) override {
        return (outermost && Parent()) ? Parent()->GetGroup(true) : this;
    }
    std::set<SVObject*> members;
};

// A table whose cells are drawings of the same document.
class Table : public Box {
public:
    Table(SVDrawing* drawing, int cells) : Box(drawing, {}, 10.0, SVObjectKind::Table) {
        for (int i = 0; i < cells; ++i)
            cells_.push_back(std::make_unique<SVDrawing>(drawing->GetDocument(), this));
    }
    std::vector<SVDrawing*> CellDrawings() const override {
        std::vector<SVDrawing*> out;
        for (const auto& cell : cells_) out.push_back(cell.get());
        return out;
    }
    SVDrawing* Cell(size_t i) const { return cells_[i].get(); }

private:
    std::vector<std::unique_ptr<SVDrawing>> cells_;
};

// Makes an object of type T in the drawing and registers it under the requested ID.
template <class T, class... Args>
T* Make(SVDrawing* drawing, int32_t requestedID, Args&&... args) {
    auto* object = new T(drawing, std::forward<Args>(args)...);
    drawing->AppendToKindList(object);
    drawing->RegisterObject(object, requestedID);
    return object;
}

} // namespace standin
