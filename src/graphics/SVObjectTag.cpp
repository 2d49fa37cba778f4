#include "graphics/SVObjectTag.h"

SVObjectTag::SVObjectTag(SVDrawing* drawing, const std::string& kind) : SVObject(drawing), kind_(kind) {}

SVObjectTag* SVObjectTag::MakeStringTag(SVDrawing* drawing, const std::string& kind, const std::string& value) {
    auto* tag = new SVObjectTag(drawing, kind);
    tag->SetString(value);
    tag->ApplyVisibility(false);
    return tag;
}

void SVObjectTag::SetDouble(double value) {
    tagType_ = kTypeDouble;
    doubleValue_ = value;
}

void SVObjectTag::SetInteger(int32_t value) {
    tagType_ = kTypeInteger;
    integerValue_ = value;
}

void SVObjectTag::SetString(const std::string& value) {
    tagType_ = kTypeString;
    stringValue_ = value;
}

SVObjectTag* SVObjectTag::Of(SVObject* object) {
    return object && object->AsTag() ? dynamic_cast<SVObjectTag*>(object) : nullptr;
}

std::string SVObjectTag::ValueText(const SVObject* tag) {
    const auto* t = dynamic_cast<const SVObjectTag*>(tag);
    return t && t->tagType_ == kTypeString ? t->stringValue_ : std::string();
}

bool SVObjectTag::ValuesEqual(const SVObjectTag& other) const {
    if (tagType_ != other.tagType_) return false;
    switch (tagType_) {
    case kTypeDouble: return doubleValue_ == other.doubleValue_;
    case kTypeInteger: return integerValue_ == other.integerValue_;
    case kTypeString: return stringValue_ == other.stringValue_;
    default: return false;
    }
}

DRect& SVObjectTag::GetBounds(DRect& out) const {
    DPoint p;
    GetPosition(p);
    return out = DRect{p.y, p.x, p.y, p.x};
}

DPoint& SVObjectTag::GetPosition(DPoint& out) const {
    if (owner_) return owner_->GetPosition(out);
    return out = DPoint{};
}

void SVObjectTag::Delete() {
    if (owner_) owner_->DetachTag(this);
    delete this;
}
