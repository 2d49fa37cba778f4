// Sequences and cross-references of a stream write: the object's record with its keys as
// strings (each when not empty) and its text as a child text record with the same ID.
#include "docio/DocumentWriting.h"
#include "graphics/SVCrossReference.h"
#include "graphics/SVSequence.h"
#include "interchange/SVXTags.h"

bool SVXDocumentWriter::WriteSequenceObject(SVObject& object) {
    if (auto* sequence = dynamic_cast<SVSequence*>(&object)) {
        records_.BeginObject(SVXObj::Sequence, static_cast<uint32_t>(sequence->ID()));
        records_.WriteString(SVXProp::SequenceIdentifier, sequence->SequenceIdentifier());
        WriteText(*sequence, SVXObj::Text, true);
        records_.EndObject();
        return true;
    }
    if (auto* reference = dynamic_cast<SVCrossReference*>(&object)) {
        records_.BeginObject(SVXObj::CrossReference, static_cast<uint32_t>(reference->ID()));
        records_.WriteString(SVXProp::CrossReferenceContainer, reference->CrossReferenceContainer());
        records_.WriteString(SVXProp::CrossReferenceDocument, reference->CrossReferenceDocument());
        records_.WriteString(SVXProp::CrossReferenceIdentifier, reference->CrossReferenceIdentifier());
        records_.WriteString(SVXProp::CrossReferenceSequence, reference->CrossReferenceSequence());
        WriteText(*reference, SVXObj::Text, true);
        records_.EndObject();
        return true;
    }
    return false;
}
