// The port's smooth renderer over the 2-D library's image surface.
#include "framework/PortCairo.h"

#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The context's pixels as a 32-bit top-down image, or none.
// The images PortCairo_NewImage made, all top-down (the system's description of an image does
// not tell its row order).
std::unordered_set<HBITMAP>& OwnImages() {
    static std::unordered_set<HBITMAP> images;
    return images;
}

// The images drawn as their maker asked (true: smoothly) whatever the switches say.
std::unordered_map<HBITMAP, bool>& ChosenImages() {
    static std::unordered_map<HBITMAP, bool> images;
    return images;
}

// Whether the context's image is to be drawn smoothly, and its text with it.
bool SmoothWanted(HDC dc, bool text) {
    if (!dc) return false;
    const auto& chosen = ChosenImages();
    const auto it = chosen.find(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)));
    if (it != chosen.end()) return it->second;
    return Port_SmoothDrawing() && (!text || Port_SmoothText());
}

struct SmoothImage {
    void* bits = nullptr;
    int width = 0, height = 0, stride = 0;
};

bool SmoothImageOf(HDC dc, SmoothImage& out) {
    auto* bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    DIBSECTION dib{};
    if (!bitmap || !OwnImages().count(bitmap)) return false;
    if (GetObjectA(bitmap, sizeof dib, &dib) != static_cast<int>(sizeof dib)) return false;
    if (!dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 32) return false;
    if (dib.dsBmih.biCompression != BI_RGB) return false;
    out = SmoothImage{dib.dsBm.bmBits, dib.dsBm.bmWidth, dib.dsBm.bmHeight, dib.dsBm.bmWidthBytes};
    return true;
}

bool SmoothPlainCopy(HDC dc) {
    if (GetROP2(dc) != R2_COPYPEN || GetMapMode(dc) != MM_TEXT) return false;
    if (GetGraphicsMode(dc) != GM_ADVANCED) return true;
    XFORM x{};
    return GetWorldTransform(dc, &x) && x.eM11 == 1 && x.eM22 == 1 && x.eM12 == 0 && x.eM21 == 0 &&
           x.eDx == 0 && x.eDy == 0;
}

struct SmoothFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

struct SmoothPen {
    bool none = true;
    UINT style = PS_SOLID, width = 1;
    COLORREF color = 0;
};

struct SmoothBrush {
    bool none = true;
    COLORREF color = 0;
};

// The library's surface and drawing context of one image, kept from one call to the next (most
// drawing is many short calls on the same image), with the device context's clip region they
// were last clipped to.
struct ImageCanvas {
    void* bits = nullptr;
    int width = 0, height = 0, stride = 0;
    std::unique_ptr<cairo_surface_t, SmoothFree> surface;
    std::unique_ptr<cairo_t, SmoothFree> cr;
    HRGN clip = nullptr;    // the clip applied (device coordinates); none while unclipped
    HRGN scratch = nullptr; // the context's clip region read for comparison
    ImageCanvas() = default;
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;
    ~ImageCanvas() {
        if (clip) DeleteObject(clip);
        if (scratch) DeleteObject(scratch);
    }
};

std::unordered_map<HBITMAP, std::unique_ptr<ImageCanvas>>& ImageCanvases() {
    static std::unordered_map<HBITMAP, std::unique_ptr<ImageCanvas>> canvases;
    return canvases;
}

// The image's surface and context, made anew when the image is new or its pixels moved.
ImageCanvas* CanvasFor(HBITMAP bitmap, const SmoothImage& image) {
    auto& held = ImageCanvases()[bitmap];
    if (held && held->bits == image.bits && held->width == image.width && held->height == image.height &&
        held->stride == image.stride)
        return held.get();
    held = std::make_unique<ImageCanvas>();
    ImageCanvas* c = held.get();
    c->surface.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(image.bits),
                                                         CAIRO_FORMAT_RGB24, image.width, image.height,
                                                         image.stride));
    if (cairo_surface_status(c->surface.get()) != CAIRO_STATUS_SUCCESS) {
        ImageCanvases().erase(bitmap);
        return nullptr;
    }
    c->cr.reset(cairo_create(c->surface.get()));
    c->scratch = CreateRectRgn(0, 0, 0, 0);
    if (cairo_status(c->cr.get()) != CAIRO_STATUS_SUCCESS || !c->scratch) {
        ImageCanvases().erase(bitmap);
        return nullptr;
    }
    c->bits = image.bits;
    c->width = image.width;
    c->height = image.height;
    c->stride = image.stride;
    return c;
}

