#include "interchange/SVXDrawingSettings.h"

#include <cmath>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXEnumTable.h"
#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXTags.h"

using namespace SVXProp;

bool SVXReadFlagValue(SVXDataSource& source, size_t length)
{
    return length == 0 || source.GetUINT(length) != 0;
}

int32_t SVXReadLineHeight(SVXDataSource& source, size_t length)
{
    uint32_t value = source.GetUINT(length);
    if (length == 2 && value != 0 && value != 1)
        return static_cast<int32_t>(value << 16) / 20;
    return static_cast<int32_t>(value);
}

uint16_t SVXLineHeightToTwentieths(int32_t value)
{
    if (value == 1)
        return 1;
    // Rounded half up, negative values included, so that a value read back is
    // written again unchanged.
    return static_cast<uint16_t>(SVXTruncate(std::floor(value * 20.0 / 65536.0 + 0.5)));
}

int32_t SVXParseLineHeight(const std::string& text)
{
    if (text == "auto")
        return 1;
    if (text == "variable")
        return 0;
    return SVXParseFixed(text);
}

namespace {

SVXTextStyle ReadStyle(const SVXObject& owner, SVXDataSource& source, uint16_t tag, size_t length)
{
    if (length != 8)
        throw invalid_svx_error(owner.GetObjectID(), owner.GetTag(), tag);
    SVXTextStyle style;
    style.font = source.GetUINT16();
    style.face = source.GetUINT16();
    style.size = source.GetUINT16();
    style.color = source.GetUINT16();
    return style;
}

void PutShowFlag(SVXDataSink& sink, uint16_t tag, const std::optional<bool>& flag)
{
    if (flag.value_or(false))
        sink.PutUINT8(tag, 1);
}

void PutWidth(SVXDataSink& sink, uint16_t tag, const std::optional<int32_t>& value)
{
    if (value)
        sink.PutINT32(tag, *value);
}

void PutLineHeight(SVXDataSink& sink, uint16_t tag, const std::optional<int32_t>& value)
{
    if (value && *value != 0)
        sink.PutUINT16(tag, SVXLineHeightToTwentieths(*value));
}

void WriteYes(std::ostream& out, uint16_t tag, const std::optional<bool>& flag)
{
    if (flag.value_or(false))
        SVXWriteFlagAttribute(out, tag);
}

void WriteStyleXML(std::ostream& out, const SVXTextStyle& style, uint16_t fontTag, uint16_t sizeTag,
                   uint16_t faceTag, uint16_t colorTag)
{
    if (style.font != 0xFFFF)
        SVXWriteIntAttribute(out, fontTag, style.font);
    if (style.size != 0)
        SVXWriteNumberAttribute(out, sizeTag, style.size * 0.05);
    if (style.face != 0)
        SVXWriteIntAttribute(out, faceTag, style.face);
    if (style.color != 0xFFFF && style.color != 3)
        SVXWriteIntAttribute(out, colorTag, style.color);
}

void WritePoints(std::ostream& out, uint16_t tag, const std::optional<int32_t>& value)
{
    if (value)
        SVXWriteFixedAttribute(out, tag, *value);
}

void WriteLineHeightXML(std::ostream& out, uint16_t tag, const std::optional<int32_t>& value)
{
    if (!value || *value == 0)
        return;
    if (*value == 1)
        SVXWriteAttribute(out, SVXTagToAttributeName(tag), "auto");
    else
        SVXWriteFixedAttribute(out, tag, *value);
}

}  // namespace

