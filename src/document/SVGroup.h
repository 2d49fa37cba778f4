// Containers of drawing objects: SVGroupLikeThing keeps its members and follows their
// selection; SVFragment holds one connected structure, SVGroup a user group. An integral
// container is selected and moved as one unit.
#pragma once

#include <cstdint>
#include <memory>

#include "document/SVObject.h"
#include "document/Undo.h"

// Members are referred to, not owned: destroying a container resets their parent and leaves them
// alive. Membership is stored on both sides, here and in the member's parent pointer, so it should
// be changed through SetParent or SetParentNoUndo, which keep the two in step.
class SVGroupLikeThing : public SVObject {
public:
    explicit SVGroupLikeThing(SVDrawing* drawing) : SVObject(drawing) {}
    ~SVGroupLikeThing() override;

    SVObjectSet members;
    // A subset of members. Comparing the two sizes tells whether the whole container counts as
    // selected, so an object leaving members must leave this set too.
    SVObjectSet selectedMembers;
    // Not 0: selecting or unselecting one member does the same to all of them.
    uint8_t integral = 0;

    virtual int32_t GroupNumber() const { return 0; }
    static void CollectMembers(const SVObject* container, SVObjectSet& set);
    static void OnMemberSelectionChanged(SVObject* container, SVObject* member, bool selected);

    // --- Object protocol. ---
    SVObjectKind Kind() const override { return SVObjectKind::Group; }
    bool IsFlaggedGroup() const override { return integral != 0; }
    bool AddMember(SVObject* member) override;
    bool RemoveMember(SVObject* member) override;
    void NoteMemberSelection(SVObject* member, bool selected) override;
    SVObject* GetGroup(bool outermost) override;
    SVObject* GetFlaggedGroup() override;
    bool Recompute() override;
    bool CanFlip() const override { return false; }
    bool CanRotate() const override { return false; }
    DRect& GetBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override;
    // Empty because the position is derived from the bounds of the members and visible attached
    // objects; there is no stored position to change.
    void MoveTo(const DPoint&) override {}
    void Delete() override;
    bool HitTest(const DPoint&) const override { return false; }
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t) const override { return false; }
    void OnFlip(bool) override {}
    void Transform(const VwTransform& t) override;
    int16_t GetColor() const override;
    void Activate() override {}
    void NoteToolKind() override {}
    void WriteInterchange(SVXObject&) override {}
    void AddOutermostToSet(SVObjectSet& set, bool flag) override;
    // Drops the pointers without calling the members: no parent is reset, and the emptied
    // container is not deleted as it would be by RemoveMember.
    void ForgetPeers() override {
        members.clear();
        selectedMembers.clear();
    }

protected:
    void AddMembersAndSelf(SVObjectSet& set);
};

class SVGroup : public SVGroupLikeThing {
public:
    using SVGroupLikeThing::SVGroupLikeThing;
    bool IsGroup() const override { return true; }
    int32_t GroupNumber() const override;
};

class SVFragment : public SVGroupLikeThing {
public:
    using SVGroupLikeThing::SVGroupLikeThing;
    bool IsFragment() const override { return true; }
    void AddOutermostToSet(SVObjectSet& set, bool flag) override;
};

// The record of a container's deletion; it owns the container until it is undone.
class UndoDeleteGroupLikeThing : public UndoCommand {
public:
    explicit UndoDeleteGroupLikeThing(SVGroupLikeThing* container);
    ~UndoDeleteGroupLikeThing() override;
    void Undo() override;

private:
    // Null once undone, which marks the container as no longer owned.
    SVGroupLikeThing* container_;
};
