/*
 * Gathers PostScript in line_ and hands finished lines to WriteText. EmitToken and EmitChar fill
 * the buffer and FlushLine empties it, so the text has to pass through them to keep its order.
 * BeginPicture writes prolog, widths, fonts, clip and background before anything is drawn, and
 * EndPicture writes the trailer and the last line. The sink also mirrors the printer's colour and
 * the four widths: SetColor uses this to skip repeats, and GSave and GRestore must be paired to
 * keep it true. PostScriptStreamSink supplies the prolog, font list and trailer and the output to
 * a stream.
 */
#include "drawing/portable/PostScriptSink.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "drawing/portable/PostScriptProcSet.h"
#include "drawing/portable/ViewMath.h"
#include "framework/portable/Status.h"
#include "framework/portable/Stream.h"

namespace {

// Found by position: operator n is the entry at n - 1, so 33 is "C" and 48 is "Wd setgray". The
// empty strings hold the places of numbers without text; taking one out would shift all that
// follow.
const std::array<std::string, kPostScriptOperatorCount> kOperators = {
    "gr", "gs", "Ar", "Ha", "np 0 360 arc fill",
    // The include comment and the check for the procedure set, in lines that the wrapping never
    // cuts: a backslash outside a string would break the check a printer runs.
    "\r\n%%IncludeProcSet: skeldict30 24 13\r\n/errstp{{currentpoint}stopped{clippath pathbbox pop pop}if\r\n"
    "transform initgraphics itransform 12 add moveto/Times-Roman findfont\r\n"
    "12 scalefont setfont show showpage stop}def",
    "userdict/skeldict30 known not{(Skelvane Laser Prep not loaded)errstp}if\r\nskeldict30/version get 24 ne\r\n"
    "skeldict30/sv known{skeldict30/sv get}{0}ifelse 13 lt or\r\n{(Wrong Skelvane Laser Prep version)errstp}if",
    "", "", "", "", "", // 8-12
    "1 sg", "Sp", "dL", "st", "np", "M", "l", "cp", "", "SPn", "SPe", "fD", "/ft x", "tx", "", "ts", "nl",
    "show", "", "\r\n%%Trailer\r\nshowpage", "C", "Bd", "sl", "f", "ws", "/sh T d",
    "65535 dv/bBg x 65535 dv/gBg x 65535 dv/rBg x", "", "",
    "findfont[1 0 0 -1 0 0]makefont", "dQ", "dM", "dD", "dT", "ed", "Wd setgray", "dR"};

// PostScript ends a name or number at these characters, so EmitToken needs no separator next to
// one.
bool IsDelimiter(char c) {
    switch (c) {
    case '(': case ')': case '<': case '>': case '/': case '%': case '{': case '}': case '[': case ']':
    case ' ': case '\r': case '\n':
        return true;
    default:
        return false;
    }
}

// Every CR, LF or CR LF of the text becomes the ending.
std::string ConvertLineEndings(const std::string& text, const std::string& ending) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += ending;
            // Steps over the LF of a CR LF pair, which would otherwise count as a second line end.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// A setting in document units as output units: divided by the view scale (none for 0), halves
// away from zero, as the view transform rounds.
int32_t Scaled(int32_t setting, double scale) {
    return View_RoundToPixels(setting, scale);
}

} // namespace

// Numbers count from 1; outside the table the result is the empty string, which adds no text when
// emitted.
const std::string& PostScript_Operator(int16_t n) {
    static const std::string empty;
    if (n < 1 || n > kPostScriptOperatorCount) return empty;
    return kOperators[static_cast<size_t>(n - 1)];
}

PostScriptWidths PostScript_DocumentWidths(const PostScriptWidths& document, double scale) {
    PostScriptWidths w;
    w.lineWidth = Scaled(document.lineWidth, scale);
    w.marginWidth = Scaled(document.marginWidth, scale);
    // Tripled before scaling, so that rounding happens once. A line width of 5 at scale 2 gives 15
    // / 2, rounded to 8, where tripling the rounded 3 would give 9.
    w.boldWidth = document.boldWidth != 0 ? Scaled(document.boldWidth, scale) : Scaled(3 * document.lineWidth, scale);
    w.hashSpacing = Scaled(document.hashSpacing, scale);
    return w;
}