// A drawing context of the library on the device context's image, clipped as the device context
// is and placed at its origin. GDI's queued drawing is finished first, and the library's is
// finished when the scope ends, so that both draw onto the same pixels in turn. The context's
// state is saved on entry (after the clip) and restored when the scope ends, so that each call
// starts from the same state as on a fresh context.
class SmoothCanvas {
public:
    explicit SmoothCanvas(HDC dc) : dc_(dc) {
        SmoothImage image;
        if (!SmoothWanted(dc, false) || !SmoothPlainCopy(dc) || !SmoothImageOf(dc, image)) return;
        GdiFlush();
        canvas_ = CanvasFor(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), image);
        if (!canvas_) return;
        if (cairo_status(canvas_->cr.get()) != CAIRO_STATUS_SUCCESS) { // a failure spoils a context for good
            ImageCanvases().erase(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)));
            canvas_ = nullptr;
            return;
        }
        if (!canvas_->scratch && !(canvas_->scratch = CreateRectRgn(0, 0, 0, 0))) return;
        cairo_surface_mark_dirty(canvas_->surface.get()); // GDI may have drawn since
        ClipAsContext();
        cairo_t* cr = canvas_->cr.get();
        cairo_save(cr);
        POINT window{}, viewport{};
        GetWindowOrgEx(dc, &window);
        GetViewportOrgEx(dc, &viewport);
        cairo_translate(cr, viewport.x - window.x, viewport.y - window.y);
        cr_ = cr;
    }
    ~SmoothCanvas() {
        if (!cr_) return;
        cairo_new_path(cr_);
        cairo_restore(cr_);
        cairo_surface_flush(canvas_->surface.get());
    }
    SmoothCanvas(const SmoothCanvas&) = delete;
    SmoothCanvas& operator=(const SmoothCanvas&) = delete;

    cairo_t* get() const { return cr_; }
    explicit operator bool() const { return cr_ != nullptr; }

    // The selected pen; false for a pen the renderer does not draw (dashes, patterns).
    bool ReadPen(SmoothPen& out) {
        HGDIOBJ pen = GetCurrentObject(dc_, OBJ_PEN);
        UINT style = PS_SOLID, width = 1;
        COLORREF color = 0;
        if (GetObjectType(pen) == OBJ_EXTPEN) {
            EXTLOGPEN e{};
            if (!GetObjectA(pen, sizeof e, &e)) return false;
            if (e.elpBrushStyle != BS_SOLID && (e.elpPenStyle & PS_STYLE_MASK) != PS_NULL) return false;
            style = e.elpPenStyle;
            width = (style & PS_TYPE_MASK) == PS_GEOMETRIC ? e.elpWidth : 1;
            color = e.elpColor;
        } else {
            LOGPEN l{};
            if (!GetObjectA(pen, sizeof l, &l)) return false;
            style = l.lopnStyle | (l.lopnWidth.x > 1 ? PS_GEOMETRIC : PS_COSMETIC);
            width = l.lopnWidth.x > 1 ? static_cast<UINT>(l.lopnWidth.x) : 1;
            color = l.lopnColor;
        }
        const UINT kind = style & PS_STYLE_MASK;
        out = SmoothPen{kind == PS_NULL, style, width, color};
        return kind == PS_NULL || kind == PS_SOLID || kind == PS_INSIDEFRAME;
    }

    void UsePen(const SmoothPen& pen) {
        const UINT style = pen.style, width = pen.width;
        cairo_t* cr = cr_;
        cairo_set_line_width(cr, width);
        const bool wide = width > 1;
        const UINT cap = style & PS_ENDCAP_MASK, join = style & PS_JOIN_MASK;
        cairo_set_line_cap(cr, !wide                     ? CAIRO_LINE_CAP_BUTT
                               : cap == PS_ENDCAP_FLAT   ? CAIRO_LINE_CAP_BUTT
                               : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                         : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, !wide                   ? CAIRO_LINE_JOIN_MITER
                                : join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                : join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                        : CAIRO_LINE_JOIN_ROUND);
        SetColor(pen.color);
    }

    // The selected brush; false for a pattern or hatch brush.
    bool ReadBrush(SmoothBrush& out) {
        LOGBRUSH b{};
        if (!GetObjectA(GetCurrentObject(dc_, OBJ_BRUSH), sizeof b, &b)) return false;
        out = SmoothBrush{b.lbStyle == BS_NULL, b.lbColor};
        return b.lbStyle == BS_NULL || b.lbStyle == BS_SOLID;
    }

    void UseBrush(const SmoothBrush& brush) {
        cairo_set_fill_rule(cr_, GetPolyFillMode(dc_) == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                 : CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(brush.color);
    }

private:
    void SetColor(COLORREF color) {
        if (color >> 24) color = GetNearestColor(dc_, color);
        cairo_set_source_rgb(cr_, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                             GetBValue(color) / 255.0);
    }

    // The device context's clip region (device coordinates) as the library's clip, set again
    // only when it differs from the one last set on the image.
    void ClipAsContext() {
        cairo_t* cr = canvas_->cr.get();
        const bool clipped = GetClipRgn(dc_, canvas_->scratch) == 1;
        if (!clipped && !canvas_->clip) return;
        if (clipped && canvas_->clip && EqualRgn(canvas_->scratch, canvas_->clip)) return;
        cairo_reset_clip(cr);
        if (canvas_->clip) DeleteObject(canvas_->clip), canvas_->clip = nullptr;
        if (!clipped) return;
        canvas_->clip = canvas_->scratch;
        canvas_->scratch = CreateRectRgn(0, 0, 0, 0);
        const DWORD size = GetRegionData(canvas_->clip, 0, nullptr);
        std::vector<unsigned char> data(size);
        auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
        if (size && GetRegionData(canvas_->clip, size, rgn)) {
            const auto* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
            for (DWORD i = 0; i < rgn->rdh.nCount; ++i)
                cairo_rectangle(cr, rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                                rects[i].bottom - rects[i].top);
            cairo_clip(cr);
        }
    }

    HDC dc_;
    ImageCanvas* canvas_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Strokes cover the pixels GDI's pen of the width lights: an odd width runs through the centres
// of the points' pixels, an even one along the boundary before them (a pen of 2 at row 30
// covers rows 29 and 30), so that an upright line covers whole pixels and has no grey beside it.
void SmoothPathThroughCentres(cairo_t* cr, const POINT* points, size_t count, UINT width) {
    const double at = width % 2 ? 0.5 : 0.0;
    cairo_move_to(cr, points[0].x + at, points[0].y + at);
    for (size_t i = 1; i < count; ++i)
        cairo_line_to(cr, points[i].x + at, points[i].y + at);
}

// Half a pixel from a towards b (none when they meet).
void HalfPixelToward(const POINT& a, const POINT& b, double& x, double& y) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    x = length > 0 ? dx / length / 2 : 0;
    y = length > 0 ? dy / length / 2 : 0;
}

