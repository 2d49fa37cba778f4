// Sequences and cross-references in documents: renumbering over an ordered list of documents
// (counting on from earlier documents, bare identifiers, duplicated keys, cross-reference texts
// and styles), the one-line rule, the widened bounds and finding a marker by its key.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "graphics/SVCrossReference.h"
#include "graphics/SVSequence.h"
#include "graphics/SequenceCommands.h"
#include "graphics/Sequences.h"
#include "ole/GuidText.h"

namespace {

// Builds documents in the order in which renumbering will see them: the order of the NewDocument
// calls is the order of All(), and so decides which sequence counts first.
class SequenceObjectTest : public ::testing::Test {
protected:
    Document* NewDocument() {
        // Each document is allocated on its own, so the raw pointers handed to the tests stay
        // valid when the vector grows.
        documents_.push_back(std::make_unique<Document>());
        return documents_.back().get();
    }
    static SVSequence* Sequence(Document* document, const std::string& text, const std::string& key) {
        SVSequence* sequence = Drawing_CreateSequence(document->CurrentDrawing(), -1);
        sequence->SetText(text);
        sequence->SetSequenceIdentifier(key);
        return sequence;
    }
    // The reference has two keys: its own, "ref-" plus the sequence's, and that of the sequence it
    // points to. It starts out as "?", so any text that renumbering gives it, even an empty one,
    // can be told apart.
    static SVCrossReference* Reference(Document* document, const std::string& sequenceKey) {
        SVCrossReference* reference = Drawing_CreateCrossReference(document->CurrentDrawing(), -1);
        reference->SetText("?");
        reference->SetCrossReferenceIdentifier("ref-" + sequenceKey);
        reference->SetCrossReferenceSequence(sequenceKey);
        return reference;
    }
    static std::vector<std::string> Texts(Document* document) {
        std::vector<std::string> texts;
        // The cast relies on this list holding sequences only. Its order is the order in which the
        // tests created them.
        for (SVObject* object : document->CurrentDrawing()->KindList(SVObjectKind::Sequence))
            texts.push_back(static_cast<SVSequence*>(object)->Characters());
        return texts;
    }
    std::vector<Document*> All() const {
        std::vector<Document*> all;
        for (const auto& document : documents_)
            all.push_back(document.get());
        return all;
    }

    // Declared before the documents, so it is destroyed after them and the factory settings hold
    // for as long as any document lives.
    docfix::FactorySettingsScope factory;
    std::vector<std::unique_ptr<Document>> documents_;
};

TEST_F(SequenceObjectTest, NumbersFollowListOrderAndBareIdentifiersStayBare) {
    Document* d = NewDocument();
    Sequence(d, "A 7", "k1");
    Sequence(d, "A 2", "k2");
    Sequence(d, "A", "k3");
    Sequence(d, "B", "k4");
    Sequence(d, "B", "k5");
    Sequence(d, "A7", "k6");
    std::map<std::string, int32_t> counters;
    Sequences_Renumber(All(), 0, 1, counters);
    // The old numbers are ignored: 7 and 2 become 1 and 2 by position. The bare "A" gets a number
    // because other sequences of that identifier have one, while no "B" has. "A7" lacks the space
    // before its digits, so it is an identifier of its own.
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"A 1", "A 2", "A 3", "B", "B", "A7"}));
    // A counter holds the last number given; -1 marks an identifier that stays without numbers.
    EXPECT_EQ(counters, (std::map<std::string, int32_t>{{"A", 3}, {"B", -1}, {"A7", -1}}));
    EXPECT_TRUE(d->IsModified());
}

