/*
 * Reads a style sheet in the older binary format and keeps only its settings, stepping over the
 * page contents. The version number at the start decides which fields exist and how wide they are,
 * so one wrong version test shifts every later read. StyleSheet_ReadNativeSettings drives the
 * order: version, page blocks, font table, print record, margins, object lists, colours and last
 * the settings block, which needs the font table to translate its font numbers. The first failing
 * status ends the read, and values stored in out before it stay there.
 */
#include "settings/portable/StyleSheetNative.h"

#include <optional>

#include "framework/portable/SvStorage.h"
#include "framework/portable/DocFontTable.h"
#include "interchange/SVXTags.h"

namespace {

constexpr int16_t kFirstVersion = 22065;
constexpr int16_t kLastVersion = 22113;
constexpr int16_t kLastLaterVersion = 22142;
constexpr uint32_t kPrintRecordSize = 120;

// Reads the pieces of one file; every member answers the first failing status.
class NativeReader {
public:
    // Holds a reference, so the position lives in the storage: a second reader on the same storage
    // goes on where the first stopped.
    NativeReader(SvStorage& storage, int16_t version) : s_(storage), v_(version) {}

    OSErr Short(int16_t& out) { return s_.ReadShort(out); }
    OSErr Byte(uint8_t& out) { return s_.ReadBytes(&out, 1); }
    OSErr Skip(uint32_t count) { return s_.Skip(count); }
    // A count that must not be negative.
    OSErr Count(int16_t& out) {
        if (OSErr status = Short(out)) return status;
        return out < 0 ? kStyleSheetNotADocument : noErr;
    }
    // Skips count records of size bytes each, bounded by what the stream holds.
    OSErr SkipRecords(int32_t count, uint32_t size) {
        if (count <= 0 || size == 0) return noErr;
        // The product is taken in 64 bits and compared with the bytes left, so a large count
        // cannot wrap into a small skip.
        const uint64_t total = uint64_t(count) * size;
        if (total > s_.Remaining()) return eofErr;
        return Skip(static_cast<uint32_t>(total));
    }

