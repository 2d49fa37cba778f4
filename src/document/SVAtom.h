// SVAtom: the drawn atom, a node of a structure in a drawing: its position, node type, chemical
// and query values, colour, owned label text and the bonds that meet it.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/ObjectServices.h"
#include "document/SVAtomLabel.h"
#include "document/SVObject.h"
#include "document/Undo.h"

class SVBond;
class SVAltGroup;

// Node-type codes of atoms.
namespace NodeType {
constexpr int32_t Vertex = 1;
constexpr int32_t LabelLeft = 7;
constexpr int32_t LabelCentre = 8;
constexpr int32_t LabelRight = 9;
constexpr int32_t HydrogenDot = 10;
constexpr int32_t HydrogenDash = 11;
constexpr int32_t AutoWritten = 12;
constexpr int32_t LabelAbove = 13;
constexpr int32_t LabelBelow = 14;
constexpr int32_t LabelAuto = 15;
constexpr int32_t ConnectionPoint = 16;
constexpr int32_t AttachmentPoint = 17;
} // namespace NodeType

using SVAtomSet = std::set<SVAtom*>;

class SVAtom : public SVObject {
public:
    explicit SVAtom(SVDrawing* drawing);
    ~SVAtom() override;

    // --- Fields. ---
    int32_t nodeType = NodeType::Vertex;
    int16_t colorIndex = 3;
    DPoint position;
    int16_t isotope = 0;
    int16_t hydrogenMode = 0;
    int8_t charge = 0;
    int8_t radical = 0;
    int16_t reserved16 = 0;
    int32_t substituentMode = 0;
    int8_t substituentCount = 0;
    int8_t implicitHydrogens = 1;
    int8_t ringBondCount = -1;
    int8_t unsaturation = 0;
    int8_t reactionChange = 0;
    int8_t reactionStereo = 0;
    int8_t translation = 0;
    int8_t abnormalValence = 0;
    int8_t connectionNumber = -1;
    SVAltGroup* altGroup = nullptr;
    int32_t stereoDescriptor = 0;
    std::string numberText;
    std::vector<SVBond*> bonds;
    std::unique_ptr<SVAttachmentRecord> attachment;

    // --- Label. ---
    SVAtomLabel* Label() const { return label_.get(); }
    SVObject* LabelObject() const { return label_ ? label_->Object() : nullptr; }
    static bool HasLabelText(const SVAtom* atom);
    SVAtomLabel* CreateLabel(SVAtomLabel* templ);
    void AttachLabel(std::unique_ptr<SVAtomLabel> label); // posts the node-type record
    std::unique_ptr<SVAtomLabel> DetachLabel();           // the atom no longer owns it
    void RefreshLabel();

    // --- Values (this file). ---
    void ResetValues();
    void SetNumberText(const std::string& text);
    void SetStereoDescriptor(int32_t code);
    void ClampBondEnds(int32_t length);

    // --- Query attributes (AtomQueryAttributes.cpp). ---
    // Every query field outside its range goes back to its reset value.
    void NormalizeQueryAttributes();
    // The short text of the set attributes ("*2", "U3", "X", then "H", "S", "R", "C", "T", "L");
    // true when it is not empty. Without an out text it only answers.
    bool BuildPropertyText(std::string* out) const;
    // Kind 1 free sites, 2 substituents up to, 3 substituents exactly: incrementing makes the
    // kind the atom's (from count 0 when it had another) and counts up to 9; decrementing the
    // atom's own kind counts down and clears the kind below 0. Not for attachment points.
    void IncrementCount(int32_t kind);
    void DecrementCount(int32_t kind);
    // After an attachment point changed: every attachment point of its fragment loses its number
    // (renumbered when next asked), one with two or more bonds becomes an ordinary atom, and
    // their area is drawn again.
    void AttachmentPointChanged();

    // --- Invalidation and walks. ---
    void InvalidateNeighbourhood(const SVBond* except);
    void InvalidateMovedArea();
    void InvalidateBonds();
    void UpdateBonds();
    void InvalidateNeighbours();
    void UpdateNeighbourBonds();
    SVAtomSet& CollectConnected(SVAtomSet& set, const SVAtomSet* excluded);
    SVAtomSet& CollectFragment(SVAtomSet& set, const SVAtomSet* excluded);
    // Before the atom is deleted: its drawing's reaction map drops its pair (with undo).
    void ForgetReactionMapping();
    int8_t BondIndexHere(const SVBond* bond) const; // the bond's label index at this atom

    // --- Property changes with undo (PropertyChanges.cpp). ---
    void SetNodeType(int32_t type);
    static bool ReparseLabel(SVAtom* atom, int8_t* labelIndex);
    int32_t ChooseLabelAlignment();

