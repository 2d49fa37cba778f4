/*
 * Turns a 64-bit time value into local calendar fields and into date and time texts in the user's
 * formats. For a text, the host converts the value to local time and supplies the locale; the
 * locale's picture string is then split into tokens, and each token becomes literal text or a
 * formatted field. Leaving out seconds is done on the token list, before any text is made. A value
 * the host cannot convert gives an empty text, or false from ToLocalFields.
 */
#include "core/FileTime.h"

#include "core/host/datetime.h"
#include "core/host/host.h"

#include <cstddef>
#include <vector>

namespace {

constexpr uint64_t kUnitsPerSecond = 10000000;
constexpr size_t kMaxDateText = 254;
constexpr size_t kMaxTimeText = 255;

// One element of a date picture: a run of one field letter, or literal text.
struct PictureToken {
    char letter;  // 0 for literal text
    // Length of the run, which selects the form of the field: "d" and "dddd" differ only here.
    int count;
    std::string text;
};

bool IsFieldLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
           c == 't' || c == 'g';
}

// Joins neighbouring literals, so the text between two fields is always a single token.
// DropSeconds relies on this to remove a whole separator with one pop.
void AppendLiteral(std::vector<PictureToken>& tokens, const std::string& text)
{
    if (!tokens.empty() && tokens.back().letter == 0)
        tokens.back().text += text;
    else
        tokens.push_back({0, 0, text});
}

// Quoted text: from the opening quote to its closing quote, where two quotes
// stand for one. Returns the index after the closing quote.
size_t ReadQuoted(const std::string& picture, size_t i, std::string& out)
{
    for (++i; i < picture.size(); ++i) {
        if (picture[i] != '\'') {
            out += picture[i];
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            // For example 'o''clock' gives o'clock.
            out += '\'';
            ++i;
        } else {
            return i + 1;
        }
    }
    // Reached when the closing quote is absent: the rest of the picture was taken as literal text,
    // and the returned size ends the caller's loop.
    return i;
}

std::vector<PictureToken> Tokenize(const std::string& picture)
{
    std::vector<PictureToken> tokens;
    size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        // Quoted text is handled before field letters, so a d or an h inside quotes stays literal.
        if (c == '\'') {
            std::string quoted;
            i = ReadQuoted(picture, i, quoted);
            AppendLiteral(tokens, quoted);
        } else if (IsFieldLetter(c)) {
            size_t end = i;
            while (end < picture.size() && picture[end] == c)
                ++end;
            tokens.push_back({c, int(end - i), {}});
            i = end;
        } else {
            AppendLiteral(tokens, std::string(1, c));
            ++i;
        }
    }
    return tokens;
}

// Drops the seconds and the separator text that leads up to them.
void DropSeconds(std::vector<PictureToken>& tokens)
{
    std::vector<PictureToken> kept;
    for (const PictureToken& token : tokens) {
        if (token.letter != 's') {
            kept.push_back(token);
            continue;
        }
        if (!kept.empty() && kept.back().letter == 0)
            kept.pop_back();
    }
    tokens.swap(kept);
}

// Pads with zeros on the left but never shortens: 7 at width 2 gives "07", 12 at width 1 gives
// "12".
std::string Number(int value, int width)
{
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        digits.insert(0, size_t(width) - digits.size(), '0');
    return digits;
}

