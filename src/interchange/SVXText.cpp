/*
 * Reads and writes text objects: a styled string together with its rotation, justification, line
 * height, wrap width, alignment and line starts. Binary properties and XML attributes fill the
 * same fields, and tags not handled here go on to SVXGraphicObject. Fields that are zero or empty
 * are not written, so the defaults must stand for the same thing when the object is read back. In
 * XML the string itself is element content, one "s" element per style run, and AppendStyledText
 * adds further pieces to it.
 */
#include "interchange/SVXText.h"

#include <cmath>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXError.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXTags.h"

using namespace SVXProp;

namespace {

const SVXEnumRow kLabelAlignment[] = {
    {0, "Auto"}, {1, "Left"}, {2, "Center"}, {3, "Right"}, {4, "Above"}, {5, "Below"}, {6, "Best"},
};

// Older alignment codes and the values they stand for.
int32_t MapLabelAlignment(uint32_t value)
{
    // Applied to binary input only, so the older codes are gone once a value is stored: 7 becomes
    // 1 (Left), 13 becomes 4 (Above), 15 becomes 0 (Auto). Any other code passes through
    // unchanged.
    switch (value) {
    case 7: return 1;
    case 8: return 2;
    case 9: return 3;
    case 13: return 4;
    case 14: return 5;
    case 15: return 0;
    default: return static_cast<int32_t>(value);
    }
}

}  // namespace

const SVXEnumTable& SVXLabelAlignmentTable()
{
    static const SVXEnumTable table(kLabelAlignment, 0);
    return table;
}

SVXText::SVXText(uint32_t id, const std::string& text) : SVXGraphicObject(SVXObj::Text, id), Text(text) {}

std::unique_ptr<SVXObject> SVXText::Clone() const
{
    return std::unique_ptr<SVXObject>(new SVXText(*this));
}

void SVXText::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    // The SVXProp:: prefix is needed in spite of the using directive: inside the class a bare Text
    // or LineHeight means the member, which cannot be a case label.
    switch (tag) {
    case SVXProp::RotationAngle: RotationAngle = static_cast<int32_t>(source.GetUINT(length)); return;
    case SVXProp::Text: Text.Read(source, length); return;
    case SVXProp::Justification: Justification = source.GetINT(length); return;
    case SVXProp::LineHeight: LineHeight = SVXReadLineHeight(source, length); return;
    case SVXProp::WordWrapWidth: {
        uint32_t value = source.GetUINT(length);
        // The field is 16.16 fixed point. A two-byte 300 is shifted up to 19660800, while a longer
        // value is already in that scale.
        WordWrapWidth = length == 2 ? static_cast<int32_t>(value << 16) : static_cast<int32_t>(value);
        return;
    }
    case SVXProp::LineStarts: {
        // The count itself takes two bytes, so a shorter value is refused before anything is read.
        if (length < 2)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
        size_t n = source.GetUINT16();
        // The count must agree with the length: with n = 3 only a length of 8 passes. The check
        // comes before the loop, so a wrong count stores no starts.
        if (length != 2 * n + 2)
            throw invalid_svx_error(GetObjectID(), GetTag(), tag);
        for (size_t i = 0; i < n; ++i)
            LineStarts.push_back(source.GetUINT16());
        return;
    }
    case SVXProp::LabelAlignment: LabelAlignment = MapLabelAlignment(source.GetUINT(length)); return;
    default: SVXGraphicObject::ReadBinaryProperty(source, tag, length); return;
    }
}

void SVXText::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXGraphicObject::WriteBinaryProperties(sink);
    if (RotationAngle != 0)
        sink.PutINT32(SVXProp::RotationAngle, RotationAngle);
    if (Justification != 0)
        sink.PutINT8(SVXProp::Justification, static_cast<int8_t>(Justification));
    if (LineHeight != 0)
        sink.PutUINT16(SVXProp::LineHeight, SVXLineHeightToTwentieths(LineHeight));
    // Rounds the 16.16 value to a whole number, halves upwards: 19660800 gives 300, and 300.5
    // gives 301.
    if (WordWrapWidth != 0)
        sink.PutUINT16(SVXProp::WordWrapWidth,
                       static_cast<uint16_t>(SVXTruncate(std::floor(WordWrapWidth / 65536.0 + 0.5))));
    if (LabelAlignment != 0)
        sink.PutINT8(SVXProp::LabelAlignment, static_cast<int8_t>(LabelAlignment));
    if (!LineStarts.empty()) {
        sink.PutTag(SVXProp::LineStarts);
        // The length covers the count as well as the starts and must match the check in
        // ReadBinaryProperty.
        sink.PutLength(2 * LineStarts.size() + 2);
        sink.PutUINT16(static_cast<uint16_t>(LineStarts.size()));
        for (uint16_t start : LineStarts)
            sink.PutUINT16(start);
    }
    // The test looks at the text alone, so style runs without text are not written either.
    if (!Text.str.empty())
        sink.Put(SVXProp::Text, Text);
}

