/*
 * Turns values into SVXML text and back, and writes the element frame of an object. The attribute
 * writers look up the name for a tag, format the value and end in SVXWriteAttribute, except the
 * text writer, which streams its escaped value itself. Lists, points and rectangles are parsed by
 * ScanNumber, which moves a position along the text from one number to the next. Coordinates are
 * 16.16 integers, scaled by 65536 in both directions. SVXNewline is shared by all writers and by
 * SVXConvertLineEnds, so changing it halfway through an output mixes line ends.
 */
#include "interchange/SVXMLForm.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "interchange/SVXCodePage.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXTags.h"

std::string SVXNewline = "\r\n";

void SVXSetNewline(const std::string& newline)
{
    SVXNewline = newline;
}

void SVXSetNewlineCode(int32_t code)
{
    switch (code) {
    case 0:
        SVXSetNewline("\r");
        break;
    case 1:
        SVXSetNewline("\n");
        break;
    case 2:
        SVXSetNewline("\r\n");
        break;
    default:
        break;
    }
}

void SVXWriteEscaped(std::ostream& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '"': out << "&quot;"; break;
        case '&': out << "&amp;"; break;
        case '\'': out << "&apos;"; break;
        case '<': out << "&lt;"; break;
        case '>': out << "&gt;"; break;
        case '\r': out << "&#13;"; break;
        case '\n': out << "&#10;"; break;
        case '\t': out << "&#9;"; break;
        default: out.put(c); break;
        }
    }
}

namespace {

bool NeedsHexForm(const std::string& text)
{
    // Plain text with this prefix must go out as hexadecimal too, or SVXReadTextValue would take
    // it for the hex form and decode it.
    if (text.compare(0, 3, "|x|") == 0)
        return true;
    // The bytes are compared unsigned: as signed chars, those from 0x80 up would be negative, pass
    // for control characters and force accented text into hex.
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return true;
    }
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads one number at pos (after blanks), as stream extraction would; false
// when none is there.
bool ScanNumber(const std::string& text, size_t& pos, double& value)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    // from_chars takes no leading plus, so one is skipped here, but not before a minus: "+5" reads
    // as 5, while "+-5" is no number.
    if (pos < text.size() && text[pos] == '+' && pos + 1 < text.size() && text[pos + 1] != '-')
        ++pos;
    const char* first = text.data() + pos;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars leaves value untouched in this case but still sets end past the number, so a
    // value is filled in and scanning can go on: "-1e400" gives -HUGE_VAL.
    if (ec == std::errc::result_out_of_range) {
        value = (first < last && *first == '-') ? -HUGE_VAL : HUGE_VAL;
    } else if (ec != std::errc()) {
        return false;
    }
    // A successful scan consumes at least one character, which is what ends the loop in
    // SVXParseNumbers. The position stops right after the number, so "1,2" yields only 1: the
    // comma is not a blank.
    pos = static_cast<size_t>(end - text.data());
    return true;
}

}  // namespace

void SVXWriteTextValue(std::ostream& out, const std::string& text)
{
    if (NeedsHexForm(text))
        out << "|x|" << SVXBytesToHex(text);
    else
        SVXWriteEscaped(out, SVXConvertToUTF8(text));
}

std::string SVXReadTextValue(const std::string& value)
{
    if (value.compare(0, 3, "|x|") == 0)
        return SVXHexToBytes(value.substr(3));
    return SVXConvertFromUTF8Text(value);
}

std::string SVXFormatNumber(double value, int decimals)
{
    // The largest double has 309 digits before the point, so this leaves room for a sign, the
    // point and 89 decimals. If the result does not fit, the text is "0".
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // Drops trailing zeros, and the point when nothing is left after it: "1.50" becomes "1.5" and
    // "2.00" becomes "2". Without a point the zeros count, so "100" formatted with no decimals
    // stays whole.
    if (decimals > 0 && text.find('.') != std::string::npos) {
        size_t last = text.find_last_not_of('0');
        if (text[last] == '.')
            text.erase(last);
        else
            text.erase(last + 1);
    }
    return text;
}

