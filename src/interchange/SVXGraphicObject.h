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

    void SetPosition(int32_t x, int32_t y) { position = SVXPoint{x, y}; }
    bool KnownPosition() const { return position.has_value(); }
    SVXPoint Position() const { return position.value_or(SVXPoint{}); }
    void SetPosition3D(const SVXPoint3D& point) { extras_.Edit().position3D = point; }
    const std::optional<SVXPoint3D>& Position3D() const { return extras_.Get().position3D; }
    void SetBounds(const SVXRect& rect) { bounds = rect; }
    void SetZ(uint16_t value) { z = value; }
    void SetForegroundColor(uint16_t index) { foregroundColor = index; }
    void SetBackgroundColor(uint16_t index) { backgroundColor = index; }
    void SetShowAtomNumber(bool show) { MutableSettings().showAtomNumber = show; }

    // The represents list, the warning and the drawing settings this object
    // overrides: most objects have none of them, and they take no room until
    // one of them is set through its Mutable accessor.
    const std::vector<SVXRepresent>& Represents() const { return extras_.Get().represents; }
    std::vector<SVXRepresent>& MutableRepresents() { return extras_.Edit().represents; }
    const SVXString& WarningText() const { return extras_.Get().warning; }
    SVXString& MutableWarningText() { return extras_.Edit().warning; }
    const SVXDrawingSettings& Settings() const { return extras_.Get().settings; }
    SVXDrawingSettings& MutableSettings() { return extras_.Edit().settings; }

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    void WriteXMLAttributes(std::ostream& out) const override;
    bool HasXMLContent() const override { return !Represents().empty(); }
    void WriteXMLContent(std::ostream& out) const override;
    std::optional<SVXRect> BoundingBox() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

private:
    struct Extras {
        std::optional<SVXPoint3D> position3D;  // xyz
        std::vector<SVXRepresent> represents;
        SVXString warning;
        SVXDrawingSettings settings;
    };
    // First, so that a subclass's first members fill the room after the flags.
    SVXSparse<Extras> extras_;

public:
    std::optional<SVXPoint> position;        // p
    std::optional<SVXRect> bounds;           // BoundingBox
    std::optional<uint16_t> z;               // Z
    std::optional<uint16_t> foregroundColor; // color
    std::optional<uint16_t> backgroundColor; // bgcolor
    bool visible = true;
    bool ignoreWarnings = false;

protected:
    SVXGraphicObject(const SVXGraphicObject&) = default;
};

// Writes one "represent" element.
void SVXWriteRepresent(std::ostream& out, const SVXRepresent& entry);
