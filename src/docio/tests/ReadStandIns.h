// Stand-ins of the text layer and the page reader for the tests of the converters: a label text
// that keeps its characters and runs, a contracted parser and a plain parser, text and tag
// converters that record what reached them, and a fixture that reads a stream into a document's
// drawing with undo recording suspended. Not part of the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docio/SVXReadContext.h"
#include "docio/tests/portable/TreeBytes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "interchange/SVXTags.h"

namespace standin {

class Label : public SVObject, public SVAtomLabel {
public:
    explicit Label(SVDrawing* drawing) : SVObject(drawing) {}

    SVObject* Object() override { return this; }
    const std::string& Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    void PostTextUndo() override {}
    SVLabelParser* Parser() const override { return parser_.get(); }
    std::unique_ptr<SVLabelParser> TakeParser() override { return std::move(parser_); }
    void SetParser(std::unique_ptr<SVLabelParser> parser) override { parser_ = std::move(parser); }
    DRect CharBox(int32_t) override { return {}; }
    int32_t Alignment() const override { return alignment; }
    void SetAlignment(int32_t code) override { alignment = code; }
    double RotationDegrees() const override { return 0.0; }
    std::vector<SVLabelRun> Runs() const override { return runs; }
    void SetRuns(const std::vector<SVLabelRun>& r) override { runs = r; }
    void Relayout() override {}
    SVAtom* OwnerAtom() const override { return owner_; }
    void SetOwnerAtom(SVAtom* atom) override { owner_ = atom; }
    bool IsBeingEdited() const override { return false; }

    DRect& GetBounds(DRect& out) const override { return out = DRect{}; }
    DPoint& GetPosition(DPoint& out) const override { return out = DPoint{}; }
    void MoveTo(const DPoint&) override {}
    void Delete() override { MarkDeleted(); }
    bool HitTest(const DPoint&) const override { return false; }
    bool VisitHitBoxes(ObjectHighlighter&) override { return false; }
    bool AcceptsTool(int32_t) const override { return false; }
    void OnFlip(bool) override {}
    int16_t GetColor() const override { return 3; }
    void Activate() override {}
    void NoteToolKind() override {}
    void WriteInterchange(SVXObject&) override {}
    SVObjectKind Kind() const override { return SVObjectKind::Text; }

