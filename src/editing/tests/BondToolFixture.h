// The fixture of the bond tool tests: a document whose page maps one document unit to one pixel,
// a drawing area of 3000 by 3000, the tools' preferences kept in the fixture, the recorder of
// beeps and alerts, and an offscreen port that stands in for the document window. Not part of
// the program.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "editing/tests/EditingFixture.h"
#include "editing/tools/BondClicks.h"
#include "editing/tools/DragBuffer.h"
#include "editing/tools/MouseDown.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/tests/PortTestSupport.h"

namespace bondfix {

// The preferences the tools read, kept here.
struct Prefs {
    static bool& Lengths() {
        static bool on = false;
        return on;
    }
    static bool& Angles() {
        static bool on = false;
        return on;
    }
};

class BondToolTest : public editfix::EditingTest {
protected:
    BondToolTest() : recording_(recorder) {
        Page()->View()->scale = 1;
        Page()->SetExtentRect(DRect{0, 0, 3000, 3000});
        doc.SetDrawingArea(DRect{0, 0, 3000, 3000});
        savedTolerance_ = SVObject::PickTolerance();
        SVObject::PickTolerance() = 3;
        Prefs::Lengths() = Prefs::Angles() = false;
        ToolConstraintPreferences& p = Tool_ConstraintPreferences();
        saved_ = p;
        p.fixedLengths = [] { return Prefs::Lengths(); };
        p.fixedAngles = [] { return Prefs::Angles(); };
        p.setFixedLengths = [](bool on) { Prefs::Lengths() = on; };
        p.setFixedAngles = [](bool on) { Prefs::Angles() = on; };
        Tool_SetMissCount(0);
        Tool_ResetBondClickCount();
        Tool_PressServices() = PressServices{};
        Drag_Services() = DragServices{};
    }
    ~BondToolTest() override {
        Tool_ConstraintPreferences() = saved_;
        SVObject::PickTolerance() = savedTolerance_;
        Tool_PressServices() = PressServices{};
        Drag_Services() = DragServices{};
        Tool_SetMissCount(0);
        Tool_ResetBondClickCount();
        doc.SetPort(nullptr);
    }

    void SetTool(int32_t type, int16_t subtype) {
        ToolState().type = type;
        ToolState().subtype = subtype;
    }
    size_t Atoms() { return Page()->KindList(SVObjectKind::Atom).size(); }
    size_t Bonds() { return Page()->KindList(SVObjectKind::Bond).size(); }
    SVBond* OnlyBond() {
        const auto& bonds = Page()->KindList(SVObjectKind::Bond);
        return bonds.size() == 1 ? static_cast<SVBond*>(bonds[0]) : nullptr;
    }
    double BondLength() { return Page()->Setting(SVSettingId::BondLength).doubleValue; }
    // Gives the atom a label text that lies over the atom.
    editfix::Label* LabelAtom(SVAtom* atom, const std::string& text) {
        auto label = std::make_unique<editfix::Label>(Page(), text);
        label->MoveTo(atom->position);
        editfix::Label* raw = label.get();
        atom->AttachLabel(std::move(label));
        atom->nodeType = NodeType::LabelAuto;
        return raw;
    }
    std::vector<UiEvent> Shown() { return recorder.events; }
    size_t Beeps() { return recorder.Count(UiEvent::kBeep); }
    size_t Alerts() { return recorder.Count(UiEvent::kAlert); }
    std::string LastAlert() {
        for (auto it = recorder.events.rbegin(); it != recorder.events.rend(); ++it)
            if (it->kind == UiEvent::kAlert) return it->text;
        return {};
    }
    // A press at document point (y, x) of the page (one unit a pixel).
    void Press(int32_t y, int32_t x, int32_t clicks = 0, bool stillDown = false, bool shift = false,
               bool option = false) {
        Tool_MouseDown(&doc, Point{y, x}, clicks, stillDown, shift, option, false);
    }

    UiRecorder recorder;

private:
    ScopedUiRecorder recording_;
    ToolConstraintPreferences saved_;
    int16_t savedTolerance_ = 0;
};

// A bond tool test whose document draws into an offscreen port of 400 by 400 pixels that stands
// for its window, with a second port as the offscreen image, and scripted pointer input.
class BondDragTest : public BondToolTest {
protected:
    BondDragTest() : scope_(script) {
        window_ = MakeOffscreen(Rect{0, 0, 400, 400});
        image_ = MakeOffscreen(Rect{0, 0, 400, 400});
        doc.SetPort(window_.get());
        Image() = image_.get();
        Drag_Services().offscreenImage = [](Document&) { return Image(); };
        Drag_Services().drawingRect = [](const Document&) { return Rect{0, 0, 400, 400}; };
        doc.SetDrawingArea(DRect{0, 0, 400, 400});
        Page()->SetExtentRect(DRect{0, 0, 400, 400});
    }
    ~BondDragTest() override {
        Image() = nullptr;
        Event_ReleaseCapture(window_.get());
    }
    static VwPort*& Image() {
        static VwPort* port = nullptr;
        return port;
    }
    // A drag with the current tool that presses at the first point and moves through the others
    // (window pixels, one a step) before the release.
    void Drag(const std::vector<Point>& path) {
        std::vector<POINT> screen;
        for (const Point& p : path) screen.push_back(POINT{p.h, p.v});
        script.ScriptDrag(screen);
        Event_Capture(window_.get());
        Tool_MouseDown(&doc, path.front(), 0, true, false, false, false);
        Event_ReleaseCapture(window_.get());
        MSG m;
        while (script.Peek(m, nullptr, 0, 0, true)) {
        } // the release the drag saw

    }

    ScriptedEventSource script{1000, 10};
    OffscreenPort window_;
    OffscreenPort image_;

private:
    ScopedEventSource scope_;
};

} // namespace bondfix
