// The texts of a stream write: captions and atom labels as text objects with their style runs,
// justification, line height, wrap width, line starts, alignment, position and rotation.
#include <cmath>

#include "docio/DocumentWriting.h"
#include "document/SVAtom.h"
#include "interchange/SVXTags.h"
#include "text/SVText.h"

namespace {

// Codes outside the five cases give 0. WriteText leaves the property out for LabelAuto, so a
// written 0 stands for some other unlisted code.
int32_t AlignmentToSVX(int32_t code) {
    switch (code) {
    case NodeType::LabelLeft: return 1;
    case NodeType::LabelCentre: return 2;
    case NodeType::LabelRight: return 3;
    case NodeType::LabelAbove: return 4;
    case NodeType::LabelBelow: return 5;
    default: return 0;
    }
}

// WriteText divides by this value, so a host scale of zero or less is replaced by 15.
int16_t DefaultScale() {
    const int16_t scale = Docio_WriterHost().defaultScale;
    return scale > 0 ? scale : 15;
}

} // namespace

void SVXDocumentWriter::WriteText(SVText& text, uint16_t tag, bool close) {
    const int16_t scale = DefaultScale();
    // The scratch storage is filled in stream order: the run count, five shorts for each run, then
    // the characters with no length of their own. The line starts below use Scratch() again, so
    // this content must go out through WriteScratch first.
    SvStorage& s = records_.Scratch();
    const std::vector<TextStyleRun>& runs = text.StyleRuns();
    OSErr_Check(s.WriteShort(static_cast<int16_t>(runs.size())));
    for (const TextStyleRun& run : runs) {
        OSErr_Check(s.WriteShort(run.start));
        OSErr_Check(s.WriteShort(run.font));
        OSErr_Check(s.WriteShort(run.face));
        // The fraction of the size is dropped before scaling: at scale 15, 12.7 becomes 12, then
        // 240, and 16 is written.
        const int32_t size = Math_RoundDivToShort(static_cast<int32_t>(std::trunc(run.size)) * 20, scale);
        OSErr_Check(s.WriteShort(static_cast<int16_t>(size)));
        OSErr_Check(s.WriteShort(run.color));
    }
    const std::string& characters = text.Characters();
    OSErr_Check(s.WriteBytes(characters.data(), static_cast<uint32_t>(characters.size())));

    records_.BeginObject(tag, static_cast<uint32_t>(text.ID()));
    WriteDrawingOrder(text);
    records_.WriteScratch(SVXProp::Text);
    const int32_t justification = text.JustificationSetting() & 0xFF;
    if (justification != 0) records_.WriteInt8(SVXProp::Justification, justification);
    const int32_t lineHeight = text.LineHeightSetting();
    if (lineHeight != 0) records_.WriteInt16(SVXProp::LineHeight, lineHeight);
    // Zero writes no property. Otherwise the scale cancels out, leaving about a twentieth of the
    // width: 100 at scale 15 gives 75, then 5.
    if (text.WrapWidth() != 0.0) {
        const double points = std::trunc(text.WrapWidth() * scale * 0.05);
        records_.WriteInt16(SVXProp::WordWrapWidth, Math_RoundDivToShort(static_cast<int32_t>(points), scale));
    }
    // A single line start is left out; longer lists are preceded by their count.
    if (text.LineStarts().size() > 1) {
        SvStorage& lines = records_.Scratch();
        OSErr_Check(lines.WriteShort(static_cast<int16_t>(text.LineStarts().size())));
        OSErr_Check(lines.WriteShortList(text.LineStarts(), text.LineStarts().size()));
        records_.WriteScratch(SVXProp::LineStarts);
    }
    if (text.Alignment() != NodeType::LabelAuto)
        records_.WriteInt8(SVXProp::LabelAlignment, AlignmentToSVX(text.Alignment()));
    records_.WritePosition(SVXProp::p, text.Position());
    DRect bounds;
    text.GetBounds(bounds);
    records_.WriteRect(SVXProp::BoundingBox, bounds);
    // The angle is written in 16.16 fixed point, so 90 becomes 5898240.
    if (text.Rotation() != 0) records_.WriteInt32(SVXProp::RotationAngle, text.Rotation() * 65536);
    WriteCommonProperties(text);
    // With close false the object stays open for further properties, and the caller must end it.
    if (close) records_.EndObject();
}

// On false nothing has been written, so the object can still be handled another way.
bool SVXDocumentWriter::WriteTextObject(SVObject& object) {
    auto* text = dynamic_cast<SVText*>(&object);
    if (!text || text->IsObjectTag() || text->IsSequence() || text->IsCrossReference() || text->IsAltGroup())
        return false;
    WriteText(*text, SVXObj::Text, true);
    return true;
}
