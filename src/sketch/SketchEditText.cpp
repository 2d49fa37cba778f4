/*
 * Turns a caption, its text and its style runs, into the data of an edit-text record in one of
 * three forms. Data picks the big-endian, little-endian or RTF form by the current write encoding,
 * and Serialize passes the result to the base class. The three forms share RunsInside and
 * RunStart, so they agree on which runs cover text; this needs runs sorted by start. The binary
 * forms reserve a length word in front and fill it last.
 */
#include "sketch/SketchEditText.h"

#include <algorithm>
#include <map>

#include "interchange/SVXMLForm.h"

namespace {

// The justification word: -1, 0 and 1 give 20, 17 and 18; others none.
int32_t JustificationCode(int32_t justification)
{
    switch (justification) {
    case -1: return 20;
    case 0: return 17;
    case 1: return 18;
    default: return 0;
    }
}

// Sets the first two bytes to the word (data length - 2).
void FillLength(std::string& data)
{
    // Has to run last, because the word counts the bytes after itself: data of 40 bytes starts
    // with 38. The callers reserve the place with zeros.
    std::string word = EncodeWord(static_cast<int32_t>(data.size()) - 2);
    data.replace(0, word.size(), word);
}

std::string Zeros(size_t count) { return std::string(count, '\0'); }

} // namespace