    // --- Geometry around the atom (AtomGeometry.cpp). ---
    SVBond* FindBondTo(const SVAtom* other, int8_t indexHere, int8_t indexThere) const;
    bool HasBondBeyondFirstChar(uint8_t* atFirst = nullptr) const;
    void LabelCharAtPoint(const DPoint& point, int8_t& index, DPoint* centre) const;
    DPoint GetAttachPoint(int8_t index) const;
    DPoint GetBondAttachPoint(const SVBond* bond) const;
    double FindFreeDirection(double* gap = nullptr, const std::vector<double>* extra = nullptr) const;
    double LabelCharFreeDirection(int8_t index) const;
    void NextBondPoint(const DPoint& point, int16_t length, int8_t& index, DPoint& end, int32_t order) const;
    void MergeParents(SVAtom* other);

    // --- Stereo geometry for files (StereoOrdering.cpp). ---
    static int32_t ComputeStereoOrdering(const SVAtom* atom, std::vector<SVBond*>& out);

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Atom; }
    void SetParent(SVObject* group) override;
    void SetSetting(int32_t id, const SVSettingValue& value) override;
    bool AcceptsSetting(int32_t id) const override;
    void AddHotParts(const SVPartSet& parts) override;
    void Invalidate() override;
    void Update() override;
    bool Recompute() override;
    bool CanFlip() const override { return false; }
    bool CanRotate() const override { return false; }
    bool CanScale() const override { return false; }
    // The stored extent: the label's bounds, else the atom's position.
    DRect& GetBounds(DRect& out) const override;
    // What a change of the atom draws again: its marker box with every visible attached object
    // (tags, captions, charges) united.
    DRect& GetDrawnBounds(DRect& out) const override;
    // The box of the atom's own mark: the label's bounds, or the mark of its node kind (H-dot,
    // H-dash, external connection point, attachment point), else a 1 x 1 box at its position.
    DRect MarkerBounds() const;
    // The reach of an H-dash atom's dash, negative when it points up; the drawing layer
    // installs the rule it draws the dash by. None: 2.5 line widths, pointing down.
    using DashReachRule = double (*)(const SVAtom& atom);
    static DashReachRule& DashReach();
    // The box of the reaction-map number shown beside the atom, when one is shown (false
    // otherwise); the reaction mapping installs it. The drawn bounds take it in, so that the
    // number is repainted with its atom.
    using MapNumberBoxRule = bool (*)(const SVAtom& atom, DRect& box);
    static MapNumberBoxRule& MapNumberBox();
    DPoint& GetPosition(DPoint& out) const override { return out = position; }
    void MoveTo(const DPoint& where) override;
    void Transform(const VwTransform& t) override; // moves to the mapped position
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
    void ClearNumberText() override { numberText.clear(); }

private:
    bool EditingOwnLabel() const;
    std::unique_ptr<SVAtomLabel> label_;
};

// Mode 1: a; mode 2: a - b but not below 0; other modes 0.
int32_t Atom_HydrogenValue(int32_t mode, int32_t a, int32_t b);

// The numbers of a drawing's attachment points (node type 16) within their fragments: 1, 2, ...
// in drawing order, given to every attachment point of a fragment that has an unnumbered one,
// when the drawing's renumbering is pending.
class AttachmentNumbering {
public:
    explicit AttachmentNumbering(SVDrawing* drawing) : drawing_(drawing) {}
    void Renumber();
    // The atom's number, renumbering first when it has none.
    int32_t NumberOf(SVAtom* atom);
    // An attachment point loses its number and the drawing's renumbering becomes pending.
    static void MarkUnnumbered(SVAtom* atom);
    // Every attachment point of the atom's fragment loses its number.
    static void MarkFragmentUnnumbered(SVAtom* atom);

private:
    SVDrawing* drawing_;
};

// Code 210: the atom's number text before SetNumberText.
class UndoSetAtomNum : public UndoCommand {
public:
    explicit UndoSetAtomNum(SVAtom* atom);
    void Undo() override;

private:
    SVAtom* atom_;
    std::string saved_;
};

// Code 203 "Move": an object and its position before a move; undo moves it back.
class UndoMoveObject : public UndoCommand {
public:
    explicit UndoMoveObject(SVObject* object);
    void Undo() override;

private:
    SVObject* object_;
    DPoint saved_;
};

// Shows or hides the owner's tag of the kind (with undo) to follow a Show... setting.
void Objects_ShowTagForSetting(SVObject* owner, const char* kind, const SVSettingValue& value);

// The editing layer's record of an atom's or bond's deletion (it owns the object); none: the
// object is removed from its drawing and destroyed with the drawing.
using DeletionRecordFactory = std::unique_ptr<UndoCommand> (*)(SVObject* object);
DeletionRecordFactory& Objects_DeletionRecord();