std::string SVXFormatFixed(int32_t value)
{
    // 98304 gives "1.5". Finer steps than a hundredth are rounded off, so reading the text back
    // need not return the same integer: 1 is written as "0".
    return SVXFormatNumber(value / 65536.0, 2);
}

std::string SVXFormatDefault(double value)
{
    char buffer[64];
    // Large and small values switch to an exponent: 1234567 is written as "1.23457e+06".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

int32_t SVXAtoi(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        // Capping after each digit keeps a long run of digits from overflowing 64 bits. The cap is
        // one above INT32_MAX so that "-2147483648" still reaches INT32_MIN; the positive side is
        // clipped after the sign is applied.
        if (value > INT64_C(0x80000000))
            value = INT64_C(0x80000000);
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

double SVXAtof(const std::string& text)
{
    size_t pos = 0;
    double value = 0;
    // Text after the number is ignored: "12pt" gives 12.
    return ScanNumber(text, pos, value) ? value : 0.0;
}

int32_t SVXTruncate(double value)
{
    // NaN can come from the text itself, as from_chars accepts "nan". Casting NaN or an
    // out-of-range double to an integer is undefined, so these cases are all settled before the
    // cast.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t SVXParseFixed(const std::string& text)
{
    // "1.5" gives 98304; 32768 and above saturate to INT32_MAX.
    return SVXTruncate(SVXAtof(text) * 65536.0);
}

std::vector<double> SVXParseNumbers(const std::string& text)
{
    std::vector<double> numbers;
    size_t pos = 0;
    double value = 0;
    while (ScanNumber(text, pos, value))
        numbers.push_back(value);
    return numbers;
}

namespace {

// The first n numbers of the text as 16.16 values; missing ones are 0.
std::vector<int32_t> ParseFixedList(const std::string& text, size_t n)
{
    // Filled with zeros first, so the callers can index all n entries however short the text is:
    // "5" read as a point gives {327680, 0}.
    std::vector<int32_t> values(n, 0);
    size_t pos = 0;
    double value = 0;
    for (size_t i = 0; i < n && ScanNumber(text, pos, value); ++i)
        values[i] = SVXTruncate(value * 65536.0);
    return values;
}

}  // namespace

SVXPoint SVXParsePoint(const std::string& text)
{
    std::vector<int32_t> v = ParseFixedList(text, 2);
    return {v[0], v[1]};
}

SVXPoint3D SVXParsePoint3D(const std::string& text)
{
    std::vector<int32_t> v = ParseFixedList(text, 3);
    return {v[0], v[1], v[2]};
}

SVXRect SVXParseRect(const std::string& text)
{
    // The order left, top, right, bottom is the one SVXWriteRectAttribute writes; the two must
    // change together.
    std::vector<int32_t> v = ParseFixedList(text, 4);
    SVXRect rect;
    rect.left = v[0];
    rect.top = v[1];
    rect.right = v[2];
    rect.bottom = v[3];
    return rect;
}

namespace {

int HexValue(unsigned char c)
{
    // '`' and '@' come just before 'a' and 'A' in ASCII, so the tests separate small letters,
    // digits and capitals: 'a' is 97 - 87 = 10 and 'A' is 65 - 55 = 10.
    if (c > '`')
        return c - 87;
    if (c <= '@')
        return c - 48;
    return c - 55;
}

}  // namespace

std::string SVXHexToBytes(const std::string& text)
{
    if (text.size() % 2 != 0)
        throw std::runtime_error("hex strings must have an even number of characters");
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int value = HexValue(static_cast<unsigned char>(text[i])) * 16 +
                    HexValue(static_cast<unsigned char>(text[i + 1]));
        bytes.push_back(static_cast<char>(static_cast<uint8_t>(value)));
    }
    return bytes;
}

std::string SVXBytesToHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Unsigned, so that the shift gives an index from 0 to 15; a negative char would index before
    // the table. 0x1F becomes "1F".
    for (unsigned char b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

void SVXConvertLineEnds(std::string& text)
{
    const bool toCR = SVXNewline == "\r";
    const bool toLF = SVXNewline == "\n";
    // Any newline text other than a single CR or LF is treated as CR LF here.
    const bool toCRLF = !toCR && !toLF;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') {
            if (toCR) {
                text[i] = '\r';
            } else if (toCRLF) {
                // After the insertion i must move on to the line feed just handled; otherwise the
                // loop would meet it again and insert without end.
                text.insert(i, 1, '\r');
                ++i;
            }
        } else if (c == '\r') {
            // CR LF counts as one line end, so one of its characters is removed or both are passed
            // over, and no blank line appears.
            bool pair = i + 1 < text.size() && text[i + 1] == '\n';
            if (pair) {
                if (toLF)
                    text.erase(i, 1);
                else if (toCR)
                    text.erase(i + 1, 1);
                else
                    ++i;
            } else if (toLF) {
                text[i] = '\n';
            } else if (toCRLF) {
                text.insert(i + 1, 1, '\n');
                // Steps over the new line feed, which would otherwise be taken for a lone one and
                // get a second CR.
                ++i;
            }
        }
    }
}

void SVXWriteAttribute(std::ostream& out, const std::string& name, const std::string& value)
{
    // The value is written unescaped. The callers in this file pass only formatted numbers or
    // "yes"; free text belongs in SVXWriteTextAttribute.
    out << ' ' << name << "=\"" << value << '"' << SVXNewline;
}

void SVXWriteTextAttribute(std::ostream& out, uint16_t tag, const std::string& text)
{
    out << ' ' << SVXTagToAttributeName(tag) << "=\"";
    SVXWriteTextValue(out, text);
    out << '"' << SVXNewline;
}

void SVXWriteFixedAttribute(std::ostream& out, uint16_t tag, int32_t value)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag), SVXFormatFixed(value));
}