    OSErr PageBlock();
    OSErr TextRecordList();
    OSErr IndexList(int32_t count);
    OSErr Tail();
    OSErr ObjectList();

private:
    SvStorage& s_;
    int16_t v_;
};

// Steps over one page block. The counts n, m, a, u and w are kept because the index lists near the
// end depend on them. Up to 22083 the lists sized by n differ from later versions; at 22113 an n
// of 2 skips 32 + 2 + 4 bytes after the count.
OSErr NativeReader::PageBlock() {
    OSErr status = noErr;
    int16_t word = 0;
    // The version test comes first in the condition, so the read happens only where the field
    // exists. The same pattern is used throughout the reader.
    if (v_ >= 22113 && (status = Short(word))) return status;
    int16_t n = 0;
    if ((status = Count(n))) return status;
    if ((status = SkipRecords(n, 16))) return status;
    if ((status = SkipRecords(n, v_ >= 22084 ? 1 : 2))) return status;
    if (v_ >= 22091 && (status = SkipRecords(n, 2))) return status;
    if (v_ >= 22106) {
        int16_t k = 0;
        if ((status = Count(k)) || (status = SkipRecords(k, 13))) return status;
    }
    // One run of bytes for each of the n entries, each preceded by its own length byte.
    for (int16_t i = 0; i < n; ++i) {
        uint8_t length = 0;
        if ((status = Byte(length)) || (status = Skip(length))) return status;
    }
    int16_t m = 0;
    if ((status = Count(m)) || (status = SkipRecords(m, 6))) return status;
    if (v_ >= 22106) {
        int16_t r = 0;
        if ((status = Count(r)) || (status = SkipRecords(r, 4))) return status;
    }
    // The two lists below are skipped only when their count is positive.
    int16_t a = 0;
    if (v_ < 22091) {
        if ((status = Short(a))) return status;
        if (a < 0) a = 0;
        if ((status = SkipRecords(a, 10))) return status;
    }
    int16_t t = 0;
    if ((status = Short(t))) return status;
    if ((status = SkipRecords(t, 4))) return status;
    int16_t u = 0;
    if (v_ >= 22069) {
        if ((status = Count(u))) return status;
        // Gives 34 bytes for 22069 to 22083, 33 for 22084 to 22090 and 35 from 22091.
        const uint32_t size = (v_ < 22084 ? 1 : 0) + 1 + 32 + (v_ >= 22091 ? 2 : 0);
        if ((status = SkipRecords(u, size))) return status;
    }
    int16_t w = 0;
    if (v_ >= 22092) {
        if ((status = Count(w))) return status;
        for (int16_t i = 0; i < w; ++i) {
            int16_t count = 0;
            if ((status = Count(count)) || (status = Skip(2))) return status;
            if (v_ >= 22094 && (status = Skip(1))) return status;
            if ((status = SkipRecords(count, 16))) return status;
        }
    }
    if ((status = TextRecordList())) return status;
    if (n > 0 && (status = IndexList(n))) return status;
    if ((status = IndexList(m))) return status;
    // IndexList reads nothing before 22100 and a is 0 from 22091, so wherever bytes are read the
    // sum is just u.
    if ((status = IndexList(int32_t(a) + u))) return status;
    if ((status = IndexList(w))) return status;
    return Tail();
}

// Steps over records that each start with a count c, until a c of zero. At 22113 a record with c =
// 5, d = 0 and e = 1 takes 40 bytes after its c.
OSErr NativeReader::TextRecordList() {
    OSErr status = noErr;
    int16_t c = 0;
    if ((status = Short(c))) return status;
    while (c != 0) {
        if (v_ >= 22091 && (status = Skip(2))) return status;
        if (v_ >= 22093 && (status = Skip(2))) return status;
        if (v_ >= 22098 && (status = Skip(4))) return status;
        if (v_ >= 22085) {
            if ((status = Skip(5))) return status;
            if (v_ >= 22105) {
                int16_t d = 0;
                if ((status = Skip(8)) || (status = Count(d)) || (status = SkipRecords(d, 2))) return status;
            }
            int16_t e = 0;
            if ((status = Count(e)) || (status = SkipRecords(e, v_ >= 22102 ? 10 : 40))) return status;
        } else if ((status = Skip(13))) {
            return status;
        }
        // A negative c does not end the list: the fixed part is passed over, but no bytes follow
        // for c itself.
        if (c > 0 && (status = Skip(static_cast<uint32_t>(c)))) return status;
        if ((status = Short(c))) return status;
    }
    return noErr;
}

// After one leading word come pairs of index and value, until an index outside 0 to count - 1. The
// closing index has no value: with a count of 3, the words 0, 1, 7, -1 take 8 bytes in all.
OSErr NativeReader::IndexList(int32_t count) {
    if (count < 1 || v_ < 22100) return noErr;
    OSErr status = noErr;
    int16_t word = 0;
    if ((status = Short(word))) return status;
    for (;;) {
        int16_t index = 0, value = 0;
        if ((status = Short(index))) return status;
        if (index < 0 || index >= count) return noErr;
        if ((status = Short(value))) return status;
    }
}

// Words with the top bit set are passed over; the first one without it is the number of 4-byte
// records to skip. The words 8001 and 0003 in hexadecimal are followed by 12 skipped bytes.
OSErr NativeReader::Tail() {
    if (v_ < 22103) return noErr;
    int16_t word = 0;
    do {
        if (OSErr status = Short(word)) return status;
    } while (static_cast<uint16_t>(word) & 0x8000);
    return SkipRecords(word, 4);
}

// Steps over objects until a negative length. A length of 0 still has its fixed part, 38 bytes
// from 22101, so it does not end the list.
OSErr NativeReader::ObjectList() {
    OSErr status = noErr;
    for (;;) {
        int32_t length = 0;
        if (v_ >= 22096) {
            if ((status = s_.ReadLong(length))) return status;
        } else {
            int16_t shortLength = 0;
            if ((status = Short(shortLength))) return status;
            length = shortLength;
        }
        if (length < 0) return noErr;
        if (v_ >= 22091 && (status = Skip(2))) return status;
        if ((status = Skip(32))) return status;
        if (v_ >= 22101 && (status = Skip(4))) return status;
        if ((status = Skip(static_cast<uint32_t>(length)))) return status;
    }
}

void Store(StyleSheetNativeValues& out, int32_t id, StyleSheetSetting::Kind kind, double value) {
    out.settings.push_back(StyleSheetSetting{id, kind, value});
}

OSErr CheckVersion(int16_t v) {
    // Tested first, since the next line would report these versions, 22114 to 22142, as no
    // document at all.
    if (v > kLastVersion && v <= kLastLaterVersion) return kStyleSheetLaterVersion;
    if (v < kFirstVersion || v > kLastVersion || v == 22098 || v == 22099) return kStyleSheetNotADocument;
    return noErr;
}

} // namespace

