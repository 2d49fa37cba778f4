// SVBond: the drawn bond between two atoms: which label characters its ends attach to, order
// and display type, colour, query and reaction values, stereo descriptor, the drawn centre line
// computed from its atoms, and its crossing set (the bonds whose drawn lines cross its own).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "document/SVObject.h"
#include "document/Undo.h"

class SVAtom;
class SVBond;

using SVBondSet = std::set<SVBond*>;

// One piece of a bond's drawing, computed by the drawing layer.
struct SVBondPiece {
    std::vector<DPoint> points;
};

class SVBond : public SVObject {
public:
    explicit SVBond(SVDrawing* drawing);
    ~SVBond() override;

    int8_t displayType = 1;
    int16_t colorIndex = 3;
    SVAtom* atom1 = nullptr;
    SVAtom* atom2 = nullptr;
    int8_t labelIndex1 = -1;
    int8_t labelIndex2 = -1;
    DPoint end1;
    DPoint end2;
    double endExtent1 = 0.0;
    double endExtent2 = 0.0;
    int8_t order = 1;
    int8_t topology = 0;
    int8_t reactionParticipation = 0;
    int8_t reserved1 = 0;
    int8_t reserved2 = 0;
    int32_t stereoDescriptor = 0;
    std::vector<SVBondPiece> drawnPieces;
    SVBondSet crossings;

    SVAtom* OtherAtom(const SVAtom* atom) const { return atom == atom1 ? atom2 : atom1; }
    bool IsPlainSingle() const { return order == 1 && displayType <= 1; }

    void SetTypeAndOrder(int8_t display, int8_t newOrder);
    void SetStereoDescriptor(int32_t code);
    void TransferEnd(SVAtom* from, SVAtom* to);
    void RefreshWithAtoms();
    void GetLineExtents(double& first, double& second) const;

    // Crossings (BondCrossings.cpp).
    void AddCrossingIfIntersects(SVBond* other);
    static void UpdateCrossings(SVBond* bond);
    // Stereo ordering of a double bond for files (StereoOrdering.cpp).
    static bool ComputeCircularOrdering(const SVBond* bond, std::vector<SVBond*>& out);

    // The drawing layer's computation of the drawn line and pieces; none: the centre line runs
    // between the attach points of the two ends.
    using GeometryStep = void (*)(SVBond& bond);
    static GeometryStep& Geometry();
    // The drawing layer's additions to the bond's bounds (what it draws beside the line, such as
    // attachment-rank indicators); none adds nothing.
    using BoundsStep = void (*)(SVBond& bond, DRect& bounds);
    static BoundsStep& ExtraBounds();
    // The drawing layer's extent of what it drew for the bond (the second line of a double bond,
    // the wide end of a wedge); none adds nothing.
    static BoundsStep& DrawnBounds();

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Bond; }
    void SetSetting(int32_t id, const SVSettingValue& value) override;
    bool AcceptsSetting(int32_t id) const override;
    void Invalidate() override;
    void Transform(const VwTransform& t) override; // the ends follow their atoms
    bool Recompute() override;
    bool CanFlip() const override { return false; }
    bool CanRotate() const override { return false; }
    bool CanScale() const override { return false; }
    double GetBondSpacing() const override;
    DRect& GetBounds(DRect& out) const override;
    DRect& GetDrawnBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override;
    void MoveTo(const DPoint&) override { RefreshTags(false); }
    void Delete() override;
    void RemoveFromList() override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override;
    void GetToolVariant(int32_t& out, int32_t toolType) override;
    void OnFlip(bool) override {}
    int32_t PartAt(const DPoint& where) const override;
    int16_t GetColor() const override { return colorIndex; }
    void SetColor(int16_t index) override;
    void Activate() override {}
    void NoteToolKind() override;
    void WriteInterchange(SVXObject&) override {}
    void MarkChanged() override;
    void ForgetPeers() override { crossings.clear(); }

    // The hit polygon over the middle half of the drawn line, widened by the tolerance
    // (five points, the last equal to the first).
    std::vector<DPoint> HitPolygon() const;
};

// Code 244 "Remove": both atoms and both label indices before TransferEnd.
class UndoUnTransferConnection : public UndoCommand {
public:
    explicit UndoUnTransferConnection(SVBond* bond);
    void Undo() override;

private:
    SVBond* bond_;
    SVAtom* atom1_;
    SVAtom* atom2_;
    int8_t index1_;
    int8_t index2_;
};

// Code 207: a copy of a bond's crossing set before a change.
class UndoChangeCrossings : public UndoCommand {
public:
    explicit UndoChangeCrossings(SVBond* bond);
    void Undo() override;
    const SVBondSet& Saved() const { return saved_; }

private:
    SVBond* bond_;
    SVBondSet saved_;
};

// Puts a crossing set in place of the bond's present one, keeping the partners' sets symmetric.
void Bond_ReplaceCrossings(SVBond* bond, const SVBondSet& crossings);

// Set builders: the first and second atom of every bond of the set go into the atom set; every
// bond of every atom of the set goes into the bond set.
void Drawing_AtomsOfBonds(const SVObjectSet& bonds, SVObjectSet& atoms);
void Drawing_BondsOfAtoms(const SVObjectSet& atoms, SVObjectSet& bonds);
