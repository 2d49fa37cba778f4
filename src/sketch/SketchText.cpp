// Text objects of a sketch: the edit-text record of a "text" object parsed into an interchange
// text, in the record's three layouts (big-endian binary, little-endian binary with a style byte
// per character, and the small rich-text form of the text encoding).
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "formats/FormatShared.h"
#include "interchange/SVXText.h"
#include "sketch/MDLSketchRecords.h"
#include "sketch/SketchToSVXConverter.h"

namespace {

constexpr int32_t kObjCoords = 13;
constexpr int32_t kEditText = 21;
constexpr int32_t kPenColor = 88;
// Texts and line starts are 16-bit offsets in the interchange form: longer texts are cut there.
constexpr size_t kMaxTextLength = 65535;
constexpr char kCR = 13;

} // namespace

// What a parse finds.
struct SketchParsedText {
    // The text so far. Run starts and line starts are offsets into it, which is why the parsers
    // take its size at the moment a run or line begins.
    std::string T;
    std::vector<SVXStyleRun> runs;
    std::vector<uint16_t> lineStarts;
    int32_t justification = 0;
    bool wrap = false;

    // False means the length limit is reached and the character was not taken. Callers stop there,
    // which keeps each offset into the text within 16 bits.
    bool Append(char c) {
        if (T.size() >= kMaxTextLength) return false;
        T.push_back(c);
        return true;
    }
    // Records the current end of the text, so its place relative to Append matters: called before,
    // it marks the character about to be added; called after, the one that follows.
    void LineStart() {
        if (lineStarts.size() < kMaxTextLength) lineStarts.push_back(static_cast<uint16_t>(T.size()));
    }
};