TEST_F(SequenceObjectTest, LaterDocumentsCountOnAndCrossReferencesShowTheirSequence) {
    Document* first = NewDocument();
    Document* second = NewDocument();
    Sequence(first, "Compound 1", "c1");
    Sequence(first, "Compound 2", "c2");
    Sequence(second, "Compound 9", "c3");
    SVCrossReference* toThird = Reference(first, "c3");
    SVCrossReference* toFirst = Reference(second, "c1");
    SVCrossReference* dangling = Reference(second, "gone");
    std::map<std::string, int32_t> counters;
    Sequences_Renumber(All(), 0, 2, counters);
    // The second document goes on from the two Compounds of the first, so its 9 becomes 3.
    EXPECT_EQ(Texts(second), std::vector<std::string>{"Compound 3"});
    EXPECT_EQ(toThird->Characters(), "Compound 3") << "a reference may point into a later document";
    EXPECT_EQ(toFirst->Characters(), "Compound 1");
    EXPECT_EQ(dangling->Characters(), "") << "no sequence with the key";

    // Counting only the first document, as Insert Sequence Number does for its own place.
    counters.clear();
    Sequences_CountNumbers(All(), 1, counters);
    // Only the first document is counted, so the 3 in the second does not enter.
    EXPECT_EQ(counters["Compound"], 2);
    // The proposal is the identifier with the number after its last one.
    EXPECT_EQ(Sequences_ChooseNumber(counters), "Compound 3");
    // With nothing numbered to go on, the identifier is empty, which leaves the space and a 1. An
    // identifier marked -1 does not count as numbered either.
    EXPECT_EQ(Sequences_ChooseNumber({}), " 1");
    EXPECT_EQ(Sequences_ChooseNumber({{"A", -1}}), " 1");

    // The count gives what numbering would and changes nothing: the reference into the later
    // document keeps its text, no sequence is renamed or rekeyed, no document becomes modified.
    Sequence(first, "Reagent", "r1");
    Sequence(first, "Reagent 4", "r2");
    Sequence(first, "Solvent", "s1");
    // Carries the same key as "Compound 1". Renumbering would give such a copy a new key; counting
    // must not, as the check on its identifier shows.
    SVSequence* copied = Sequence(first, "Scheme 5", "c1");
    Sequence(second, "Reagent 1", "r3");
    // Building the documents and the renumbering above have modified them, so the flags are
    // cleared first. Otherwise the later checks could not tell whether counting had set them.
    first->ClearModified();
    second->ClearModified();
    const std::vector<std::string> before = Texts(first);
    counters.clear();
    Sequences_CountNumbers(All(), 1, counters);
    // "Reagent" comes before "Reagent 4" and still counts, so the whole range is looked through
    // for numbered uses before a bare identifier is passed over. The "Reagent 1" of the second
    // document lies outside the range.
    EXPECT_EQ(counters, (std::map<std::string, int32_t>{{"Compound", 2}, {"Reagent", 2}, {"Scheme", 1}, {"Solvent", -1}}));
    EXPECT_EQ(toThird->Characters(), "Compound 3");
    EXPECT_EQ(Texts(first), before);
    EXPECT_EQ(copied->SequenceIdentifier(), "c1");
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    std::map<std::string, int32_t> renumbered;
    Sequences_Renumber(All(), 0, 1, renumbered);
    EXPECT_EQ(counters, renumbered) << "the same counters as numbering those documents";
    EXPECT_EQ(toThird->Characters(), "") << "which empties the reference into the later document";
}

TEST_F(SequenceObjectTest, CopiedKeyIsRenewedAndItsReferencesFollowTheFirst) {
    Document* first = NewDocument();
    Document* second = NewDocument();
    // Both sequences have the same key and text. The one that comes first in the list keeps the
    // key.
    SVSequence* original = Sequence(first, "Scheme 1", "same");
    SVSequence* copy = Sequence(second, "Scheme 1", "same");
    // Placed in the copy's own document, to show that the reference goes by the key and not by
    // nearness.
    SVCrossReference* reference = Reference(second, "same");
    std::map<std::string, int32_t> counters;
    Sequences_Renumber(All(), 0, 2, counters);
    EXPECT_EQ(original->SequenceIdentifier(), "same");
    EXPECT_NE(copy->SequenceIdentifier(), "same");
    // 32 hex digits and 4 hyphens.
    EXPECT_EQ(copy->SequenceIdentifier().size(), 36u) << "a new GUID text";
    EXPECT_EQ(copy->Characters(), "Scheme 2");
    EXPECT_EQ(reference->Characters(), "Scheme 1");
}

