/*
 * Puts a plotted spectrum into a drawing as a framed object and draws it on a window port or into
 * a PostScript sink. Drawing and erasing go through DrawWith, which chooses the plot context for
 * the target and points drawnParts_ at the parts of the pass. The display asks back through
 * SelectedPeaks and AllPeaksSelected, so it sees those parts and not the user's selection while a
 * pass runs. The marked peak, from FirstHotPart, drives the hover frame, the double click and the
 * search for assignment tags. Such tags hold peak ranges as text, which is parsed and compared
 * with the peak or framed on the window.
 */
#include "graphics/spectra/win/SVSpectrum.h"

#include <algorithm>
#include <sstream>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "drawing/GraphicServices.h"
#include "document/ObjectHighlighter.h"
#include "drawing/portable/PostScriptSink.h"
#include "drawing/ViewTransform.h"
#include "framework/Event.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "graphics/SVObjectTag.h"

const char* const kAssignmentTagKind = "/VH/SV/assign";

namespace {

constexpr RGBColor kCurrentPeakColor{0xE000, 0xA000, 0xFFFF};
constexpr RGBColor kAssignedColor{0, 0xFFFF, 0};

// The plot drawn on a window or bitmap port through the drawing's view transform.
class PortPlotContext : public SXPlotContext {
public:
    // The port's font record is noted here because SetTextSize replaces it; the destructor puts it
    // back. A port that had no font record at this point gets nothing restored.
    PortPlotContext(const SVDrawing& drawing, VwPort* port, const DRect& frame, bool highlighted)
        : SXPlotContext(frame.top, frame.left, View_ValuesOf(*drawing.View()), nullptr), drawing_(drawing),
          port_(port), frame_(frame), highlighted_(highlighted), font_(port->fontRecord) {}
    ~PortPlotContext() override { // the port's font as it was
        if (font_ && port_->fontRecord != font_) Port_SetFontRecord(port_, font_);
    }
    PortPlotContext(const PortPlotContext&) = delete;
    PortPlotContext& operator=(const PortPlotContext&) = delete;