PostScriptGraphicsState PostScriptGraphicsState::FromSink(const PostScriptSink& sink) {
    PostScriptGraphicsState s;
    s.red = sink.color_.red;
    s.green = sink.color_.green;
    s.blue = sink.color_.blue;
    s.cW = sink.cW_;
    s.bW = sink.bW_;
    s.lW = sink.lW_;
    s.hS = sink.hS_;
    s.colorValid = sink.colorValid_;
    return s;
}

PostScriptSink::PostScriptSink() = default;
PostScriptSink::~PostScriptSink() = default;

void PostScriptSink::EmitNumber(int32_t value) {
    EmitReal(static_cast<double>(value));
}

void PostScriptSink::MoveTo(int32_t x, int32_t y) {
    EmitNumber(x);
    EmitNumber(y);
    EmitToken("M");
}

void PostScriptSink::MoveBy(int32_t dx, int32_t dy) {
    EmitNumber(dx);
    EmitNumber(dy);
    EmitToken("rm");
}

// The stroke ends the path and with it the current point, so a following LineTo or LineBy needs a
// move first.
void PostScriptSink::LineTo(int32_t x, int32_t y) {
    EmitNumber(x);
    EmitNumber(y);
    EmitToken("l st");
}

void PostScriptSink::LineBy(int32_t dx, int32_t dy) {
    EmitNumber(dx);
    EmitNumber(dy);
    EmitToken("rl st");
}

