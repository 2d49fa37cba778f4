// The spectra and object tags of a stream write: a spectrum object with its model, frame and
// colour; an object tag (kind, value type and value, tracking and persistence, positioning and
// the text it shows) inside its owner's record.
#include <algorithm>
#include <cmath>

#include "docio/DocumentWriting.h"
#include "docio/portable/SpectrumRecord.h"
#include "graphics/SVObjectTag.h"
#include "graphics/spectra/win/SVSpectrum.h"
#include "interchange/SVXTags.h"

namespace {

const std::string kPlainTagKind = "unknown";

std::string KindOf(SVObject* object) {
    SVAttachedTag* tag = object->AsTag();
    return tag ? tag->TagKind() : std::string();
}

bool ByWriteOrder(SVObject* a, SVObject* b) {
    const int32_t sa = SVObject::GetSerial(a), sb = SVObject::GetSerial(b);
    if (sa != sb) return sa < sb;
    if (a->ID() != b->ID()) return a->ID() < b->ID();
    const std::string ka = KindOf(a), kb = KindOf(b);
    if (ka != kb) return ka < kb;
    return SVObjectTag::ValueText(a) < SVObjectTag::ValueText(b);
}

void WriteTagValue(SVXRecordWriter& records, const SVObjectTag& tag) {
    switch (tag.TagType()) {
    case SVObjectTag::kTypeDouble: records.WriteDouble(SVXProp::Value, tag.DoubleValue()); break;
    case SVObjectTag::kTypeInteger: records.WriteInt32(SVXProp::Value, tag.IntegerValue()); break;
    case SVObjectTag::kTypeString: records.WriteString(SVXProp::Value, tag.StringValue()); break;
    default: break;
    }
}

// Radians as the stream's 1/65536 degree.
int32_t ToSVXAngle(double radians) {
    const double value = std::round(radians * (180.0 / 3.14159265358979323846) * 65536.0);
    if (!(value == value) || std::fabs(value) >= 2147483647.0) return 0;
    return static_cast<int32_t>(value);
}

} // namespace

std::vector<SVObject*> Docio_AttachedInWriteOrder(const SVObject& object) {
    std::vector<SVObject*> attached(object.Attached().begin(), object.Attached().end());
    std::stable_sort(attached.begin(), attached.end(), ByWriteOrder);
    return attached;
}

void SVXDocumentWriter::WriteSpectrum(SVSpectrum& spectrum) {
    const Spectrum* model = spectrum.GetSpectrum();
    if (!model) return; // a spectrum object without a model has nothing to keep
    records_.BeginObject(SVXObj::Spectrum, static_cast<uint32_t>(spectrum.ID()));
    WriteDrawingOrder(spectrum);
    SpectrumRecord_Write(records_, *model, spectrum.Frame(), spectrum.GetColor());
    WriteCommonProperties(spectrum);
    records_.EndObject();
}

bool SVXDocumentWriter::WriteSpectrumObject(SVObject& object) {
    auto* spectrum = dynamic_cast<SVSpectrum*>(&object);
    if (!spectrum) return false;
    WriteSpectrum(*spectrum);
    return true;
}

void SVXDocumentWriter::WriteObjectTag(SVObject& object, int32_t recordID) {
    if (auto write = Docio_WriterHost().writeTag) {
        write(*this, object, recordID);
        return;
    }
    SVObjectTag* tag = SVObjectTag::Of(&object);
    if (!tag) return;
    records_.BeginObject(SVXObj::ObjectTag, static_cast<uint32_t>(recordID));
    if (tag->TagKind() != kPlainTagKind) records_.WriteProperty(SVXProp::Name, tag->TagKind());
    records_.WriteInt16(SVXProp::TagType, tag->TagType());
    records_.WriteInt8(SVXProp::Tracking, tag->Tracking() ? 1 : 0);
    records_.WriteInt8(SVXProp::Persistent, tag->Persistent() ? 1 : 0);
    WriteTagValue(records_, *tag);
    if (tag->PositioningType() != SVObjectTag::kPlaceAutomatic)
        records_.WriteInt16(SVXProp::PositioningType, tag->PositioningType());
    if (tag->PositioningAngle() != 0.0) records_.WriteInt32(SVXProp::PositioningAngle, ToSVXAngle(tag->PositioningAngle()));
    const DPoint& offset = tag->PositioningOffset();
    if (offset.y != 0.0 || offset.x != 0.0) records_.WritePosition(SVXProp::PositioningOffset, offset);
    // The tag shows a text (an atom's number, a stereo descriptor): kept with its runs and place.
    if (tag->ShowsText()) WriteText(*tag, SVXObj::Text, true);
    records_.EndObject();
}