// A one-pixel open line as GDI draws it: from the edge of its first pixel to the edge of its
// last, which GDI leaves out, so that a short dash keeps the ink of its pixels.
void SmoothThinOpenPath(cairo_t* cr, const POINT* points, size_t count) {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    HalfPixelToward(points[0], points[1], sx, sy);
    HalfPixelToward(points[count - 2], points[count - 1], ex, ey);
    cairo_move_to(cr, points[0].x + 0.5 - sx, points[0].y + 0.5 - sy);
    for (size_t i = 1; i + 1 < count; ++i)
        cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_line_to(cr, points[count - 1].x + 0.5 - ex, points[count - 1].y + 0.5 - ey);
}

} // namespace

namespace {

// A switch that is on unless the environment sets it to 0.
bool SwitchOn(const char* name) {
    const char* value = std::getenv(name);
    return !value || *value != '0';
}

} // namespace

bool& Port_SmoothDrawing() {
    static bool on = SwitchOn("SKELVANE_SMOOTH_DRAWING");
    return on;
}

bool& Port_SmoothText() {
    static bool on = SwitchOn("SKELVANE_SMOOTH_TEXT");
    return on;
}

// A top-down 32-bit image, the form every smoothly drawn image takes.
static HBITMAP NewTopDown32(HDC like, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

HBITMAP PortCairo_NewImage(HDC like, int width, int height) {
    if (!Port_SmoothDrawing() || !like || GetDeviceCaps(like, TECHNOLOGY) != DT_RASDISPLAY) return nullptr;
    if (GetDeviceCaps(like, BITSPIXEL) * GetDeviceCaps(like, PLANES) != 32) return nullptr;
    HBITMAP image = NewTopDown32(like, width, height);
    if (image) OwnImages().insert(image);
    return image;
}

HBITMAP PortCairo_NewDrawnImage(HDC like, int width, int height, PortCairoDrawing drawing) {
    HBITMAP image = NewTopDown32(like, width, height);
    if (!image) return nullptr;
    OwnImages().insert(image);
    ChosenImages()[image] = drawing == PortCairoDrawing::Smooth;
    return image;
}

void PortCairo_ForgetImage(HBITMAP image) {
    ImageCanvases().erase(image);
    OwnImages().erase(image);
    ChosenImages().erase(image);
}

bool PortCairo_Draws(HDC dc) {
    SmoothImage image;
    return SmoothWanted(dc, false) && SmoothPlainCopy(dc) && SmoothImageOf(dc, image);
}

bool PortCairo_DrawsText(HDC dc) {
    return SmoothWanted(dc, true) && PortCairo_Draws(dc);
}

bool PortCairo_LineTo(HDC dc, POINT from, POINT to) {
    const POINT points[2] = {from, to};
    return PortCairo_Polyline(dc, points, 2);
}

bool PortCairo_Polyline(HDC dc, const POINT* points, size_t count) {
    SmoothCanvas canvas(dc);

    SmoothPen pen;
    if (!canvas || count < 2 || !canvas.ReadPen(pen)) return false;
    if (pen.none) return true;
    canvas.UsePen(pen);
    if (pen.width > 1)
        SmoothPathThroughCentres(canvas.get(), points, count, pen.width);
    else
        SmoothThinOpenPath(canvas.get(), points, count);
    cairo_stroke(canvas.get());
    return true;
}

bool PortCairo_Polygon(HDC dc, const POINT* points, size_t count) {
    SmoothCanvas canvas(dc);
    SmoothPen pen;
    SmoothBrush brush;
    if (!canvas || count < 2 || !canvas.ReadBrush(brush) || !canvas.ReadPen(pen)) return false;
    cairo_t* cr = canvas.get();
    if (!brush.none) {
        canvas.UseBrush(brush);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < count; ++i)
            cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    if (pen.none) return true;
    canvas.UsePen(pen);
    SmoothPathThroughCentres(cr, points, count, pen.width);
    cairo_close_path(cr);
    cairo_stroke(cr);
    return true;
}

bool PortCairo_Ellipse(HDC dc, const RECT& box) {
    SmoothCanvas canvas(dc);
    SmoothPen pen;
    SmoothBrush brush;
    if (!canvas || box.right <= box.left || box.bottom <= box.top || !canvas.ReadBrush(brush) ||
        !canvas.ReadPen(pen))
        return false;
    cairo_t* cr = canvas.get();
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const auto oval = [cr, cx, cy](double rx, double ry) {
        if (rx <= 0 || ry <= 0) return;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
    };
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (!brush.none) {
        canvas.UseBrush(brush);
        oval(rx, ry);
        cairo_fill(cr);
    }
    if (pen.none) return true;
    canvas.UsePen(pen);
    const double half = pen.width / 2.0;
    oval(rx - half, ry - half);
    cairo_stroke(cr);
    return true;
}

namespace {

// Fills the shape with the brush and strokes it with the pen: path(cr, box, inset) adds the
// shape's outline within the box, its edges moved in by inset pixels, to the path. With no pen
// the fill covers what GDI's does, the box less its right column and bottom row; the pen's
// outline runs through the centres of the box's outer pixels, as GDI's pen lights them.
template <typename Path> bool SmoothShape(HDC dc, const RECT& box, Path path) {
    SmoothCanvas canvas(dc);
    SmoothPen pen;
    SmoothBrush brush;
    if (!canvas || box.right <= box.left || box.bottom <= box.top || !canvas.ReadBrush(brush) ||
        !canvas.ReadPen(pen))
        return false;
    cairo_t* cr = canvas.get();
    if (!brush.none) {
        canvas.UseBrush(brush);
        if (pen.none)
            path(cr, RECT{box.left, box.top, box.right - 1, box.bottom - 1}, 0.0);
        else
            path(cr, box, 0.0);
        cairo_fill(cr);
    }
    if (pen.none) return true;
    canvas.UsePen(pen);
    path(cr, box, pen.width / 2.0);
    cairo_stroke(cr);
    return true;
}

// An oval arc inside the box from the angle a to b (radians, y down, on the unit circle the oval
// is scaled from), its radii shrunk by inset.
void SmoothEllipticArc(cairo_t* cr, const RECT& box, double inset, double a, double b, bool clockwise) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0 - inset, ry = (box.bottom - box.top) / 2.0 - inset;
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (clockwise)
        cairo_arc(cr, 0, 0, 1, a, b);
    else
        cairo_arc_negative(cr, 0, 0, 1, a, b);
    cairo_restore(cr);
}

// The angle of the radial through p in the box's oval, as the unit circle counts it.
double RadialAngle(const RECT& box, POINT p) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = std::max(0.5, (box.right - box.left) / 2.0);
    const double ry = std::max(0.5, (box.bottom - box.top) / 2.0);
    return std::atan2((p.y - cy) / ry, (p.x - cx) / rx);
}

