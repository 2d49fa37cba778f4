// SVXNamedAlternativeGroup: a named set of alternative fragments (its
// children) that a node of type NamedAlternativeGroup stands for.
#pragma once

#include <cstdint>
#include <optional>

#include "interchange/SVXGraphicObject.h"
#include "interchange/SVXTags.h"

class SVXNamedAlternativeGroup : public SVXGraphicObject {
public:
    // Fixes the object tag, so the caller supplies just the ID.
    explicit SVXNamedAlternativeGroup(uint32_t id) : SVXGraphicObject(SVXObj::NamedAlternativeGroup, id) {}

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "altgroup"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    // Unset means no such property was read or assigned. Both writers then leave it out, whereas a
    // frame of all zeros would be written.
    std::optional<SVXRect> TextFrame;
    std::optional<SVXRect> GroupFrame;
    // Zero doubles as "not given", since neither writer emits it.
    int16_t Valence = 0;

protected:
    // Protected, so outside code copies a group through Clone, which keeps the full type.
    SVXNamedAlternativeGroup(const SVXNamedAlternativeGroup&) = default;
};