    // The highlight flag travels with the colour index, so the same index serves both the plain
    // pass and the pass over the selected peaks.
    void SetPen(int16_t colorIndex) override {
        port_->PenSize(1);
        Port_SelectColor(port_, colorIndex, highlighted_);
    }
    void SetTextSize(int32_t size) override {
        SXPlotContext::SetTextSize(size);
        Port_SetFontRecord(port_, Font_GetSystemFont());
        Port_SetTextSize(port_, size);
    }
    // The rectangle is relative to the plot's frame, so the frame's corner is added before the
    // view turns document units into pixels. With a frame at top 100, left 50, a rectangle at top
    // 10, left 20 is drawn from document position 110, 70. Pen and colour changes end with the
    // call.
    void FrameRect(const DRect& r, const RGBColor& colour) override {
        VwSavedPortState saved(port_);
        port_->PenSize(1);
        port_->SetForeRGB(colour);
        const DRect moved{r.top + frame_.top, r.left + frame_.left, r.bottom + frame_.top, r.right + frame_.left};
        Port_FrameRect(port_, View_DocRectToPixels(*drawing_.View(), moved));
        saved.Restore();
    }

protected:
    // No frame offset is added here, unlike in FrameRect: these positions go to the drawing as
    // document coordinates, and the base class was given the frame's top and left when
    // constructed.
    void PortMoveTo(double x, double y) override { Drawing_MoveToDoc(drawing_, port_, x, y); }
    void PortLineTo(double x, double y) override { Drawing_LineToDoc(drawing_, port_, x, y); }
    void PortDrawString(double x, double y, const std::string& text) override {
        port_->MoveTo(View_DocToPixelX(*drawing_.View(), x), View_DocToPixelY(*drawing_.View(), y));
        port_->DrawString(text.c_str(), static_cast<int32_t>(text.size()));
    }
    // Measuring needs a font record on the port; without one the base class's figure is used, as
    // for the ascent below.
    double StringWidthPixels(const std::string& text) const override {
        if (!port_->fontRecord) return SXPlotContext::StringWidthPixels(text);
        return Font_MeasureText(port_->fontRecord, text.c_str(), 0, static_cast<int32_t>(text.size()));
    }
    double AscentPixels() const override {
        return port_->fontRecord ? Port_GetFontAscent(port_) : SXPlotContext::AscentPixels();
    }

private:
    const SVDrawing& drawing_;
    VwPort* port_;
    DRect frame_;
    bool highlighted_;
    VwFontRecord* font_;
};

// The plot written to a PostScript sink; texts are set in the drawing's label font and face
// (without the underline and outline bits) at the axis's label size.
class SinkPlotContext : public SXPlotContext {
public:
    SinkPlotContext(const SVDrawing& drawing, PostScriptSink* sink, const DRect& frame, int16_t color)
        : SXPlotContext(frame.top, frame.left, View_ValuesOf(*drawing.View()), sink), drawing_(drawing),
          color_(color) {}

protected:
    // Clearing 0x60 drops two face bits and keeps the rest: a face of 0x61 becomes 0x01. The size
    // is converted from points to twips, so a text size of 10 gives 200.
    void SelectPostScriptFont() override {
        PostScriptRun run;
        run.font = static_cast<int16_t>(drawing_.Setting(SVSettingId::LabelFont).intValue);
        run.face = static_cast<uint8_t>(drawing_.Setting(SVSettingId::LabelFace).intValue & ~0x60);
        run.size = TextSize() * kTwipsPerPoint;
        run.color = color_;
        Sink()->SelectFont(run);
    }

private:
    static constexpr double kTwipsPerPoint = 20.0;
    const SVDrawing& drawing_;
    int16_t color_;
};

// The pixel rectangle of a document rectangle grown by some pixels on every side.
Rect GrownPixels(const SVViewTransform& view, const DRect& r, int32_t grow) {
    const Rect p = View_DocRectToPixels(view, r);
    return Rect{static_cast<int16_t>(p.top - grow), static_cast<int16_t>(p.left - grow),
                static_cast<int16_t>(p.bottom + grow), static_cast<int16_t>(p.right + grow)};
}

// Either range may have its ends in either order, and ranges that only touch count as overlapping.
// For 7.5 to 7.2 against 7.0 to 7.2, the larger end 7.5 is at least 7.0 and the smaller end 7.2 is
// at most 7.2, so the answer is true.
bool Overlaps(double a, double b, double low, double high) {
    return std::max(a, b) >= std::min(low, high) && std::min(a, b) <= std::max(low, high);
}

} // namespace

// Each comma yields one pair, even after an empty item: "7.1:7.3,," gives (7.1, 7.3) and (0, 0).
// The ends keep the order of the text, so callers must not assume that the first is the smaller.
std::vector<std::pair<double, double>> Spectrum_ParseRanges(const std::string& text) {
    std::vector<std::pair<double, double>> ranges;
    size_t start = 0;
    for (size_t comma = text.find(',', start); comma != std::string::npos; comma = text.find(',', start)) {
        // Stream extraction: a number it cannot read stays 0.
        std::istringstream item(text.substr(start, comma - start));
        double low = 0.0, high = 0.0;
        char separator = 0;
        item >> low >> separator >> high;
        ranges.emplace_back(low, high);
        start = comma + 1;
    }
    return ranges;
}

SVSpectrum::SVSpectrum(SVDrawing* drawing)
    : SVPictLikeThing(drawing), display_(std::make_unique<SpectrumView>(*this)) {
    // The qualified call bypasses this class's own SetFrame, which would lay out the display
    // before it has been given a spectrum; SetSpectrum does the layout later. The default frame is
    // 3000 high and 4500 wide, in document units.
    SVPictLikeThing::SetFrame(DRect{0, 0, 3000, 4500});
}

SVSpectrum::~SVSpectrum() = default;

void SVSpectrum::SetSpectrum(std::unique_ptr<Spectrum> spectrum) {
    // A null spectrum is ignored, so the one already shown stays in place.
    if (!display_ || !spectrum) return;
    display_->SetSpectrum(std::move(spectrum));
    display_->Layout();
}

