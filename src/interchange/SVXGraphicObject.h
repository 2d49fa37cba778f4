// SVXGraphicObject: the base of every interchange object drawn at a place on a
// page: position, bounds, z-order, colours, visibility, the "represents" list,
// warnings and the drawing settings it may override.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "interchange/SVXDrawingSettings.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXSparse.h"
#include "interchange/SVXString.h"

// Which property of which object a drawn object displays.
struct SVXRepresent {
    int32_t objectID = 0;
    uint16_t propertyTag = 0;
    bool operator==(const SVXRepresent&) const = default;
};

class SVXGraphicObject : public SVXObject {
public:
    SVXGraphicObject(uint16_t tag, uint32_t id) : SVXObject(tag, id) {}

    // The place (p) and the drawing order (Z), which nearly every drawn object
    // has, are kept in the object.
    bool KnownPosition() const { return (flags_ & kHasPosition) != 0; }
    SVXPoint Position() const { return position_; }  // (0, 0) when not known
    std::optional<SVXPoint> PositionIfKnown() const;
    void SetPosition(int32_t x, int32_t y) { SetPosition(SVXPoint{x, y}); }
    void SetPosition(const SVXPoint& point);
    void ClearPosition();
    std::optional<uint16_t> Z() const;
    void SetZ(uint16_t value);
    void ClearZ();
    bool Visible() const { return (flags_ & kHidden) == 0; }
    void SetVisible(bool visible) { SetFlag(kHidden, !visible); }
    bool IgnoreWarnings() const { return (flags_ & kIgnoreWarnings) != 0; }
    void SetIgnoreWarnings(bool ignore) { SetFlag(kIgnoreWarnings, ignore); }

    // Bounds, colours, the 3-D place, the represents list, the warning and
    // the drawing settings this object overrides: most objects of a structure
    // have none of them, and they take no room until one of them is set.
    const std::optional<SVXRect>& Bounds() const;
    void SetBounds(const SVXRect& rect);
    void ClearBounds();
    std::optional<uint16_t> ForegroundColor() const { return Graphic().foregroundColor; }
    void SetForegroundColor(uint16_t index) { EditGraphic().foregroundColor = index; }
    std::optional<uint16_t> BackgroundColor() const { return Graphic().backgroundColor; }
    void SetBackgroundColor(uint16_t index) { EditGraphic().backgroundColor = index; }
    void SetPosition3D(const SVXPoint3D& point) { EditGraphic().rare.Edit().position3D = point; }
    const std::optional<SVXPoint3D>& Position3D() const { return Graphic().rare.Get().position3D; }
    void SetShowAtomNumber(bool show) { MutableSettings().showAtomNumber = show; }
    const std::vector<SVXRepresent>& Represents() const { return Graphic().rare.Get().represents; }
    std::vector<SVXRepresent>& MutableRepresents() { return EditGraphic().rare.Edit().represents; }
    const SVXString& WarningText() const { return Graphic().rare.Get().warning; }
    SVXString& MutableWarningText() { return EditGraphic().rare.Edit().warning; }
    const SVXDrawingSettings& Settings() const { return Graphic().rare.Get().settings; }
    SVXDrawingSettings& MutableSettings() { return EditGraphic().rare.Edit().settings; }

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    void WriteXMLAttributes(std::ostream& out) const override;
    bool HasXMLContent() const override { return !Represents().empty(); }
    void WriteXMLContent(std::ostream& out) const override;
    std::optional<SVXRect> BoundingBox() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

protected:
    SVXGraphicObject(const SVXGraphicObject&) = default;

    // Where the bounds are kept: with the extras, unless the class, whose
    // objects nearly always have them (texts, graphics), keeps them itself.
    virtual std::optional<SVXRect>* OwnBounds() { return nullptr; }
    const std::optional<SVXRect>* OwnBounds() const { return const_cast<SVXGraphicObject*>(this)->OwnBounds(); }

    struct Rare {
        std::optional<SVXPoint3D> position3D;  // xyz
        std::vector<SVXRepresent> represents;
        SVXString warning;
        SVXDrawingSettings settings;
    };
    // The out-of-line values of every drawn object.
    struct GraphicExtras : SVXObjectExtras {
        std::optional<SVXRect> bounds;            // BoundingBox
        std::optional<uint16_t> foregroundColor;  // color
        std::optional<uint16_t> backgroundColor;  // bgcolor
        SVXSparse<Rare> rare;
        std::unique_ptr<SVXObjectExtras> Clone() const override { return std::make_unique<GraphicExtras>(*this); }
    };
    // A subclass with extras of its own makes them for kClassExtras and leaves this slot here.
    std::unique_ptr<SVXObjectExtras> NewExtras(ExtrasSlot slot) const override;
    const GraphicExtras& Graphic() const;
    GraphicExtras& EditGraphic() { return static_cast<GraphicExtras&>(EditExtras(kDrawnExtras)); }

private:
    enum : uint8_t { kHasPosition = 1, kHasZ = 2, kHidden = 4, kIgnoreWarnings = 8 };
    void SetFlag(uint8_t flag, bool on) { flags_ = on ? uint8_t(flags_ | flag) : uint8_t(flags_ & ~flag); }

    // First, so that it takes the byte the base leaves free; the drawing order
    // last, so that a subclass's first 16-bit member fills the room after it.
    uint8_t flags_ = 0;
    SVXPoint position_;
    uint16_t z_ = 0;
};

// Writes one "represent" element.
void SVXWriteRepresent(std::ostream& out, const SVXRepresent& entry);
