#include "text/TextDrawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/AtomDrawing.h"
#include "drawing/ViewTransform.h"
#include "drawing/portable/BondPieces.h"
#include "framework/AppFrame.h"
#include "framework/BitMap.h"
#include "framework/FontManager.h"
#include "framework/PortCairo.h"
#include "framework/PortDraw.h"
#include "text/RunFonts.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "drawing/portable/TextSizes.h"
#include "text/portable/TextStyleMaps.h"

namespace {

uint8_t DrawnStyleOf(uint8_t face) { return face & (kStyleBold | kStyleItalic | kStyleUnderline); }

// Points of a font that is the given number of pixels high on the screen.
double PointsForPixels(double pixels) { return pixels * 0.05 * App_TwipsPerPixel(); }

bool AllRunsOneColour(const SVText* text) {
    const auto& runs = text->StyleRuns();
    return std::all_of(runs.begin(), runs.end(), [&runs](const TextStyleRun& r) { return r.color == runs.front().color; });
}

// Selects the font of a character's run at the pixel size of the view, rotated with the text.
double SelectFont(VwPort* port, const TextStyleRun& run, uint8_t cls, double viewScale, int16_t angle) {
    double size = run.size;
    if (cls != 0) size = Text_ScriptSize(static_cast<int32_t>(run.size), App_TwipsPerPixel());
    const double pixels = viewScale > 0 ? size / viewScale : size;
    VwFontRecord* record = Text_LookupRunFont(run.font, PointsForPixels(pixels), DrawnStyleOf(run.face),
                                              static_cast<int16_t>(-10 * angle));
    if (record) Port_SetFontRecord(port, record);
    return pixels;
}

} // namespace

void TextLayout_DrawLines(SVTextLayout& layout, VwPort* port, bool withColor) {
    const std::vector<DRect>& boxes = layout.Text()->CharBoxes();
    const std::vector<DPoint>& pens = layout.Pens();
    const SVViewTransform* view = layout.Text()->View();
    if (!port || !view || layout.Lines().widths.empty()) return;
    const std::string& characters = layout.Characters();
    const auto& runs = layout.Runs();
    const double scale = view->scale;
    const bool device = Text_DeviceMode();
    const double c = layout.Cosine(), s = layout.Sine();
    for (size_t i = 0; i < characters.size() && i < pens.size(); ++i) {
        const int32_t key = layout.TextIndexOf(static_cast<int32_t>(i));
        if (key < 0 || static_cast<size_t>(key) >= boxes.size()) continue;
        const char ch = characters[i];
        if (ch == '\r' || ch == '\n') continue;
        const TextStyleRun& run = runs[Runs_IndexAt(runs, static_cast<int32_t>(i))];
        const uint8_t cls = layout.Classes()[i];
        if (withColor) {
            if (layout.Text()->IsHighlighted())
                port->SetForeRGB(RGBColor{0xFFFF, 0, 0});
            else
                port->SetForeIndex(run.color);
        }
        const double pixels = SelectFont(port, run, cls, scale, layout.Angle());
        const DRect& box = boxes[static_cast<size_t>(key)];
        if (pixels < (device ? 2.0 : 4.0)) {
            // Too small to read: a grey bar over the character's cell.
            const Rect bar = view->DocRectToPixels(box);
            Port_FillRect(port, Rect{bar.top, bar.left, std::max(bar.bottom, bar.top + 1), std::max(bar.right, bar.left + 1)},
                          Pattern_Gray());
            continue;
        }
        if (i > 0 && layout.Advances()[i] == 0.0 && IsDBCSLeadByte(static_cast<BYTE>(characters[i - 1]))) continue;
        // The baseline point of the cell: its corner at the baseline before the advance.
        const TextFontMetrics metrics = Text_Measurer()->Metrics(Text_RunFontKey(run));
        const double rise = cls == CharClass::Subscript ? -metrics.descent : cls == CharClass::Superscript ? metrics.capHeight / 2 : 0.0;
        const double x = pens[i].x + rise * s, y = pens[i].y - rise * c;
        port->MoveTo(view->DocToPixelX(x), view->DocToPixelY(y));
        if (i + 1 < characters.size() && IsDBCSLeadByte(static_cast<BYTE>(ch)))
            port->DrawString(characters.data() + i, 2);
        else
            Port_DrawChar(port, ch);
    }
}