bool SVXDrawingSettings::ReadBinary(const SVXObject& owner, SVXDataSource& source, uint16_t tag, size_t length)
{
    switch (tag) {
    case FractionalWidths: fractionalWidths = SVXReadFlagValue(source, length); return true;
    case ShowAtomQuery: showAtomQuery = SVXReadFlagValue(source, length); return true;
    case ShowAtomStereo: showAtomStereo = SVXReadFlagValue(source, length); return true;
    case ShowAtomNumber: showAtomNumber = SVXReadFlagValue(source, length); return true;
    case ShowBondQuery: showBondQuery = SVXReadFlagValue(source, length); return true;
    case ShowBondStereo: showBondStereo = SVXReadFlagValue(source, length); return true;
    case LabelStyle:
        labelStyle = ReadStyle(owner, source, tag, length);
        hasLabelStyle = true;
        return true;
    case CaptionStyle:
        captionStyle = ReadStyle(owner, source, tag, length);
        hasCaptionStyle = true;
        return true;
    case HashSpacing: hashSpacing = static_cast<int32_t>(source.GetUINT(length)); return true;
    case MarginWidth: marginWidth = static_cast<int32_t>(source.GetUINT(length)); return true;
    case LineWidth: lineWidth = static_cast<int32_t>(source.GetUINT(length)); return true;
    case BoldWidth: boldWidth = static_cast<int32_t>(source.GetUINT(length)); return true;
    case BondLength: bondLength = static_cast<int32_t>(source.GetUINT(length)); return true;
    case BondSpacing: bondSpacing = static_cast<uint16_t>(source.GetUINT(length)); return true;
    case BondSpacingAbs: bondSpacingAbs = static_cast<int32_t>(source.GetUINT(length)); return true;
    case ChainAngle: {
        uint32_t value = source.GetUINT(length);
        if (length == 2)
            value = (value * 65536u) / 10u;
        chainAngle = static_cast<int32_t>(value);
        return true;
    }
    case LabelJustification: labelJustification = source.GetINT(length); return true;
    case CaptionJustification: captionJustification = source.GetINT(length); return true;
    case LabelLineHeight: labelLineHeight = SVXReadLineHeight(source, length); return true;
    case CaptionLineHeight: captionLineHeight = SVXReadLineHeight(source, length); return true;
    default: return false;
    }
}

void SVXDrawingSettings::WriteBinaryFlags(SVXDataSink& sink) const
{
    if (fractionalWidths.value_or(false))
        sink.PutFlag(FractionalWidths);
    PutShowFlag(sink, ShowAtomQuery, showAtomQuery);
    PutShowFlag(sink, ShowAtomStereo, showAtomStereo);
    PutShowFlag(sink, ShowAtomNumber, showAtomNumber);
    PutShowFlag(sink, ShowBondQuery, showBondQuery);
    PutShowFlag(sink, ShowBondStereo, showBondStereo);
}

void SVXDrawingSettings::WriteBinaryStyles(SVXDataSink& sink) const
{
    if (labelStyle.font != 0xFFFF)
        sink.Put(LabelStyle, labelStyle);
    if (captionStyle.font != 0xFFFF)
        sink.Put(CaptionStyle, captionStyle);
}

void SVXDrawingSettings::WriteBinaryMeasures(SVXDataSink& sink) const
{
    PutWidth(sink, HashSpacing, hashSpacing);
    PutWidth(sink, MarginWidth, marginWidth);
    PutWidth(sink, LineWidth, lineWidth);
    PutWidth(sink, BoldWidth, boldWidth);
    PutWidth(sink, BondLength, bondLength);
    if (bondSpacing)
        sink.PutUINT16(BondSpacing, *bondSpacing);
    PutWidth(sink, BondSpacingAbs, bondSpacingAbs);
    PutWidth(sink, ChainAngle, chainAngle);
    if (labelJustification)
        sink.PutINT8(LabelJustification, static_cast<int8_t>(*labelJustification));
    if (captionJustification)
        sink.PutINT8(CaptionJustification, static_cast<int8_t>(*captionJustification));
    PutLineHeight(sink, LabelLineHeight, labelLineHeight);
    PutLineHeight(sink, CaptionLineHeight, captionLineHeight);
}