namespace {

// Limits and does not wrap: 70000 gives 65535 and -1 gives 0. A plain cast would turn them into
// unrelated small or large values.
uint16_t U16(int32_t v) {
    return static_cast<uint16_t>(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

// Sketch colour components are bytes; the big-endian style entries hold 16-bit ones.
int32_t ByteComponent(int32_t v) {
    // The mask undoes the sign of a word read as negative: -1 becomes 0xFFFF and then 255. Values
    // above 255 are taken as 16-bit and lose their low byte, so 0x8000 gives 128; smaller ones are
    // taken as bytes already, so 200 stays 200.
    v &= 0xFFFF;
    return v > 255 ? v >> 8 : v;
}

// Bit 2 is tested first, so flags with both bits set give 1. ConvertText places 1 at the middle of
// the box and -1 at its right edge.
int32_t JustificationOfFlags(int32_t flags) {
    if (flags & 2) return 1;
    if (flags & 4) return -1;
    return 0;
}

} // namespace

// The binary layouts read through the value readers of the record's encoding.
void SketchToSVXConverter::ParseBigEndianText(const std::string& data, int32_t color, SketchParsedText& p) {
    // The fields are read strictly in stored order. Reads whose result is not kept still move the
    // position, so dropping one would shift whatever is read after it.
    SketchDataStream in(data, SketchEncoding::BinaryBigEndian);
    in.ReadWord();
    in.ReadBytes(16);
    // Words come back signed. The mask keeps a length from 32768 up from turning negative and then
    // into a huge size_t.
    const size_t length = static_cast<size_t>(in.ReadWord() & 0xFFFF);
    const std::string text = in.ReadBytes(length);
    for (char c : text) {
        // The line starts of this layout are the offsets of the carriage returns themselves.
        if (c == kCR) p.LineStart();
        if (!p.Append(c)) break;
    }
    // Each block is preceded by its length and gets a stream of its own. However little of it is
    // read, the outer stream already stands at the next block.
    SketchDataStream a(in.ReadBytes(static_cast<size_t>(in.ReadWord() & 0xFFFF)), SketchEncoding::BinaryBigEndian);
    // The block opens with two counts: r pairs that follow in this block, and n style entries in
    // the next one.
    const int32_t r = a.ReadWord() & 0xFFFF;
    const int32_t n = a.ReadWord() & 0xFFFF;
    a.ReadBytes(16);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < r; ++i) {
        const int32_t start = a.ReadWord() & 0xFFFF;
        const int32_t index = a.ReadWord() & 0xFFFF;
        // The pairs come before the styles they point to, so they are kept until the table has
        // been read.
        pairs.emplace_back(start, index);
    }
    SketchDataStream b(in.ReadBytes(static_cast<size_t>(in.ReadWord() & 0xFFFF)), SketchEncoding::BinaryBigEndian);
    std::vector<SVXStyleRun> styles;
    for (int32_t i = 0; i < n; ++i) {
        b.ReadBytes(6);
        SVXStyleRun style;
        style.font = 0;
        style.face = static_cast<uint16_t>(b.ReadWord() & 0x7F);
        // Sizes here are whole points and the runs use twentieths: 12 becomes 240. From 3277
        // points up the product exceeds 16 bits and U16 holds it at 65535.
        style.size = U16((b.ReadWord() & 0xFFFF) * 20);
        const int32_t red = b.ReadWord(), green = b.ReadWord(), blue = b.ReadWord();
        // ColorIndexForRecord works on a record, so a temporary one is filled with the components.
        // If it returns a negative index, U16 makes that 0.
        MDLSketchColor colour(kPenColor);
        colour.red = ByteComponent(red);
        colour.green = ByteComponent(green);
        colour.blue = ByteComponent(blue);
        style.color = U16(ColorIndexForRecord(&colour));
        styles.push_back(style);
    }
    for (const auto& [start, index] : pairs) {
        // An index beyond the table takes the first style (none: the text's colour alone).
        SVXStyleRun run = index < static_cast<int32_t>(styles.size()) ? styles[size_t(index)]
                          : !styles.empty()                            ? styles.front()
                                                                       : SVXStyleRun{0, 0, 0, 0, U16(color)};
        run.start = U16(start);
        p.runs.push_back(run);
    }
    // Passes over one more block by its length to reach the closing words, which hold the
    // justification flags and the wrap setting.
    in.ReadBytes(static_cast<size_t>(in.ReadWord() & 0xFFFF));
    in.ReadWord();
    p.justification = JustificationOfFlags(in.ReadWord());
    in.ReadWord();
    // Compares the whole word and does not test a bit, so a value such as 0x2001 does not wrap.
    p.wrap = (in.ReadWord() & 0xFFFF) == 0x2000;
}

void SketchToSVXConverter::ParseLittleEndianText(const std::string& data, int32_t color, SketchParsedText& p) {
    SketchDataStream in(data, SketchEncoding::BinaryLittleEndian);
    // This layout has its settings and counts in front, then the font table, then two bytes for
    // each character. As above, the unused reads keep the position right.
    in.ReadWord();
    in.ReadBytes(12);
    const int32_t count = in.ReadWord() & 0xFFFF;
    in.ReadWord();
    const int32_t fonts = in.ReadWord() & 0xFFFF;
    in.ReadWord();
    p.wrap = (in.ReadWord() & 0xFFFF) == 0x2000;
    in.ReadWord();
    p.justification = JustificationOfFlags(in.ReadWord());
    struct FontEntry {
        int32_t id;
        int32_t style;
        int32_t size;
    };
    std::vector<FontEntry> entries;
    for (int32_t i = 0; i < fonts; ++i) {
        std::string name = in.ReadBytes(32);
        // The name fills a fixed 32 bytes and ends at the first zero byte. If there is none, c_str
        // supplies one after the last byte and the full 32 are kept.
        name.resize(std::strlen(name.c_str()));
        const int32_t style = in.ReadByte();
        const int32_t size = in.ReadWord() & 0xFFFF;
        entries.push_back({FontIdForName(name), style, size});
    }
    // Each character comes with an attribute byte: the low six bits choose the font entry, 0x40
    // begins a new line after the character, and 0x80 does that and also puts a carriage return
    // into the text.
    for (int32_t i = 0; i < count; ++i) {
        char c = static_cast<char>(in.ReadByte());
        const int32_t a = in.ReadByte();
        if (c == 10) c = kCR;
        // An attribute naming a font beyond the table takes the first font.
        const size_t f = static_cast<size_t>(a & 0x3F);
        // With no fonts at all the id is -1, which U16 turns into 0 below, and style and size are
        // 0.
        const FontEntry entry = f < entries.size() ? entries[f] : !entries.empty() ? entries.front() : FontEntry{-1, 0, 0};
        // Bold, italic and underline have the same bits in both forms. The others are translated:
        // raised 8 to 0x40, lowered 16 to 0x20, and 32 to both.
        uint16_t face = static_cast<uint16_t>(entry.style & 7);
        if (entry.style & 8) face |= 0x40;
        if (entry.style & 16) face |= 0x20;
        if (entry.style & 32) face |= 0x60;
        // One run per character, added before the character so that its start is the character's
        // own offset. Sizes are tenths of a point, hence the factor 2: 120 gives 240 twentieths,
        // 12 points.
        p.runs.push_back(SVXStyleRun{U16(int32_t(p.T.size())), U16(entry.id), face, U16(entry.size * 2), U16(color)});
        if (!p.Append(c)) break;
        // A character that is already a carriage return does not get a second one.
        if ((a & 0x80) && c != kCR && !p.Append(kCR)) break;
        // Comes after the appends, so the recorded line start is the character after the break,
        // unlike in the big-endian layout.
        if ((a & 0x80) || (a & 0x40) || c == kCR) p.LineStart();
    }
}

namespace {

// A character cursor over the rich-text form.
class RichTextCursor {
public:
    explicit RichTextCursor(const std::string& data) : d_(data) {}
    bool AtEnd() const { return i_ >= d_.size(); }
    // The cast to unsigned char keeps a byte 0xFF at 255, apart from the -1 that means the end.
    int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(d_[i_]); }
    void Skip() {
        if (!AtEnd()) ++i_;
    }
    void SkipWhitespace() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(d_[i_]))) ++i_;
    }
    // Takes characters up to the next whitespace, which stays unread. At the end of the data the
    // result is an empty string, not an error.
    std::string Token() {
        SkipWhitespace();
        const size_t start = i_;
        while (!AtEnd() && !std::isspace(static_cast<unsigned char>(d_[i_]))) ++i_;
        return d_.substr(start, i_ - start);
    }
    // Up to, not including, the character (consumed), or to the end.
    std::string Until(char c) {
        // If the character does not occur, the rest of the data is returned, and Skip does nothing
        // at the end.
        const size_t start = i_;
        while (!AtEnd() && d_[i_] != c) ++i_;
        std::string piece = d_.substr(start, i_ - start);
        Skip();
        return piece;
    }
    std::string Line() { return Until('\n'); }