// An arc of the box's oval from the radial through start to that through end, in the context's
// arc direction (counter-clockwise on the screen unless set otherwise); equal radials give the
// whole oval.
struct SmoothArc {
    double from = 0, to = 0;
    bool clockwise = false;
};

SmoothArc ArcBetween(HDC dc, const RECT& box, POINT start, POINT end) {
    SmoothArc arc{RadialAngle(box, start), RadialAngle(box, end), GetArcDirection(dc) == AD_CLOCKWISE};
    if (std::fabs(arc.from - arc.to) < 1e-9) arc.to = arc.clockwise ? arc.from + 2 * kPi : arc.from - 2 * kPi;
    return arc;
}

} // namespace

bool PortCairo_RoundRect(HDC dc, const RECT& box, int cornerWidth, int cornerHeight) {
    // An upright rectangle lies on whole pixels: GDI draws it exactly, with nothing to smooth.
    if (cornerWidth <= 0 || cornerHeight <= 0) return false;
    return SmoothShape(dc, box, [cornerWidth, cornerHeight](cairo_t* cr, const RECT& r, double inset) {
        const double l = r.left + inset, t = r.top + inset, w = r.right - r.left - 2 * inset,
                     h = r.bottom - r.top - 2 * inset;
        if (w <= 0 || h <= 0) return;
        const double rx = std::min(w / 2, std::max(0.0, cornerWidth / 2.0 - inset));
        const double ry = std::min(h / 2, std::max(0.0, cornerHeight / 2.0 - inset));
        cairo_new_sub_path(cr);
        if (rx <= 0 || ry <= 0) {
            cairo_rectangle(cr, l, t, w, h); // the pen's inner edge past a small corner
            return;
        }
        // Four quarter ovals joined by the straight edges, clockwise on the screen from the top.
        const auto corner = [cr, rx, ry](double cx, double cy, double from) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, rx, ry);
            cairo_arc(cr, 0, 0, 1, from, from + kPi / 2);
            cairo_restore(cr);
        };
        corner(l + w - rx, t + ry, -kPi / 2);
        corner(l + w - rx, t + h - ry, 0);
        corner(l + rx, t + h - ry, kPi / 2);
        corner(l + rx, t + ry, kPi);
        cairo_close_path(cr);
    });
}

