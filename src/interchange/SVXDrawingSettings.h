// SVXDrawingSettings: the drawing settings a document holds and a drawn
// object may override (annotation flags, label and caption styles, widths,
// bond spacing, chain angle, justifications, line heights), with the binary
// and XML forms both owners share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "interchange/SVXTypes.h"

class SVXDataSource;
class SVXDataSink;
class SVXObject;

struct SVXDrawingSettings {
    std::optional<bool> fractionalWidths;
    std::optional<bool> showAtomQuery, showAtomStereo, showAtomNumber;
    std::optional<bool> showBondQuery, showBondStereo;
    SVXTextStyle labelStyle, captionStyle;
    bool hasLabelStyle = false, hasCaptionStyle = false;
    std::optional<int32_t> hashSpacing, marginWidth, lineWidth, boldWidth, bondLength;
    std::optional<uint16_t> bondSpacing;  // tenths of a percent
    std::optional<int32_t> bondSpacingAbs;
    std::optional<int32_t> chainAngle;    // 16.16 degrees
    std::optional<int32_t> labelJustification, captionJustification;
    std::optional<int32_t> labelLineHeight, captionLineHeight;  // 0 variable, 1 automatic, else 16.16

    // Reads a property of these settings; false for any other tag.
    bool ReadBinary(const SVXObject& owner, SVXDataSource& source, uint16_t tag, size_t length);
    // FractionalWidths and the five annotation flags.
    void WriteBinaryFlags(SVXDataSink& sink) const;
    // The label and caption styles, when their font is set.
    void WriteBinaryStyles(SVXDataSink& sink) const;
    // Widths, bond spacing, chain angle, justifications, line heights.
    void WriteBinaryMeasures(SVXDataSink& sink) const;

    // Reads an XML attribute of these settings; false for any other tag.
    bool ReadXML(uint16_t tag, const std::string& text);
    void WriteXMLFlags(std::ostream& out) const;
    void WriteXMLStyles(std::ostream& out) const;
    void WriteXMLMeasures(std::ostream& out) const;
};

// Reads a flag property: a zero length is true, else an integer, non-zero true.
bool SVXReadFlagValue(SVXDataSource& source, size_t length);
// Line heights: a 2-byte value other than 0 and 1 is in 1/20 point.
int32_t SVXReadLineHeight(SVXDataSource& source, size_t length);
uint16_t SVXLineHeightToTwentieths(int32_t value);
// Line heights in XML: "auto" 1, "variable" 0, else points.
int32_t SVXParseLineHeight(const std::string& text);
