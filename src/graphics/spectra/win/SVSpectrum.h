// A spectrum in a drawing: a picture-like object whose frame holds the plotted spectrum. It owns
// the display, answers the object protocol (bounds, drawing, peaks as parts, the current peak's
// frame, deletion with undo) and finds the assignment tags that touch a peak.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/SVPictLikeThing.h"
#include "graphics/spectra/SpectrumView.h"

extern const char* const kAssignmentTagKind; // "/VH/SV/assign"

class SVSpectrum : public SVPictLikeThing, public SpectrumViewOwner {
public:
    explicit SVSpectrum(SVDrawing* drawing);
    ~SVSpectrum() override;

    // --- Own operations. ---
    void SetSpectrum(std::unique_ptr<Spectrum> spectrum);
    const Spectrum* GetSpectrum() const { return display_ ? display_->GetSpectrum() : nullptr; }
    SpectrumView* Display() const { return display_.get(); }
    std::string SelectedRangesText() const;
    // The attached assignment tags whose ranges overlap the marked peak.
    std::set<SVObject*> AssignmentsOfMarkedPart() const;
    // The frame (document units); setting it lays the display out again. No undo.
    void SetFrame(const DRect& frame) override;
    // Frames the current peak on the window and shows the assigned objects, or takes both away.
    void ShowCurrentPeak();
    void HideCurrentPeak();
    // Draws the trace again on the window: the current peak's points only when there is one.
    void RedrawCurrentPeak();
    // Frames (or, erasing, invalidates) the ranges of the owner's assignments that the objects carry.
    void DrawAssignmentHighlights(const SVObjectSet& objects, bool erase);

    // --- SpectrumViewOwner. ---
    DRect Frame() const override { return SVPictLikeThing::Frame(); }
    double ViewScale() const override;
    const std::vector<int32_t>& SelectedPeaks() const override;
    bool AllPeaksSelected() const override;
    int32_t CurrentPeak() const override { return FirstHotPart(); }
    int16_t ColorIndex() const override { return color_; }

    // --- Object protocol. ---
    bool HasParts() const override { return true; }
    bool AcceptsSetting(int32_t id) const override;
    bool DrawsItself() const override { return true; }
    void DrawToPort(VwPort* port, int32_t flags) override;
    void DrawToPostScript(PostScriptSink* sink) override;
    void Erase(VwPort* port) override;
    bool HitTest(const DPoint& where) const override;
    bool VisitHitBoxes(ObjectHighlighter& highlighter) override;
    int32_t PartAt(const DPoint& where) const override;
    OSErr Open(int32_t toolType) override;
    void ShowHover() override;
    void HideHover() override;
    void Transform(const VwTransform& t) override;
    int16_t GetColor() const override { return color_; }
    void SetColor(int16_t index) override;
    void WriteInterchange(SVXObject&) override {}

private:
    // The objects of the drawing that carry an assignment of the marked peak.
    SVObjectSet AssignedPartners() const;
    void DrawWith(VwPort* port, PostScriptSink* sink, const SVPartSet& parts, int32_t pass, int32_t mode,
                  bool highlighted);

    std::unique_ptr<SpectrumView> display_;
    int16_t color_ = 3;
    const SVPartSet* drawnParts_ = nullptr; // the parts a drawing pass stands for
    mutable std::vector<int32_t> peaks_;
};

// The ranges of an assignment text: items "low c high," (c any one character); text after the
// last comma is ignored.
std::vector<std::pair<double, double>> Spectrum_ParseRanges(const std::string& text);

// A new spectrum object without a model in the drawing, with the ID asked for when it is free.
SVSpectrum* Drawing_CreateSpectrum(SVDrawing* drawing, int32_t requestedID);
// A new spectrum object in the drawing for the model, laid out and selected; none for no model.
SVSpectrum* Document_InsertSpectrum(Document* document, std::unique_ptr<Spectrum> spectrum, int32_t mode);
// The drawing's spectra one above the other from the top margin, with equal gaps of 0 to 1000.
void Drawing_StackSpectra(SVDrawing& drawing);
