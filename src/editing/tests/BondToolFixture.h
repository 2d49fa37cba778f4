// The fixture of the bond tool tests: a document whose page maps one document unit to one pixel,
// a drawing area of 3000 by 3000, the tools' preferences kept in the fixture, the recorder of
// beeps and alerts, and an offscreen port that stands in for the document window. Not part of
// the program.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "core/kvIsotopes.h"
#include "docio/DocumentWriting.h"
#include "editing/tests/EditingFixture.h"
#include "editing/tools/BondClicks.h"
#include "drawing/DragBuffer.h"
#include "editing/tools/MouseDown.h"
#include "editing/tools/ToolConstraint.h"
#include "framework/Event.h"
#include "framework/TestSeams.h"
#include "framework/tests/PortTestSupport.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXToMolfile.h"
#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"
#include "document/selection/SelectionKinds.h"

namespace bondfix {

constexpr double kPi = 3.14159265358979323846;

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
    // (window pixels, one a step) before the release; with shift the Shift key is down.
    void Drag(const std::vector<Point>& path, bool shift = false) {
        std::vector<POINT> screen;
        for (const Point& p : path) screen.push_back(POINT{p.h, p.v});
        script.ScriptDrag(screen);
        Event_Capture(window_.get());
        Tool_MouseDown(&doc, path.front(), 0, true, shift, false, false);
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

// The molfile the document exports: its interchange stream, read back and written as a molfile.
// The element table of the program's data folder for the length of a scope.
struct ElementTableScope {
    static int16_t Read(bool* force, std::string* text) {
        std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        *text = out.str();
        *force = true;
        return 0;
    }
    ElementTableScope() {
        kvIsotopeTableHost host;
        host.readIfNewer = Read;
        Elements_SetHost(host);
        Elements_Clear();
        EXPECT_EQ(Elements_Load(), 0);
    }
    ~ElementTableScope() {
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
    }
};

inline std::string ExportedMolfile(Document& document) {
    ElementTableScope elements;
    SvAllObjects all(document.CurrentDrawing(), true);
    std::string bytes;
    VwOutStreamString stream(bytes);
    if (Document_WriteSVXStream(&all, &stream, nullptr) != 0) return {};
    SVXMemorySource source(bytes.data(), bytes.size());
    std::unique_ptr<SVXDocument> tree = SVXReadDocument(source, false);
    return tree ? Molfile_Text(Molfile_FromSVX(*tree)) : std::string();
}

// The lines of a molfile after its three header lines (the program line holds the date).
inline std::string MolfileBody(const std::string& text) {
    size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : text.substr(at);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Checks an exported molfile against the stored fixture data/<name>.mol (with
// SKELVANE_UPDATE_EDITING_REFS=1 set it writes the fixture instead), and answers the SMILES
// that RDKit reads from the fixture (data/bonds_rdkit.txt, made by tools/refs/bonds_rdkit.py).
inline std::string RDKitSmilesOfExport(const std::string& name, const std::string& molfile) {
    const std::string dir = SKELVANE_EDITING_TEST_DATA;
    const std::string path = dir + "/" + name + ".mol";
    if (std::getenv("SKELVANE_UPDATE_EDITING_REFS")) {
        std::ofstream(path, std::ios::binary) << molfile;
        return {};
    }
    EXPECT_EQ(MolfileBody(molfile), MolfileBody(ReadFile(path))) << name << ": the export matches its fixture";
    std::istringstream answers(ReadFile(dir + "/bonds_rdkit.txt"));
    std::string line;
    while (std::getline(answers, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && line.substr(0, tab) == name) return line.substr(tab + 1);
    }
    return "(no answer for " + name + ")";
}

} // namespace bondfix
