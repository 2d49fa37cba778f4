// Stand-ins of the text and editing layers for the tests of atoms and bonds: a label whose
// characters are boxes of fixed size, a parser with scripted answers, and a deletion record
// that owns the deleted object and puts it back on undo. Not part of the program.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/tests/DocumentFixture.h"

#include <gtest/gtest.h>

namespace standin {

// Each character is kCharWidth wide and kCharHeight high; character 0 is centred on the atom.
class Label : public SVObject, public SVAtomLabel {
public:
    static constexpr double kCharWidth = 100.0;
    static constexpr double kCharHeight = 200.0;

    Label(SVDrawing* drawing, std::string text) : SVObject(drawing), text_(std::move(text)) {}

    // SVAtomLabel
    SVObject* Object() override { return this; }
    const std::string& Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    // Only counts. No record reaches the document, so an Undo in a test does not bring an old
    // label text back.
    void PostTextUndo() override { ++textRecords; }
    SVLabelParser* Parser() const override { return parser_.get(); }
    // Ownership goes to the caller and the label is left without a parser until SetParser is
    // called.
    std::unique_ptr<SVLabelParser> TakeParser() override { return std::move(parser_); }
    void SetParser(std::unique_ptr<SVLabelParser> parser) override { parser_ = std::move(parser); }
    // With the atom at x = 1000, character 0 spans 950 to 1050 and character 2 spans 1150 to 1250.
    // The index is not checked against the text. DRect is filled as top, left, bottom, right.
    DRect CharBox(int32_t index) override {
        const DPoint at = Origin();
        const double left = at.x - kCharWidth / 2 + index * kCharWidth;
        return DRect{at.y - kCharHeight / 2, left, at.y + kCharHeight / 2, left + kCharWidth};
    }
    int32_t Alignment() const override { return alignment; }
    void SetAlignment(int32_t code) override { alignment = code; }
    double RotationDegrees() const override { return 0.0; }
    std::vector<SVLabelRun> Runs() const override { return runs; }
    void SetRuns(const std::vector<SVLabelRun>& r) override { runs = r; }
    void Relayout() override { ++relayouts; }
    SVAtom* OwnerAtom() const override { return owner_; }
    void SetOwnerAtom(SVAtom* atom) override { owner_ = atom; }
    bool IsBeingEdited() const override { return edited; }

