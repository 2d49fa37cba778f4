/*
 * Numbers the sequences of a list of documents and makes cross-references show the same texts.
 * Renumbering runs in passes: duplicate keys are replaced, identifiers are tallied, sequences get
 * their text, and cross-references then pick it up through a map from key to text. Objects are
 * reached through a document's current drawing, so a null document or one without a drawing
 * contributes nothing. The caller's counter map carries state from the tally to the numbering.
 */
#include "graphics/Sequences.h"

#include <algorithm>
#include <set>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "graphics/SVCrossReference.h"
#include "graphics/SVSequence.h"
#include "graphics/portable/SequenceText.h"
#include "ole/GuidText.h"

namespace {

// The result is a fresh list of pointers it does not own. Objects that are not of type T are
// dropped, so positions here can differ from those in KindList.
template <typename T> std::vector<T*> ListOf(Document* document, SVObjectKind kind) {
    std::vector<T*> list;
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return list;
    for (SVObject* object : drawing->KindList(kind))
        if (auto* typed = dynamic_cast<T*>(object)) list.push_back(typed);
    return list;
}

std::vector<SVSequence*> SequencesOf(Document* document) {
    return ListOf<SVSequence>(document, SVObjectKind::Sequence);
}

std::vector<SVCrossReference*> CrossReferencesOf(Document* document) {
    return ListOf<SVCrossReference>(document, SVObjectKind::CrossReference);
}

// A copied sequence arrives with the key of its original: the first in document order keeps it.
void MakeKeysUnique(const std::vector<Document*>& documents) {
    std::set<std::string> seen;
    for (Document* document : documents)
        for (SVSequence* sequence : SequencesOf(document))
            if (!seen.insert(sequence->SequenceIdentifier()).second) {
                sequence->SetSequenceIdentifier(Guid_NewText());
                seen.insert(sequence->SequenceIdentifier());
            }
}

// Starting from an empty map, leaves 0 for an identifier that at least one sequence numbers and -1
// for one that none does. Entries already in the map join both the sum and the final rewrite.
void CountIdentifiers(const std::vector<Document*>& documents, size_t first, size_t end,
                      std::map<std::string, int32_t>& counters) {
    for (size_t i = first; i < end; ++i)
        for (SVSequence* sequence : SequencesOf(documents[i])) {
            const std::string& text = sequence->Characters();
            const int32_t numbered = Sequence_IsNumbered(text) ? 1 : 0;
            // Adding even a zero creates the entry, which is how an identifier without any number
            // comes to be marked -1 below.
            counters[Sequence_IdentifierOf(text)] += numbered;
        }
    for (auto& entry : counters)
        entry.second = entry.second == 0 ? -1 : 0;
}

// The index i is the document's place in the whole list, not its offset from the first one
// renumbered; a style list too short for it leaves that attribute alone.
void RestyleCrossReference(SVCrossReference& reference, size_t i, const SequenceStyles& styles) {
    std::vector<TextStyleRun> runs = reference.StyleRuns();
    if (runs.empty()) return;
    TextStyleRun& run = runs.front();
    if (styles.sizes && i < styles.sizes->size() && (*styles.sizes)[i] < 99999)
        run.size = (*styles.sizes)[i] * App_TwipsPerPixel();
    if (styles.fonts && i < styles.fonts->size()) run.font = Font_GetFontNumber((*styles.fonts)[i], run.font);
    if (styles.faces && i < styles.faces->size()) run.face = static_cast<uint8_t>((*styles.faces)[i] & 0xFF);
    reference.SetStyleRuns(runs);
    reference.Invalidate();
    if (SVDrawing* drawing = reference.GetDrawing()) drawing->NoteTextStyleStale();
}

} // namespace

void Sequences_Renumber(const std::vector<Document*>& documents, size_t first, size_t end,
                        std::map<std::string, int32_t>& counters, const SequenceStyles& styles) {
    if (documents.empty()) return;
    end = std::min(end, documents.size());
    MakeKeysUnique(documents);
    // The tally has to finish before any text is set, because a bare sequence ahead of the first
    // numbered one gets a number too: "Figure" then "Figure 3" tallies 1, starts the counter at 0
    // and gives "Figure 1" and "Figure 2".
    CountIdentifiers(documents, first, end, counters);
    std::map<std::string, std::string> texts;
    for (size_t i = first; i < end; ++i)
        for (SVSequence* sequence : SequencesOf(documents[i])) {
            const std::string identifier = Sequence_IdentifierOf(sequence->Characters());
            int32_t& counter = counters[identifier];
            const std::string text =
                counter != -1 ? Sequence_FormatNumbered(identifier, ++counter) : identifier;
            sequence->SetText(text);
            texts[sequence->SequenceIdentifier()] = text;
        }
    // This needs its own pass because a cross-reference may stand in an earlier document than its
    // sequence.
    for (size_t i = first; i < end; ++i)
        for (SVCrossReference* reference : CrossReferencesOf(documents[i])) {
            const auto found = texts.find(reference->CrossReferenceSequence());
            reference->SetText(found != texts.end() ? found->second : std::string());
            RestyleCrossReference(*reference, i, styles);
        }
    for (size_t i = first; i < end; ++i)
        if (documents[i]) documents[i]->SetModified();
}

void Sequences_CountNumbers(const std::vector<Document*>& documents, size_t end,
                            std::map<std::string, int32_t>& counters) {
    end = std::min(end, documents.size());
    CountIdentifiers(documents, 0, end, counters);
    for (size_t i = 0; i < end; ++i)
        for (SVSequence* sequence : SequencesOf(documents[i])) {
            int32_t& counter = counters[Sequence_IdentifierOf(sequence->Characters())];
            // Bare sequences of a numbered identifier count too, since renumbering would give them
            // a number.
            if (counter != -1) ++counter;
        }
}

int32_t Sequences_IndexOfKey(const std::vector<SVObject*>& sequences, const std::string& key) {
    for (size_t i = 0; i < sequences.size(); ++i) {
        const auto* sequence = dynamic_cast<const SVSequence*>(sequences[i]);
        if (sequence && sequence->SequenceIdentifier() == key) return static_cast<int32_t>(i);
    }
    return -1;
}

SVText* Sequences_FindMarker(Document* document, const std::string& key) {
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return nullptr;
    const std::vector<SVObject*>& sequences = drawing->KindList(SVObjectKind::Sequence);
    const int32_t index = Sequences_IndexOfKey(sequences, key);
    // The cast holds because Sequences_IndexOfKey returns only places where the object proved to
    // be an SVSequence.
    if (index >= 0) return static_cast<SVSequence*>(sequences[static_cast<size_t>(index)]);
    for (SVCrossReference* reference : CrossReferencesOf(document))
        if (reference->CrossReferenceIdentifier() == key) return reference;
    return nullptr;
}