bool PortCairo_Arc(HDC dc, const RECT& box, POINT start, POINT end) {
    SmoothCanvas canvas(dc);
    SmoothPen pen;
    if (!canvas || box.right <= box.left || box.bottom <= box.top || !canvas.ReadPen(pen)) return false;
    if (pen.none) return true;
    canvas.UsePen(pen);
    const SmoothArc arc = ArcBetween(dc, box, start, end);
    cairo_new_sub_path(canvas.get());
    // The port insets the box by half the pen's width in whole pixels; the rest of the half here,
    // so that the pen stays within the port's box (a thin one on the box's outer pixels).
    const double inset = pen.width / 2.0 - static_cast<double>(pen.width / 2);
    SmoothEllipticArc(canvas.get(), box, inset, arc.from, arc.to, arc.clockwise);
    cairo_stroke(canvas.get());
    return true;
}

bool PortCairo_Pie(HDC dc, const RECT& box, POINT start, POINT end) {
    const SmoothArc arc = ArcBetween(dc, box, start, end);
    return SmoothShape(dc, box, [&arc](cairo_t* cr, const RECT& r, double inset) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
        SmoothEllipticArc(cr, r, inset, arc.from, arc.to, arc.clockwise);
        cairo_close_path(cr);
    });
}

bool PortCairo_PolyBezier(HDC dc, const POINT* points, size_t count) {
    SmoothCanvas canvas(dc);
    SmoothPen pen;
    if (!canvas || count < 4 || (count - 1) % 3 != 0 || !canvas.ReadPen(pen)) return false;
    if (pen.none) return true;
    canvas.UsePen(pen);
    cairo_t* cr = canvas.get();
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i + 2 < count; i += 3)
        cairo_curve_to(cr, points[i].x + 0.5, points[i].y + 0.5, points[i + 1].x + 0.5, points[i + 1].y + 0.5,
                       points[i + 2].x + 0.5, points[i + 2].y + 0.5);
    cairo_stroke(cr);
    return true;
}

