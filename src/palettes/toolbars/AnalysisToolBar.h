// The "Analysis" palette: the molecular formula, exact mass, molecular weight, main mass peaks
// and elemental analysis of the front document's selection (or of its whole drawing when nothing
// is selected), with a small picture of the isotope pattern; Paste puts the checked values into
// the drawing as a caption.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "palettes/toolbars/AppDialog.h"

class ChemicalAnalysis;
class Document;

constexpr int32_t kAnalysisToolBarDialog = 12180;
constexpr int32_t kAnalysisToolBarCommand = 87;

// The values the palette shows.
struct AnalysisRecord {
    std::string formula;
    std::string formulaStyles; // a byte a character: 64 marks a superscript
    double exactMass = 0.0;
    double molecularWeight = 0.0;
    std::string peakList;
    std::string elementalAnalysis;
    std::map<double, double> peaks; // mass -> abundance
};

// The main peaks of a pattern: those above 1 % of the largest, by falling abundance (ties: the
// lower mass first), as "mass (relative %)" with the decimals, joined by ", ".
std::string Analysis_PeakList(const std::map<double, double>& peaks, int32_t decimals);
// The isotope pattern in the rectangle: a base line 5 pixels above the bottom and one upright
// line a peak, the highest as tall as the rectangle less 5 pixels, the lowest mass 5 pixels in
// from the left (a single peak stands there). Nothing in a rectangle of 9 pixels or less.
void Analysis_DrawIsotopePattern(HDC dc, const RECT& r, const std::map<double, double>& peaks, bool enabled);
// A value with the decimals; empty for 0.
std::string Analysis_FormatValue(double value, int32_t decimals);

class AnalysisToolBar : public AppDialog {
public:
    explicit AnalysisToolBar(ToolBarCollection* collection);

    void InitItems() override;
    void OnIdle() override;
    void ItemChanged(int32_t item) override;
    void DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) override;

    // Brings the shown values up to date with the front document.
    void Refresh();
    // Puts the checked values into the front document as a caption.
    void PasteCaption();
    const AnalysisRecord& Record() const { return record_; }

private:
    int32_t ReadDecimals();
    void RebuildPeaks(ChemicalAnalysis* analysis, int32_t decimals);
    void ShowValues(int32_t decimals);
    uint8_t ChoicesFromBoxes();

    AnalysisRecord record_;
    std::string lastFormula_;
    int32_t lastDecimalsText_ = -1;
    bool refreshed_ = false;
    bool peaksAllowed_ = false;
};