// Expects a version that CheckVersion has accepted and a storage standing at the start of the
// block. B is the number of twips in a pixel. All fields are read before any setting is stored, so
// a failed read adds no settings.
OSErr StyleSheet_ReadNativeSettingsBlock(SvStorage& storage, int16_t v, const DocFontTable* fonts, double B,
                                         StyleSheetNativeValues& out) {
    NativeReader r(storage, v);
    OSErr status = noErr;
    int16_t bondLength = 0, boldWidth = 0, labelFont = 0, labelSize = 0, chainAngle = 0;
    int16_t captionFont = 0, captionSize = 0, lineWidth = 0, spacing = 0, margin = 0, hashSpacing = 0;
    uint8_t labelFace = 0, captionFace = 0, fractional = 0, unused = 0;
    const bool hasBondLength = v >= 22083;
    // A field the version lacks keeps its initial 0; the code below puts a fallback in its place
    // or leaves the setting out.
    if (hasBondLength && (status = r.Short(bondLength))) return status;
    if ((status = r.Short(boldWidth)) || (status = r.Short(labelFont)) || (status = r.Byte(labelFace)) ||
        (status = r.Short(labelSize)) || (status = r.Short(chainAngle)) || (status = r.Short(captionFont)) ||
        (status = r.Byte(captionFace)) || (status = r.Short(captionSize)))
        return status;
    if (v >= 22066 && (status = r.Short(lineWidth))) return status;
    if (v >= 22087 && ((status = r.Short(spacing)) || (status = r.Short(margin)))) return status;
    if (v >= 22088 && (status = r.Byte(fractional))) return status;
    if (v >= 22104 && (status = r.Byte(unused))) return status;
    if (v >= 22097 && (status = r.Short(hashSpacing))) return status;

    // Widths: the older versions keep them in pixels of their own scales.
    double line = 0.0, bold = 0.0;
    // This version has no line width field, so the line is one pixel wide.
    if (v == 22065) {
        line = B;
        bold = boldWidth * 2 * B * 0.05;
    } else {
        // Widths count twentieths of a pixel up to 22066 and twenty-fifths up to 22080, with bold
        // doubled in the first case; later ones are taken as stored. With B = 15, a line width of
        // 20 gives 15 at 22066 and 12 at 22080.
        if (v <= 22066) {
            line = B * lineWidth * 0.05;
            bold = boldWidth * 2 * B * 0.05;
        } else if (v <= 22080) {
            line = B * lineWidth * 0.04;
            bold = B * boldWidth * 0.04;
        } else {
            line = lineWidth;
            bold = boldWidth;
        }
        if (line == 0.0) line = B;
    }
    // Must follow the line width's own fallback: with both widths zero and B = 15, the line
    // becomes 15 and bold 60.
    if (bold == 0.0) bold = 4 * line;
    // Without a font table the number from the file is used unchanged.
    auto font = [&](int16_t number) { return fonts ? fonts->GetFontNumber(number) : number; };
    // Before 22113 text sizes are in pixels: a size of 10 with B = 15 becomes 150.
    const double sizeScale = v < 22113 ? B : 1.0;

    using K = StyleSheetSetting::Kind;
    if (hasBondLength) Store(out, SVXProp::BondLength, K::Double, bondLength);
    Store(out, SVXProp::BoldWidth, K::Double, bold);
    Store(out, SVXProp::LabelFont, K::Integer, font(labelFont));
    // Bits 32 and 64 are set whatever the file holds, so a face of 1 becomes 97; the caption face
    // is stored as read.
    Store(out, SVXProp::LabelFace, K::Integer, labelFace | 32 | 64);
    Store(out, SVXProp::LabelSize, K::Double, labelSize * sizeScale);
    // The angle is present in every version, but before 22086 the stored value is passed over for
    // 120.
    Store(out, SVXProp::ChainAngle, K::Integer, v < 22086 ? 120 : chainAngle);
    Store(out, SVXProp::CaptionFont, K::Integer, font(captionFont));
    Store(out, SVXProp::CaptionFace, K::Integer, captionFace);
    Store(out, SVXProp::CaptionSize, K::Double, captionSize * sizeScale);
    Store(out, SVXProp::LineWidth, K::Double, line);
    // Stored in hundredths: 12 gives 0.12, which is also the value for versions without the field.
    Store(out, SVXProp::BondSpacing, K::Double, v >= 22087 ? spacing * 0.01 : 0.12);
    Store(out, SVXProp::MarginWidth, K::Double, v >= 22087 ? double(margin) : 2 * B);
    Store(out, SVXProp::FractionalWidths, K::Flag, v >= 22088 && fractional != 0 ? 1 : 0);
    // Versions without the field derive it from the final line width: 15 gives 40.5.
    Store(out, SVXProp::HashSpacing, K::Double, v >= 22097 ? double(hashSpacing) : line * 2.7);
    return noErr;
}

