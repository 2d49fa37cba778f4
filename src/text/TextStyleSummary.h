// The fonts, sizes, faces, colours and justifications of the selected text of a drawing, built on
// demand and dropped by every change that could alter them. Each drawing has a shallow summary
// over its own objects and a deep one that also covers the cell drawings of its selected tables.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "text/portable/TextStyleRun.h"

class SVDrawing;

// Face bits of the Style menu.
enum : uint16_t {
    kFaceBold = 0x001,
    kFaceItalic = 0x002,
    kFaceUnderline = 0x004,
    kFaceSubscript = 0x020,
    kFaceSuperscript = 0x040,
    kFacePlain = 0x100,
    kFaceFormula = 0x200,
};
// The Style menu's bits of a run's face byte: 0 is plain; subscript with superscript is formula.
uint16_t TextStyle_FaceMask(uint8_t face);
// The number of hundredths shown for a size (document units) and the item text made from it.
std::string TextStyle_SizeText(double size, double screenScale);

class TextStyleSummary {
public:
    TextStyleSummary(SVDrawing* drawing, bool deep);

    // Builds the missing sets; answers the font set.
    const std::set<int16_t>& Compute();
    // Drops the sets, marks the linked summaries and the menus stale.
    void Invalidate();
    // The run walk of Compute, for runs gathered elsewhere.
    void AddRuns(const std::vector<TextStyleRun>& runs);

    uint8_t editing = 0;
    uint8_t captions = 0;
    uint8_t labels = 0;
    uint8_t partial = 0;
    int32_t deep = 0;
    SVDrawing* drawing = nullptr;
    std::unique_ptr<std::set<int16_t>> fonts;
    std::unique_ptr<std::set<double>> sizes;
    std::unique_ptr<std::set<int16_t>> colors;
    std::unique_ptr<std::set<int16_t>> justifications;
    uint16_t facesInAny = 0xFFFF;
    uint16_t facesInAll = 0xFFFF;
    std::unique_ptr<std::vector<TextStyleRun>> runs;
    uint8_t stale = 1;

    // Drops the sets without touching the linked summaries or the menus.
    void Clear();

private:
    bool firstRun_ = true;
};

// The summary of a drawing (made with the drawing's first use); none for no drawing.
TextStyleSummary* TextStyleSummary_Of(SVDrawing* drawing, bool deep);
// Drops both summaries of a drawing that goes away.
void TextStyleSummary_Forget(SVDrawing* drawing);
