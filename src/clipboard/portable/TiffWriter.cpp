/*
 * Writes rows of palette or one-bit pixels as a TIFF into a VwStream. Tiff_WriteRows opens libtiff
 * on callbacks that share one TiffOutput, sets the tags, lets WriteEveryRow pull the rows from the
 * source, and closes the file, which still writes. Stream failures are kept in TiffOutput because
 * libtiff's own results carry no OSErr. The small Tiff_ functions work out scale, band height,
 * compression and colour without touching the stream.
 */
#include "clipboard/portable/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/portable/Stream.h"

namespace {

// The stream libtiff writes to, the first status a write of it failed with, and the end of what
// was written: a file stream's length leaves out the bytes still in its write buffer, and libtiff
// finds the place of the next strip and of the directory from the end.
struct TiffOutput {
    VwStream* stream;
    OSErr status = noErr;
    uint32_t end = 0;

    uint32_t Length() const {
        uint32_t length = 0;
        stream->GetLength(length);
        return std::max(length, end);
    }
};

tsize_t ReadNothing(thandle_t, tdata_t, tsize_t) {
    return 0;
}

tsize_t WriteBytes(thandle_t handle, tdata_t data, tsize_t size) {
    auto* output = static_cast<TiffOutput*>(handle);
    // A failure sticks: later writes are refused without reaching the stream, so the first status
    // survives until Tiff_WriteRows reports it.
    if (output->status != noErr || size < 0) return 0;
    output->status = output->stream->Write(data, static_cast<uint32_t>(size));
    if (output->status != noErr) return 0;
    uint32_t now = 0;
    // libtiff also goes back to fill in offsets it wrote earlier; the maximum keeps such a write
    // from pulling the end backwards.
    if (output->stream->GetPosition(now) == noErr) output->end = std::max(output->end, now);
    return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int origin) {
    auto* output = static_cast<TiffOutput*>(handle);
    VwStream& stream = *output->stream;
    uint32_t base = 0;
    if (origin == SEEK_CUR) stream.GetPosition(base);
    if (origin == SEEK_END) base = output->Length();
    // toff_t is unsigned, so a backward offset arrives as a huge number; the signed cast restores
    // it. Targets above INT32_MAX are refused because SetPosition takes an int32_t.
    const int64_t target = int64_t{base} + static_cast<int64_t>(offset);
    if (target < 0 || target > int64_t{INT32_MAX}) return static_cast<toff_t>(-1);
    if (stream.SetPosition(static_cast<int32_t>(target), kStreamFromStart) != noErr) return static_cast<toff_t>(-1);
    uint32_t now = 0;
    stream.GetPosition(now);
    return now;
}

// The stream belongs to the caller of Tiff_WriteRows and has to stay open when TIFFClose ends the
// file.
int CloseNothing(thandle_t) {
    return 1;
}

toff_t Size(thandle_t handle) {
    return static_cast<TiffOutput*>(handle)->Length();
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

void SetLayout(TIFF* tiff, TiffRowSource& source, const TiffOptions& options, bool monochrome,
               std::vector<uint16_t>& colourMap) {
    if (monochrome) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // The default strip size is worked out from the length of a scanline, so the sample tags
        // have to be set before this call.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    } else if (options.colors == 2) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        colourMap.assign(3 * 256, 0);
        for (size_t i = 0; i < 256; ++i) {
            // TIFF colour maps hold 16-bit values; the factor 257 spreads 0 to 255 over the full
            // range, 255 becoming 65535 and 128 becoming 32896.
            colourMap[i] = static_cast<uint16_t>(source.Palette()[i].red * 257);
            colourMap[256 + i] = static_cast<uint16_t>(source.Palette()[i].green * 257);
            colourMap[512 + i] = static_cast<uint16_t>(source.Palette()[i].blue * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, colourMap.data(), colourMap.data() + 256, colourMap.data() + 512);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    } else {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, options.colors == 3 ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
        // WriteEveryRow writes all four planes of a row before the next row. With one row a strip,
        // each scanline completes its strip, and libtiff need not return to a compressed strip it
        // has left.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    }
}

// A palette row as CMYK: interleaved c, m, y, k a pixel, or four planes one after another.
void CmykRow(const uint8_t* row, const std::array<ExportRGB, 256>& palette, int32_t width, bool planes,
             std::vector<uint8_t>& out) {
    const size_t w = static_cast<size_t>(width);
    for (size_t x = 0; x < w; ++x) {
        const std::array<uint8_t, 4> cmyk = Tiff_CmykFromRgb(palette[row[x]]);
        // For width 10, pixel 3 and sample 2 the index is 23 with planes and 14 when interleaved.
        for (size_t s = 0; s < 4; ++s) out[planes ? s * w + x : 4 * x + s] = cmyk[s];
    }
}

OSErr WriteEveryRow(TIFF* tiff, TiffRowSource& source, const TiffOptions& options, bool monochrome,
                    const TiffOutput& output, const std::function<OSErr()>& step) {
    const bool cmyk = !monochrome && options.colors != 2;
    const bool planes = options.colors == 3;
    const size_t width = static_cast<size_t>(source.Width());
    std::vector<uint8_t> converted(cmyk ? 4 * width : 0);
    // libtiff can fail without any stream error, for example while encoding; ioErr then stands in
    // for the missing status.
    const auto failed = [&] { return output.status != noErr ? output.status : static_cast<OSErr>(ioErr); };
    for (int32_t row = 0; row < source.Height(); ++row) {
        const uint8_t* pixels = source.Row(row);
        if (!cmyk) {
            if (TIFFWriteScanline(tiff, const_cast<uint8_t*>(pixels), static_cast<uint32_t>(row), 0) < 0) return failed();
        } else {
            CmykRow(pixels, source.Palette(), source.Width(), planes, converted);
            // Interleaved data goes out as one scanline holding all four samples, so that case
            // runs once with sample 0.
            for (uint16_t sample = 0; sample < (planes ? 4 : 1); ++sample)
                if (TIFFWriteScanline(tiff, converted.data() + sample * width, static_cast<uint32_t>(row), sample) < 0)
                    return failed();
        }
        if (step)
            if (const OSErr status = step()) return status;
    }
    return noErr;
}

} // namespace

double Tiff_ViewScale(int32_t resolution) {
    // 72 dpi gives 20 and 300 gives 4.8; below 36 the scale stays at 40, above 1440 at 1.
    return resolution <= 0 ? 40.0 : std::clamp(1440.0 / resolution, 1.0, 40.0);
}

int32_t Tiff_DrawnResolution(int32_t resolution) {
    // Undoes Tiff_ViewScale, so the result shows the clamping: 300 stays 300, 10 becomes 36 and
    // 2880 becomes 1440. Rounding absorbs the error of dividing twice.
    return static_cast<int32_t>(std::lround(1440.0 / Tiff_ViewScale(resolution)));
}

int32_t Tiff_BandHeight(int32_t rowBytes, int32_t height, int32_t budget) {
    // The product is formed in 64 bits because it can exceed an int32_t. With 1000 bytes a row,
    // 5000 rows and a budget of 1000000, a band has 1000 rows; a row larger than the budget still
    // gets a band of 1.
    if (rowBytes <= 0 || int64_t{rowBytes} * height <= budget) return height;
    return std::max(1, budget / rowBytes);
}

uint16_t Tiff_CompressionTag(int32_t preference, bool monochrome) {
    switch (preference) {
    case 1: return COMPRESSION_NONE;
    // The CCITT fax schemes encode one-bit images only, so other images fall back to PackBits.
    case 3: return monochrome ? COMPRESSION_CCITTFAX3 : COMPRESSION_PACKBITS;
    case 4: return monochrome ? COMPRESSION_CCITTFAX4 : COMPRESSION_PACKBITS;
    case 5: return COMPRESSION_DEFLATE;
    default: return COMPRESSION_PACKBITS;
    }
}

std::array<uint8_t, 4> Tiff_CmykFromRgb(const ExportRGB& colour) {
    const int r = colour.red, g = colour.green, b = colour.blue;
    // Black is what the brightest channel lacks, and the other inks are relative to that channel.
    // Red 200, green 100, blue 50 gives v 200 and the result 0, 128, 191, 55. Pure black skips the
    // division and yields 0, 0, 0, 255.
    const int v = std::max({r, g, b});
    std::array<uint8_t, 4> out{0, 0, 0, static_cast<uint8_t>(255 - v)};
    // Rounded to the nearest: half of v, not a fixed 127, so that a dark colour's full channel
    // stays 255 instead of running over to 0.
    if (v > 0) {
        out[0] = static_cast<uint8_t>(((v - r) * 255 + v / 2) / v);
        out[1] = static_cast<uint8_t>(((v - g) * 255 + v / 2) / v);
        out[2] = static_cast<uint8_t>(((v - b) * 255 + v / 2) / v);
    }
    return out;
}

OSErr Tiff_WriteRows(TiffRowSource& source, const TiffOptions& options, VwStream& out,
                     const std::function<OSErr()>& step) {
    if (source.Width() <= 0 || source.Height() <= 0 || options.resolution <= 0) return paramErr;
    // Declared before tiff so that it is destroyed after it: closing the file still calls back
    // into output.
    TiffOutput output{&out};
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen("", "w", &output, ReadNothing, WriteBytes, Seek,
                                                          CloseNothing, Size, nullptr, nullptr));
    if (!tiff) return output.status != noErr ? output.status : static_cast<OSErr>(ioErr);
    // Two source colours settle the layout; options.colors then has no effect.
    const bool monochrome = source.ColourCount() == 2;
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(source.Width()));
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(source.Height()));
    TIFFSetField(tiff.get(), TIFFTAG_XRESOLUTION, static_cast<float>(options.resolution));
    TIFFSetField(tiff.get(), TIFFTAG_YRESOLUTION, static_cast<float>(options.resolution));
    TIFFSetField(tiff.get(), TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, Tiff_CompressionTag(options.compression, monochrome));
    std::vector<uint16_t> colourMap;
    SetLayout(tiff.get(), source, options, monochrome, colourMap);
    OSErr status = noErr;
    try {
        status = WriteEveryRow(tiff.get(), source, options, monochrome, output, step);
    } catch (const MacError& error) {
        status = error.Status();
    }
    // The directory goes out as the file closes: a write failing there fails the file too.
    tiff.reset();
    // A failure from the rows or from step is kept in preference to one met while closing.
    if (status == noErr) status = output.status;
    return status;
}