void SVXWritePointAttribute(std::ostream& out, uint16_t tag, const SVXPoint& point)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag), SVXFormatFixed(point.x) + " " + SVXFormatFixed(point.y));
}

void SVXWritePoint3DAttribute(std::ostream& out, uint16_t tag, const SVXPoint3D& point)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag),
                      SVXFormatFixed(point.x) + " " + SVXFormatFixed(point.y) + " " + SVXFormatFixed(point.z));
}

void SVXWriteRectAttribute(std::ostream& out, uint16_t tag, const SVXRect& rect)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag),
                      SVXFormatFixed(rect.left) + " " + SVXFormatFixed(rect.top) + " " +
                          SVXFormatFixed(rect.right) + " " + SVXFormatFixed(rect.bottom));
}

void SVXWriteIntAttribute(std::ostream& out, uint16_t tag, int64_t value)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag), std::to_string(value));
}

void SVXWriteNumberAttribute(std::ostream& out, uint16_t tag, double value)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag), SVXFormatDefault(value));
}

void SVXWriteFlagAttribute(std::ostream& out, uint16_t tag)
{
    SVXWriteAttribute(out, SVXTagToAttributeName(tag), "yes");
}

bool SVXParseYes(const std::string& text)
{
    // The match is exact: "YES" and "1" count as no.
    return text == "yes" || text == "true";
}

void SVXObject::WriteXML(std::ostream& out) const
{
    const char* name = XMLElementName();
    out << '<' << name << SVXNewline;
    // An id of 0 means none and is left out. Others are written signed, so 0xFFFFFFFF appears as
    // -1.
    if (id_ != 0)
        SVXWriteAttribute(out, "id", std::to_string(static_cast<int32_t>(id_)));
    WriteXMLAttributes(out);
    // The start tag is still open here, so all attributes must be out by now. With neither content
    // nor children it closes as an empty element; otherwise the object's own content precedes its
    // children, each written by this same method.
    if (!HasXMLContent() && ChildRange().empty()) {
        out << "/>";
        return;
    }
    out << '>';
    WriteXMLContent(out);
    for (const auto& [tag, child] : ChildRange())
        child->WriteXML(out);
    out << "</" << name << '>';
}