    // SVObject
    DRect& GetBounds(DRect& out) const override {
        const DPoint at = Origin();
        // An empty text still counts as one character, so the bounds never shrink to zero width.
        const double n = static_cast<double>(std::max<size_t>(text_.size(), 1));
        out = DRect{at.y - kCharHeight / 2, at.x - kCharWidth / 2, at.y + kCharHeight / 2,
                    at.x - kCharWidth / 2 + n * kCharWidth};
        return out;
    }
    DPoint& GetPosition(DPoint& out) const override { return out = Origin(); }
    // From the first move on the label keeps its own place and no longer follows its atom.
    void MoveTo(const DPoint& where) override {
        offset_ = where;
        moved_ = true;
    }
    // Only sets the mark: nothing is freed and no undo record is made here.
    void Delete() override { MarkDeleted(); }
    bool HitTest(const DPoint& p) const override {
        DRect b;
        GetBounds(b);
        return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
    }
    int32_t PartAt(const DPoint& p) const override {
        for (int32_t i = 0; i < static_cast<int32_t>(text_.size()); ++i) {
            DRect box = const_cast<Label*>(this)->CharBox(i);
            // The right edge is left out so that a point on the border of two characters belongs
            // to the second only. HitTest includes it, so a point exactly on the label's right end
            // hits the label but no character, and the result is -1.
            if (p.x >= box.left && p.x < box.right && p.y >= box.top && p.y <= box.bottom) return i;
        }
        return -1;
    }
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
    int textRecords = 0;
    int relayouts = 0;
    bool edited = false;

private:
    // A label that was moved stays where it was put; otherwise it sits on its atom, and without an
    // atom at the origin.
    DPoint Origin() const {
        if (moved_) return offset_;
        return owner_ ? owner_->position : DPoint{};
    }
    std::string text_;
    std::unique_ptr<SVLabelParser> parser_;
    // Not owned; it is only read for the atom's position.
    SVAtom* owner_ = nullptr;
    DPoint offset_;
    bool moved_ = false;
};

// Answers as scripted: a formula whose hydrogen group is at `position`, needs `needed`
// hydrogens, is one group of `element` with `charge` showing the hydrogens of the text.
struct ParserScript {
    int32_t result = 1;
    int32_t position = 0;
    int32_t needed = 0;
    int32_t element = 6;
    int32_t charge = 0;
    int made = 0;
};

// One script serves every parser in the process. Parsers read it when they are asked, so a test
// may change the answers after a parser was made.
inline ParserScript& Script() {
    static ParserScript script;
    return script;
}

class Parser : public SVLabelParser {
public:
    explicit Parser(SVAtom* atom) : atom_(atom) {}
    int32_t ParseResult() override { return Script().result; }
    int32_t SingleGroup() override { return 1; }
    void HydrogenQuery(int32_t& position, int32_t& needed) override {
        position = Script().position;
        needed = Script().needed;
    }
    void GroupValues(int32_t& element, int32_t& charge, int32_t& shown) override {
        element = Script().element;
        charge = Script().charge;
        // The hydrogens shown come from the label's current text, not from the script, so they
        // follow a rewrite of the label. The atom must have a label here.
        shown = ShownHydrogens(atom_->Label()->Text());
    }
    static int32_t ShownHydrogens(const std::string& text) {
        // The search starts at the second character, so a leading H is taken as the element and
        // not counted. Only the first H after it matters: CH2Cl gives 2, OH gives 1, Ph gives 0.
        const size_t h = text.find('H', 1);
        if (h == std::string::npos) return 0;
        size_t end = h + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end == h + 1 ? 1 : std::stoi(text.substr(h + 1, end - h - 1));
    }

private:
    SVAtom* atom_;
};

// The deletion record: owns the object; undo brings it back (a bond into its atoms' lists).
class UndoDelete : public UndoCommand {
public:
    // Takes over the object, which must not be deleted elsewhere while the record holds it.
    explicit UndoDelete(SVObject* object)
        : UndoCommand(object->GetDocument(), UndoCode::Delete), object_(object) {}
    // After Undo the pointer is null and this does nothing; otherwise the object goes with its
    // record.
    ~UndoDelete() override { delete object_; }
    void Undo() override {
        // The pointer is cleared before the object goes back, so that the record and the drawing
        // never both own it. Undo can run only once for a record, since afterwards there is no
        // object left to restore.
        SVObject* object = object_;
        object_ = nullptr;
        object->ClearDeleted();
        if (object->Kind() == SVObjectKind::Bond) {
            auto* bond = static_cast<SVBond*>(object);
            // The bond goes to the end of both lists, which need not be its earlier place, so
            // tests should not count on the order of bonds after an undo. Both atoms must still
            // exist.
            bond->atom1->bonds.push_back(bond);
            bond->atom2->bonds.push_back(bond);
        }
        // Label objects are not added to the drawing's own list; atoms and bonds are.
        if (object->Kind() != SVObjectKind::Text) object->GetDrawing()->AddObject(object);
    }

private:
    SVObject* object_;
};

// Installs the stand-ins for the scope of a test and resets the process-wide state.
struct StructureServicesScope {
    // The script and the pick tolerance are reset only here, so each test starts from known
    // answers whatever an earlier one left behind.
    StructureServicesScope() {
        Objects_LabelServices().makeLabel = [](SVDrawing* drawing, SVAtomLabel* templ) {
            return std::unique_ptr<SVAtomLabel>(new Label(drawing, templ ? templ->Text() : ""));
        };
        Objects_LabelServices().makeParser = [](SVAtom* atom) {
            // Lets a test see how often a parser was built.
            ++Script().made;
            return std::unique_ptr<SVLabelParser>(new Parser(atom));
        };
        Objects_DeletionRecord() = [](SVObject* object) {
            return std::unique_ptr<UndoCommand>(new UndoDelete(object));
        };
        Script() = ParserScript{};
        Objects_ToolState() = SVToolState{};
        Chain_Side() = 1;
        SVObject::PickTolerance() = 3;
    }
    ~StructureServicesScope() {
        Objects_LabelServices() = SVLabelServices{};
        Objects_DeletionRecord() = nullptr;
        Objects_GraphicTypeFlags() = nullptr;
        Objects_SuppressWideEndOnlyStereo() = false;
        Objects_ToolState() = SVToolState{};
        Chain_Side() = 1;
    }
};

// Gives an atom a label with the text (through CreateLabel with a template text).
inline Label* GiveLabel(SVAtom* atom, const std::string& text, int32_t nodeType) {
    // The template lives only for this call: makeLabel copies its text into a new label, and no
    // drawing is needed for it. The cast holds because the installed makeLabel creates nothing but
    // this Label type. The node type is set last, so the one asked for replaces whatever
    // CreateLabel chose.
    Label templ(nullptr, text);
    auto* label = static_cast<Label*>(atom->CreateLabel(&templ));
    atom->nodeType = nodeType;
    return label;
}

// A document with factory settings and the stand-ins; helpers make atoms and bonds.
class StructureTest : public ::testing::Test {
protected:
    SVDrawing* page() { return doc.Drawings()[0].get(); }
    SVAtom* Atom(double x, double y, SVObject* fragment = nullptr) {
        // Callers give x first, while DPoint is filled with y first.
        return page()->CreateAtom(DPoint{y, x}, fragment, -1);
    }
    // The defaults make a plain single bond; -1 for a label index names no particular character.
    SVBond* Bond(SVAtom* a, SVAtom* b, int8_t order = 1, int8_t type = 1, int8_t ia = -1, int8_t ib = -1) {
        return page()->CreateBond(a, b, order, type, ia, ib, -1);
    }
    size_t PendingRecords() const { return doc.PendingUndo() ? doc.PendingUndo()->records.size() : 0; }

    // Declared before the document on purpose: members are destroyed in reverse order, so the
    // document and the objects in its undo records go while the services are still installed.
    StructureServicesScope services;
    docfix::FactorySettingsScope factory;
    Document doc;
};

} // namespace standin