std::string FieldText(const PictureToken& token, const host::LocalTime& t, const host::DateLocale& locale)
{
    const int n = token.count;
    // Hours 0 and 12 both show as 12; 13 shows as 1.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const std::string& meridiem = t.hour < 12 ? locale.am : locale.pm;
    switch (token.letter) {
    case 'd':
        if (n >= 4)
            return locale.dayNames[t.dayOfWeek % 7];
        if (n == 3)
            return locale.abbrevDayNames[t.dayOfWeek % 7];
        // Only runs of one or two letters get here, so the run length is also the minimum width.
        return Number(t.day, n);
    case 'M':
        // Month 1 gives index 12 % 12 = 0 and month 12 gives 23 % 12 = 11; the modulo keeps the
        // index inside the table.
        if (n >= 4)
            return locale.monthNames[(t.month + 11) % 12];
        if (n == 3)
            return locale.abbrevMonthNames[(t.month + 11) % 12];
        return Number(t.month, n);
    case 'y':
        // For 2007, "yyyy" gives "2007", "yy" gives "07" and "y" gives "7".
        return n >= 3 ? Number(t.year, 4) : Number(t.year % 100, n);
    case 'h': return Number(hour12, n >= 2 ? 2 : 1);
    case 'H': return Number(t.hour, n >= 2 ? 2 : 1);
    case 'm': return Number(t.minute, n >= 2 ? 2 : 1);
    case 's': return Number(t.second, n >= 2 ? 2 : 1);
    case 't': return n == 1 ? meridiem.substr(0, 1) : meridiem;
    default: return {};  // era: none in the calendar we use
    }
}

std::string FormatPicture(const std::string& picture, const host::LocalTime& t,
                          const host::DateLocale& locale, bool withSeconds)
{
    std::vector<PictureToken> tokens = Tokenize(picture);
    if (!withSeconds)
        DropSeconds(tokens);
    std::string text;
    for (const PictureToken& token : tokens)
        text += token.letter == 0 ? token.text : FieldText(token, t, locale);
    return text;
}

// Returns a reference into locale for the user's formats, so locale must outlive the result. The
// fixed picture is static for the same reason.
const std::string& DatePicture(const host::DateLocale& locale, int32_t kind)
{
    static const std::string fixedPicture = "ddd',' MMM dd yy";
    switch (kind) {
    case 1: return locale.longDate;
    case 2: return fixedPicture;
    default: return locale.shortDate;
    }
}

}  // namespace

FileTime FileTime::AddSeconds(uint32_t seconds) const
{
    // The product needs 64 bits: 430 seconds are already 4,300,000,000 units, more than 32 bits
    // hold.
    return FileTime(Value() + uint64_t(seconds) * kUnitsPerSecond);
}

bool FileTime::ToLocalFields(LocalTimeFields& fields) const
{
    host::LocalTime t;
    // Converts into a local first, so fields is written only after success.
    if (!host::LocalTimeFromFileTime(Value(), &t))
        return false;
    fields.year = uint16_t(t.year);
    fields.month = uint16_t(t.month);
    fields.day = uint16_t(t.day);
    fields.hour = uint16_t(t.hour);
    fields.minute = uint16_t(t.minute);
    fields.second = uint16_t(t.second);
    fields.dayOfWeek = uint16_t(t.dayOfWeek);
    return true;
}

std::string& FileTime::DateText(std::string& text, int32_t kind) const
{
    // Cleared before the conversion, so that a failure returns an empty text and not the caller's
    // old one.
    text.clear();
    host::LocalTime t;
    if (!host::LocalTimeFromFileTime(Value(), &t))
        return text;
    const host::DateLocale locale = host::UserDateLocale();
    text = FormatPicture(DatePicture(locale, kind), t, locale, true).substr(0, kMaxDateText);
    return text;
}

std::string& FileTime::TimeText(std::string& text, uint8_t withSeconds) const
{
    text.clear();
    host::LocalTime t;
    if (!host::LocalTimeFromFileTime(Value(), &t))
        return text;
    const host::DateLocale locale = host::UserDateLocale();
    // The limit is applied to the finished text, after any seconds have been dropped.
    text = FormatPicture(locale.time, t, locale, withSeconds != 0).substr(0, kMaxTimeText);
    return text;
}

FileTime FileTime_Now()
{
    return FileTime(host::FileTimeNow());
}

std::string& MacError_StatusText(std::string& text, int16_t code)
{
    text = "Mac OS error " + std::to_string(code);
    return text;
}