void SVXText::WriteXMLAttributes(std::ostream& out) const
{
    SVXGraphicObject::WriteXMLAttributes(out);
    if (RotationAngle != 0)
        SVXWriteIntAttribute(out, SVXProp::RotationAngle, RotationAngle);
    if (Justification != 0)
        SVXJustificationTable().WriteAttribute(out, SVXProp::Justification, Justification);
    // 1 is a marker and not a measure, so it must be caught before the fixed-point branch.
    if (LineHeight == 1)
        SVXWriteAttribute(out, "LineHeight", "auto");
    else if (LineHeight != 0)
        SVXWriteFixedAttribute(out, SVXProp::LineHeight, LineHeight);
    if (WordWrapWidth != 0)
        SVXWriteFixedAttribute(out, SVXProp::WordWrapWidth, WordWrapWidth);
    if (LabelAlignment != 0)
        SVXLabelAlignmentTable().WriteAttribute(out, SVXProp::LabelAlignment, LabelAlignment);
    if (!LineStarts.empty()) {
        std::string list;
        for (uint16_t start : LineStarts) {
            if (!list.empty())
                list += ' ';
            list += std::to_string(start);
        }
        SVXWriteAttribute(out, "LineStarts", list);
    }
}

void SVXText::WriteXMLContent(std::ostream& out) const
{
    const std::string& text = Text.str;
    // Without runs the whole text goes into one element with no style attributes, even when the
    // text is empty.
    if (Text.runs.empty()) {
        out << "<s>";
        SVXWriteTextValue(out, text);
        out << "</s>";
        return;
    }
    for (size_t i = 0; i < Text.runs.size(); ++i) {
        const SVXStyleRun& run = Text.runs[i];
        // The run's size is in twentieths: 200 is written as 10.
        out << "<s font=\"" << std::to_string(run.font) << "\" size=\"" << SVXFormatDefault(run.size * 0.05)
            << '"';
        // Colour 3 and face 0 are expressed by leaving the attribute out; font and size are
        // written for every run.
        if (run.color != 3)
            out << " color=\"" << std::to_string(run.color) << '"';
        if (run.face != 0)
            out << " face=\"" << std::to_string(run.face) << '"';
        size_t start = run.start;
        // A run ends where the next begins, and the last at the end of the text. With 10 bytes and
        // runs at 0 and 4 the pieces are bytes 0 to 3 and 4 to 9.
        size_t end = i + 1 < Text.runs.size() ? Text.runs[i + 1].start : text.size();
        if (end > text.size())
            end = text.size();
        // A run that covers no text keeps its attributes in an empty element, for example the
        // first of two runs with the same start. Leaving here also keeps end - start from wrapping
        // around and substr from throwing on a start past the end.
        if (start >= text.size() || end <= start) {
            out << "/>";
            continue;
        }
        out << '>';
        SVXWriteTextValue(out, text.substr(start, end - start));
        out << "</s>";
    }
}

void SVXText::AppendStyledText(const SVXString& text)
{
    Text.Append(text);
}

void SVXText::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    switch (tag) {
    case SVXProp::RotationAngle: RotationAngle = SVXAtoi(text); return;
    case SVXProp::Justification: Justification = SVXJustificationTable().ValueOf(text); return;
    case SVXProp::LineHeight: LineHeight = SVXParseLineHeight(text); return;
    case SVXProp::WordWrapWidth: WordWrapWidth = SVXParseFixed(text); return;
    case SVXProp::LineStarts:
        // The attribute replaces the list as a whole; "0 12 30" leaves exactly three starts.
        LineStarts.clear();
        for (double value : SVXParseNumbers(text))
            LineStarts.push_back(static_cast<uint16_t>(SVXTruncate(value)));
        return;
    case SVXProp::LabelAlignment: LabelAlignment = SVXLabelAlignmentTable().ValueOf(text); return;
    default: SVXGraphicObject::ReadXMLAttribute(tag, text); return;
    }
}