bool Text_PrepareHitMask(SVText* text, VwBitMap& bitmap, bool keepSize) {
    const SVViewTransform* view = text->View();
    Rect bounds = view ? view->DocRectToPixels(text->FrameBox()) : Rect{};
    if (bounds.right <= bounds.left) bounds.right = bounds.left + 1;
    if (bounds.bottom <= bounds.top) bounds.bottom = bounds.top + 1;
    std::vector<uint8_t>& mask = text->HitMask();
    if (keepSize && text->HitMaskRows() > 0) {
        const int32_t rows = text->HitMaskRows();
        bounds.bottom = bounds.top + rows;
        bounds.right = bounds.left + static_cast<int32_t>(mask.size()) / rows * 8;
    }
    BitMap_SetBounds(bitmap, bounds);
    const int32_t size = BitMap_ComputeRowBytes(bitmap);
    bool fits = true;
    if (static_cast<int32_t>(mask.size()) != size) {
        mask.assign(static_cast<size_t>(size), 0);
        text->HitMaskRows() = bounds.bottom - bounds.top;
        fits = false;
    }
    bitmap.baseAddress = mask.data();
    return fits;
}

void Text_RenderHitMask(SVText* text, SVTextLayout& layout, VwPort* windowPort) {
    const SVViewTransform* view = text->View();
    if (!view) return;
    const DPoint at = text->Position();
    text->OffsetBy(-at.x, -at.y);
    layout.OffsetPens(-at.x, -at.y);
    VwBitMap bitmap;
    Text_PrepareHitMask(text, bitmap, false);
    VwPort* offscreen = BitMap_NewPort(windowPort, 1, bitmap.bounds);
    bool rendered = false;
    if (offscreen) {
        Port_EraseRect(offscreen, bitmap.bounds);
        TextLayout_DrawLines(layout, offscreen, false);
        rendered = BitMap_CopyFromPort(offscreen, bitmap) == noErr;
        BitMap_DisposePort(offscreen);
    }
    Rect ink;
    if (rendered) BitMap_GetInkBounds(ink, bitmap);
    const bool anyInk = rendered && ink.right > ink.left && ink.bottom > ink.top;
    if (anyInk) {
        // The frame box tightened to the ink, then united with the character boxes.
        DRect frame = view->PixelRectToDoc(ink); // the ink bounds are in the mask's own coordinates
        for (const DRect& box : text->CharBoxes())
            if (box.top || box.left || box.bottom || box.right)
                frame = DRect{std::min(frame.top, box.top), std::min(frame.left, box.left),
                              std::max(frame.bottom, box.bottom), std::max(frame.right, box.right)};
        text->FrameBox() = frame;
        text->LayoutBox() = frame;
        if (text->IsLabel() && layout.Angle() != 0) {
            // A turned label keeps its layout box where the turn about the atom puts it: moved by
            // d - R(d), d the atom's offset from the text's position (now the origin).
            const DPoint atom = text->OwnerAtom()->position;
            const double dv = atom.y - at.y, dh = atom.x - at.x;
            const double c = layout.Cosine(), s = layout.Sine();
            const double rv = dv * c + dh * s, rh = dh * c - dv * s;
            DRect& box = text->LayoutBox();
            box.top += dv - rv, box.bottom += dv - rv;
            box.left += dh - rh, box.right += dh - rh;
        }
        // The mask keeps the pixels of the new frame.
        VwBitMap cropped;
        BitMap_SetBounds(cropped, view->DocRectToPixels(frame));
        const int32_t size = BitMap_ComputeRowBytes(cropped);
        std::vector<uint8_t> bytes(static_cast<size_t>(std::max(size, 0)), 0);
        const int32_t rowBytes = bitmap.rowBytes;
        for (int32_t y = cropped.bounds.top; y < cropped.bounds.bottom; ++y)
            for (int32_t x = cropped.bounds.left; x < cropped.bounds.right; ++x) {
                const int32_t sy = y - bitmap.bounds.top, sx = x - bitmap.bounds.left;
                if (sy < 0 || sx < 0 || sy >= bitmap.bounds.bottom - bitmap.bounds.top || sx >= bitmap.bounds.right - bitmap.bounds.left)
                    continue;
                if (!(bitmap.baseAddress[sy * rowBytes + sx / 8] & (0x80 >> (sx % 8)))) continue;
                const int32_t dy = y - cropped.bounds.top, dx = x - cropped.bounds.left;
                bytes[static_cast<size_t>(dy * cropped.rowBytes + dx / 8)] |= static_cast<uint8_t>(0x80 >> (dx % 8));
            }
        text->HitMask() = std::move(bytes);
        text->HitMaskRows() = cropped.bounds.bottom - cropped.bounds.top;
    } else {
        text->FrameBox() = DRect{0, 0, 0, 0};
        text->HitMask().clear();
        text->HitMaskRows() = 0;
    }
    text->OffsetBy(at.x, at.y);
    layout.OffsetPens(at.x, at.y);
}

