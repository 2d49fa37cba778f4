// Helpers of the editing tests: a document with the editing layer's undo records and replay
// steps installed, bonds between new atoms, and a label text that stands in for the text layer's.
// Not part of the program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/tests/DocumentFixture.h"
#include "document/tests/ObjectStandIns.h"
#include "editing/undo/UndoReplay.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "app/ToolState.h"

namespace editfix {

// A label text: a text-kind object that answers the label face with fixed values.
class Label : public standin::Box, public SVAtomLabel {
public:
    Label(SVDrawing* drawing, std::string text)
        : Box(drawing, DPoint{}, 10.0, SVObjectKind::Text), text_(std::move(text)) {}
    SVObject* Object() override { return this; }
    const std::string& Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    void PostTextUndo() override {}
    SVLabelParser* Parser() const override { return nullptr; }
    std::unique_ptr<SVLabelParser> TakeParser() override { return nullptr; }
    void SetParser(std::unique_ptr<SVLabelParser>) override {}
    DRect CharBox(int32_t) override { return DRect{}; }
    int32_t Alignment() const override { return 15; }
    void SetAlignment(int32_t) override {}
    double RotationDegrees() const override { return 0.0; }
    std::vector<SVLabelRun> Runs() const override { return {}; }
    void SetRuns(const std::vector<SVLabelRun>&) override {}
    void Relayout() override {}
    SVAtom* OwnerAtom() const override { return owner_; }
    void SetOwnerAtom(SVAtom* atom) override { owner_ = atom; }
    bool IsBeingEdited() const override { return false; }

private:
    std::string text_;
    SVAtom* owner_ = nullptr;
};

class EditingTest : public ::testing::Test {
protected:
    EditingTest() {
        Selections_Install();
        Editing_InstallUndo();
        ToolState_Reset();
    }
    ~EditingTest() override {
        ToolState_Reset();
        Selection_Services() = SelectionServices{};
        Tool_Services() = ToolServices{};
    }
    SVDrawing* Page() { return doc.Drawings()[0].get(); }
    SVBond* Bond(DPoint a, DPoint b) {
        SVAtom* first = Page()->CreateAtom(a, nullptr, -1);
        SVAtom* second = Page()->CreateAtom(b, nullptr, -1);
        return Page()->CreateBond(first, second, 1, 1, -1, -1, -1);
    }

    docfix::FactorySettingsScope factory;
    Document doc;
};

} // namespace editfix