// Escapes the dollar sign too, as \'24, though RTF gives it no special meaning: sketch markers
// such as "$EndSketch:" begin with it. Line breaks pass through, so TextData splits at them first.
std::string SketchRTFEscape(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '$' || byte >= 0x80) {
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

size_t MDLSketchEditText::RunStart(size_t i) const
{
    // The first run covers the text from its beginning: characters before
    // its start would otherwise be lost (and the character count would not
    // match the characters written).
    return i == 0 || runs[i].start < 0 ? 0 : static_cast<size_t>(runs[i].start);
}

// Stops at the first run that starts at or past the end, so a later run is not looked at. An empty
// text has no runs inside.
size_t MDLSketchEditText::RunsInside() const
{
    size_t count = 0;
    while (count < runs.size() && RunStart(count) < text.size()) ++count;
    return count;
}

// With ten characters and starts 0, 4 and 12, run 0 ends at 4 and run 1 at 10. Of two runs with
// the same start the earlier one is empty.
size_t MDLSketchEditText::RunEnd(size_t i) const
{
    if (i + 1 < runs.size()) return std::max(RunStart(i), std::min(text.size(), RunStart(i + 1)));
    return text.size();
}

std::string MDLSketchEditText::Serialize(const std::string&) const { return MDLSketchObj::Serialize(Data()); }

std::string MDLSketchEditText::Data() const
{
    switch (SketchWriteEncoding()) {
    case SketchEncoding::BinaryBigEndian: return BigEndianData();
    case SketchEncoding::BinaryLittleEndian: return LittleEndianData();
    default: return TextData();
    }
}

std::string MDLSketchEditText::BigEndianData() const
{
    const auto length = static_cast<int32_t>(text.size());
    const size_t inside = RunsInside();
    std::string data = Zeros(18) + EncodeWord(length) + text;

    std::string index = EncodeWord(static_cast<int32_t>(runs.size())) + EncodeWord(static_cast<int32_t>(runs.size()));
    index += Zeros(16);
    for (size_t i = 0; i < inside; ++i)
        index += EncodeWord(static_cast<int32_t>(RunStart(i))) + EncodeWord(static_cast<int32_t>(i));
    for (int32_t twice = 0; twice < 2; ++twice) index += EncodeWord(length + 1) + EncodeByte(255) + EncodeByte(255);
    data += EncodeWord(static_cast<int32_t>(index.size())) + index;

    std::string table;
    for (size_t i = 0; i < inside; ++i) {
        const MDLSketchEditTextRun& run = runs[i];
        // Sizes are tenths of a point and the divisions are integer ones: size 100 gives 10, and
        // from it 11 and 8 for the second and third words. The style goes into the high byte of
        // its word.
        int32_t points = run.size / 10;
        for (int32_t value : {1, points * 14 / 12, points * 10 / 12, 0, run.style * 256, points, run.red, run.green,
                              run.blue})
            table += EncodeWord(value);
    }
    data += EncodeWord(static_cast<int32_t>(table.size())) + table;

    data += EncodeWord(0) + EncodeByte(255) + EncodeByte(255);
    if (int32_t code = JustificationCode(justification)) data += EncodeWord(code);
    data += EncodeWord(0) + EncodeWord(flag ? 0x2000 : 0x4000);
    FillLength(data);
    return data;
}

std::string MDLSketchEditText::LittleEndianData() const
{
    std::string data = Zeros(14);
    data += EncodeWord(static_cast<int32_t>(text.size())) + EncodeWord(0);
    data += EncodeWord(static_cast<int32_t>(runs.size())) + EncodeWord(0);
    data += EncodeWord(flag ? 0x2000 : 0xC000) + EncodeWord(0);
    if (int32_t code = JustificationCode(justification)) data += EncodeWord(code);
    for (const MDLSketchEditTextRun& run : runs) {
        std::string name = run.fontName.substr(0, 32);
        name.resize(32, '\0');
        data += name + EncodeByte(run.style) + EncodeWord(run.size);
    }
    const size_t inside = RunsInside();
    for (size_t i = 0; i < inside; ++i) {
        for (size_t at = RunStart(i); at < RunEnd(i); ++at) {
            bool lineBreak = text[at] == '\r' || text[at] == '\n';
            data += lineBreak ? '\n' : text[at];
            // The character is followed by the number of its run, with 0x80 added for a line
            // break: a break in run 1 gets 0x81.
            data += EncodeByte(static_cast<int32_t>(i) + (lineBreak ? 0x80 : 0));
        }
    }
    FillLength(data);
    return data;
}

std::string MDLSketchEditText::TextData() const
{
    const std::string& le = SVXNewline;
    std::string out = flag ? "0 " : "1 ";
    if (int32_t code = JustificationCode(justification)) out += std::to_string(code);
    out += le + "{\\rtf1\\defformat\\pc" + le;

    // Fonts numbered by first appearance, listed by name.
    std::map<std::string, int32_t> fonts;
    // Parallel to runs; a repeated font name reuses its number. Fonts named "B" and then "A" get 0
    // and 1, though the map lists "A" first.
    std::vector<int32_t> numbers;
    for (const MDLSketchEditTextRun& run : runs) {
        auto [entry, added] = fonts.emplace(run.fontName, static_cast<int32_t>(fonts.size()));
        numbers.push_back(entry->second);
    }
    out += "{\\fonttbl" + le;
    for (const auto& [name, number] : fonts)
        out += "{\\f" + std::to_string(number) + "\\nil " + SketchRTFEscape(name) + ";}" + le;
    out += "}" + le;

    static const struct {
        int32_t bit;
        const char* word;
    } kStyles[] = {{1, "\\b"}, {2, "\\i"}, {4, "\\ul"}, {8, "\\up6"}, {16, "\\dn6"}, {32, "\\m"}};
    const size_t inside = RunsInside();
    for (size_t i = 0; i < inside; ++i) {
        const MDLSketchEditTextRun& run = runs[i];
        // RTF counts font sizes in half points, so size 100 becomes 20.
        std::string prefix = "\\plain" + le + "\\f" + std::to_string(numbers[i]) + "\\fs" + std::to_string(run.size / 5);
        for (const auto& style : kStyles)
            if (run.style & style.bit) prefix += style.word;
        prefix += ' ';
        std::string segment;
        for (size_t at = RunStart(i); at < RunEnd(i); ++at) {
            char c = text[at];
            // Inside a run a CR and LF pair counts as one break: the CR is dropped and the LF
            // stays, while a lone CR becomes an LF.
            if (c == '\r' && at + 1 < RunEnd(i) && text[at + 1] == '\n') continue;
            segment += c == '\r' ? '\n' : c;
        }
        // The text before a break, the break itself and the rest are written separately, with the
        // prefix repeated before each. The last piece is written even when it is empty.
        for (size_t lf = segment.find('\n'); lf != std::string::npos; lf = segment.find('\n')) {
            out += prefix + SketchRTFEscape(segment.substr(0, lf)) + le;
            out += prefix + "\\par" + le;
            segment.erase(0, lf + 1);
        }
        out += prefix + SketchRTFEscape(segment) + le;
    }
    return out + "}" + le;
}