// Writes the colour in one of three forms: a lightness for a sink without colour, three 16-bit
// components for RGB, otherwise cyan, magenta, yellow and black for "sk". Nothing is written when
// the printer is known to have this colour already.
void PostScriptSink::SetColor(const RGBColor& rgb) {
    if (colorValid_ && rgb == color_) return;
    if (!IsColor()) {
        HSLColor hsl;
        Color_RGBToHSL(rgb, hsl);
        EmitNumber(hsl.lightness);
        EmitOperator(48);
    } else if (UsesRGB()) {
        EmitNumber(rgb.red);
        EmitNumber(rgb.green);
        EmitNumber(rgb.blue);
        EmitOperator(33);
    } else {
        const double r = rgb.red / 65535.0, g = rgb.green / 65535.0, b = rgb.blue / 65535.0;
        // The brightest component decides the black part and the others are taken relative to it.
        // Pure red has l = 1 and gives 0 1 1 0.
        const double l = std::max(r, std::max(g, b));
        double c = 0, m = 0, y = 0;
        // Black has l = 0 and would divide by zero; it keeps 0 0 0 and gets a black part of 1.
        if (l != 0) {
            c = (l - r) / l;
            m = (l - g) / l;
            y = (l - b) / l;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f sk", c, m, y, 1.0 - l);
        EmitToken(text);
    }
    color_ = rgb;
    colorValid_ = true;
}

RGBColor PostScriptSink::ColorOfIndex(int16_t index) const {
    if (colorTable_.empty()) return RGBColor{};
    // An index outside the table, negative ones included, takes the first entry.
    const bool inside = index >= 0 && static_cast<size_t>(index) < colorTable_.size();
    return colorTable_[inside ? static_cast<size_t>(index) : 0];
}

void PostScriptSink::SetColorIndex(int16_t index) { SetColor(ColorOfIndex(index)); }

void PostScriptSink::SetLineWidth(uint32_t width) {
    EmitReal(static_cast<double>(width));
    // "D" duplicates the number, so it sets the current line width and is stored in lW for the
    // procedures that read it.
    EmitToken("D sl/lW x");
}

void PostScriptSink::WriteFontList(const Rect&) {}
void PostScriptSink::WriteTrailer() {}
void PostScriptSink::SetBounds(const Rect&) {}
// Together with IsColor below, this makes four-part colour the default of a sink that overrides
// neither.
bool PostScriptSink::UsesRGB() const { return false; }
bool PostScriptSink::IsColor() const { return true; }
void PostScriptSink::WillDrawToPort() {}
void PostScriptSink::WillDrawAttachedToPort() {}
void PostScriptSink::SelectFont(const PostScriptRun&) {}

void PostScriptSink::BeginPicture(const PostScriptPictureSetup& setup) {
    // Repeated calls do nothing, so the prolog is written once; EndPicture does not reset the
    // flag.
    if (pictureBegun_) return;
    pictureBegun_ = true;
    const Rect& r = setup.picture;
    SetBounds(r);
    WriteProlog();
    // Opens the dictionary, so that the short names are known and the definitions below land in
    // it. The prolog must have come first.
    EmitToken("skeldict30 begin");
    EmitChar('\r');
    cW_ = setup.widths.marginWidth;
    bW_ = setup.widths.boldWidth;
    lW_ = setup.widths.lineWidth;
    hS_ = setup.widths.hashSpacing;
    const std::string& e = lineEnding_;
    // Has to precede WriteFontList, where the stream sink emits "SPe", which reads lW.
    EmitToken("/cW " + std::to_string(cW_) + " def" + e + "/bW " + std::to_string(bW_) + " def" + e + "/lW " +
              std::to_string(lW_) + " def" + e + "/hS " + std::to_string(hS_) + " def" + e + "/sh true def" + e);
    WriteFontList(r);
    if (setup.clipped) {
        const std::string left = std::to_string(r.left), top = std::to_string(r.top);
        const std::string right = std::to_string(r.right), bottom = std::to_string(r.bottom);
        EmitToken(left + " " + top + " M" + e + right + " " + top + " l" + e + right + " " + bottom + " l" + e +
                  left + " " + bottom + " l" + e + "cp clip np" + e);
    }
    // "sBg" takes blue off the stack first, hence red, green, blue here.
    EmitNumber(setup.background.red);
    EmitNumber(setup.background.green);
    EmitNumber(setup.background.blue);
    EmitToken("sBg");
    EmitChar('\r');
    FlushLine();
}

void PostScriptSink::EndPicture() {
    WriteTrailer();
    FlushLine();
}

// Appends a token and keeps lines under 80 characters. A token that no longer fits starts a new
// line; between two tokens without a delimiter a line ending serves as the separator, so "np" and
// "st" don't run together.
void PostScriptSink::EmitToken(const std::string& token) {
    if (token.size() + line_.size() + 2 >= 80) {
        FlushLine();
    } else if (!line_.empty() && !token.empty() && !IsDelimiter(line_.back()) && !IsDelimiter(token.front())) {
        line_ += lineEnding_;
    }
    // Pieces of at most 77 characters; a piece that holds a line break of the token ends after
    // it, so that the token's own lines are never cut with a backslash.
    size_t at = 0;
    while (at < token.size()) {
        size_t piece = std::min<size_t>(77, token.size() - at);
        bool atBreak = false;
        if (at + piece < token.size()) {
            // Looks for the last line break inside the piece. Without one, a token of 100
            // characters goes out as 77 and a backslash, then 23; that is valid only within a
            // PostScript string, so long operator text must carry its own breaks.
            const size_t brk = token.find_last_of("\r\n", at + piece - 1);
            if (brk != std::string::npos && brk >= at) {
                piece = brk + 1 - at;
                // Keeps CR and LF together even when the piece would end between them.
                if (token[brk] == '\r' && brk + 1 < token.size() && token[brk + 1] == '\n') ++piece;
                atBreak = true;
            }
        }
        line_.append(token, at, piece);
        at += piece;
        if (at < token.size()) {
            if (!atBreak) line_ += '\\';
            FlushLine();
        }
    }
}

void PostScriptSink::FlushLine() {
    if (line_.empty()) return;
    if (line_.size() < lineEnding_.size() || line_.compare(line_.size() - lineEnding_.size(), std::string::npos,
                                                            lineEnding_) != 0)
        line_ += lineEnding_;
    // Tokens bring their own LF or CR LF; here all become the ending of this sink.
    const std::string text = ConvertLineEndings(line_, lineEnding_);
    // Emptied before the write, so that text whose write throws isn't sent a second time.
    line_.clear();
    WriteText(text);
}

void PostScriptSink::EmitChar(char c) {
    if (line_.size() + 2 >= 80) FlushLine();
    // A CR stands for the sink's line ending, whatever that is.
    if (c == '\r')
        line_ += lineEnding_;
    else
        line_ += c;
}

void PostScriptSink::EmitOperator(int16_t n) {
    EmitToken(PostScript_Operator(n));
}

void PostScriptSink::EmitReal(double value) {
    char text[40];
    // The trailing space separates the number from what follows. "%g" keeps six significant
    // digits, so whole numbers up to 999999 come out exactly.
    std::snprintf(text, sizeof text, "%g ", value);
    EmitToken(text);
}

// Writes h before v, the x y order that "M" and "l" expect.
void PostScriptSink::EmitMatrix(const Point& point) {
    EmitToken(std::to_string(point.h) + " " + std::to_string(point.v) + " ");
}

void PostScriptSink::EmitString(const std::string& text) {
    FlushLine();
    EmitChar('(');
    for (const char ch : text) {
        // Leaves room for the longest escape: 72 + 4 = 76 stays below the 78 at which EmitChar
        // would flush without a backslash and put a line break into the string.
        if (line_.size() > 72) {
            EmitChar('\\');
            FlushLine();
        }
        const auto b = static_cast<uint8_t>(ch);
        if (b == '(' || b == ')' || b == '\\') {
            EmitChar('\\');
            EmitChar(static_cast<char>(b));
        } else if (b >= 32 && b <= 126) {
            EmitChar(static_cast<char>(b));
        } else {
            // Every other byte by its own octal code (a vertical tab is \013, not a backspace).
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(b));
            // Always three digits, so that a digit after the escape isn't read as part of it.
            for (const char* p = octal; *p; ++p) EmitChar(*p);
        }
    }
    EmitChar(')');
}

