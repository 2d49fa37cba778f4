#include "ole/portable/DataCodec.h"

#include <cctype>
#include <cstring>
#include <ctime>

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kMarkerLength = 4;
constexpr int kMaxExchangesPerDigit = 20;

bool g_keyedEnabled = false;
bool g_seedSet = false;
uint32_t g_seed = 0;

// The standard value of a character, -1 for one outside the standard alphabet.
int StandardValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool Allowed(unsigned char c) {
    return std::isspace(c) || StandardValue(c) >= 0 || c == '=';
}

// The scramble of the keyed form: for each key digit, a bounded run of exchanges of two
// alphabet positions stepping by amounts the digit gives, modulo 64.
void Scramble(std::string& alphabet, const char digits[3]) {
    for (int k = 0; k < 3; ++k) {
        const int d = digits[k] - '0';
        const int exchanges = 4 + 2 * d < kMaxExchangesPerDigit ? 4 + 2 * d : kMaxExchangesPerDigit;
        int first = (d * 7 + k * 13) % 64;
        int second = (first + 2 * d + 5) % 64;
        for (int e = 0; e < exchanges; ++e) {
            const char held = alphabet[static_cast<size_t>(first)];
            alphabet[static_cast<size_t>(first)] = alphabet[static_cast<size_t>(second)];
            alphabet[static_cast<size_t>(second)] = held;
            first = (first + d + 3) % 64;
            second = (second + 2 * d + 7) % 64;
        }
    }
}

// Draws the key: numbers below 1000 until one above 100 comes.
uint32_t DrawKey() {
    if (!g_seedSet) {
        g_seed = static_cast<uint32_t>(std::time(nullptr));
        g_seedSet = true;
    }
    for (;;) {
        g_seed = g_seed * 1103515245u + 12345u;
        const uint32_t r = (g_seed >> 16) % 1000;
        if (r > 100) return r;
    }
}

} // namespace

bool DataCodec_HasKeyMarker(const char* text, size_t length) {
    if (!text || length <= 3) return false;
    return text[0] == '#' && std::isdigit(static_cast<unsigned char>(text[1])) &&
           std::isdigit(static_cast<unsigned char>(text[2])) &&
           std::isdigit(static_cast<unsigned char>(text[3]));
}

bool DataCodec_IsEncodedText(const char* text, size_t length) {
    if (!text || length < 1) return false;
    const size_t from = DataCodec_HasKeyMarker(text, length) ? kMarkerLength : 0;
    for (size_t i = from; i < length; ++i)
        if (!Allowed(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

std::string DataCodec_MakeAlphabet(const char* text, size_t length) {
    std::string alphabet(kStandard, 64);
    if (DataCodec_HasKeyMarker(text, length)) Scramble(alphabet, text + 1);
    return alphabet;
}

size_t DataCodec_Decode(const char* text, size_t length, char** out, bool requireKeyed) {
    if (out) *out = nullptr;
    if (!out || !DataCodec_IsEncodedText(text, length)) return 0;
    const bool keyed = DataCodec_HasKeyMarker(text, length);
    if (!keyed && requireKeyed) return 0;
    if (keyed && !g_keyedEnabled) return 0;
    const size_t from = keyed ? kMarkerLength : 0;
    const std::string alphabet = DataCodec_MakeAlphabet(text, length);
    int reverse[256] = {};
    for (int i = 0; i < 64; ++i)
        reverse[StandardValue(static_cast<unsigned char>(alphabet[static_cast<size_t>(i)]))] = i;

    const size_t n = length - from;
    char* buffer = new char[(n + 3) / 4 * 3 + 1];
    size_t written = 0;
    int pending[4] = {};
    int held = 0;
    for (size_t i = from; i < length; ++i) {
        const int standard = StandardValue(static_cast<unsigned char>(text[i]));
        if (standard < 0) continue;
        pending[held++] = reverse[standard];
        if (held < 4) continue;
        buffer[written++] = static_cast<char>(pending[0] * 4 + pending[1] / 16);
        buffer[written++] = static_cast<char>((pending[1] % 16) * 16 + pending[2] / 4);
        buffer[written++] = static_cast<char>((pending[2] % 4) * 64 + pending[3]);
        held = 0;
    }
    if (held >= 2) buffer[written++] = static_cast<char>(pending[0] * 4 + pending[1] / 16);
    if (held == 3) buffer[written++] = static_cast<char>((pending[1] % 16) * 16 + pending[2] / 4);
    buffer[written] = 0;
    if (written == 0) {
        delete[] buffer;
        return 0;
    }
    *out = buffer;
    return written;
}

size_t DataCodec_Encode(const uint8_t* bytes, size_t count, char** out, bool keyed, int32_t lineLength) {
    if (out) *out = nullptr;
    if (!out) return 0;
    if (!bytes) count = 0;
    // A line length of 0 or less puts no breaks (a negative one would make the buffer too small).
    const size_t line = lineLength > 0 ? static_cast<size_t>(lineLength) / 4 * 4 : 0;
    size_t size = 4 * (count / 3 + (count % 3 != 0 ? 1 : 0) + (keyed ? 1 : 0));
    if (line != 0) size += 2 * ((size + line - 1) / line);
    char* text = new char[size + 1];
    size_t at = 0;
    size_t column = 0;
    if (keyed) {
        uint32_t key = DrawKey();
        text[at++] = '#';
        for (int digit = 0; digit < 3; ++digit, key /= 10)
            text[at++] = static_cast<char>('0' + key % 10);
        column = kMarkerLength;
    }
    const std::string alphabet = DataCodec_MakeAlphabet(text, at);
    auto endLine = [&] {
        if (line != 0 && column >= line) {
            text[at++] = '\r';
            text[at++] = '\n';
            column = 0;
        }
    };
    size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text[at++] = alphabet[(group >> shift) & 63];
        column += 4;
        endLine();
    }
    const size_t rest = count - i;
    if (rest != 0) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        text[at++] = alphabet[(group >> 18) & 63];
        text[at++] = alphabet[(group >> 12) & 63];
        text[at++] = rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        text[at++] = '=';
        column += 4;
        endLine();
    }
    if (line != 0 && column != 0) {
        text[at++] = '\r';
        text[at++] = '\n';
    }
    text[at] = 0;
    *out = text;
    return size + 1;
}

void DataCodec_Free(char* buffer) {
    delete[] buffer;
}

bool DataCodec_KeyedEnabled() {
    return g_keyedEnabled;
}

void DataCodec_SetKeyedEnabled(bool enabled) {
    g_keyedEnabled = enabled;
}

void DataCodec_SetKeySeed(uint32_t seed) {
    g_seed = seed;
    g_seedSet = true;
}