void Text_BlitHitMask(SVText* text, VwPort* port, const VwBitMap& bitmap) {
    // The mask lies in its drawing's pixels; a table cell's drawing lies at an offset in the window.
    const Point shift = text->GetDrawing() ? text->GetDrawing()->GetPixelOffset() : Point{};
    Rect target{bitmap.bounds.top + shift.v, bitmap.bounds.left + shift.h, bitmap.bounds.bottom + shift.v,
                bitmap.bounds.right + shift.h};
    if (!Text_DeviceMode()) {
        Rect portRect;
        Port_GetPortRect(port, portRect);
        target = Rect{std::max(target.top, portRect.top), std::max(target.left, portRect.left),
                      std::min(target.bottom, portRect.bottom), std::min(target.right, portRect.right)};
    }
    if (target.bottom <= target.top || target.right <= target.left) return;
    VwPort* offscreen = BitMap_NewPort(port, 1, bitmap.bounds);
    if (!offscreen) return;
    BitMap_CopyToPort(offscreen, bitmap);
    if (port->GetDepth() > 1) {
        if (!AllRunsOneColour(text)) {
            port->SetForeIndex(0);
            Port_SetBackColorIndex(port, 1);
        } else {
            port->SetForeIndex(text->GetColor());
            Port_SetBackColorIndex(port, 2);
        }
    }
    const Rect source{target.top - shift.v, target.left - shift.h, target.bottom - shift.v, target.right - shift.h};
    BitMap_CopyBits(offscreen, port, source, target, 1);
    BitMap_DisposePort(offscreen);
    Port_SetBackColorIndex(port, 2);
}

namespace {

// The text's characters drawn as the smooth renderer draws them, in the drawing's pixels. The
// layout is kept for the next redraw while its inputs stay as they are (a layout that changed
// its own inputs, as a first one that stores its line starts, is not kept: the next redraw lays
// the text out from the changed ones).
void DrawSmoothCharacters(SVText* text, VwPort* port) {
    std::unique_ptr<TextLayoutCache>& kept = text->LayoutCache();
    TextLayoutInputs inputs = Text_LayoutInputs(text);
    if (kept && kept->inputs == inputs) return TextLayout_DrawLines(kept->layout, port, true);
    auto made = std::make_unique<TextLayoutCache>(text);
    made->layout.SetAngle(inputs.angle);
    made->layout.Compute();
    made->layout.ComputeBoxes();
    TextLayout_DrawLines(made->layout, port, true);
    made->inputs = std::move(inputs);
    if (Text_LayoutInputs(text) == made->inputs)
        kept = std::move(made);
    else
        kept.reset();
}

// The pixels to clear when the text is erased from a port that draws text smoothly: those of
// its hit mask and every pixel its smooth characters touch, whose grey edges reach past the
// mask's one-bit pixels. The record's bytes are held by the vector.
bool SmoothEraseMask(SVText* text, VwPort* port, const VwBitMap& hit, VwBitMap& out,
                     std::vector<uint8_t>& bytes) {
    const Rect grown{hit.bounds.top - 2, hit.bounds.left - 2, hit.bounds.bottom + 2, hit.bounds.right + 2};
    VwPort* ink = BitMap_NewPort(port, 0, grown);
    if (!ink) return false;
    Port_EraseRect(ink, grown);
    const DRect frame = text->FrameBox();
    DrawSmoothCharacters(text, ink);
    if (frame.left != frame.right) text->FrameBox() = frame;
    BitMap_SetBounds(out, grown);
    bytes.assign(static_cast<size_t>(BitMap_ComputeRowBytes(out)), 0);
    out.baseAddress = bytes.data();
    const COLORREF back = GetPixel(ink->dc, grown.left, grown.top) & 0xFFFFFF;
    for (int32_t y = grown.top; y < grown.bottom; ++y)
        for (int32_t x = grown.left; x < grown.right; ++x) {
            const int32_t hy = y - hit.bounds.top, hx = x - hit.bounds.left;
            const bool masked = hy >= 0 && hx >= 0 && y < hit.bounds.bottom && x < hit.bounds.right &&
                                (hit.baseAddress[hy * hit.rowBytes + hx / 8] & (0x80 >> (hx % 8)));
            const bool inked = (GetPixel(ink->dc, x, y) & 0xFFFFFF) != back;
            if (!masked && !inked) continue;
            const int32_t dy = y - grown.top, dx = x - grown.left;
            bytes[static_cast<size_t>(dy * out.rowBytes + dx / 8)] |= static_cast<uint8_t>(0x80 >> (dx % 8));
        }
    BitMap_DisposePort(ink);
    return true;
}

} // namespace

