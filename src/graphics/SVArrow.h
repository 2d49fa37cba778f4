// Graphic objects: lines, arrows, arcs, boxes, brackets, circles, ovals, orbitals and the small
// chemical symbols, all one kind of drawing object told apart by a graphic type code. The code
// selects the class and the flag word that says what the shape is; everything else about the
// shape is computed from the two defining points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/SVObject.h"
#include "document/Undo.h"
#include "graphics/portable/ArrowGeometry.h"
#include "graphics/portable/GraphicTypes.h"

class SVAtom;

class SVArrow : public SVObject {
public:
    SVArrow(SVDrawing* drawing, int32_t code);
    ~SVArrow() override;

    int32_t code = 0;
    int16_t colorIndex = 3;
    DPoint first;                            // the end that carries the head
    DPoint second;
    DRect bounds;                            // computed; left equal to right: stale
    DPoint shaftEnd;                         // computed: where the shaft meets the head
    std::vector<GraphicOutline> outlines;    // computed: heads, oval outlines, filled lobes
    std::vector<GraphicOutline> secondOutlines; // computed: opposite lobes, shadows
    int32_t bracketUsage = 0;
    int32_t repeatPattern = 0;
    int32_t flipType = 0;
    SVObjectSet associated;

    uint32_t Flags() const { return GraphicType_Flags(code); }
    bool IsGeometryStale() const { return bounds.left == bounds.right; }
    // The arc sweep in degrees (negative: counter-clockwise), 0 for a type without one.
    int32_t GetArcSweep() const;
    // Recomputes the bounds, shaft end and outlines from the points and the type.
    void BuildGeometry();
    DPoint GetHandlePoint(int32_t part) const;
    // The pick region in window pixels, built on first request and kept until the graphic changes.
    HRGN GetHitRegion() const;

    // The line-style changes of the graphic style command: the code moves to its styled form
    // with an undo record; a code without such a form stays, with no record.
    void SetBold(bool on) { Restyle(GraphicStyle::Bold, on); }
    void SetDashed(bool on) { Restyle(GraphicStyle::Dashed, on); }
    void SetFilled(bool on) { Restyle(GraphicStyle::Filled, on); }
    void SetShaded(bool on) { Restyle(GraphicStyle::Shaded, on); }
    // Changes the code without undo (the undo record's own restore step).
    void SetCode(int32_t newCode);
    // Stores the usage. A bracket whose usage moves into or out of the mixtures and groups (13 to
    // 16) first brings the star atoms of the brackets it pairs with up to date: polymers end their
    // open bonds in star atoms, mixtures and groups do not. No undo record of its own.
    void SetBracketUsage(int32_t usage);
    // Replaces a bracket pair (39, 40, 41) by its two single brackets in the same drawing, group
    // and selection, with undo; false, doing nothing, for any other code. Either output may be
    // omitted.
    bool SplitBracketPair(SVArrow** left, SVArrow** right);
    // A bracket gives the outer end atom of every bond crossing it, when that atom has no other
    // bond, the label "*" (on) or takes such a label away (off), with undo.
    void UpdateStarAtoms(bool on);
    // A bracket's indicator tags (usage, repeat pattern, flip type) brought up to date and placed
    // along its outer edge; called by its recompute.
    void UpdateBracketIndicators();
    // Moves both defining points without undo.
    void SetPoints(const DPoint& newFirst, const DPoint& newSecond);

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Graphic; }
    // A new label size scales charge and electron symbols about their centre.
    void SetSetting(int32_t id, const SVSettingValue& value) override;
    // Its own line and bold widths, hash spacing and caption font, size and face.
    bool AcceptsSetting(int32_t id) const override;
    void Invalidate() override;
    bool Recompute() override;
    DRect& GetBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override { return out = first; }
    void MoveTo(const DPoint& where) override;
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort* port, int32_t mask) override;
    void DrawToPostScript(PostScriptSink* sink) override;
    void Delete() override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override;
    void GetToolVariant(int32_t& out, int32_t toolType) override;
    void OnFlip(bool horizontal) override;
    int32_t PartAt(const DPoint& where) const override = 0;
    void Transform(const VwTransform& t) override;
    int16_t GetColor() const override { return colorIndex; }
    void SetColor(int16_t index) override;
    void Activate() override {}
    void NoteToolKind() override;
    void WriteInterchange(SVXObject&) override {}
    void ForgetPeers() override { associated.clear(); }

protected:
    // The part tests of the subclasses use one pixel more than the hit tolerance.
    double PartTolerance() const;

private:
    // Owns the cached pick region.
    struct RegionDeleter {
        void operator()(HRGN__* region) const;
    };
    using OwnedRegion = std::unique_ptr<HRGN__, RegionDeleter>;

    void Restyle(GraphicStyle style, bool on);
    // With a bracket tool in hand: the brackets grouped with the side nearest the first point and
    // the atoms that side encloses are highlighted whole with this bracket.
    void HighlightBracketed(ObjectHighlighter& highlighter);
    void MeasureStereoFlag(ArrowGeometryInput& in) const;
    HRGN BuildHitRegion() const;

    mutable OwnedRegion hitRegion_;
};

// Code 254 "Bracket Change" for a bracket, else 208 "Arrow Change": a graphic and its type code
// before a line-style change.
class UndoChangeArrowType : public UndoCommand {
public:
    UndoChangeArrowType(SVArrow* graphic, int32_t savedCode);
    void Undo() override;

private:
    SVArrow* graphic_;
    int32_t saved_;
};

// Code 254 "Bracket Change" for a bracket, else 208 "Arrow Change": a graphic's bracket usage,
// repeat pattern and flip type before a change.
class UndoBracketProperties : public UndoCommand {
public:
    explicit UndoBracketProperties(SVArrow* graphic);
    void Undo() override;

private:
    SVArrow* graphic_;
    int32_t usage_, repeat_, flip_;
};

// Code 254 "Bracket Change": whether an atom showed the star label before a bracket gave or took it.
class UndoStarLabel : public UndoCommand {
public:
    explicit UndoStarLabel(SVAtom* atom);
    void Undo() override;

private:
    SVAtom* atom_;
    bool star_;
};

// Gives the atom the label "*" or takes its label away, with undo.
void Atom_SetStarLabel(SVAtom* atom, bool on);