bool SVXDrawingSettings::ReadXML(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case FractionalWidths: fractionalWidths = SVXParseYes(text); return true;
    case ShowAtomQuery: showAtomQuery = SVXParseYes(text); return true;
    case ShowAtomStereo: showAtomStereo = SVXParseYes(text); return true;
    case ShowAtomNumber: showAtomNumber = SVXParseYes(text); return true;
    case ShowBondQuery: showBondQuery = SVXParseYes(text); return true;
    case ShowBondStereo: showBondStereo = SVXParseYes(text); return true;
    case LabelFont: labelStyle.font = static_cast<uint16_t>(SVXAtoi(text)); hasLabelStyle = true; return true;
    case LabelFace: labelStyle.face = static_cast<uint16_t>(SVXAtoi(text)); hasLabelStyle = true; return true;
    case LabelColor: labelStyle.color = static_cast<uint16_t>(SVXAtoi(text)); hasLabelStyle = true; return true;
    case LabelSize:
        labelStyle.size = static_cast<uint16_t>(SVXTruncate(SVXAtof(text) * 20));
        hasLabelStyle = true;
        return true;
    case CaptionFont: captionStyle.font = static_cast<uint16_t>(SVXAtoi(text)); hasCaptionStyle = true; return true;
    case CaptionFace: captionStyle.face = static_cast<uint16_t>(SVXAtoi(text)); hasCaptionStyle = true; return true;
    case CaptionColor: captionStyle.color = static_cast<uint16_t>(SVXAtoi(text)); hasCaptionStyle = true; return true;
    case CaptionSize:
        captionStyle.size = static_cast<uint16_t>(SVXTruncate(SVXAtof(text) * 20));
        hasCaptionStyle = true;
        return true;
    case HashSpacing: hashSpacing = SVXParseFixed(text); return true;
    case MarginWidth: marginWidth = SVXParseFixed(text); return true;
    case LineWidth: lineWidth = SVXParseFixed(text); return true;
    case BoldWidth: boldWidth = SVXParseFixed(text); return true;
    case BondLength: bondLength = SVXParseFixed(text); return true;
    case BondSpacingAbs: bondSpacingAbs = SVXParseFixed(text); return true;
    case BondSpacing: bondSpacing = static_cast<uint16_t>(SVXTruncate(SVXAtof(text) * 10)); return true;
    case ChainAngle: chainAngle = SVXParseFixed(text); return true;
    case LabelJustification: labelJustification = SVXJustificationTable().ValueOf(text); return true;
    case CaptionJustification: captionJustification = SVXJustificationTable().ValueOf(text); return true;
    case LabelLineHeight: labelLineHeight = SVXParseLineHeight(text); return true;
    case CaptionLineHeight: captionLineHeight = SVXParseLineHeight(text); return true;
    default: return false;
    }
}

void SVXDrawingSettings::WriteXMLFlags(std::ostream& out) const
{
    WriteYes(out, FractionalWidths, fractionalWidths);
    WriteYes(out, ShowAtomQuery, showAtomQuery);
    WriteYes(out, ShowAtomStereo, showAtomStereo);
    WriteYes(out, ShowAtomNumber, showAtomNumber);
    WriteYes(out, ShowBondQuery, showBondQuery);
    WriteYes(out, ShowBondStereo, showBondStereo);
}

void SVXDrawingSettings::WriteXMLStyles(std::ostream& out) const
{
    if (hasLabelStyle)
        WriteStyleXML(out, labelStyle, LabelFont, LabelSize, LabelFace, LabelColor);
    if (hasCaptionStyle)
        WriteStyleXML(out, captionStyle, CaptionFont, CaptionSize, CaptionFace, CaptionColor);
}

void SVXDrawingSettings::WriteXMLMeasures(std::ostream& out) const
{
    WritePoints(out, HashSpacing, hashSpacing);
    WritePoints(out, MarginWidth, marginWidth);
    WritePoints(out, LineWidth, lineWidth);
    WritePoints(out, BoldWidth, boldWidth);
    WritePoints(out, BondLength, bondLength);
    if (bondSpacing)
        SVXWriteNumberAttribute(out, BondSpacing, *bondSpacing * 0.1);
    WritePoints(out, BondSpacingAbs, bondSpacingAbs);
    if (chainAngle)
        SVXWriteNumberAttribute(out, ChainAngle, *chainAngle / 65536.0);
    if (labelJustification)
        SVXJustificationTable().WriteAttribute(out, LabelJustification, *labelJustification);
    if (captionJustification)
        SVXJustificationTable().WriteAttribute(out, CaptionJustification, *captionJustification);
    WriteLineHeightXML(out, LabelLineHeight, labelLineHeight);
    WriteLineHeightXML(out, CaptionLineHeight, captionLineHeight);
}