TEST_F(SequenceObjectTest, CrossReferenceTakesTheGivenStyleExceptAnUnknownSize) {
    Document* d = NewDocument();
    Sequence(d, "Compound 1", "c1");
    SVCrossReference* reference = Reference(d, "c1");
    // A copy of the run, since renumbering changes the style it is compared with.
    const TextStyleRun before = reference->StyleRuns().front();
    const std::vector<std::string> fonts{"Arial"};
    const std::vector<int32_t> faces{0x1302}; // only the low byte counts
    std::vector<double> sizes{99999};
    std::map<std::string, int32_t> counters;
    // The styles are passed as pointers to the local vectors, which must outlive the call; a null
    // pointer stands for a style not given.
    Sequences_Renumber(All(), 0, 1, counters, SequenceStyles{&fonts, &sizes, &faces});
    TextStyleRun run = reference->StyleRuns().front();
    EXPECT_EQ(run.size, before.size) << "99999 leaves the size";
    // 0x1302 cut to its low byte is 0x02.
    EXPECT_EQ(run.face, 0x02);
    EXPECT_EQ(run.font, Font_GetFontNumber("Arial", before.font));
    sizes[0] = 12;
    counters.clear();
    Sequences_Renumber(All(), 0, 1, counters, SequenceStyles{nullptr, &sizes, nullptr});
    // The given size is in pixels and the run's size in twips, hence the factor.
    EXPECT_DOUBLE_EQ(reference->StyleRuns().front().size, 12 * App_TwipsPerPixel());
}

TEST_F(SequenceObjectTest, SequenceIsOneLineAndCrossReferenceBoundsAreWidened) {
    Document* d = NewDocument();
    SVSequence* sequence = Sequence(d, "Compound 1", "k");
    // The refusal is complete: the old text stays as it was, and the part before the break is not
    // taken over.
    sequence->SetText("Compound\r1");
    EXPECT_EQ(sequence->Characters(), "Compound 1") << "a line break inside is refused";
    // A single break at the very end is accepted and kept in the text.
    sequence->SetText("Compound 2\r");
    EXPECT_EQ(sequence->Characters(), "Compound 2\r");
    EXPECT_FALSE(sequence->IsFormulaText());

    SVCrossReference* reference = Reference(d, "k");
    DRect widened;
    reference->GetBounds(widened);
    DRect text;
    // The qualified name bypasses the override and gives the plain text bounds to measure the
    // widening from.
    reference->SVText::GetBounds(text);
    // The margins differ by side: 40 above, 20 on the left, 40 on the right and none below.
    EXPECT_EQ(widened.top, text.top - 40);
    EXPECT_EQ(widened.left, text.left - 20);
    EXPECT_EQ(widened.bottom, text.bottom);
    EXPECT_EQ(widened.right, text.right + 40);
    EXPECT_EQ(reference->Open(0), 0) << "following a reference is handled";
}

TEST_F(SequenceObjectTest, MarkerIsTheSequenceFirstThenTheCrossReference) {
    Document* d = NewDocument();
    Sequence(d, "A 1", "one");
    SVSequence* two = Sequence(d, "A 2", "two");
    SVCrossReference* reference = Reference(d, "one"); // its own key is "ref-one"
    EXPECT_EQ(Sequences_IndexOfKey(d->CurrentDrawing()->KindList(SVObjectKind::Sequence), "two"), 1);
    // Keys are compared with regard to case, and -1 means that none matches.
    EXPECT_EQ(Sequences_IndexOfKey(d->CurrentDrawing()->KindList(SVObjectKind::Sequence), "TWO"), -1);
    EXPECT_EQ(Sequences_FindMarker(d, "two"), two);
    // A reference is found by its own key, not by the key of the sequence it points to.
    EXPECT_EQ(Sequences_FindMarker(d, "ref-one"), reference);
    EXPECT_EQ(Sequences_FindMarker(d, "none"), nullptr);
    // No document gives no marker, so callers may pass null.
    EXPECT_EQ(Sequences_FindMarker(nullptr, "two"), nullptr);
    two->Delete();
    EXPECT_EQ(Sequences_FindMarker(d, "two"), nullptr) << "a deleted sequence leaves the list";
}

TEST(GuidTextTest, FieldsAreWrittenInOrderWithLeadingZeros) {
    const GUID guid{0x0012abcd, 0x00ef, 0x0a0b, {0x01, 0x02, 0x0c, 0x0d, 0x0e, 0x0f, 0xa0, 0xff}};
    // The first three fields are written as numbers of 8, 4 and 4 digits. The eight bytes follow
    // in array order, with a hyphen after the second.
    EXPECT_EQ(Guid_FormatText(guid), "0012abcd-00ef-0a0b-0102-0c0d0e0fa0ff");
    EXPECT_NE(Guid_NewText(), Guid_NewText());
}

} // namespace
