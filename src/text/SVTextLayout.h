// SVTextLayout: the transient layout of one text, built on the stack for one pass: the text's
// characters and runs copied (a label possibly trimmed), the class and advance of every
// character, its lines with their widths, and the justification and angle the pass uses.
// Compute stores the durable results in the text: line starts, line heights, frame box and,
// for a label, the position that centres its aligned character on its atom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/portable/TextLayoutCore.h"

class LabelParser;
class SVText;
class VwPort;

class SVTextLayout {
public:
    explicit SVTextLayout(SVText* text);
    void SetAngle(int16_t degrees); // 0 while the text is edited in place, else its rotation

    void Compute();
    void PrepareText();
    void ClassifyCharacters();
    void MeasureAdvances();
    void BreakLines();
    void UseStoredLineStarts();
    void ComputeLineMetrics();
    void AlignLabelToAtom();

    // The character boxes into the text and the baseline point of every character.
    void ComputeBoxes();
    const std::vector<DPoint>& Pens() const { return pens_; }
    void OffsetPens(double dx, double dy);
    SVText* Text() const { return text_; }
    int16_t Angle() const { return angle_; }

    const std::string& Characters() const { return characters_; }
    const std::vector<TextStyleRun>& Runs() const { return runs_; }
    const std::vector<uint8_t>& Classes() const { return classes_; }
    const std::vector<double>& Advances() const { return advances_; }
    const TextLines& Lines() const { return lines_; }
    const std::vector<TextLineMetric>& LineMetrics() const { return metrics_; }
    int16_t Justification() const { return justification_; }
    double Cosine() const { return cosine_; }
    double Sine() const { return sine_; }
    TextLayoutInput Input();

    // The index in the text of a laid-out character (-1 for one the layout inserted).
    int32_t TextIndexOf(int32_t i) const;
    // A label whose atom has a bond more vertical than horizontal: digits and charges are read
    // across its aligned character rather than skipped.
    bool DigitMode() const;

private:
    void WriteJustification(int32_t value);
    void ReverseUnits(LabelParser* parser);
    void StackUnits(bool above);
    double AlignedCharacterOffset(bool backwards, double& capHeight, uint8_t& script);

    SVText* text_;
    std::vector<TextStyleRun> runs_;
    std::string characters_;
    std::vector<int32_t> keyMap_; // a reordered label: the text's index of every laid-out character
    std::vector<double> advances_;
    std::vector<uint8_t> classes_;
    TextLines lines_;
    std::vector<TextLineMetric> metrics_;
    std::vector<DPoint> pens_;
    int16_t justification_ = 0;
    int16_t angle_ = 0;
    double cosine_ = 1.0;
    double sine_ = 0.0;
};

// What a text's layout is made from, gathered without laying it out: the text's characters,
// runs, lines and settings, its place, the view's magnification, the measuring, and for a label
// what its atom's bonds decide (alignment, anchor, digits read across or along). Equal inputs
// give an equal layout.
struct TextLayoutInputs {
    std::string characters;
    std::vector<TextStyleRun> runs;
    std::vector<int16_t> lineStarts;
    DPoint position;
    double wrapWidth = 0, viewScale = 0, twipsPerPixel = 0;
    double extentWidth = 0, extentHeight = 0;
    int32_t pages = 0, justification = 0, lineHeight = 0, fractionalWidths = 0;
    int16_t angle = 0;
    uint8_t layoutFlag = 0;
    char decimal = 0;
    bool editing = false, device = false, objectTag = false;
    const void* measurer = nullptr;
    // A label's atom.
    int32_t nodeType = -1, alignment = 0;
    DPoint anchor;
    bool beyondFirst = false, digits = false;
    bool operator==(const TextLayoutInputs&) const = default;
};
TextLayoutInputs Text_LayoutInputs(SVText* text);

// A layout kept between redraws with the inputs it was made from.
struct TextLayoutCache {
    explicit TextLayoutCache(SVText* text) : layout(text) {}
    SVTextLayout layout;
    TextLayoutInputs inputs;
};

// The font measurer of the layout (the font manager's in the program); none: texts are not laid
// out. The width cache lives as long as the program.
TextMeasurer*& Text_Measurer();
TextWidthCache& Text_WidthCache();

// The layout pass without a port to draw on: lays the text out and records its character
// boxes; installed as the text layer's layout pass until drawing takes it over.
void Text_GeometryPass(SVText* text, VwPort* port, bool forced);
