/*
 * Carries a named alternative group's two frames and its valence between memory and the binary and
 * XML forms. Each reader handles its own three tags and passes others to SVXGraphicObject; each
 * writer lets the base write first, then adds what is set.
 */
#include "interchange/SVXAltGroup.h"

#include "interchange/SVXDataSink.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXPropertyReader.h"

namespace P = SVXProp;

// Uses new because the copy constructor is protected and make_unique could not reach it.
std::unique_ptr<SVXObject> SVXNamedAlternativeGroup::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXNamedAlternativeGroup(*this));
}

void SVXNamedAlternativeGroup::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    switch (tag) {
    case P::TextFrame: TextFrame = in.Rect(); return;
    case P::GroupFrame: GroupFrame = in.Rect(); return;
    // The narrowing restores the sign: a stored 0xFFFF, read as 65535, becomes -1.
    case P::Valence: Valence = static_cast<int16_t>(in.Unsigned()); return;
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXNamedAlternativeGroup::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    if (TextFrame)
        sink.Put(P::TextFrame, *TextFrame);
    if (GroupFrame)
        sink.Put(P::GroupFrame, *GroupFrame);
    // Zero is left out, and a reader that meets no valence keeps the default 0, so the value
    // survives the round trip.
    if (Valence != 0)
        sink.PutINT16(P::Valence, Valence);
}

void SVXNamedAlternativeGroup::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    if (TextFrame)
        SVXWriteRectAttribute(out, P::TextFrame, *TextFrame);
    if (GroupFrame)
        SVXWriteRectAttribute(out, P::GroupFrame, *GroupFrame);
    if (Valence != 0)
        SVXWriteIntAttribute(out, P::Valence, Valence);
}

void SVXNamedAlternativeGroup::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case P::TextFrame: TextFrame = SVXParseRect(text); return;
    case P::GroupFrame: GroupFrame = SVXParseRect(text); return;
    case P::Valence: Valence = static_cast<int16_t>(SVXAtoi(text)); return;
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}