std::string SVSpectrum::SelectedRangesText() const { return display_ ? display_->SelectedRangesText() : std::string(); }

std::set<SVObject*> SVSpectrum::AssignmentsOfMarkedPart() const {
    std::set<SVObject*> tags;
    const Spectrum* spectrum = GetSpectrum();
    const int32_t marked = FirstHotPart();
    // The marked part is used as an index into the peak ranges. No mark (-1) or an index past the
    // last peak gives an empty set instead of a read outside the vector.
    if (!spectrum || marked < 0 || static_cast<size_t>(marked) >= spectrum->PeakRanges().size()) return tags;
    const PeakRange& peak = spectrum->PeakRanges()[static_cast<size_t>(marked)];
    for (SVObject* object : Attached()) {
        SVAttachedTag* tag = object->AsTag();
        // A kind that merely contains the assignment text is accepted here, not only an exact
        // match.
        if (!tag || tag->TagKind().find(kAssignmentTagKind) == std::string::npos) continue;
        for (const auto& [a, b] : Spectrum_ParseRanges(SVObjectTag::ValueText(object)))
            if (Overlaps(a, b, peak.low, peak.high)) {
                // One overlapping range is enough for a tag, so its remaining ranges need no look.
                tags.insert(object);
                break;
            }
    }
    return tags;
}

void SVSpectrum::SetFrame(const DRect& frame) {
    SVPictLikeThing::SetFrame(frame);
    if (display_) display_->Layout();
}

// Without a view, or with a scale of zero or less, the scale counts as 1.0, so the result is
// always positive.
double SVSpectrum::ViewScale() const {
    return View() && View()->scale > 0 ? View()->scale : 1.0;
}

// The list is rebuilt in one member vector on each call, and the reference returned points to it.
// A caller that keeps the reference sees it overwritten by the next call, so copy the list if it
// must outlast a change of pass or selection.
const std::vector<int32_t>& SVSpectrum::SelectedPeaks() const {
    const SVPartSet& parts = drawnParts_ ? *drawnParts_ : SelectedParts();
    peaks_.assign(parts.parts.begin(), parts.parts.end());
    return peaks_;
}

bool SVSpectrum::AllPeaksSelected() const {
    return (drawnParts_ ? *drawnParts_ : SelectedParts()).all != 0;
}

bool SVSpectrum::AcceptsSetting(int32_t id) const {
    return id == 2054 || id == 2055 || id == 2074 || id == 2076 || id == 2078;
}

void SVSpectrum::Transform(const VwTransform& t) {
    SVObject::Transform(t);
    // The undo command is created before SetFrame, while the object still has its old frame.
    PostUndo(std::make_unique<UndoTransformPictLikeThing>(this));
    const DRect& frame = Frame();
    DPoint a{frame.top, frame.left}, b{frame.bottom, frame.right};
    Transform_MapBox(t, a, b);
    // Mapping can swap the corners, as in a flip, so they are sorted again. If top 10 and bottom
    // 40 map to -10 and -40, the new frame has top -40 and bottom -10.
    SetFrame(DRect{std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x)});
}

// A sink takes precedence when a port is given as well. The parts must stay alive for the whole
// call, because drawnParts_ only points at them; the former pointer is put back at the end so that
// later queries see the selection, or the enclosing pass, again.
void SVSpectrum::DrawWith(VwPort* port, PostScriptSink* sink, const SVPartSet& parts, int32_t pass, int32_t mode,
                          bool highlighted) {
    SVDrawing* drawing = GetDrawing();
    if (!display_ || !IsVisible() || !drawing || !drawing->View()) return;
    const SVPartSet* previous = drawnParts_;
    drawnParts_ = &parts;
    if (sink) {
        SinkPlotContext context(*drawing, sink, Frame(), color_);
        display_->Draw(context, pass, mode);
    } else if (port) {
        VwSavedPortState saved(port);
        PortPlotContext context(*drawing, port, Frame(), highlighted);
        context.SetPen(color_); // the trace of selected peaks alone takes the pen as it is
        display_->Draw(context, pass, mode);
        saved.Restore();
    }
    drawnParts_ = previous;
}