private:
    // A reference, so the string given to the constructor must outlive the cursor.
    const std::string& d_;
    size_t i_ = 0;
};

// Reads the number at the position and moves the position past it; no digits give 0. The value
// stops growing at six digits so it cannot overflow, yet the remaining digits are still consumed:
// "1234567" gives 123456.
int32_t DigitsAt(const std::string& text, size_t& at) {
    int32_t n = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        if (n < 100000) n = n * 10 + (text[at] - '0');
        ++at;
    }
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Reads a fixed heading, the font table and then the text. False means the font table did not
// stand where expected, and ConvertText then drops the object; charset_ may have been changed by
// that time.
bool SketchToSVXConverter::ParseRichText(const std::string& data, int32_t color, SketchParsedText& p) {
    RichTextCursor in(data);
    if (in.Token() == "0") p.wrap = true;
    const std::string justify = in.Token();
    // A four-character token is judged by its last character, '2' or '4'. Any other length is read
    // as a number with the same meaning as the binary flags, so "2" also gives 1.
    if (justify.size() == 4) {
        p.justification = justify.back() == '2' ? 1 : justify.back() == '4' ? -1 : 0;
    } else {
        p.justification = JustificationOfFlags(std::atoi(justify.c_str()));
    }
    if (in.Token().find("\\mac") != std::string::npos) charset_ = 10000;
    if (in.Token() != "{\\fonttbl") return false;

    std::map<int32_t, int32_t> fontMap;
    // Each entry runs up to its closing brace. The table ends at the first piece without "\f",
    // which is also what the end of the data gives, so the loop cannot run on.
    for (std::string piece = in.Until('}'); piece.find("\\f") != std::string::npos; piece = in.Until('}')) {
        size_t at = piece.find("\\f") + 2;
        // The minus sign is passed over, so "\f-2" is stored under 2. ApplyControlWords reads "f-"
        // the same way and finds it.
        if (at < piece.size() && piece[at] == '-') ++at;
        const int32_t n = DigitsAt(piece, at);
        // The name stands between the first blank after the number and the semicolon: "{\f1
        // Name;}" stores Name under 1. Without a blank there is no name and the table is left
        // there.
        const size_t blank = piece.find(' ', at);
        if (blank == std::string::npos) break;
        const size_t semicolon = piece.find(';', blank + 1);
        fontMap[n] = FontIdForName(piece.substr(blank + 1, semicolon == std::string::npos ? std::string::npos
                                                                                           : semicolon - blank - 1));
    }

    const SVXTextStyle& caption = document_->settings.captionStyle;
    // D is the style that "\plain" returns to, made from the document's caption style and the
    // text's colour. S is the running style, which control words change and each piece of text
    // copies.
    const SVXStyleRun D{0, caption.font, caption.face, caption.size, U16(color)};
    SVXStyleRun S{0, 0xFFFF, 0, 0, 3};
    for (;;) {
        in.SkipWhitespace();
        if (in.AtEnd()) break;
        if (in.Peek() == '\\') {
            std::string B = in.Token();
            // The reset comes first, then the token after it is applied on top of the fresh style.
            if (B == "\\plain") {
                S = D;
                B = in.Token();
            }
            if (B == "\\par") {
                // A "\par" standing as its own token adds a carriage return, and the line starts
                // after it.
                p.Append(kCR);
                p.LineStart();
            } else if (B.size() > 1) {
                ApplyControlWords(B, fontMap, &S);
            }
            S.start = U16(int32_t(p.T.size()));
            continue;
        }
        while (in.Peek() == ' ') in.Skip();
        std::string line = in.Line();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A closing brace at the start of a line ends the document; whatever follows is not read.
        if (!line.empty() && line[0] == '}') break;
        // A line ending in "\par" is joined to the next, so that one run covers them both. The
        // test for the end of the data stops the loop when nothing is left to join.
        while (line.size() > 3 && line.compare(line.size() - 4, 4, "\\par") == 0 && !in.AtEnd()) {
            std::string next = in.Line();
            if (!next.empty() && next.back() == '\r') next.pop_back();
            line += next;
        }
        std::string decoded;
        std::vector<size_t> starts;
        for (size_t i = 0; i < line.size(); ++i) {
            // Tested before the escapes, because the last backslash rule would turn "\par" into
            // "par". Inside a line it records where the next line starts and adds no character.
            // The offset counts the text stored so far plus what this line has decoded.
            if (line.compare(i, 4, "\\par") == 0) {
                starts.push_back(p.T.size() + decoded.size());
                i += 3;
            } else if (line[i] == '\\' && i + 3 < line.size() && line[i + 1] == '\'' && HexDigit(line[i + 2]) >= 0 &&
                       HexDigit(line[i + 3]) >= 0) {
                // Two hex digits make one byte: "\'e9" gives 14 * 16 + 9 = 233.
                decoded.push_back(static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3])));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < line.size()) {
                // A backslash before any other character is dropped and the character kept, so
                // "\{" gives "{". A lone backslash at the end of the line falls to the branch
                // below and stays.
                decoded.push_back(line[++i]);
            } else {
                decoded.push_back(line[i]);
            }
        }
        for (size_t start : starts)
            if (p.lineStarts.size() < kMaxTextLength) p.lineStarts.push_back(U16(int32_t(start)));
        // A line that decodes to nothing adds no run, though its line starts have been kept.
        if (!decoded.empty()) {
            SVXStyleRun run = S;
            run.start = U16(int32_t(p.T.size()));
            p.runs.push_back(run);
            for (char c : decoded)
                if (!p.Append(c)) break;
        }
    }
    return true;
}