void Text_EraseWithHitMask(SVText* text, VwPort* port) {
    VwBitMap bitmap;
    if (!port || text->HitMask().empty() || !Text_PrepareHitMask(text, bitmap, true)) return;
    VwBitMap smooth;
    std::vector<uint8_t> smoothBytes;
    if (port->dc && PortCairo_DrawsText(port->dc) && SmoothEraseMask(text, port, bitmap, smooth, smoothBytes))
        bitmap = smooth;
    VwPort* offscreen = BitMap_NewPort(port, 1, bitmap.bounds);
    if (!offscreen) return;
    BitMap_CopyToPort(offscreen, bitmap);
    port->SetForeIndex(3);
    Port_SetBackColorIndex(port, 2);
    BitMap_CopyBits(offscreen, port, bitmap.bounds, bitmap.bounds, 3); // clears exactly the inked pixels
    BitMap_DisposePort(offscreen);
}

namespace {

// A one-letter label like one already laid out in the drawing takes over that label's layout.
bool BorrowOneLetterLayout(SVText* text) {
    SVAtom* atom = text->OwnerAtom();
    SVDrawing* drawing = text->GetDrawing();
    if (!atom || !drawing || text->Characters().size() != 1 || !text->HitMask().empty() || text->StyleRuns().empty())
        return false;
    const TextStyleRun& mine = text->StyleRuns().front();
    for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
        auto* other = static_cast<SVAtom*>(object);
        auto* label = other == atom ? nullptr : dynamic_cast<SVText*>(other->LabelObject());
        if (!label || !label->IsValid() || label->HitMask().empty() || label->Characters() != text->Characters() ||
            label->Rotation() != text->Rotation() || label->StyleRuns().empty())
            continue;
        const TextStyleRun& theirs = label->StyleRuns().front();
        if (theirs.font != mine.font || theirs.face != mine.face || theirs.size != mine.size) continue;
        text->SetPositionNoUndo(label->Position());
        text->FrameBox() = label->FrameBox();
        text->LayoutBox() = label->LayoutBox();
        text->HitMask() = label->HitMask();
        text->HitMaskRows() = label->HitMaskRows();
        text->CharBoxes() = label->CharBoxes();
        text->LineHeights() = label->LineHeights();
        const DPoint here = Atom_IndicatorAnchor(*atom), there = Atom_IndicatorAnchor(*other);
        text->OffsetBy(here.x - there.x, here.y - there.y);
        text->SetLineStarts(label->LineStarts());
        return true;
    }
    return false;
}

} // namespace

