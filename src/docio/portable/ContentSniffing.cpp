// Recognising documents by their content.
#include "docio/portable/ContentSniffing.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSink.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLParser.h"

namespace {

constexpr std::string_view kInterchangeMagic("VjSV0100", 8);
constexpr int32_t kFirstVersionCode = 22065; // 'V1'
constexpr int32_t kLastVersionCode = 22113;  // 'Va'
constexpr uint32_t kAppleSingleHeader = 26;  // magic, version, 16 filler bytes, entry count
constexpr uint32_t kAppleSingleEntry = 12;
constexpr uint32_t kSVXMLChunk = 512;

// substr stops at the end of bytes, so input shorter than the prefix compares unequal.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

uint32_t BigEndian(const uint8_t* p, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | p[i];
    return value;
}

// The length of embedded data at position at: the picture comment's own length when the comment
// header (00 A1 00 64, length) stands before it and the length fits, else everything left.
size_t EmbeddedLength(std::string_view bytes, size_t at) {
    const size_t remaining = bytes.size() - at;
    // Six bytes must stand before the data, four of comment header and two of length; nearer the
    // start the pointer would fall before the buffer.
    if (at >= 6) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at - 6;
        if (p[0] == 0x00 && p[1] == 0xA1 && p[2] == 0x00 && p[3] == 0x64) {
            const size_t length = BigEndian(p + 4, 2);
            if (length <= remaining) return length;
        }
    }
    return remaining;
}

// The next line of text from at (without its line end); at moves past it. False at the end.
bool NextLine(std::string_view bytes, size_t& at, std::string_view& line) {
    if (at >= bytes.size()) return false;
    // A last line without a line end runs to the end of the text. at then becomes size + 1, which
    // the first test takes as the end.
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    line = bytes.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    return true;
}

} // namespace

// Recognises the text by its shape: a first line of any content, a line of counts, then atom
// lines. Bond lines are not looked at.
bool IsConnectionTableText(std::string_view bytes) {
    size_t at = 0;
    std::string_view line;
    if (!NextLine(bytes, at, line) || !NextLine(bytes, at, line)) return false;
    std::istringstream counts{std::string(line)};
    long atoms = -1, bonds = -1;
    std::string rest;
    // The counts line must hold two numbers and nothing else: "6 6" passes, "6 6 0" does not,
    // because a third word can still be read. At least one atom is needed, while zero bonds will
    // do.
    if (!(counts >> atoms >> bonds) || (counts >> rest) || atoms < 1 || bonds < 0 || atoms >= 10000 ||
        bonds >= 10000)
        return false;
    // Up to three atom lines are enough to tell; with one atom only one line is required.
    for (long i = 0; i < std::min(atoms, 3L); ++i) {
        if (!NextLine(bytes, at, line)) return false;
        std::istringstream fields{std::string(line)};
        double x = 0, y = 0, z = 0;
        std::string symbol;
        if (!(fields >> x >> y >> z >> symbol) || !std::isalpha(static_cast<unsigned char>(symbol[0])))
            return false;
    }
    return true;
}