void PostScriptSink::EmitPath(const std::vector<Point>& pixels) {
    EmitChar('\r');
    EmitOperator(17);
    size_t count = pixels.size();
    // "cp" draws the closing edge, so a last point equal to the first is dropped. A single point
    // is kept.
    if (count > 1 && pixels.back().h == pixels.front().h && pixels.back().v == pixels.front().v) --count;
    for (size_t i = 0; i < count; ++i) {
        EmitMatrix(pixels[i]);
        EmitOperator(i == 0 ? 18 : 19);
    }
    EmitOperator(20);
}

void PostScriptSink::EmitStringList(int16_t id) {
    for (const std::string& s : PostScript_StringList(id)) EmitToken(s);
}

void PostScriptSink::EmitStroke() {
    EmitToken("st");
}

void PostScriptSink::EmitFill() {
    EmitToken("f");
}

// The returned state belongs to this gsave and must go to the GRestore that matches it, innermost
// first.
PostScriptGraphicsState PostScriptSink::GSave() {
    EmitOperator(2);
    return PostScriptGraphicsState::FromSink(*this);
}

void PostScriptSink::GRestore(const PostScriptGraphicsState& state) {
    EmitOperator(1);
    // The printer gets its colour back from "gr", so the mirror is reset without output. With a
    // stale value SetColor could skip a colour that is needed.
    color_ = RGBColor{state.red, state.green, state.blue};
    colorValid_ = state.colorValid;
    cW_ = state.cW;
    bW_ = state.bW;
    lW_ = state.lW;
    hS_ = state.hS;
}

// Compares only the settings marked as own, and in rounded output units, so a difference that
// rounding removes doesn't count.
bool PostScriptSink::SettingsDiffer(const PostScriptOwnSettings& own, const PostScriptWidths& settings,
                                    double scale) const {
    if (own.lineWidth && Scaled(settings.lineWidth, scale) != lW_) return true;
    if (own.marginWidth && Scaled(settings.marginWidth, scale) != cW_) return true;
    if (own.boldWidth && Scaled(settings.boldWidth, scale) != bW_) return true;
    return own.hashSpacing && Scaled(settings.hashSpacing, scale) != hS_;
}

