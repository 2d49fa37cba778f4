// The kinds of selection: every object, the user's selection (and its form while dragged out of
// the window), objects by a rectangle, an explicit set, and one given object.
#pragma once

#include "document/selection/SvSelection.h"

// Every object; a null object is a member too. A drawing embeds a shallow and a deep one.
class SvAllObjects : public SvSelection {
public:
    SvAllObjects(SVDrawing* drawing, bool deep) : SvSelection(drawing, deep) {}
    void ForgetCaches() override;
    void ForgetParentCaches() override;
    void ForgetDerived() override;
    void ForgetParentDerived() override;
    void ForgetAnalysis() override;
    void ForgetAttachments() override;
    void ForgetAssociations() override;
    void ForgetMedianBondLength() override;
    bool Contains(const SVObject* object) const override;
    void DeleteMembers(int32_t flag) override;
};

// The objects the user has selected (a selected part or the all-parts flag).
class SvLassoedOnly : public SvSelection {
public:
    SvLassoedOnly(SVDrawing* drawing, bool deep) : SvSelection(drawing, deep) {}
    void ForgetCaches() override;
    void ForgetParentCaches() override;
    void ForgetDerived() override;
    void ForgetParentDerived() override;
    void ForgetAnalysis() override;
    void ForgetAttachments() override;
    void ForgetAssociations() override;
    void ForgetMedianBondLength() override;
    bool Contains(const SVObject* object) const override;
    void DeleteMembers(int32_t flag) override;
    SVDrawing* GetDrawing() override;
    void BuildDrawingsList() override;

    // The number of objects of AllMembers, cached.
    int32_t Count();
    bool HasLabeledAtom();

private:
    int32_t count_ = -1;
};

// The user selection while it is dragged to another program; keeps the grab point.
class SvDraggedLasso : public SvLassoedOnly {
public:
    SvDraggedLasso(SVDrawing* drawing, Point grab) : SvLassoedOnly(drawing, false), grab_(grab) {}
    Point GrabPoint() const { return grab_; }

private:
    Point grab_;
};

// Objects by a rectangle of document coordinates.
class SvObjectsByRect : public SvSelection {
public:
    SvObjectsByRect(SVDrawing* drawing, const DRect& rect, bool deep)
        : SvSelection(drawing, deep), rect_(rect) {}
    DRect Bounds() override { return rect_; }
    const DRect& Rectangle() const { return rect_; }

protected:
    DRect rect_;
};

// Objects whose bounds lie inside the rectangle, edges included.
class SvObjectsWithinRect : public SvObjectsByRect {
public:
    using SvObjectsByRect::SvObjectsByRect;
    bool Contains(const SVObject* object) const override;
};

// Objects whose bounds overlap the rectangle (touching is not enough; bounds without height or
// width meet it where they lie on it); a shallow one takes objects of its own drawing only.
class SvObjectsIntersectingRect : public SvObjectsByRect {
public:
    using SvObjectsByRect::SvObjectsByRect;
    bool Contains(const SVObject* object) const override;
};

// An explicit set of objects.
class SvSetSelection : public SvSelection {
public:
    SvSetSelection(SVDrawing* drawing, bool deep, const SVObjectSet& objects);
    // Deep; the objects at drawing-order positions first to end - 1 of the drawing.
    SvSetSelection(SVDrawing* drawing, int32_t first, int32_t end);
    const SVObjectSet& GetMemberSet() override { return objects_; }
    bool Contains(const SVObject* object) const override;
    DRect Bounds() override;

private:
    SVObjectSet objects_;
};

// One given object (over its drawing, deep).
class SvSpecificObject : public SvSelection {
public:
    explicit SvSpecificObject(SVObject* object);
    bool Contains(const SVObject* object) const override { return object && object == object_; }
    DRect Bounds() override;
    int32_t CountMembers() override { return 1; }

private:
    SVObject* object_;
};
