// Stand-ins for the layers around the text object that are not built yet: a label parser, the
// editing layer's width and line-height records and a layout pass that gives a text fixed
// geometry and a hit mask. Not part of the program.
#pragma once

#include <memory>
#include <vector>

#include "document/Undo.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"

namespace textstandin {

class Parser : public LabelParser {
public:
    int16_t Parse() override { return 0; }
    int32_t ParseResult() override { return 0; }
    int32_t SingleGroup() override { return 0; }
    void HydrogenQuery(int32_t& position, int32_t& needed) override { position = -1, needed = 0; }
    void GroupValues(int32_t& element, int32_t& charge, int32_t& shown) override { element = charge = shown = 0; }
    void Transform(const VwTransform& t) override { moved.x += t.tx, moved.y += t.ty; }
    int32_t Classify() override { return 1; }
    DPoint moved;
};

// A record of the given code that does nothing when undone.
class Record : public UndoCommand {
public:
    Record(SVText* text, int32_t code) : UndoCommand(text->GetDocument(), code) {}
};

inline std::unique_ptr<UndoCommand> WidthRecord(SVText* text) { return std::make_unique<Record>(text, 223); }
inline std::unique_ptr<UndoCommand> LineHeightRecord(SVText* text) {
    return std::make_unique<Record>(text, 224);
}

// The geometry the stand-in layout gives every text: its frame box in document units relative
// to the position, one box per character, and the inked pixels of its mask (relative to the
// frame's pixel rectangle).
struct Layout {
    DRect frame{0, 0, 80, 80};
    std::vector<DRect> boxes;
    std::vector<Point> ink{{40, 40}};
    int passes = 0;
};
Layout& TheLayout();

void LayoutPass(SVText* text, VwPort* port, bool forced);

// Every byte is size / 15 wide (10 units at size 150); ascent 0.8, descent 0.2 and cap height
// 0.7 of the size; ink from the baseline up to the cap height ("p", "g", "y" down to -0.2).
class FixedMeasurer : public TextMeasurer {
public:
    double StringWidth(const TextFontKey& key, const char*, int32_t length) override {
        return length * key.size / 15.0;
    }
    TextFontMetrics Metrics(const TextFontKey& key) override {
        return TextFontMetrics{0.8 * key.size, 0.2 * key.size, 0.7 * key.size};
    }
    bool GlyphExtents(const TextFontKey& key, const char* text, int32_t length, double& top,
                      double& bottom) override;
};

// Lays texts out with the fixed measurer (no drawing) for the scope of a test.
struct MeasuringScope {
    MeasuringScope();
    ~MeasuringScope();
    FixedMeasurer measurer;
};

// Installs the stand-ins for the scope of a test.
struct Scope {
    Scope();
    ~Scope();
};

} // namespace textstandin