namespace {

// The settings block at the end of the settings part, then the window state and the
// magnification, which are passed over.
OSErr ReadSettingsBlock(SvStorage& storage, int16_t v, const DocFontTable* fonts, double B,
                        StyleSheetNativeValues& out) {
    // The extra bytes are skipped here and not in the block reader, which stops right after the
    // settings.
    OSErr status = StyleSheet_ReadNativeSettingsBlock(storage, v, fonts, B, out);
    if (status == noErr && v >= 22089) status = storage.Skip(16);
    if (status == noErr && v >= 22104) status = storage.Skip(4);
    return status;
}

} // namespace

OSErr StyleSheet_ReadNativeSettings(SvStorage& storage, const StyleSheetNativeContext& context,
                                    StyleSheetNativeValues& out) {
    OSErr status = noErr;
    int16_t v = 0;
    if ((status = storage.ReadShort(v))) return status;
    // Stored before the check, so the caller can see the version even when it is refused.
    out.version = v;
    if ((status = CheckVersion(v))) return status;
    NativeReader r(storage, v);

    int32_t blocks = 1;
    if (v >= 22100) {
        int16_t grid = 0;
        if ((status = r.Short(grid))) return status;
        if (grid != 0) {
            int16_t rows = 0, columns = 0;
            if ((status = r.Count(rows)) || (status = r.Count(columns)) || (status = r.Skip(4))) return status;
            // A grid with no rows or no columns still counts as one block. The largest product,
            // 32767 times 32767, fits 32 bits.
            if (int32_t(rows) * columns != 0) blocks = int32_t(rows) * columns;
        }
    }
    for (int32_t i = 0; i < blocks; ++i)
        if ((status = r.PageBlock())) return status;

    // Declared out here because the table read now is used only at the very end, by the settings
    // block.
    std::optional<DocFontTable> fonts;
    if (v >= 22090) {
        fonts.emplace(false);
        if (!storage.Stream()) return paramErr;
        if ((status = fonts->Read(*storage.Stream(), storage.Swap()))) return status;
    }
    if (v < 22068) {
        if ((status = r.Skip(4))) return status;
    } else {
        out.printRecord.assign(kPrintRecordSize, 0);
        // On a short read the buffer is emptied again, so hasPrintRecord and a full 120 bytes go
        // together.
        if ((status = storage.ReadBytes(out.printRecord.data(), kPrintRecordSize))) {
            out.printRecord.clear();
            return status;
        }
        out.hasPrintRecord = true;
    }
    if (v >= 22070 && v <= 22080 && (status = r.Skip(4))) return status;
    if (v >= 22095) {
        if ((status = storage.ReadShorts(out.margins, 4))) return status;
        out.hasMargins = true;
    }
    // One object list for each page block, but stored after the print record and margins, hence a
    // second loop over the same count.
    if (v >= 22082)
        for (int32_t i = 0; i < blocks; ++i)
            if ((status = r.ObjectList())) return status;
    if (v >= 22098) {
        out.hasColors = true;
        // The defaults are set first: a count of 0 keeps white and black, while a single colour is
        // refused.
        out.background = RGBColor{65535, 65535, 65535};
        out.foreground = RGBColor{0, 0, 0};
        int16_t count = 0;
        if ((status = r.Short(count))) return status;
        if (count == 1 || count < 0 || count > 254) return kStyleSheetBadColorCount;
        // The first two colours are background and foreground; the rest are read only to reach the
        // settings block behind them.
        for (int16_t i = 0; i < count; ++i) {
            RGBColor color;
            if ((status = storage.ReadRGBColor(color))) return status;
            if (i == 0) out.background = color;
            if (i == 1) out.foreground = color;
        }
    }
    return ReadSettingsBlock(storage, v, fonts ? &*fonts : nullptr, context.twipsPerPixel, out);
}
