// An object tag: a kind name and a value that belong to another drawing object, its target,
// which keeps the tag in its set of attached objects. This is the value side of a tag (kind,
// value type and value, equality of values); value tags such as spectrum-structure assignments
// are not drawn and take no part in hit testing.
#pragma once

#include <cstdint>
#include <string>

#include "document/SVObject.h"
#include "document/Undo.h"

class SVObjectTag : public SVObject, public SVAttachedTag {
public:
    enum : int32_t { kTypeNone = 0, kTypeDouble = 1, kTypeInteger = 2, kTypeString = 3 };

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

    // --- SVAttachedTag. ---
    const std::string& TagKind() const override { return kind_; }
    SVObject* TagOwner() const override { return owner_; }
    void SetTagOwner(SVObject* owner) override { owner_ = owner; }
    bool IsPlacedRelative() const override { return false; }
    int32_t SwapPlacementMode() override { return 0; }

    // --- Object protocol: a value tag has no place of its own. ---
    SVAttachedTag* AsTag() override { return this; }
    DRect& GetBounds(DRect& out) const override;
    DPoint& GetPosition(DPoint& out) const override;
    void MoveTo(const DPoint&) override {}
    void Delete() override;
    bool HitTest(const DPoint&) const override { return false; }
    bool VisitHitBoxes(ObjectHighlighter&) override { return false; }
    bool AcceptsTool(int32_t) const override { return false; }
    void OnFlip(bool) override {}
    int16_t GetColor() const override { return 3; }
    void Activate() override {}
    void NoteToolKind() override {}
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
};