void SketchToSVXConverter::ApplyControlWords(const std::string& token, const std::map<int32_t, int32_t>& fonts,
                                             SVXStyleRun* style) {
    // Starts behind the first backslash and takes one word with its number per round. "\f1\fs24\b"
    // sets the font stored under 1, then the size 24 * 10 = 240, then the bold bit.
    size_t at = 1;
    while (at < token.size()) {
        const size_t before = at;
        size_t end = at;
        while (end < token.size() && token[end] != '\\' && !std::isdigit(static_cast<unsigned char>(token[end]))) ++end;
        const std::string word = token.substr(at, end - at);
        at = end;
        if (word == "f" || word == "f-") {
            const int32_t n = DigitsAt(token, at);
            const auto found = fonts.find(n);
            // A number that the font table did not define gives font 0.
            style->font = found == fonts.end() ? 0 : U16(found->second);
        } else if (word == "fs") {
            // The number counts half points and the run twentieths of a point, hence the factor
            // 10.
            style->size = U16(DigitsAt(token, at) * 10);
        } else {
            // Face bits are added and not cleared here; going back to a plainer face takes a
            // "\plain" in ParseRichText.
            if (word == "b") style->face |= 1;
            else if (word == "i") style->face |= 2;
            else if (word == "ul") style->face |= 4;
            else if (word == "up") style->face |= 0x40;
            else if (word == "dn") style->face |= 0x20;
            else if (word == "m") style->face |= 0x60;
            // Digits after any other word (and after "up" and "dn") are passed over.
            DigitsAt(token, at);
        }
        if (at < token.size() && token[at] == '\\') ++at;
        if (at == before) ++at; // always move on
    }
}

