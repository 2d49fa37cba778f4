// Sequences and cross-references from interchange: the object is made with the record's ID,
// takes its text from the first text child and its keys from the record's string properties.
// A blank one is not kept. Neither takes tags, drawing order or settings from the record.
#include "docio/SVXReadContext.h"
#include "docio/portable/PropertyText.h"
#include "document/SVDrawing.h"
#include "graphics/SVCrossReference.h"
#include "graphics/SVSequence.h"
#include "interchange/SVXTags.h"

namespace {

bool IsBlankSequence(const std::string& text) {
    return text.find_first_not_of(" \r\n") == std::string::npos;
}

} // namespace

// The text child fills the given object; true when the object keeps a text that is not blank
// (otherwise it has been deleted).
bool SVXReadContext::ConvertTextInto(const CSVXObject& record, SVText* text, SVDrawing& drawing) {
    const auto texts = record.ChildrenOfTag(SVXObj::Text);
    if (!texts.empty()) {
        Link(texts.begin()->second.get(), text);
        ConvertText(*texts.begin()->second, drawing, false);
    }
    JoinTopContainer(text);
    if (!IsBlankSequence(text->Characters())) return true;
    text->Delete();
    return false;
}

void SVXReadContext::ConvertSequence(const CSVXObject& record, SVDrawing& drawing) {
    SVSequence* sequence = Drawing_CreateSequence(&drawing, static_cast<int32_t>(record.ID()));
    if (!sequence) throw static_cast<OSErr>(memFullErr);
    if (!ConvertTextInto(record, sequence, drawing)) return;
    sequence->SetSequenceIdentifier(ReadStringProperty(record, SVXProp::SequenceIdentifier, swap_));
}

void SVXReadContext::ConvertCrossReference(const CSVXObject& record, SVDrawing& drawing) {
    SVCrossReference* reference = Drawing_CreateCrossReference(&drawing, static_cast<int32_t>(record.ID()));
    if (!reference) throw static_cast<OSErr>(memFullErr);
    if (!ConvertTextInto(record, reference, drawing)) return;
    reference->SetCrossReferenceContainer(
        ReadStringProperty(record, SVXProp::CrossReferenceContainer, swap_));
    reference->SetCrossReferenceDocument(ReadStringProperty(record, SVXProp::CrossReferenceDocument, swap_));
    reference->SetCrossReferenceIdentifier(
        ReadStringProperty(record, SVXProp::CrossReferenceIdentifier, swap_));
    reference->SetCrossReferenceSequence(ReadStringProperty(record, SVXProp::CrossReferenceSequence, swap_));
}
