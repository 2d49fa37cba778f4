// Encapsulated PostScript of a selection.
#include "clipboard/ExportEPS.h"

#include <cmath>
#include <vector>

#include "clipboard/ExportByType.h"
#include "clipboard/ExportMetafile.h"
#include "clipboard/ExportTIFF.h"
#include "clipboard/portable/ExportOptionsValues.h"
#include "core/FileTime.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "drawing/DrawPipeline.h"
#include "drawing/DrawServices.h"
#include "drawing/SelectionDrawing.h"
#include "drawing/portable/PostScriptSink.h"
#include "framework/ColorTable.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "framework/Window.h"
#include "framework/portable/Stream.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "text/SVText.h"

namespace {

constexpr TypeCode kExportEpsBinary = TypeCode_Make("EPSF");
constexpr TypeCode kExportEpsBinaryIfDrawn = TypeCode_Make("EPSP");
constexpr uint32_t kHeaderLength = 32;

// The comment lines of the header, each followed by the export's line ending.
const char* const kCommentCreator[] = {"%!PS-Adobe-2.0 EPSF-1.2", "%%Creator: Skelvane Quellon(tm) 7.0"};
constexpr const char* kCommentTitle = "%%Title: ";
constexpr const char* kCommentDate = "%%CreationDate: ";
constexpr const char* kCommentSupplied = "%%DocumentSuppliedProcSets: skeldict30 24 13";
constexpr const char* kCommentNeeded = "%%DocumentNeededProcSets: skeldict30 24 13";
constexpr const char* kCommentFonts = "%%DocumentFonts:";
constexpr const char* kCommentBoundingBox = "%%BoundingBox: ";
constexpr const char* kCommentColors = "%%DocumentProcessColors: Cyan Magenta Yellow Black";
constexpr const char* kCommentEnd = "%%EndComments";

void PutLittle(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The view at scale 1 without scrolling while the picture is drawn, so that its output units are
// the document units of the bounding box; the scale and origin are as before afterwards.
class ExportView {
public:
    explicit ExportView(SVDrawing* drawing) : keeper_(drawing), view_(drawing->View()) {
        originX_ = view_->originX;
        originY_ = view_->originY;
        view_->originX = view_->originY = 0;
        drawing->SetScale(1.0);
    }
    ~ExportView() {
        view_->originX = originX_;
        view_->originY = originY_;
    }
    ExportView(const ExportView&) = delete;
    ExportView& operator=(const ExportView&) = delete;

private:
    ScaleKeeper keeper_;
    SVViewTransform* view_;
    double originX_ = 0, originY_ = 0;
};

std::vector<RGBColor> PaletteColors(const VwPalette* palette) {
    std::vector<RGBColor> colors;
    for (int32_t i = 0; palette && i < Palette_GetCount(palette); ++i) {
        RGBColor color;
        colors.push_back(Palette_GetEntry(palette, i, color));
    }
    return colors;
}

// The document window's title (the file's name while a file is written), else the document's.
std::string WindowTitle(const Document* document) {
    if (!document) return {};
    if (VwPort* port = document->Port()) return Wind_GetTitle(port);
    return document->GetTitle();
}

std::string DateLine() {
    const FileTime now = FileTime_Now();
    std::string date, time;
    now.DateText(date, 0);
    now.TimeText(time, 0);
    return kCommentDate + date + " " + time;
}

// The comment naming every font of the selection's texts and the label font.
std::string FontsLine(PostScriptStreamSink& sink, SvSelection& selection, const SVDrawing& drawing) {
    std::string line = kCommentFonts;
    for (SVObject* object : selection.AllTexts())
        if (auto* text = dynamic_cast<SVText*>(object))
            for (const TextStyleRun& run : text->StyleRuns()) EPS_AddFont(sink, line, run.font, run.face);
    EPS_AddFont(sink, line, static_cast<int16_t>(drawing.Setting(SVSettingId::LabelFont).intValue), 0);
    return line;
}

// The Windows metafile preview of the binary form, one pixel a point. A document without a
// window has no port to record it in: its file carries the PostScript text alone.
OSErr RecordPreview(SvSelection& selection, SVDrawing& drawing, std::string& preview) {
    preview.clear();
    Document* document = drawing.GetDocument();
    if (!document || !document->Port()) return noErr;
    drawing.SetScale(20.0);
    VwOutStreamString stream(preview);
    const OSErr status = Export_WriteMetafile(selection, stream, false, 0, false);
    if (status != noErr) preview.clear();
    return status;
}

} // namespace

std::string EPS_BoundingBoxLine(const DRect& bounds, DRect& rounded) {
    const double left = std::floor(bounds.left / 20), top = std::floor(bounds.top / 20);
    const double right = std::ceil(bounds.right / 20), bottom = std::ceil(bounds.bottom / 20);
    rounded = DRect{top * 20, left * 20, bottom * 20, right * 20};
    const auto text = [](double v) { return std::to_string(static_cast<int64_t>(v)); };
    return kCommentBoundingBox + text(left) + " " + text(top) + " " + text(right) + " " + text(bottom);
}

void EPS_AddFont(PostScriptStreamSink& sink, std::string& line, int16_t font, uint8_t face) {
    const uint8_t style = face & 3;
    for (const PostScriptFontEntry& entry : sink.Fonts())
        if (entry.fontId == font && entry.style == style) return;
    std::string name;
    Font_GetPostScriptName(name, font, style);
    sink.AddFont(font, style, name);
    line += " " + name;
}

std::string EPS_BinaryHeader(uint32_t textLength, uint32_t previewLength) {
    std::string header = "\xC5\xD0\xD3\xC6";
    PutLittle(header, kHeaderLength, 4);
    PutLittle(header, textLength, 4);
    PutLittle(header, kHeaderLength + textLength, 4);
    PutLittle(header, previewLength, 4);
    PutLittle(header, 0, 4); // no TIFF preview
    PutLittle(header, 0, 4);
    PutLittle(header, 0xFFFF, 2); // no checksum
    PutLittle(header, 0, 2);
    return header;
}

OSErr Export_WriteEPS(TypeCode code, SvSelection& selection, double resolution, VwStream& out) {
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing || !drawing->View()) return paramErr;
    TiffResolutionScope tiff(resolution);
    std::string text;
    VwOutStreamString buffer(text);
    const bool putHeader = Prefs_App().putPostScriptHeader != 0;
    PostScriptStreamSink sink(buffer, putHeader);
    sink.SetLineEnding(ExportOptions_EOL());
    Document* document = drawing->GetDocument();
    if (VwPort* port = document ? document->Port() : nullptr; port && port->depth != 1)
        sink.SetColorTable(PaletteColors(port->palette));
    const std::string& eol = ExportOptions_EOL();
    std::string comments;
    for (const char* line : kCommentCreator) comments += line + eol;
    comments += kCommentTitle + WindowTitle(document) + eol;
    comments += DateLine() + eol;
    comments += (putHeader ? kCommentSupplied : kCommentNeeded) + eol;
    comments += FontsLine(sink, selection, *drawing) + eol;
    ExportView view(drawing);
    selection.RecomputeMembers();
    // Widened by a line width on every side, so that the clip to the box does not cut the strokes
    // at its edges.
    DRect bounds = Export_StrokeBounds(selection, *drawing);
    comments += EPS_BoundingBoxLine(bounds, bounds) + eol;
    if (selection.UsesColor()) comments += kCommentColors + eol;
    comments += kCommentEnd + eol;
    if (const OSErr status = buffer.Write(comments.data(), static_cast<uint32_t>(comments.size()))) return status;
    OSErr drawn = noErr;
    try {
        ExportFlagScope exporting;
        drawn = Drawing_DrawObjects(drawing, nullptr, &sink, selection, &bounds, nullptr, 0);
    } catch (const MacError& error) {
        drawn = error.Status();
    }
    // The text gathered so far is written even when drawing failed; the failure is the result.
    const bool binary = code == kExportEpsBinary || (code == kExportEpsBinaryIfDrawn && drawn == noErr);
    if (!binary) {
        const OSErr written = text.empty() ? noErr : out.Write(text.data(), static_cast<uint32_t>(text.size()));
        return written != noErr ? written : drawn;
    }
    // The binary form: the header, the PostScript text and the Windows picture preview.
    std::string preview;
    if (const OSErr status = RecordPreview(selection, *drawing, preview)) return status;
    const std::string header =
        EPS_BinaryHeader(static_cast<uint32_t>(text.size()), static_cast<uint32_t>(preview.size()));
    if (const OSErr status = out.Write(header.data(), static_cast<uint32_t>(header.size()))) return status;
    for (const std::string* part : {&text, &preview})
        if (!part->empty())
            if (const OSErr status = out.Write(part->data(), static_cast<uint32_t>(part->size()))) return status;
    return drawn;
}
