#include "clipboard/ExportByType.h"
#include "clipboard/ExportMetafile.h"

#include "clipboard/ExportEPS.h"
#include "clipboard/ExportRaster.h"
#include "clipboard/ExportTIFF.h"
#include "clipboard/OldFormatWriter.h"
#include "clipboard/portable/ExportText.h"
#include "clipboard/portable/SharedExportTree.h"
#include "docio/DocumentWriting.h"
#include "docio/PastePlacement.h"
#include "graphics/PictureServices.h"
#include "drawing/ObjectPostScript.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/DrawServices.h"
#include "framework/AppFrame.h"
#include "framework/portable/FormatTable.h"
#include "framework/portable/Stream.h"
#include "app/ProgressWindow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "app/Messages.h"
#include "settings/Preferences.h"

#include <exception>

namespace {

OSErr WriteText(VwStream* stream, const std::string& text) {
    if (text.empty()) return noErr;
    return stream->Write(text.data(), static_cast<uint32_t>(text.size()));
}

OSErr ExportTree(TypeCode code, SvSelection& selection, VwStream* stream) {
    ExportTreeHold hold;
    const std::string& bytes = selection.InterchangeData();
    const SVXDocument* tree = SharedExportTree::Instance().TreeFor(&selection, bytes);
    if (!tree) return ioErr;
    std::string text;
    const OSErr status = Export_TreeText(code, *tree, text);
    if (status != noErr) return status;
    (void)Progress_Step(0); // lets the progress window follow while the text goes out
    return WriteText(stream, text);
}

// The systematic name of the selection's structure. A name that cannot be made is its status
// (the library's message kept for the report), never an empty file answered as success.
OSErr ExportName(SvSelection& selection, VwStream* stream) {
    std::string name;
    auto named = Export_Services().structureName;
    const OSErr status = named ? named(selection, name) : static_cast<OSErr>(paramErr);
    if (status != noErr) return status;
    return WriteText(stream, name);
}

// A Windows bitmap, GIF or PNG of the selection: at the resolution asked, else the bitmap
// resolution preference. With a requested size in pixels the fitted resolution is the resolution
// asked (72 when none) times the factor the drawing had to shrink by to fit, so the picture is
// that factor coarser than the screen: at any resolution it fits the pixels asked for.
// Drawn smoothly, a GIF only when the "Antialiased GIFs" preference asks (else crisp, in the
// drawing's own colours). The ground is transparent in a GIF as the preference asks, in a PNG
// always.
OSErr ExportBitmapFile(TypeCode code, SvSelection& selection, double fittedResolution, double resolution,
                       VwStream& stream) {
    const double scale = fittedResolution == 0 ? Export_BitmapScale(resolution)
                                               : Export_ScreenScale() * fittedResolution / (resolution > 0 ? resolution : 72);
    if (code == TypeCode_FromText("PNGf")) return Export_WritePNG(selection, stream, scale);
    const bool gif = code == TypeCode_FromText("GIFf");
    ExportBitmap bitmap;
    const ExportDrawing drawing = !gif || Prefs_App().antialiasedGifs ? ExportDrawing::Smooth : ExportDrawing::Crisp;
    if (const OSErr status = Export_RenderBitmap(selection, bitmap, scale, drawing)) return status;
    if (Prefs_App().transparentGifs == 0) bitmap.transparentIndex = -1;
    return gif ? Export_WriteGIF(bitmap, stream) : Export_WriteBMP(bitmap, stream);
}

// A metafile of the selection, with the placeable header: two document units a pixel, or with a
// requested size the fitted picture at the requested resolution (units per inch).
OSErr ExportMetafileFile(TypeCode code, SvSelection& selection, double fittedResolution, double resolution,
                         VwStream& stream) {
    SVDrawing* drawing = selection.GetDrawing();
    if (!drawing || !drawing->View()) return paramErr;
    drawing->SetScale(fittedResolution == 0 ? 2.0 : (1440 / resolution) * fittedResolution / resolution);
    return Export_WriteMetafile(selection, stream, true, resolution, code == TypeCode_FromText("EMFL"));
}

} // namespace

ScaleKeeper::ScaleKeeper(SVDrawing* drawing) : drawing_(drawing) {
    if (drawing_ && drawing_->View()) {
        saved_ = drawing_->View()->scale;
        armed_ = true;
    }
}

void ScaleKeeper::Restore() {
    if (!armed_) return;
    armed_ = false;
    drawing_->SetScale(saved_);
}

ExportFlagScope::ExportFlagScope() : saved_(Drawing_PictureRecording()) {
    Drawing_PictureRecording() = 1;
}

ExportFlagScope::~ExportFlagScope() {
    Drawing_PictureRecording() = saved_;
}

DRect Export_StrokeBounds(SvSelection& selection, SVDrawing& drawing) {
    const double width = drawing.Setting(SVSettingId::LineWidth).doubleValue;
    const DRect bounds = selection.Bounds();
    return DRect{bounds.top - width, bounds.left - width, bounds.bottom + width, bounds.right + width};
}

double Export_ScreenScale() {
    return App_TwipsPerPixel();
}

OSErr Document_ExportByType(TypeCode code, SvSelection* selection, VwStream& out, double fittedResolution,
                            double resolution) {
    if (!selection) return paramErr;
    const double asked = resolution;
    if (resolution == 0) resolution = fittedResolution;
    ScaleKeeper keeper(selection->GetDrawing());
    VwStream* stream = &out;
    try {
        switch (Format_WriterOf(code)) {
        case FormatWriter::Bitmap:
            return ExportBitmapFile(code, *selection, fittedResolution, asked, out);
        case FormatWriter::Tiff: {
            TiffResolutionScope tiff(resolution);
            return Export_WriteTIFF(*selection, out);
        }
        case FormatWriter::PostScript:
            return Export_WriteEPS(code, *selection, resolution, *stream);
        case FormatWriter::Metafile:
            return ExportMetafileFile(code, *selection, fittedResolution, resolution, out);
        case FormatWriter::OlderDocument:
            return OldFormat_WriteDocument(selection->GetDrawing(), stream, kOldFormatVersion);
        case FormatWriter::Document:
            return Document_WriteSVXStream(selection, stream, nullptr);
        case FormatWriter::Name:
            return ExportName(*selection, stream);
        case FormatWriter::Tree:
            return ExportTree(code, *selection, stream);
        case FormatWriter::None:
            break;
        }
    } catch (const std::exception& error) {
        return Err_SetMessageText(error.what());
    }
    return paramErr;
}

ExportServices& Export_Services() {
    static ExportServices services;
    return services;
}

void Export_InstallServices() {
    Picture_Services().pasteCenter = Document_GetPasteCenter;
    Picture_Services().renderRows = Picture_RenderRows;
    PostScript_InstallPictureBrackets();
    SelectionServices& services = Selection_Services();
    services.writeInterchange = [](SvSelection& selection, std::string& out) -> int16_t {
        out.clear();
        VwOutStreamString stream(out);
        return Document_WriteSVXStream(&selection, &stream, nullptr);
    };
    services.exportByType = [](SvSelection& selection, uint32_t typeCode, std::string& out) -> int16_t {
        out.clear();
        VwOutStreamString stream(out);
        return Document_ExportByType(typeCode, &selection, stream, 0, 0);
    };
    // The native writer steps the progress of the save that runs it ("Saving...", over the
    // objects written) and opens none of its own, so copies and snapshots show none.
    SVXWriterHost& writer = Docio_WriterHost();
    writer.progressBegin = [](int32_t) { return false; };
    writer.progressStep = [] { (void)Progress_Step(1); };
}