namespace {

double FixedValue(const FIXED& f) {
    return f.value + f.fract / 65536.0;
}

// One glyph's outline (GDI's native form, y up from the baseline) added to the path at (x, 0).
void AddGlyphOutline(cairo_t* cr, const unsigned char* data, DWORD size, double x) {
    const auto point = [x](const POINTFX& p) {
        return std::pair<double, double>{x + FixedValue(p.x), -FixedValue(p.y)};
    };
    const unsigned char* end = data + size;
    while (data + sizeof(TTPOLYGONHEADER) <= end) {
        const auto* header = reinterpret_cast<const TTPOLYGONHEADER*>(data);
        const unsigned char* contourEnd = data + header->cb;
        if (header->cb < sizeof(TTPOLYGONHEADER) || contourEnd > end) return;
        auto [cx, cy] = point(header->pfxStart);
        cairo_move_to(cr, cx, cy);
        const unsigned char* at = data + sizeof(TTPOLYGONHEADER);
        while (at + sizeof(TTPOLYCURVE) - sizeof(POINTFX) <= contourEnd) {
            const auto* curve = reinterpret_cast<const TTPOLYCURVE*>(at);
            const WORD n = curve->cpfx;
            if (at + sizeof(TTPOLYCURVE) + (n ? n - 1 : 0) * sizeof(POINTFX) > contourEnd) break;
            if (curve->wType == TT_PRIM_LINE) {
                for (WORD i = 0; i < n; ++i) {
                    std::tie(cx, cy) = point(curve->apfx[i]);
                    cairo_line_to(cr, cx, cy);
                }
            } else if (curve->wType == TT_PRIM_QSPLINE) {
                // Control points with implied on-curve points halfway between them.
                for (WORD i = 0; i + 1 < n; ++i) {
                    const auto [qx, qy] = point(curve->apfx[i]);
                    auto [ex, ey] = point(curve->apfx[i + 1]);
                    if (i + 2 < n) ex = (qx + ex) / 2, ey = (qy + ey) / 2;
                    cairo_curve_to(cr, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy),
                                   ex + 2.0 / 3 * (qx - ex), ey + 2.0 / 3 * (qy - ey), ex, ey);
                    cx = ex, cy = ey;
                }
            } else if (curve->wType == TT_PRIM_CSPLINE) {
                for (WORD i = 0; i + 2 < n; i += 3) {
                    const auto [ax, ay] = point(curve->apfx[i]);
                    const auto [bx, by] = point(curve->apfx[i + 1]);
                    std::tie(cx, cy) = point(curve->apfx[i + 2]);
                    cairo_curve_to(cr, ax, ay, bx, by, cx, cy);
                }
            }
            at += sizeof(TTPOLYCURVE) + (n ? n - 1 : 0) * sizeof(POINTFX);
        }
        cairo_close_path(cr);
        data = contourEnd;
    }
}