// Joins the first word of each line that is not blank with dots, dropping the rest of the line:
// "CCO ethanol" and "c1ccccc1" give "CCO.c1ccccc1". One unfit word refuses the whole text, and the
// empty result means no SMILES was found.
std::string SmilesOfText(std::string_view bytes) {
    static constexpr std::string_view kSmilesCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@+-[]()=#$%/\\.:*>~&;!";
    std::string joined;
    size_t at = 0;
    std::string_view line;
    while (NextLine(bytes, at, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        // When no blank follows the word, the count comes out larger than the line and substr cuts
        // it at the line's end.
        const std::string_view word = line.substr(start, line.find_first_of(" \t", start) - start);
        if (word.find_first_not_of(kSmilesCharacters) != std::string_view::npos) return std::string();
        // Digits and signs alone pass the character test, so a letter is required too; a line
        // "123" refuses the text.
        if (std::none_of(word.begin(), word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            return std::string();
        if (!joined.empty()) joined += '.';
        joined += word;
    }
    return joined;
}

bool IsDarcF1File(std::string_view bytes, bool& query) {
    constexpr size_t kHeader = 36;
    // The shortest file is 42 bytes: header, block count and end mark. The mark must be the very
    // last four bytes, with no line end after it.
    if (bytes.size() < kHeader + 2 + 4 || bytes.substr(bytes.size() - 4) != "$$$$") return false;
    for (size_t i = 24; i < kHeader; ++i)
        if (!std::isdigit(static_cast<unsigned char>(bytes[i]))) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + kHeader;
    // The count is stored low byte first: 05 00 is 5 blocks. query is written only when the file
    // is accepted.
    const uint32_t blocks = p[0] | (uint32_t(p[1]) << 8);
    if (blocks > 21) return false;
    query = blocks > 0;
    return true;
}

bool IsInterchangeDocument(std::string_view firstBytes) {
    // The cut applies to the XML test as well: "<SVXML" counts only when it lies wholly within the
    // sniffed length.
    const std::string_view head = firstBytes.substr(0, kInterchangeSniffLength);
    if (StartsWith(head, kInterchangeMagic)) return true;
    return StartsWith(head, "<?xml") && head.find("<SVXML") != std::string_view::npos;
}

bool IsInterchangeContent(std::string_view firstBytes) {
    if (IsInterchangeDocument(firstBytes)) return true;
    if (firstBytes.size() < 2) return false;
    // The first two characters read as one number, so 'V1' to 'Va' are 22065 to 22113. The
    // interchange magic's 'Vj' is 22122, outside this range, and is caught by the test above.
    const auto code = static_cast<int32_t>(BigEndian(reinterpret_cast<const uint8_t*>(firstBytes.data()), 2));
    return code >= kFirstVersionCode && code <= kLastVersionCode;
}

bool FindEmbeddedDocument(std::string_view bytes, std::string& out, bool& isInterchange) {
    // The zero bytes are added separately because a string made from a plain literal would end at
    // the first one.
    static const std::string interchange = std::string("SVIF", 4) + '\0' + std::string(kInterchangeMagic);
    static const std::string native = std::string("SKLV", 4) + std::string(2, '\0') + "STR";
    out.clear();
    isInterchange = false;
    // The scan stops with 16 bytes left, so at never passes the end and the unsigned difference
    // cannot wrap. Shorter input is never scanned.
    for (size_t at = 0; bytes.size() - at > 16; ++at) {
        const std::string_view here = bytes.substr(at);
        if (StartsWith(here, interchange)) {
            const size_t length = EmbeddedLength(bytes, at);
            // Drops the "SVIF" mark and its zero byte, so the result starts at the interchange
            // magic; a length of 100 gives 95 bytes. The native form below keeps its mark.
            out.assign(here.substr(5, length - 5));
            isInterchange = true;
            return true;
        }
        if (StartsWith(here, native)) {
            out.assign(here.substr(0, EmbeddedLength(bytes, at)));
            return true;
        }
    }
    return false;
}

// The stream must stand at the start of the header. The offset given back counts from the start of
// the stream, as it is checked against the stream's length, and offset is left alone on failure.
OSErr AppleSingle_DataForkOffset(VwStream& stream, uint32_t& offset) {
    uint32_t start = 0, length = 0;
    if (OSErr status = stream.GetPosition(start)) return status;
    if (OSErr status = stream.GetLength(length)) return status;
    uint8_t header[kAppleSingleHeader];
    if (OSErr status = stream.Read(header, sizeof header)) return status;
    const uint32_t count = BigEndian(header + 24, 2);
    const uint32_t entriesEnd = start + kAppleSingleHeader + count * kAppleSingleEntry;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t entry[kAppleSingleEntry];
        if (OSErr status = stream.Read(entry, sizeof entry)) return status;
        // Entry ID 1 is the data fork; other entries are passed over, and a table without it ends
        // in paramErr.
        if (BigEndian(entry, 4) != 1) continue;
        const uint32_t at = BigEndian(entry + 4, 4);
        const uint32_t size = BigEndian(entry + 8, 4);
        // The fork must follow the entry table and end inside the file: an offset that points
        // back at the header would read the same header again.
        if (at < entriesEnd || at > length || size > length - at) return paramErr;
        offset = at;
        return noErr;
    }
    return paramErr;
}

OSErr SVXMLToBinary(VwStream& stream, std::string& out, std::string& message) {
    out.clear();
    SVXMLParser parser;
    try {
        char chunk[kSVXMLChunk];
        for (;;) {
            uint32_t position = 0, length = 0;
            if (stream.GetPosition(position) || stream.GetLength(length)) return paramErr;
            const uint32_t count = std::min<uint32_t>(kSVXMLChunk, length - position);
            if (count && stream.Read(chunk, count)) return paramErr;
            // A stream of 1,200 bytes goes to the parser as 512, 512 and 176, the last marked
            // final. An empty stream still gets one final call with no bytes.
            const bool last = position + count >= length;
            // What the text is refused for (an XML error, objects nested too deeply, more objects
            // than can be read) is told with the line it was found on.
            std::string refusal;
            // The inner try keeps the parser's own exceptions apart from the outer handler, which
            // would answer paramErr with no message or line number.
            try {
                if (!parser.Parse(chunk, count, last)) refusal = parser.ErrorText();
            } catch (const std::exception& e) {
                refusal = e.what();
            }
            if (!refusal.empty()) {
                message = "Error reading SVXML document at line " + std::to_string(parser.ErrorLine()) + ": " + refusal;
                return 741;
            }
            if (last) break;
        }
        // Text that parses but yields no document is refused without a message; message is set
        // only along with status 741.
        if (!parser.Document()) return paramErr;
        std::ostringstream binary;
        binary.write(kInterchangeMagic.data(), kInterchangeMagic.size());
        // The mark is 0x01020304 with its lowest byte first. With the 8-byte magic before it and
        // ten zeros after it, 22 bytes precede what the document writes.
        binary.write("\x04\x03\x02\x01", 4);
        binary.write(std::string(10, '\0').data(), 10);
        SVXostream sink(binary);
        parser.Document()->Write(sink);
        out = binary.str();
    } catch (const std::exception&) {
        out.clear();
        return paramErr;
    }
    return noErr;
}