void SVSpectrum::DrawToPort(VwPort* port, int32_t) {
    DrawWith(port, nullptr, SVPartSet::AllParts(), 2, 0, false);
    // The selected peaks are drawn again in the highlight colour.
    const SVPartSet& selected = SelectedParts();
    // With peaks 2 and 5 selected, SelectedPeaks returns just those two during this second pass.
    // It is left out when nothing is selected and when the whole spectrum is.
    if (!selected.all && !selected.parts.empty()) DrawWith(port, nullptr, selected, 0, 1, true);
}

void SVSpectrum::DrawToPostScript(PostScriptSink* sink) { DrawWith(nullptr, sink, SVPartSet::AllParts(), 2, 0, false); }

// Works by drawing the plot again under another pen mode rather than by blanking the frame. The
// attached objects are erased under the same mode, which is why the port's state is restored only
// after both.
void SVSpectrum::Erase(VwPort* port) {
    if (port) {
        VwSavedPortState saved(port);
        Port_PenMode(port, 3);
        DrawWith(port, nullptr, SelectedParts(), 2, 0, false);
        EraseAttached(port);
        saved.Restore();
    }
}

// Top and left edges belong to the frame, bottom and right do not: with a frame from 0 to 3000, y
// = 0 hits and y = 3000 misses.
bool SVSpectrum::HitTest(const DPoint& p) const {
    return p.y >= Frame().top && p.y < Frame().bottom && p.x >= Frame().left && p.x < Frame().right;
}

bool SVSpectrum::VisitHitBoxes(ObjectHighlighter& highlighter) {
    SVDrawing* drawing = GetDrawing();
    if (!drawing || !View()) return false;
    highlighter.HighlightRectOutline(drawing, View_DocRectToPixels(*View(), Frame()));
    if (FirstHotPart() != -1 && display_)
        highlighter.HighlightRectOutline(drawing, View_DocRectToPixels(*View(), display_->PeakRangeRect(FirstHotPart())));
    return false;
}

int32_t SVSpectrum::PartAt(const DPoint& where) const { return display_ ? display_->PeakAt(where) : -1; }

// A double click on a peak (the part the press marked) selects that peak alone, or with Shift
// adds it to the selected peaks; beside every peak it is no double click of the spectrum's.
OSErr SVSpectrum::Open(int32_t) {
    const int32_t peak = FirstHotPart();
    if (peak < 0 || !display_) return -128;
    // Clearing has to come before SelectPart, or the new peak would be lost too. With peaks 1 and
    // 4 selected, a double click on 6 leaves 6 alone, and with Shift leaves 1, 4 and 6.
    if (!Event_IsKeyDown(kMacShiftKey)) SelectedParts().Clear();
    SelectPart(peak);
    InvalidateView();
    if (SVDrawing* drawing = GetDrawing()) drawing->NoteSelectionChanged();
    return 0;
}

void SVSpectrum::ShowHover() { ShowCurrentPeak(); }

void SVSpectrum::HideHover() { HideCurrentPeak(); }

void SVSpectrum::SetColor(int16_t index) {
    // Set before the base class is called, so that GetColor already answers with the new index
    // while the base class does its part.
    color_ = index;
    SVObject::SetColor(index);
}

// Compares values only and leaves the tag kind to DrawAssignmentHighlights, which checks it before
// framing anything. This spectrum is not excluded: its own tags match themselves when the drawing
// lists it among its objects.
SVObjectSet SVSpectrum::AssignedPartners() const {
    SVObjectSet partners;
    SVDrawing* drawing = GetDrawing();
    const std::set<SVObject*> tags = AssignmentsOfMarkedPart();
    if (!drawing || tags.empty()) return partners;
    for (SVObject* object : drawing->Objects())
        for (SVObject* carried : object->Attached()) {
            const SVObjectTag* tag = SVObjectTag::Of(carried);
            if (tag && std::any_of(tags.begin(), tags.end(), [&](SVObject* mine) {
                    return SVObjectTag::Of(mine)->ValuesEqual(*tag);
                }))
                partners.insert(object);
        }
    return partners;
}

