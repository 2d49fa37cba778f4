// Fixtures of the drawing tests: a document with factory settings and the structure stand-ins,
// an offscreen port the document draws into, probe objects that record how the pipeline treats
// them, a selection of chosen members, and pixel helpers. Not part of the program.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/tests/StructureStandIns.h"
#include "drawing/BondGeometry.h"
#include "drawing/DrawPipeline.h"
#include "drawing/DrawPreferences.h"
#include "drawing/DrawServices.h"
#include "document/ObjectHighlighter.h"
#include "drawing/tests/GraphicStandIns.h"
#include "graphics/GraphicDrawing.h"
#include "text/SVAltGroup.h"
#include "framework/tests/PortTestSupport.h"

namespace drawfix {

// An object that draws itself and records what the pipeline asked of it.
class Probe : public SVObject {
public:
    Probe(SVDrawing* drawing, DRect bounds, SVObjectKind kind = SVObjectKind::Graphic)
        : SVObject(drawing), bounds_(bounds), kind_(kind) {}
    DRect& GetBounds(DRect& out) const override { return out = bounds_; }
    DPoint& GetPosition(DPoint& out) const override { return out = DPoint{bounds_.top, bounds_.left}; }
    void MoveTo(const DPoint&) override {}
    void Delete() override { MarkDeleted(); }
    bool HitTest(const DPoint& p) const override {
        ++hitTests;
        return p.x >= bounds_.left && p.x <= bounds_.right && p.y >= bounds_.top && p.y <= bounds_.bottom;
    }
    bool VisitHitBoxes(ObjectHighlighter&) override {
        ++visits;
        return false;
    }
    bool AcceptsTool(int32_t) const override { return false; }
    void OnFlip(bool) override {}
    int16_t GetColor() const override { return 3; }
    void Activate() override {}
    void NoteToolKind() override {}
    void WriteInterchange(SVXObject&) override {}
    SVObjectKind Kind() const override { return kind_; }
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort*, int32_t mask) override { drawn.push_back(mask); }
    void Erase(VwPort*) override { ++erased; }

    std::vector<int32_t> drawn; // the mask flag of every draw
    int erased = 0;
    mutable int hitTests = 0;
    int visits = 0;

private:
    DRect bounds_;
    SVObjectKind kind_;
};

// A selection of chosen members, in the drawing's order.
class Chosen : public DrawSelection {
public:
    Chosen(SVDrawing* drawing, std::set<SVObject*> members) : drawing_(drawing), members_(std::move(members)) {}
    size_t MemberCount() override { return members_.size(); }
    bool IsMember(SVObject* object) override { return members_.count(object) != 0; }
    std::vector<SVObject*> OrderedMembers() override {
        std::vector<SVObject*> out;
        for (SVObject* object : drawing_->Objects())
            if (members_.count(object)) out.push_back(object);
        return out;
    }
    const SVObjectSet* MembersWithAttached() override { return &members_; }
    SVDrawing* Drawing() override { return drawing_; }

private:
    SVDrawing* drawing_;
    SVObjectSet members_;
};

// The structure test document with bond geometry installed, drawing services cleared, the view
// origin at (0, 0) and screen scale 15, and a square offscreen port (200 pixels by default).
class DrawingTest : public standin::StructureTest {
protected:
    explicit DrawingTest(int32_t size = 200) {
        BondGeometry_Install();
        Drawing_Services() = DrawServices{};
        Drawing_Services().colorSelected = SelectColorCalls_Record;
        Graphics_InstallDrawingServices();
        Graphic_Services().bindAltGroupAtoms = AltGroup_BindAtomsOfBond;
        Drawing_Preferences() = DrawPreferences{};
        SelectColorCalls().clear();
        page()->View()->scale = 15;
        page()->SetExtentRect(DRect{0, 0, 3000, 3000});
        port_ = MakeOffscreen(Rect{0, 0, size, size});
    }
    ~DrawingTest() override {
        SVBond::Geometry() = nullptr;
        SVBond::ExtraBounds() = nullptr;
        Bond_LabelMaskSource() = nullptr;
        Drawing_Services() = DrawServices{};
        BlackAndWhiteOutput() = 0;
        Objects_DependentUpdateSuspension() = 0;
    }
    VwPort* port() { return port_.get(); }
    Probe* AddProbe(DRect bounds, SVObjectKind kind = SVObjectKind::Graphic) {
        auto* probe = new Probe(page(), bounds, kind);
        page()->AppendToKindList(probe);
        page()->RegisterObject(probe, -1);
        return probe;
    }
    // Paints the port white and leaves black as its fore colour (a port without a palette keeps
    // its fore colour when asked for an index).
    void Clear() {
        Rect r;
        Port_GetPortRect(port(), r);
        Port_SetForeColor(port(), kColorRefWhite);
        Port_PaintRect(port(), r);
        Port_SetForeColor(port(), kColorRefBlack);
    }
    // Pixels that are not white in the rectangle.
    int32_t Inked(const Rect& r) { return Area(r) - CountPixels(port(), r, kColorRefWhite); }

    OffscreenPort port_;
};

// A label mask of solid rows over the label's bounds at the drawing's scale; the bytes live
// until the next call.
inline bool SolidLabelMask(SVAtomLabel* label, LabelMask& out) {
    static std::vector<uint8_t> bytes;
    DRect bounds;
    label->Object()->GetBounds(bounds);
    const double ps = label->Object()->GetDrawing()->View()->scale;
    const int32_t rows = static_cast<int32_t>((bounds.bottom - bounds.top) / ps);
    const int32_t columns = static_cast<int32_t>((bounds.right - bounds.left) / ps);
    const size_t rowBytes = static_cast<size_t>((columns + 7) / 8);
    bytes.assign(rowBytes * static_cast<size_t>(rows), 0);
    for (int32_t k = 0; k < rows; ++k)
        for (int32_t c = 0; c < columns; ++c) bytes[k * rowBytes + c / 8] |= uint8_t(0x80 >> (c % 8));
    out = LabelMask{bytes.data(), bytes.size(), rows, bounds};
    return true;
}

} // namespace drawfix
