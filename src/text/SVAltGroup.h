// SVAltGroup: a named alternative group, a boxed definition on the page. Its text is the title
// (the name an atom label uses to stand for the group); below the title box hangs the content
// box, whose fragments are the alternatives. Atoms whose label equals a title are bound to the
// group (their altGroup link); AltGroupMembers collects and checks the alternatives for readers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/SVObject.h"
#include "document/Undo.h"
#include "drawing/GraphicServices.h"
#include "framework/portable/Geometry.h"
#include "text/SVText.h"

class SVAtom;
class SVBond;

class SVAltGroup : public SVText {
public:
    SVAltGroup(SVDrawing* drawing, const SVAltGroup* templ);

    DRect& TitleBox() { return titleBox_; }
    const DRect& TitleBox() const { return titleBox_; }
    DRect& ContentBox() { return contentBox_; }
    const DRect& ContentBox() const { return contentBox_; }

    // Refits the title box around the title text; the old and new areas are invalidated.
    void FitFrame();
    // Moves the title box and shifts the content box and the text by the same offset.
    void SetTitleBox(const DRect& box);
    // The box's frame: its first corner (top left, where the title sits) and its second corner.
    DPoint FirstCorner() const { return DPoint{contentBox_.top, contentBox_.left}; }
    DPoint SecondCorner() const { return DPoint{contentBox_.bottom, contentBox_.right}; }
    // Makes the box the rectangle the two corners span; the title moves with the first corner.
    void SetFrame(const DPoint& first, const DPoint& second);
    // The title box reaching to the larger right edge, grown by the hit tolerance and line width.
    DRect GetPickBounds() const;

    // --- Text and object protocol. ---
    bool IsAltGroup() const override { return true; }
    void SetText(const std::string& text) override;
    void OffsetBy(double dx, double dy) override;
    void TransformFrame(const VwTransform& transform) override;
    void PostResizeUndo(int32_t code) override;
    void DeleteText() override;
    bool AcceptsSetting(int32_t id) const override;
    DRect& GetBounds(DRect& out) const override;
    void DrawToPort(VwPort* port, int32_t flags) override;
    void DrawAttachedToPort(VwPort* port, int32_t flag) override;
    bool HitTest(const DPoint& where) const override;
    bool AcceptsTool(int32_t toolType) const override;
    int16_t GetColor() const override { return color_; }
    void SetColor(int16_t index) override;
    void Transform(const VwTransform& t) override;

private:
    double RightEdge() const;
    DRect FrameArea(const DRect& titleBox) const; // the title's area for invalidation

    DRect titleBox_;
    DRect contentBox_;
    int16_t color_ = 3;
};

// The undo record of a group's resize: its boxes and text position before the change.
class UndoResizeAltGroup : public UndoCommand {
public:
    UndoResizeAltGroup(SVAltGroup* group, int32_t code);
    void Undo() override;

private:
    SVAltGroup* group_;
    DRect titleBox_;
    DRect contentBox_;
    DPoint position_;
};

// The alternatives of a group, collected on demand: status 0, or -50 (no group), 681 (a fragment
// without attachment point), 682 (valences differ), 683 (no fragment), 684 (a fragment sticks
// out of the content box), -108 (no memory). The fragments found before an error stay.
struct AltGroupMembers {
    explicit AltGroupMembers(SVAltGroup* group);
    // Calls the visitor on each fragment in order; the first non-zero status ends it.
    template <typename Visitor> int16_t ForEach(Visitor&& visit) const {
        for (const auto& fragment : fragments)
            if (const int16_t status = visit(*fragment)) return status;
        return 0;
    }

    int16_t status = 0;
    int16_t valence = 0;
    std::vector<std::unique_ptr<SVObjectSet>> fragments;
    Document* document = nullptr;
};

// A new group of the drawing (a copy of the template, or empty in the label style) in the
// drawing's text list under the requested ID (-1: the next free one); none when it cannot be made.
SVAltGroup* Drawing_CreateAltGroup(SVDrawing* drawing, const SVAltGroup* templ, int32_t requestedID);
// A new group whose title sits above and right of the point and whose box hangs below it.
SVAltGroup* Drawing_CreateAltGroupAt(SVDrawing* drawing, const DPoint& point, int32_t requestedID);

// The sum of the bond orders of the attachment-point atoms (node type 16) in the set.
int32_t AltGroup_AttachmentValence(const SVObjectSet& objects);
// After a text's characters changed: every label is rebound when it is a group, else its atom.
void AltGroup_OnTextChanged(SVText* text);
// The atom's group link from its present label; cleared (without redraw) when it has none.
void AltGroup_BindAtom(SVAtom* atom);
// Binds the labels of the bond's end atoms that name an alternative group to it: the drawing
// layer's AltGroup_BindBondAtoms once the text layer's services are installed.
void AltGroup_BindAtomsOfBond(SVBond* bond);
// FitFrame when the object is a group; nothing otherwise.
void AltGroup_FitIfGroup(SVObject* object);
// Binds every atom label of the drawing to the group titled with its text.
void AltGroup_BindAllLabels(SVDrawing* drawing);
