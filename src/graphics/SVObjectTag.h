// An object tag: a small text that belongs to another drawing object, its target, which keeps
// the tag in its set of attached objects (at most one tag of a kind). Indicator tags show the
// number of an atom or the stereo descriptor of an atom or bond next to it; value tags such as
// spectrum-structure assignments carry a value, have no text and are not drawn.
#pragma once

#include <cstdint>
#include <string>

#include "document/SVObject.h"
#include "document/Undo.h"
#include "text/SVText.h"

class SVObjectTag : public SVText, public SVAttachedTag {
public:
    enum : int32_t { kTypeNone = 0, kTypeDouble = 1, kTypeInteger = 2, kTypeString = 3 };
    enum : int32_t { kPlaceAutomatic = 0, kPlaceAngle = 1, kPlaceOffset = 2, kPlaceAbsolute = 3 };

    SVObjectTag(SVDrawing* drawing, const std::string& kind);
    // A new hidden tag of string type with the text as its value.
    static SVObjectTag* MakeStringTag(SVDrawing* drawing, const std::string& kind, const std::string& value);

    // --- The tag's value. ---
    int32_t TagType() const { return tagType_; }
    void SetDouble(double value);
    void SetInteger(int32_t value);
    void SetString(const std::string& value);
    double DoubleValue() const { return doubleValue_; }
    int32_t IntegerValue() const { return integerValue_; }
    const std::string& StringValue() const { return stringValue_; }
    bool Tracking() const { return tracking_ != 0; }
    bool Persistent() const { return persistent_ != 0; }
    void SetTracking(bool on) { tracking_ = on ? 1 : 0; }
    void SetPersistent(bool on) { persistent_ = on ? 1 : 0; }
    // Type 3 answers the string, every other type an empty text.
    static std::string ValueText(const SVObject* tag);
    // Same type and equal values (doubles equal, integers equal, strings byte for byte); tags
    // without a value type are never equal.
    bool ValuesEqual(const SVObjectTag& other) const;
    static SVObjectTag* Of(SVObject* object);

    // --- Where the tag sits relative to its target. ---
    int32_t PositioningType() const { return positioningType_; }
    double PositioningAngle() const { return positioningAngle_; }
    const DPoint& PositioningOffset() const { return positioningOffset_; }
    void SetPositioning(int32_t type, double angle, const DPoint& offset);
    // A tag dragged away keeps its new place relative to its target: it becomes offset-positioned
    // (an absolute one keeps its type and takes the new place), undoably.
    void NoteMoved() override;
    bool AllowsDragOption() const override { return false; }
    // Angle and offset tags follow their target: a rotation turns the angle, a change of lengths
    // scales the offset, a flip mirrors either (vertical: about a horizontal line). Automatic
    // tags are placed anew and absolute ones stay; every change is undoable.
    void TransformPositioning(const VwTransform& t);
    void FlipPositioning(bool vertical);
    // Deleting an indicator tag takes away what it shows: the atom's or bond's query values, the
    // stereo descriptor's display or the atom's number; the tag leaves its target with undo.
    // Tags of other kinds, and tags without a target, stay.
    void DeleteWithUndo();
    // With the text tool a number tag takes the number after the one given last, so that
    // clicking tag after tag numbers their atoms 1, 2, 3 and on.
    OSErr Open(int32_t toolType) override;
    void FillNextNumber();
    // Tags attached to the object follow its flip.
    static void FlipTagsOf(SVObject& target, bool vertical);
    // A tag with text is drawn and can be picked; a value tag cannot.
    bool ShowsText() const { return !Characters().empty(); }

    // --- SVAttachedTag. ---
    const std::string& TagKind() const override { return kind_; }
    SVObject* TagOwner() const override { return owner_; }
    void SetTagOwner(SVObject* owner) override { owner_ = owner; }
    bool IsPlacedRelative() const override { return ShowsText(); }
    int32_t SwapPlacementMode() override { return 0; }
    // Same kind and the same value (tags with a value type) or the same text (indicator tags).
    bool EqualsTag(const SVAttachedTag& other) const override;

    // --- Text and object protocol. ---
    bool IsObjectTag() const override { return true; }
    bool IsTextEditable() const override { return kind_ == "number"; }
    SVAttachedTag* AsTag() override { return this; }
    void Invalidate() override;
    DRect& GetBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override;
    void MoveTo(const DPoint& where) override;
    void Transform(const VwTransform& t) override;
    void Delete() override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    bool AcceptsTool(int32_t toolType) const override;
    void DrawAttachedToPort(VwPort* port, int32_t flag) override;
    void DrawAttachedToPostScript(PostScriptSink* sink) override;
    void MarkChanged() override {}
    void Activate() override {}
    void WriteInterchange(SVXObject&) override {}

private:
    std::string kind_;
    int32_t tagType_ = kTypeNone;
    double doubleValue_ = 0.0;
    int32_t integerValue_ = 0;
    std::string stringValue_;
    uint8_t tracking_ = 0;
    uint8_t persistent_ = 1;
    SVObject* owner_ = nullptr;
    int32_t positioningType_ = kPlaceAutomatic;
    double positioningAngle_ = 0.0;
    DPoint positioningOffset_{};
};