// Glyph outlines as GetGlyphOutlineA gives them for the upright font selected on the context, kept
// per font and character (a drawing's labels draw the same few glyphs at every redraw).
struct GlyphKey {
    LOGFONTA font;
    UINT character;
    bool operator==(const GlyphKey& o) const {
        return character == o.character && std::memcmp(&font, &o.font, offsetof(LOGFONTA, lfFaceName)) == 0 &&
               std::strncmp(font.lfFaceName, o.font.lfFaceName, LF_FACESIZE) == 0;
    }
};
struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        size_t h = std::hash<std::string_view>()(
            std::string_view(k.font.lfFaceName, strnlen(k.font.lfFaceName, LF_FACESIZE)));
        const auto mix = [&h](long v) { h = h * 1000003u ^ static_cast<size_t>(v); };
        mix(k.font.lfHeight), mix(k.font.lfWidth), mix(k.font.lfWeight), mix(k.font.lfItalic),
            mix(k.font.lfCharSet), mix(static_cast<long>(k.character));
        return h;
    }
};

// The outline, or none for a font without outlines.
const std::vector<unsigned char>* GlyphOutlineOf(HDC dc, const LOGFONTA& font, UINT character) {
    static std::unordered_map<GlyphKey, std::vector<unsigned char>, GlyphKeyHash> outlines;
    GlyphKey key{};
    key.font = font;
    std::memset(key.font.lfFaceName, 0, LF_FACESIZE);
    strncpy(key.font.lfFaceName, font.lfFaceName, LF_FACESIZE - 1);
    key.character = character;
    if (const auto it = outlines.find(key); it != outlines.end()) return &it->second;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineA(dc, character, GGO_NATIVE, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return nullptr;
    std::vector<unsigned char> data(size);
    if (size && GetGlyphOutlineA(dc, character, GGO_NATIVE, &gm, size, data.data(), &identity) == GDI_ERROR)
        return nullptr;
    if (outlines.size() >= 4096) outlines.clear(); // a bound for documents of many fonts and sizes
    return &outlines.emplace(key, std::move(data)).first->second;
}

// The selected font, unrotated, selected for the scope (the outlines are turned by the library).
class UprightFont {
public:
    UprightFont(HDC dc, const LOGFONTA& font) : dc_(dc) {
        if (font.lfEscapement == 0 && font.lfOrientation == 0) return;
        LOGFONTA upright = font;
        upright.lfEscapement = upright.lfOrientation = 0;
        made_ = CreateFontIndirectA(&upright);
        if (made_) old_ = SelectObject(dc, made_);
    }
    ~UprightFont() {
        if (old_) SelectObject(dc_, old_);
        if (made_) DeleteObject(made_);
    }
    UprightFont(const UprightFont&) = delete;
    UprightFont& operator=(const UprightFont&) = delete;

private:
    HDC dc_;
    HFONT made_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace

bool PortCairo_TextOut(HDC dc, int x, int y, const char* text, int length) {
    if (!SmoothWanted(dc, true) || !text || length <= 0 || GetBkMode(dc) != TRANSPARENT) return false;
    SmoothCanvas canvas(dc);
    if (!canvas) return false;
    LOGFONTA font{};
    if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font)) return false;
    if (font.lfUnderline || font.lfStrikeOut) return false;
    for (int i = 0; i < length; ++i)
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i]))) return false;
    const UINT align = GetTextAlign(dc);
    if (align & (TA_RTLREADING | VTA_CENTER)) return false;
    // Glyph positions and outlines from the upright font; the baseline turned by the escapement.
    std::vector<int> ends(static_cast<size_t>(length));
    SIZE extent{};
    TEXTMETRICA metrics{};
    std::vector<unsigned char> outlines;
    std::vector<std::pair<size_t, DWORD>> glyphs;
    {
        UprightFont upright(dc, font);
        // No count of fitting characters asked: with one, only the characters within the
        // maximum extent (none at 0) get their positions.
        if (!GetTextExtentExPointA(dc, text, length, 0, nullptr, ends.data(), &extent) ||
            !GetTextMetricsA(dc, &metrics))
            return false;
        LOGFONTA key = font;
        key.lfEscapement = key.lfOrientation = 0;
        for (int i = 0; i < length; ++i) {
            const std::vector<unsigned char>* outline = GlyphOutlineOf(dc, key, static_cast<BYTE>(text[i]));
            if (!outline) return false; // not an outline font
            const size_t at = outlines.size();
            outlines.insert(outlines.end(), outline->begin(), outline->end());
            glyphs.emplace_back(at, static_cast<DWORD>(outline->size()));
        }
    }
    POINT origin{x, y};
    if (align & TA_UPDATECP) GetCurrentPositionEx(dc, &origin);
    double dx = 0, dy = 0;
    switch (align & (TA_LEFT | TA_CENTER | TA_RIGHT)) {
    case TA_CENTER:
        dx = -extent.cx / 2.0;
        break;
    case TA_RIGHT:
        dx = -extent.cx;
        break;
    default:
        break;
    }
    switch (align & (TA_TOP | TA_BASELINE | TA_BOTTOM)) {
    case TA_TOP:
        dy = metrics.tmAscent;
        break;
    case TA_BOTTOM:
        dy = -metrics.tmDescent;
        break;
    default:
        break;
    }
    cairo_t* cr = canvas.get();
    const double angle = -font.lfEscapement / 10.0 * kPi / 180;
    cairo_translate(cr, origin.x, origin.y);
    cairo_rotate(cr, angle);
    cairo_translate(cr, dx, dy);
    for (int i = 0; i < length; ++i)
        AddGlyphOutline(cr, outlines.data() + glyphs[i].first, glyphs[i].second, i ? ends[i - 1] : 0);
    const COLORREF color = GetTextColor(dc);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    if ((align & TA_UPDATECP) && (align & (TA_CENTER | TA_RIGHT)) == 0) {
        const double a = font.lfEscapement / 10.0 * kPi / 180;
        MoveToEx(dc, origin.x + static_cast<int>(std::lround(extent.cx * std::cos(a))),
                 origin.y - static_cast<int>(std::lround(extent.cx * std::sin(a))), nullptr);
    }
    return true;
}