// Gathers box, data and colour from the children, parses the data by the stream's encoding and
// then places the text. Without edit-text data, or when the rich-text form cannot be read, it
// returns null.
std::unique_ptr<SVXText> SketchToSVXConverter::ConvertText(const MDLSketchObj& object) {
    auto text = std::make_unique<SVXText>(NextID());
    SVXRect box;
    const std::string* data = nullptr;
    int32_t color = 0;
    for (const auto& child : object.children) {
        if (child->type == kObjCoords) {
            if (const auto* rect = dynamic_cast<const MDLSketchRect*>(child.get())) box = rect->ToSVXRect();
        } else if (child->type == kEditText) {
            // Points into the object and copies nothing; the object outlives this call.
            if (const auto* raw = dynamic_cast<const MDLSketchPtr*>(child.get())) data = &raw->data;
        } else if (child->type == kPenColor) {
            color = ColorIndexForRecord(child.get());
            // A colour that cannot be found becomes 0 for the runs, and the text object's own
            // colour is left unset.
            if (color >= 0) text->SetForegroundColor(static_cast<uint16_t>(color));
            else color = 0;
        }
    }
    if (!data) return nullptr;
    SketchParsedText p;
    switch (encoding_) {
    case SketchEncoding::BinaryBigEndian: ParseBigEndianText(*data, color, p); break;
    case SketchEncoding::BinaryLittleEndian: ParseLittleEndianText(*data, color, p); break;
    case SketchEncoding::Text:
        if (!ParseRichText(*data, color, p)) return nullptr;
        break;
    }
    text->SetBounds(box);
    text->Justification = p.justification;
    if (p.wrap) text->WordWrapWidth = box.right - box.left;
    int32_t x = box.left;
    bool placed = true;
    // The position is the anchor that the justification refers to: the middle of the box for 1,
    // the right edge for -1, the left edge for 0. The sum is made in 64 bits so that large
    // coordinates do not overflow.
    if (p.justification == 1) x = static_cast<int32_t>((int64_t(box.left) + box.right) / 2);
    else if (p.justification == -1) x = box.right;
    else if (p.justification != 0) placed = false;
    // The first line's baseline lies one font size below the top. Sizes are twentieths of a point
    // and coordinates 16.16 fixed point: 240 * 65536 / 20 is 786432, or 12 points. Without runs
    // there is no size, so the bottom of the box is used.
    const int32_t y = p.runs.empty() ? box.bottom
                                     : static_cast<int32_t>(box.top + int64_t(p.runs.front().size) * 65536 / 20);
    if (placed) text->SetPosition(x, y);
    // The list has to close with the length of the text, so it is added unless the last entry
    // already reaches it. Five characters with a line start at 3 give 3, 5; an empty text gives a
    // single 0.
    if (p.lineStarts.empty() || p.lineStarts.back() < p.T.size()) p.lineStarts.push_back(U16(int32_t(p.T.size())));
    text->LineStarts = p.lineStarts;
    text->LineHeight = 1;
    text->Text.str = p.T;
    text->Text.runs = p.runs;
    return text;
}