    int32_t alignment = NodeType::LabelAuto;
    std::vector<SVLabelRun> runs{SVLabelRun{}};

private:
    std::string text_;
    std::unique_ptr<SVLabelParser> parser_;
    SVAtom* owner_ = nullptr;
};

class PlainParser : public SVLabelParser {
public:
    int32_t ParseResult() override { return 1; }
    int32_t SingleGroup() override { return 1; }
    void HydrogenQuery(int32_t& position, int32_t& needed) override { position = -1, needed = 0; }
    void GroupValues(int32_t& element, int32_t& charge, int32_t& shown) override { element = 6, charge = 0, shown = 0; }
};

class ContractedParser : public PlainParser {
public:
    ContractedParser(std::vector<SVObject*> objects, int32_t kind) : objects(std::move(objects)), kind(kind) {}
    std::vector<SVObject*> objects;
    int32_t kind;
};

// What the stand-in converters saw.
struct Record {
    std::vector<int32_t> texts;       // IDs of converted texts
    std::vector<SVObject*> textOwners; // their linked owners
    std::vector<int32_t> tagOwners;   // IDs of records whose tags were converted
    std::vector<std::pair<SVAtom*, SVAtom*>> mapped;
    int resolves = 0;
};

inline Record& Seen() {
    static Record record;
    return record;
}

inline void ConvertText(SVXReadContext& context, const CSVXObject& record, SVDrawing&, bool) {
    Seen().texts.push_back(record.ID());
    Seen().textOwners.push_back(context.LinkOf(&record));
}

inline void ConvertTags(SVXReadContext&, const CSVXObject& record, SVObject*, SVDrawing&) {
    Seen().tagOwners.push_back(record.ID());
}

inline void MapAtoms(SVAtom* a, SVAtom* b) {
    Seen().mapped.emplace_back(a, b);
}

inline void Resolve(SVXReadContext&, const CSVXObject&, const SVObjectSet*) {
    ++Seen().resolves;
}

inline std::unique_ptr<SVLabelParser> MakeContracted(const std::vector<SVObject*>& objects, SVAtom*, int32_t kind) {
    return std::make_unique<ContractedParser>(objects, kind);
}

inline bool IsContracted(const SVLabelParser* parser) {
    return dynamic_cast<const ContractedParser*>(parser) != nullptr;
}

inline std::unique_ptr<SVAtomLabel> MakeLabel(SVDrawing* drawing, SVAtomLabel*) {
    return std::make_unique<Label>(drawing);
}

// A document with undo suspended, the stand-ins installed and a context over a colour map whose
// entry i is 100 + i.
class ReadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Seen() = Record{};
        // Tests that start again call SetUp more than once; the services before the first call
        // are the ones TearDown puts back, so no stand-in outlives its test.
        if (!saved_) {
            savedServices_ = Docio_ReadServices();
            savedLabels_ = Objects_LabelServices();
            saved_ = true;
        }
        SVXReadServices& services = Docio_ReadServices();
        services.text = ConvertText;
        services.tags = ConvertTags;
        services.mapAtoms = MapAtoms;
        services.resolvePendingLabels = Resolve;
        services.makeContractedParser = MakeContracted;
        services.isContractedParser = IsContracted;
        Objects_LabelServices().makeLabel = MakeLabel;
        document_ = std::make_unique<Document>();
        document_->SuspendUndo();
        std::vector<int16_t> colors;
        for (int16_t i = 0; i < 8; ++i) colors.push_back(static_cast<int16_t>(100 + i));
        context_ = std::make_unique<SVXReadContext>(document_.get(), colors, false);
    }
    void TearDown() override {
        context_.reset();
        document_.reset();
        Docio_ReadServices() = savedServices_;
        Objects_LabelServices() = savedLabels_;
    }

    SVDrawing& Drawing() { return *document_->CurrentDrawing(); }

    // Reads the stream and converts every child of its first page, as the page reader does.
    OSErr ConvertPage(const std::string& bytes) {
        OSErr status = 0;
        tree_ = docio_test::ReadTree(bytes, &status);
        if (status) return status;
        const auto pages = tree_->ChildrenOfTag(SVXObj::Page);
        if (pages.empty()) return paramErr;
        try {
            for (const auto& child : pages.begin()->second->GetChildren()) context_->ConvertChild(*child.second, Drawing());
        } catch (OSErr raised) {
            return raised;
        }
        return 0;
    }

    SVAtom* Atom(int32_t id) {
        auto it = context_->atomIndex.find(id);
        return it == context_->atomIndex.end() ? nullptr : it->second;
    }
    SVBond* Bond(int32_t id) {
        auto it = context_->bondIndex.find(id);
        return it == context_->bondIndex.end() ? nullptr : static_cast<SVBond*>(it->second);
    }
    std::string LabelText(int32_t id) {
        SVAtom* atom = Atom(id);
        return atom && atom->Label() ? atom->Label()->Text() : std::string("<none>");
    }

    std::unique_ptr<Document> document_;
    std::unique_ptr<SVXReadContext> context_;
    std::unique_ptr<CSVXObject> tree_;

private:
    SVXReadServices savedServices_;
    SVLabelServices savedLabels_;
    bool saved_ = false;
};

// A stream with one page; the caller writes the page's records between Begin and End.
inline docio_test::Bytes Begin() {
    docio_test::Bytes b;
    b.header().object(SVXObj::Document, 0).object(SVXObj::Page, 1);
    return b;
}

inline std::string End(docio_test::Bytes& b) {
    return b.end().end().str();
}

// A point payload: y, x in points.
inline std::string PointAt(int32_t y, int32_t x) {
    return docio_test::Bytes().u32(static_cast<uint32_t>(y) << 16).u32(static_cast<uint32_t>(x) << 16).str();
}

} // namespace standin
