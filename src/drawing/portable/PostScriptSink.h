// The PostScript sink: drawing requests turned into PostScript text in the program's compact
// dialect (the short operator names of the "skeldict30" procedure set), in lines of fewer than 80
// characters, with the colour and line settings remembered so that they are not repeated. A
// picture is framed by the prolog, a setup section and a trailer. Coordinates are the pixels of the
// view transform in force; for export the scale is 1, so output units are twips (20 to a point).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/portable/Color.h"
#include "framework/portable/Geometry.h"

class VwStream;

// The operator list: the text of operator n (from 1); empty for unused and unknown numbers.
const std::string& PostScript_Operator(int16_t n);
constexpr int16_t kPostScriptOperatorCount = 49;

// The part of a sink's state that a save and restore bracket keeps.
struct PostScriptGraphicsState {
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
    int32_t cW = 0;
    int32_t bW = 0;
    int32_t lW = 0;
    int32_t hS = 0;
    bool colorValid = false;
    static PostScriptGraphicsState FromSink(const class PostScriptSink& sink);
};

// One font of a picture; its position in the sink's list is its font index in the output.
struct PostScriptFontEntry {
    int16_t fontId = 0;
    uint8_t style = 0;  // the two low face bits: 1 bold, 2 italic
    uint8_t symbol = 0; // defined unchanged (operator 42) instead of re-encoded by "fD"
    std::string postScriptName;
};

// What a font selection needs of a style run.
struct PostScriptRun {
    int16_t font = 0;
    double size = 0.0; // document units
    uint8_t face = 0;
    int16_t color = 3;
};

// The four line settings of an object or document, in output units.
struct PostScriptWidths {
    int32_t lineWidth = 0;
    int32_t marginWidth = 0;
    int32_t boldWidth = 0;
    int32_t hashSpacing = 0;
};

// Which of the four settings an object holds itself (not inherited from its drawing or document).
struct PostScriptOwnSettings {
    bool lineWidth = false;
    bool marginWidth = false;
    bool boldWidth = false;
    bool hashSpacing = false;
};

// What a picture's setup section needs: its rectangle (pixels), the clip rectangle when one is
// given, the document's line settings in output units and the background colour.
struct PostScriptPictureSetup {
    Rect picture;
    bool clipped = false;
    PostScriptWidths widths; // bold width already replaced by 3 x line width when it is 0
    RGBColor background;
};

// The document's settings (document units) as a picture's setup writes them: each divided by the
// view scale (none for 0), halves away from zero; a bold width of 0 becomes 3 x the line width.
PostScriptWidths PostScript_DocumentWidths(const PostScriptWidths& document, double scale);

class PostScriptSink {
public:
    virtual ~PostScriptSink();

    // The first seven mirror the port's drawing operations in slot order.
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void MoveBy(int32_t dx, int32_t dy);
    virtual void LineTo(int32_t x, int32_t y);
    virtual void LineBy(int32_t dx, int32_t dy);
    virtual void SetColor(const RGBColor& color);
    virtual void SetColorIndex(int16_t index);
    virtual void SetLineWidth(uint32_t width);
    virtual void WriteText(const std::string& text) = 0;
    virtual void WriteProlog() = 0;
    virtual void WriteFontList(const Rect& picture);
    virtual void WriteTrailer();
    virtual void SetBounds(const Rect& picture);
    virtual bool UsesRGB() const;
    virtual bool IsColor() const;
    // The setup of the picture, written once: a second call writes nothing.
    virtual void BeginPicture(const PostScriptPictureSetup& setup);
    virtual void EndPicture();
    virtual void WillDrawToPort();
    virtual void WillDrawAttachedToPort();
    virtual void SelectFont(const PostScriptRun& run);
    virtual bool DrawsAttachedObjects() const = 0;

    void EmitToken(const std::string& token);
    void FlushLine();
    void EmitChar(char c);
    void EmitOperator(int16_t n);
    void EmitReal(double value);
    void EmitMatrix(const Point& point); // h then v
    void EmitString(const std::string& text);
    // A closed path through pixel points; a last point equal to the first is written once.
    void EmitPath(const std::vector<Point>& pixels);
    void EmitStringList(int16_t id);
    void EmitStroke();
    void EmitFill();
    PostScriptGraphicsState GSave();
    void GRestore(const PostScriptGraphicsState& state);

    // Whether an object's own settings (divided by its drawing's view scale) differ from the
    // sink's; ApplySettings makes the object's effective settings the sink's and writes them.
    bool SettingsDiffer(const PostScriptOwnSettings& own, const PostScriptWidths& settings, double scale) const;
    void ApplySettings(const PostScriptWidths& effective, double scale);

    // The colour table: the palette of the port whose colours the sink writes.
    void SetColorTable(std::vector<RGBColor> table) { colorTable_ = std::move(table); }
    // The table's colour of an index (entry 0 for one outside it; black without a table).
    RGBColor ColorOfIndex(int16_t index) const;
    // The line ending of the file being written ("\r\n" unless the export chose another).
    void SetLineEnding(std::string ending) { lineEnding_ = std::move(ending); }
    const std::string& LineEnding() const { return lineEnding_; }
    // Appends a font unless one with that id and those two style bits exists.
    void AddFont(int16_t fontId, uint8_t face, const std::string& postScriptName, uint8_t symbol = 0);
    const std::vector<PostScriptFontEntry>& Fonts() const { return fonts_; }
    bool PictureBegun() const { return pictureBegun_; }
    void ForgetColor() { colorValid_ = false; }
    const std::string& CurrentLine() const { return line_; }

    const RGBColor& CurrentColor() const { return color_; }
    int32_t MarginWidth() const { return cW_; }
    int32_t BoldWidth() const { return bW_; }
    int32_t LineWidth() const { return lW_; }
    int32_t HashSpacing() const { return hS_; }

protected:
    PostScriptSink();
    int32_t FontIndex(int16_t fontId, uint8_t face) const;

private:
    friend struct PostScriptGraphicsState;
    void EmitNumber(int32_t value);

    std::vector<RGBColor> colorTable_;
    std::string line_;
    RGBColor color_;
    int32_t cW_ = 0;
    int32_t bW_ = 0;
    int32_t lW_ = 0;
    int32_t hS_ = 0;
    bool colorValid_ = false;
    bool pictureBegun_ = false;
    std::vector<PostScriptFontEntry> fonts_;
    std::string lineEnding_ = "\r\n";
};

// The sink of Encapsulated PostScript export: the text goes to an output stream; a failed write
// is raised as a MacError carrying the stream's status.
class PostScriptStreamSink : public PostScriptSink {
public:
    // putHeader: the "Put PostScript Header" preference (the procedure set travels with the
    // picture).
    PostScriptStreamSink(VwStream& out, bool putHeader);

    void WriteText(const std::string& text) override;
    void WriteProlog() override;
    void WriteFontList(const Rect& picture) override;
    void WriteTrailer() override;
    void SelectFont(const PostScriptRun& run) override;
    bool DrawsAttachedObjects() const override;

private:
    VwStream* out_;
    bool putHeader_;
};