void Text_DrawingPass(SVText* text, VwPort* port, bool forced) {
    if (!text || !Text_Measurer()) return;
    const bool device = Text_DeviceMode();
    // A picture being recorded gets the characters themselves, in their fonts and colours: the
    // cached mask is pixels, which a metafile cannot carry as text and another program would
    // show as no text at all.
    const bool recording = Port_IsRecordingPicture(port);
    if (!device && !forced && !recording && text->HitMask().empty() &&
        text->FrameBox().left != text->FrameBox().right && port && text->View()) {
        // Not laid out for this pass: the frame in the text's colour as a grey placeholder.
        port->SetForeIndex(text->GetColor());
        Port_FillRect(port, text->View()->DocRectToPixels(text->FrameBox()), Pattern_Gray());
        return;
    }
    bool cache = forced || (!device && !recording && (!port || port->GetDepth() < 2 || AllRunsOneColour(text)));
    const bool hadMask = !text->HitMask().empty();
    std::vector<uint8_t> savedMask = text->HitMask();
    const int32_t savedRows = text->HitMaskRows();
    const DRect savedFrame = text->FrameBox();
    if (!cache) text->HitMask().clear(), text->HitMaskRows() = 0;
    if (cache) BorrowOneLetterLayout(text);
    VwBitMap bitmap;
    // Where the port draws smoothly the characters themselves are drawn over the cached mask's
    // place, with grey edges; the mask stays the text's hit mask.
    const bool smooth = !forced && port && port->dc && PortCairo_DrawsText(port->dc);
    const auto show = [&]() {
        if (forced || !port) return;
        if (!smooth) return Text_BlitHitMask(text, port, bitmap);
        const DRect frame = text->FrameBox();
        // Where the mask would go: a table cell's drawing lies at an offset in the window. Only
        // the context's origin moves, so that the clip stays where it is on the image.
        const Point shift = text->GetDrawing() ? text->GetDrawing()->GetPixelOffset() : Point{};
        POINT origin{};
        GetWindowOrgEx(port->dc, &origin);
        SetWindowOrgEx(port->dc, origin.x - shift.h, origin.y - shift.v, nullptr);
        DrawSmoothCharacters(text, port);
        SetWindowOrgEx(port->dc, origin.x, origin.y, nullptr);
        if (frame.left != frame.right) text->FrameBox() = frame;
    };
    if (cache && !text->HitMask().empty() && Text_PrepareHitMask(text, bitmap, true)) {
        show();
    } else {
        SVTextLayout layout(text);
        layout.SetAngle(text->IsBeingEdited() ? 0 : text->Rotation());
        layout.Compute();
        layout.ComputeBoxes();
        if (!cache) {
            if (port) TextLayout_DrawLines(layout, port, true);
            text->HitMask() = savedMask;
            text->HitMaskRows() = savedRows;
            if (savedFrame.left != savedFrame.right) text->FrameBox() = savedFrame;
            if (port) port->SetForeIndex(0);
            return;
        }
        if (!(device && !text->IsLabel())) {
            VwPort* windowPort = text->GetDrawing() ? text->GetDrawing()->Port() : nullptr;
            Text_RenderHitMask(text, layout, windowPort);
            if (!forced && port && !text->HitMask().empty() && Text_PrepareHitMask(text, bitmap, true)) show();
        }
    }
    if (!hadMask && !text->HitMask().empty())
        if (SVAtom* atom = text->OwnerAtom())
            for (SVBond* bond : atom->bonds)
                if (bond->IsValid()) bond->Invalidate();
    if (port) port->SetForeIndex(0);
}

bool Text_LabelMask(SVAtomLabel* label, LabelMask& out) {
    auto* text = label ? dynamic_cast<SVText*>(label->Object()) : nullptr;
    const SVViewTransform* view = text ? text->View() : nullptr;
    if (!view) return false;
    if (text->HitMask().empty() || text->HitMaskRows() <= 0) text->Recompute(); // renders the mask
    const std::vector<uint8_t>& mask = text->HitMask();
    const int32_t rows = text->HitMaskRows();
    if (mask.empty() || rows <= 0) return false;
    // The mask's pixel grid starts at the frame box's pixel corner.
    const Rect pixels = view->DocRectToPixels(text->FrameBox());
    out.bytes = mask.data();
    out.byteCount = mask.size();
    out.rows = rows;
    out.bounds = DRect{View_PixelToDocY(*view, pixels.top), View_PixelToDocX(*view, pixels.left),
                       View_PixelToDocY(*view, pixels.top + rows),
                       View_PixelToDocX(*view, pixels.left + static_cast<int32_t>(mask.size()) / rows * 8)};
    return true;
}
