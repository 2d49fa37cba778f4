/*
 * Splits "data:" addresses, derives file names from stream addresses, and converts bytes to and
 * from base64. DataAddress_Parse does not decode: the contents stay as written, and when the
 * base64 flag is set they still have to go through Data_DecodeText. Data_DecodeText undoes
 * Data_EncodeText with or without line ends, since it skips CR and LF. The functions share nothing
 * but the constant alphabet, so they can be called in any order.
 */
#include "control/portable/ControlData.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Only for a character that IsHex accepts. Setting bit 0x20 makes a letter lower case, so 'F' and
// 'f' both give 5 + 10 = 15.
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

} // namespace

bool DataAddress_Parse(std::string_view address, DataAddress& out) {
    constexpr std::string_view kPrefix = "data:";
    if (address.substr(0, kPrefix.size()) != kPrefix) return false;
    const size_t comma = address.find(',', kPrefix.size());
    if (comma == std::string_view::npos) return false;
    std::string_view header = address.substr(kPrefix.size(), comma - kPrefix.size());
    constexpr std::string_view kBase64 = ";base64";
    DataAddress made;
    // The size test comes first because the subtraction would wrap around for a header shorter
    // than the suffix.
    if (header.size() >= kBase64.size() && header.substr(header.size() - kBase64.size()) == kBase64) {
        header.remove_suffix(kBase64.size());
        made.base64 = true;
    }
    made.type = std::string(header);
    made.contents = std::string(address.substr(comma + 1));
    out = std::move(made);
    return true;
}

std::string Stream_FileNameFor(std::string_view givenName, std::string_view address) {
    std::string name(givenName);
    if (name.empty()) {
        const size_t slashes = address.find("///");
        if (slashes == std::string_view::npos) {
            name = std::string(address);
        } else {
            name = std::string(address.substr(slashes + 3));
            const size_t bar = name.find('|');
            if (bar != std::string::npos) name[bar] = ':';
        }
        if (name.size() > 2) {
            std::string decoded;
            decoded.reserve(name.size());
            for (size_t i = 0; i < name.size(); ++i) {
                // "%20" becomes 2 * 16 + 0 = 32, and the extra step of 2 passes over its digits.
                // "%00" stays as it is, so decoding never puts a NUL into the name. The result is
                // not scanned again: "%2541" ends as "%41".
                if (name[i] == '%' && i + 2 < name.size() && IsHex(name[i + 1]) && IsHex(name[i + 2]) &&
                    name[i + 1] != '0') {
                    decoded += static_cast<char>(HexValue(name[i + 1]) * 16 + HexValue(name[i + 2]));
                    i += 2;
                } else {
                    decoded += name[i];
                }
            }
            name = std::move(decoded);
        }
    }
    const size_t triple = name.find("\\\\\\");
    if (triple != std::string::npos) name.erase(0, triple + 1);
    return name;
}

std::string Data_EncodeText(std::string_view bytes, bool lines) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 * 66 / 64 + 4);
    size_t column = 0;
    auto put = [&](char c) {
        out += c;
        if (lines && ++column == 64) {
            out += "\r\n";
            column = 0;
        }
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest) {
        // The missing bytes count as zero bits. The single byte "M" (0x4D) gives the sextets 19
        // and 16, hence "TQ==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    // Only a part line still needs its end: 48 bytes make exactly 64 characters, whose CR LF was
    // already added by put.
    if (lines && column) out += "\r\n";
    return out;
}

std::string Data_DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        const int v = Sextet(c);
        if (v < 0) break;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // At most 12 bits wait here, so the old bits shifted out at the top of acc were used long
        // ago. Bits left over at the end are dropped: "TQ" gives one byte and 4 spare bits.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    return out;
}