void PostScriptSink::ApplySettings(const PostScriptWidths& effective, double scale) {
    lW_ = Scaled(effective.lineWidth, scale);
    cW_ = Scaled(effective.marginWidth, scale);
    bW_ = Scaled(effective.boldWidth, scale);
    hS_ = Scaled(effective.hashSpacing, scale);
    EmitNumber(lW_);
    EmitToken("D sl/lW x");
    EmitNumber(cW_);
    EmitToken("/cW x");
    EmitNumber(bW_);
    EmitToken("/bW x");
    EmitNumber(hS_);
    EmitToken("/hS x");
}

void PostScriptSink::AddFont(int16_t fontId, uint8_t face, const std::string& postScriptName, uint8_t symbol) {
    // Only the two lowest bits pick a font. Faces that differ in the bits 32 or 64, which "tx"
    // handles by size and shift, share an entry, and the first name added stays.
    const uint8_t style = face & 3;
    for (auto it = fonts_.rbegin(); it != fonts_.rend(); ++it)
        if (it->fontId == fontId && it->style == style) return;
    fonts_.push_back(PostScriptFontEntry{fontId, style, symbol, postScriptName});
}

// The position here is also the position in the printer's array ft, so a font has to be added
// before BeginPicture writes the list. An unknown font gives 0, the first entry.
int32_t PostScriptSink::FontIndex(int16_t fontId, uint8_t face) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].fontId == fontId && fonts_[i].style == (face & 3)) return static_cast<int32_t>(i);
    return 0;
}

// Keeps a pointer to the stream, which must outlive the sink.
PostScriptStreamSink::PostScriptStreamSink(VwStream& out, bool putHeader) : out_(&out), putHeader_(putHeader) {}

void PostScriptStreamSink::WriteText(const std::string& text) {
    const OSErr status = out_->Write(text.data(), static_cast<uint32_t>(text.size()));
    if (status != 0) throw MacError(status);
}

void PostScriptStreamSink::WriteProlog() {
    // Either the whole procedure set goes into the prolog, or operators 6 and 7 after it name the
    // set and check that the printer has version 24 and sv of at least 13. The "end" closes the
    // dictionary that the first list opened.
    if (putHeader_) {
        EmitStringList(kPostScriptProcSetList);
        EmitStringList(kPostScriptProcSetTextList);
        EmitToken("\nend\n%%EndProcSet");
    }
    EmitToken("\n%%EndProlog\n");
    if (!putHeader_) {
        EmitOperator(6);
        EmitOperator(7);
    }
}

void PostScriptStreamSink::WriteFontList(const Rect& picture) {
    // The factor turns twips into the points "SPe" takes. Using top + bottom makes the flip map
    // the picture onto its own box: y = top lands at bottom / 20 and y = bottom at top / 20.
    EmitReal((picture.top + picture.bottom) * 0.05);
    EmitOperator(23);
    EmitChar('[');
    for (const PostScriptFontEntry& font : Fonts()) {
        // Starts a fresh line so that the slash and the name stay together; a break between them
        // would leave an empty name.
        FlushLine();
        EmitChar('/');
        EmitToken(font.postScriptName);
        EmitOperator(font.symbol ? 42 : 24);
    }
    EmitChar(']');
    EmitOperator(25);
}

void PostScriptStreamSink::WriteTrailer() {
    // "gr" matches the gsave inside "SPe", and "end" the "skeldict30 begin" of BeginPicture.
    EmitToken("\ngr end\n%%Trailer\nshowpage\n");
}

void PostScriptStreamSink::SelectFont(const PostScriptRun& run) {
    // Face, size, index: "tx" takes them off the stack in reverse.
    EmitReal(run.face);
    // "tx" takes the size in points (it scales by sf, 20 output units a point): the run's size in
    // document units, not in screen pixels, which set the text a third too large at 96 pixels an
    // inch and cut it off at the bounding box.
    constexpr double kUnitsPerPoint = 20;
    // A run of 240 units gives 12, which "tx" multiplies by 20 again.
    EmitReal(run.size / kUnitsPerPoint);
    EmitReal(FontIndex(run.font, run.face));
    EmitOperator(26);
    SetColorIndex(run.color);
}

bool PostScriptStreamSink::DrawsAttachedObjects() const {
    return true;
}