// Paints directly on the window's port, outside a regular drawing pass, so the frame stays until
// that area is repainted; HideCurrentPeak asks for that.
void SVSpectrum::ShowCurrentPeak() {
    Document* document = GetDocument();
    const int32_t current = FirstHotPart();
    if (!display_ || current == -1 || !document || !document->Port() || !View()) return;
    VwPort* port = document->Port();
    VwPortDC dc(port);
    VwSavedPortState saved(port);
    port->PenSize(1);
    port->SetForeRGB(kCurrentPeakColor);
    Port_FrameRect(port, View_DocRectToPixels(*View(), display_->PeakRangeRect(current)));
    saved.Restore();
    DrawAssignmentHighlights(AssignedPartners(), false);
}

// Call this while the old peak is still marked: the area to repaint and the partners are both
// worked out from FirstHotPart, and once that is -1 nothing is invalidated.
void SVSpectrum::HideCurrentPeak() {
    Document* document = GetDocument();
    const int32_t current = FirstHotPart();
    if (!display_ || current == -1 || !document || !View()) return;
    document->InvalidateRect(GrownPixels(*View(), display_->PeakRangeRect(current), 1));
    DrawAssignmentHighlights(AssignedPartners(), true);
}

void SVSpectrum::RedrawCurrentPeak() {
    Document* document = GetDocument();
    SVDrawing* drawing = GetDrawing();
    if (!display_ || !document || !document->Port() || !drawing || !drawing->View()) return;
    VwPort* port = document->Port();
    VwPortDC dc(port);
    VwSavedPortState saved(port);
    const int32_t current = FirstHotPart();
    // A marked peak 4 gives a set holding only 4 with the all flag at 0, so the display asks and
    // gets that single peak. The set is local, so drawnParts_ must be put back before the method
    // returns.
    const SVPartSet parts = current == -1 ? SVPartSet::AllParts() : SVPartSet{{current}, 0};
    const SVPartSet* previous = drawnParts_;
    drawnParts_ = &parts;
    PortPlotContext context(*drawing, port, Frame(), false);
    context.SetPen(color_);
    display_->DrawTrace(context, 0);
    drawnParts_ = previous;
    saved.Restore();
}

// Pairs each assignment tag on the given objects with this spectrum's tags of the same kind and
// equal values, then takes the ranges from the spectrum's own tag. Objects that share no
// assignment with this spectrum therefore change nothing.
void SVSpectrum::DrawAssignmentHighlights(const SVObjectSet& objects, bool erase) {
    Document* document = GetDocument();
    if (!display_ || !document || !View()) return;
    VwPort* port = document->Port();
    VwPortDC dc(port);
    for (SVObject* object : objects) {
        if (!object) continue;
        for (SVObject* carried : object->Attached()) {
            SVObjectTag* tag = SVObjectTag::Of(carried);
            if (!tag || tag->TagKind().find(kAssignmentTagKind) == std::string::npos) continue;
            for (SVObject* own : Attached()) {
                SVObjectTag* mine = SVObjectTag::Of(own);
                if (!mine || mine->TagKind() != tag->TagKind() || !mine->ValuesEqual(*tag)) continue;
                for (const auto& [a, b] : Spectrum_ParseRanges(SVObjectTag::ValueText(mine))) {
                    // Framing and erasing compute the same rectangle, so what is invalidated
                    // matches what was framed. The margin of 2 pixels also keeps this frame apart
                    // from the current peak's, which is drawn without one.
                    const Rect r = GrownPixels(*View(), display_->RangeRect(a, b), 2);
                    if (erase) {
                        document->InvalidateRect(r);
                    } else if (port) {
                        VwSavedPortState saved(port);
                        port->PenSize(1);
                        port->SetForeRGB(kAssignedColor);
                        Port_FrameRect(port, r);
                        saved.Restore();
                    }
                }
            }
        }
    }
}
