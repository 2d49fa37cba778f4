// Reading one binary interchange stream into a drawing: the document-level properties, the
// placement of inserted objects, the template grid and the pages.
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "docio/DocumentProperties.h"
#include "docio/DocumentReading.h"
#include "docio/PastePlacement.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/CSVXObject.h"
#include "docio/portable/ObjectTagFields.h"
#include "docio/portable/PropertyText.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "app/Messages.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "interchange/SVXTags.h"
#include "drawing/DocumentExtent.h"

namespace {

constexpr double kStreamFixedToTwips = 20.0 / 65536.0;
// Magnification is in thousandths: 1000 is full size, and the accepted range runs from a tenth to
// ten times that.
constexpr int16_t kMinMagnification = 100, kMaxMagnification = 10000, kDefaultMagnification = 1000;
constexpr double kDefaultCellSize = 7200.0;
// Template grids beyond these are damaged data: every cell becomes a drawing.
constexpr int32_t kMaxGridSide = 100, kMaxGridCells = 1000;
constexpr const char* kLostCharactersText =
    "Warning: Some Macintosh characters were present that have no local equivalent.";

// Puts the stream, the swap flag and the font map of the read in place, and brings the earlier
// ones back however the read ends.
class ReadScope {
public:
    // Members are initialised in the order they are declared, so storage_ has to stay ahead of the
    // saved stream and swap flag, which are read through it.
    explicit ReadScope(VwStream* stream)
        : storage_(ReadStorage()), savedStream_(storage_.Stream()), savedSwap_(storage_.Swap()),
          savedMap_(CurrentReadFontMap()) {
        storage_.SetStream(stream);
        map_ = Docio_MakeReadFontMap();
        CurrentReadFontMap() = map_.get();
    }
    // The earlier font map is put back in the body, before map_ is destroyed as a member, so the
    // current map never points at a destroyed one.
    ~ReadScope() {
        CurrentReadFontMap() = savedMap_;
        storage_.SetStream(savedStream_);
        storage_.SetSwap(savedSwap_);
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    SvStorage& storage_;
    VwStream* savedStream_;
    bool savedSwap_;
    SvReadFontMap* savedMap_;
    std::unique_ptr<SvReadFontMap> map_;
};

// Owns the color table that ReadDocumentProperties hands back through the pointer. ReadStream
// declares it before the read context, so the table outlives the context whose color map was made
// with it.
class ColorTableScope {
public:
    ~ColorTableScope() {
        if (table) ColorTable_Dispose(table);
    }
    VwColorTable table = nullptr;
};

// A host hook decides when there is one; otherwise a document without a port counts as invisible.
bool WindowIsInvisible(const Document& document) {
    if (auto test = Docio_ReaderHost().windowIsInvisible) return test(document);
    return document.Port() == nullptr;
}

double SettingOf(const SVSettingsMap& settings, int32_t id, double fallback) {
    const auto it = settings.find(id);
    return it == settings.end() ? fallback : it->second.doubleValue;
}

// Only the first page whose key has a non-negative second part is asked, the same pages ReadPages
// accepts. If it has no box, the root's own is used, and the result may be null.
const CSVXRect* BoundingBoxOf(const CSVXObject& root) {
    for (const auto& page : root.ChildrenOfTag(SVXObj::Page)) {
        if (page.first.second < 0) continue;
        if (const auto* box = page.second->FindPropertyAs<CSVXRect>(SVXProp::BoundingBox)) return box;
        break;
    }
    return root.FindPropertyAs<CSVXRect>(SVXProp::BoundingBox);
}

// Clears both identity flags even for a zero move, so callers that care about the flags test the
// distance first.
void TranslateBoth(SVXReadContext& context, double dx, double dy) {
    Transform_Translate(context.positionTransform, dx, dy);
    Transform_Translate(context.sizeTransform, dx, dy);
    context.positionIsIdentity = context.sizeIsIdentity = false;
}

// Rectangles that do not meet give a result whose bottom lies above its top or whose right lies
// left of its left, which IsEmpty recognises. Rectangles that merely touch count as empty too.
Rect Intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
    return r;
}

bool IsEmpty(const Rect& r) {
    return r.bottom <= r.top || r.right <= r.left;
}

// Where inserted objects go: the read transforms that carry them to the drop point or into the
// visible part of the drawing, scaled to its bond length. Answers the pixel rectangle placed.
Rect PlaceInsertedObjects(SVXReadContext& context, SVDrawing& drawing, const CSVXObject& root,
                          const SVSettingsMap& incoming, int flags, bool keepPosition) {
    Document& document = *drawing.GetDocument();
    const SVViewTransform& view = *drawing.View();
    const Rect area = document.GetDrawingAreaInWindow();
    // Points are vertical first. The middle of the visible area is the default target, and the
    // host's drop point replaces it when there is one.
    Point target{(area.top + area.bottom) / 2, (area.left + area.right) / 2};
    bool dropped = false;
    if (auto drop = Docio_ReaderHost().dropPoint) dropped = drop(target);

    const double drawingBond = drawing.Setting(SVXProp::BondLength).doubleValue;
    const auto bond = incoming.find(SVXProp::BondLength);
    // A missing, non-positive or equal bond length leaves the scale alone. With a drawing bond of
    // 360 and an incoming one of 720 the factor is 0.5. Flags of zero keep it out of the position
    // transform.
    if (bond != incoming.end() && bond->second.doubleValue > 0 && bond->second.doubleValue != drawingBond) {
        const double f = drawingBond / bond->second.doubleValue;
        if (flags != 0) {
            Transform_Scale(context.positionTransform, f);
            context.positionIsIdentity = false;
        }
        Transform_Scale(context.sizeTransform, f);
        context.sizeIsIdentity = false;
    }

    const CSVXRect* box = BoundingBoxOf(root);
    // Without a stored box this whole extent, at the origin, stands for the placed rectangle, so
    // the caller redraws the entire drawing.
    DRect placed{0.0, 0.0, drawing.Extent().bottom - drawing.Extent().top, drawing.Extent().right - drawing.Extent().left};
    Rect pixels;
    if (box && box->Values().size() == 4) {
        const auto v = box->Values();
        const DRect stored{v[0] * kStreamFixedToTwips, v[1] * kStreamFixedToTwips, v[2] * kStreamFixedToTwips, v[3] * kStreamFixedToTwips};
        Transform_MapRect(context.positionTransform, placed, stored);
        pixels = view.DocRectToPixels(placed);
        // When nothing was scaled or dropped and the stored box already shows in the window, the
        // objects stay where the file has them. Otherwise their centre moves to the origin first:
        // a box from 100 to 300 across moves by -200, and the next step then carries that centre
        // to the target.
        if (context.positionIsIdentity && !dropped && !IsEmpty(Intersection(pixels, area))) keepPosition = true;
        if (!keepPosition) TranslateBoth(context, -(placed.left + placed.right) / 2, -(placed.top + placed.bottom) / 2);
    }
    if (!keepPosition) {
        // A rectangle without size converts the target pixel to document coordinates; its left and
        // top are the point.
        const DRect point = view.PixelRectToDoc(Rect{target.v, target.h, target.v, target.h});
        TranslateBoth(context, point.left, point.top);
    }
    // The transform has changed since the first mapping, so the box is mapped again before it is
    // tested against the edges of the drawing.
    if (box && box->Values().size() == 4) {
        const auto v = box->Values();
        const DRect stored{v[0] * kStreamFixedToTwips, v[1] * kStreamFixedToTwips, v[2] * kStreamFixedToTwips, v[3] * kStreamFixedToTwips};
        Transform_MapRect(context.positionTransform, placed, stored);
    }
    if (!keepPosition) {
        const double width = drawing.Extent().right - drawing.Extent().left;
        const double height = drawing.Extent().bottom - drawing.Extent().top;
        // Pushes the box back inside the drawing. A left edge at -50 gives a move of 50; a right
        // edge at 10100 in a width of 10000 gives -100. The left and top edges are tested first,
        // so they win when both sides stick out.
        const double dx = placed.left < 0 ? -placed.left : placed.right > width ? width - placed.right : 0.0;
        const double dy = placed.top < 0 ? -placed.top : placed.bottom > height ? height - placed.bottom : 0.0;
        if (dx != 0.0 || dy != 0.0) {
            TranslateBoth(context, dx, dy);
            // The rectangle moves along with the transforms, since it is what the caller will
            // redraw.
            placed.left += dx, placed.right += dx, placed.top += dy, placed.bottom += dy;
        }
    }
    // Sizes start from the finished position transform and then take the label ratio on top, so
    // this copy must follow the last move.
    context.sizeTransform = context.positionTransform;
    context.sizeIsIdentity = context.positionIsIdentity;
    if (flags != kReadAdoptBondLength) {
        const double drawingLabel = drawing.Setting(SVXProp::LabelSize).doubleValue;
        const double incomingLabel = SettingOf(incoming, SVXProp::LabelSize, drawingLabel);
        const double incomingBond = SettingOf(incoming, SVXProp::BondLength, drawingBond);
        // The copied transform may already hold the bond factor, which the second form divides
        // out. With bonds 360 and 720, labels 10 and 20, and a factor of 0.5, g is 720 * 10 / (20
        // * 360) = 1, and the labels end at 0.5, the ratio 10 / 20. Settings missing from the
        // stream fall back to the drawing's own.
        const double g = keepPosition ? drawingLabel / incomingLabel
                                      : (incomingBond * drawingLabel) / (incomingLabel * drawingBond);
        // A label size or bond length of zero gives an infinite or undefined ratio; the size
        // transform then stays as copied.
        if (std::isfinite(g) && g > 0) {
            context.sizeIsIdentity = false;
            Transform_Scale(context.sizeTransform, g);
        }
    }
    return view.DocRectToPixels(placed);
}

// The value is cut to 16 bits before the range test. Anything outside the range falls back to full
// size and is not clamped: 50 gives 1000, not 100.
int16_t MagnificationOf(const CSVXObject& root) {
    if (!root.HasProperty(SVXProp::Magnification)) return kDefaultMagnification;
    const auto value = static_cast<int16_t>(root.GetPropertyValue(SVXProp::Magnification));
    return value < kMinMagnification || value > kMaxMagnification ? kDefaultMagnification : value;
}

// Used for opens only, where the file's settings replace those of the document outright.
// PlaceInsertedObjects works from the differences instead.
void ApplyOpenSettings(Document& document, SVDrawing& drawing, const DocumentSettingsFields& record,
                       int16_t magnification) {
    for (int i = 0; i < 4; ++i) document.Page().margins[i] = record.margins[i];
    document.MutableSettings() = record.settings;
    if (record.hasPrintRecord && Docio_ReaderHost().applyPrintRecord)
        Docio_ReaderHost().applyPrintRecord(document, record.printRecord);
    const double perPixel = App_TwipsPerPixel();
    // A magnification of 2000 at 15 twips a pixel gives a scale of 30, the reverse of what the
    // writer stores.
    const double scale = magnification * perPixel * 0.001;
    drawing.SetScale(scale != 0.0 ? scale : perPixel);
}

double Fixed(const CSVXObject& record, uint16_t tag) {
    return static_cast<int32_t>(record.GetPropertyValue(tag)) * kStreamFixedToTwips;
}

// A grid size of the stream in pixels: truncated to a whole number and kept to its low 16 bits.
int16_t ToGridPixels(double value) {
    // The test is written as a negation so that a NaN, which fails every comparison, also gives 0
    // and never reaches the integer cast. 7200.9 becomes 7200, while 70000 keeps only its low 16
    // bits, 4464.
    const double whole = std::trunc(value);
    if (!(std::fabs(whole) < 2147483648.0)) return 0;
    return static_cast<int16_t>(static_cast<int32_t>(whole));
}

// A templategrid child makes the document a grid of drawings, one for every cell.
void ReadTemplateGrid(Document& document, SVDrawing& drawing, const CSVXObject& root) {
    const auto grids = root.ChildrenOfTag(SVXObj::TemplateGrid);
    if (grids.empty()) return;
    // Only the first grid record is used; further ones are ignored.
    const CSVXObject& grid = *grids.begin()->second;
    const auto rows = static_cast<int16_t>(grid.GetPropertyValue(SVXProp::NumRows));
    const auto columns = static_cast<int16_t>(grid.GetPropertyValue(SVXProp::NumColumns));
    // Both limits matter: 100 rows by 11 columns passes the side test but has 1100 cells. The test
    // comes before the layout is touched, so a refused grid leaves it unchanged.
    if (rows < 0 || columns < 0 || rows > kMaxGridSide || columns > kMaxGridSide || rows * columns > kMaxGridCells)
        throw static_cast<OSErr>(paramErr);
    Document::TemplateGrid& layout = document.Template();
    layout.paneHeight = ToGridPixels(Fixed(grid, SVXProp::PaneHeight));
    layout.rows = rows;
    layout.columns = columns;
    layout.cellWidth = layout.cellHeight = ToGridPixels(kDefaultCellSize);
    // The extent is stored height first, as every point of the stream is.
    if (const auto* extent = grid.FindPropertyAs<CSVXPoint>(SVXProp::extent)) {
        layout.cellHeight = ToGridPixels(extent->Values()[0] * kStreamFixedToTwips);
        layout.cellWidth = ToGridPixels(extent->Values()[1] * kStreamFixedToTwips);
    }
    // Counting starts at 1 because the drawing being read serves as the first cell: 2 rows by 3
    // columns add five drawings. The document owns them, and each takes the extent of the first.
    for (int32_t i = 1; i < rows * columns; ++i) {
        auto cellDrawing = std::make_unique<SVDrawing>(&document, nullptr);
        cellDrawing->SetExtent(drawing.Extent());
        document.Drawings().push_back(std::move(cellDrawing));
    }
}

// An opened template grid sends each page to the next drawing of the document, and pages beyond
// the last drawing are not read. In every other case the index stays at 0 and all pages go into
// the drawing passed in.
void ReadPages(SVXReadContext& context, Document& document, SVDrawing* drawing, const CSVXObject& root) {
    int32_t i = 0;
    for (const auto& entry : root.ChildrenOfTag(SVXObj::Page)) {
        if (entry.first.second < 0) continue;
        if (i < 0 || i >= static_cast<int32_t>(document.Drawings().size())) break;
        if (!context.readIntoExisting && document.Template().paneHeight != 0)
            drawing = document.Drawings()[static_cast<size_t>(i++)].get();
        context.ReadPage(*entry.second, *drawing);
        // These passes run once for each page, after all its objects exist.
        Drawing_RecordBondCrossings(*drawing);
        Drawing_PlaceReadDoubleBonds(*drawing);
        drawing->FlushChanges();
    }
}

OSErr ReadStream(SVDrawing* drawing, int mode, int flags) {
    Document& document = *drawing->GetDocument();
    SVXReadResult& result = Docio_LastReadResult();
    // The result is shared between reads, so it is cleared first; otherwise the warnings after
    // this read could speak of an earlier one.
    result = SVXReadResult{};
    // An insert into an empty drawing of an invisible document is handled like an open: it takes
    // the file's settings, comment and template grid.
    const bool intoExisting = mode == kReadInsert && (drawing->CountObjects() > 0 || !WindowIsInvisible(document));
    const bool keepPosition = (flags & kReadKeepPositions) != 0;
    // The bit is taken out so that the later tests of flags against zero and against a single mode
    // still hold.
    flags &= ~kReadKeepPositions;

    const size_t maxObjects = Docio_ReaderHost().maxObjects;
    // The whole record tree is built before the document is changed. A host limit of zero means
    // the built-in one.
    const std::unique_ptr<CSVXObject> root =
        ReadInterchangeTree(ReadStorage(), maxObjects ? maxObjects : CSVXObject::kMaxReadObjects);
    PayloadStorage().SetSwap(ReadStorage().Swap());
    result.window.isZoomed = root->HasProperty(SVXProp::WindowIsZoomed);
    result.window.hasPosition = root->HasProperty(SVXProp::WindowPosition);
    result.magnification = MagnificationOf(*root);
    // The comment of an opened file becomes the document's; a paste keeps the comment of the
    // document it goes into.
    if (!intoExisting && root->HasProperty(SVXProp::Comment))
        document.SetComment(ReadStringProperty(*root, SVXProp::Comment, ReadStorage().Swap()));

    DocumentSettingsFields incoming;
    ColorTableScope colors;
    ReadDocumentProperties(flags != 0 ? &document : nullptr, *root, incoming, &colors.table);

    SVXReadContext context(&document, Document_ColorMapForRead(document, colors.table), ReadStorage().Swap());
    context.readIntoExisting = intoExisting;
    int32_t extentY = 0, extentX = 0;
    // The extent is stored height first. The result records it for every read, but the document
    // takes it over only on an open.
    if (PointProperty(*root, SVXProp::FixInPlaceExtent, ReadStorage().Swap(), extentY, extentX)) {
        result.hasFixInPlaceExtent = true;
        result.fixInPlaceExtent[0] = extentY * kStreamFixedToTwips;
        result.fixInPlaceExtent[1] = extentX * kStreamFixedToTwips;
        if (!intoExisting) document.SetFixInPlaceExtent(result.fixInPlaceExtent[0], result.fixInPlaceExtent[1]);
    }
    Rect placed;
    if (intoExisting) {
        // Reconciling comes before placement, because PlaceInsertedObjects measures the incoming
        // bond length and label size against the drawing's settings as they then stand. On the
        // other branch the grid has to be laid out before ReadPages looks for a drawing for each
        // page.
        Document_ReconcileSettings(document, incoming, ReadStringProperty(*root, SVXProp::Name, ReadStorage().Swap()),
                                   flags);
        placed = PlaceInsertedObjects(context, *drawing, *root, incoming.settings, flags, keepPosition);
    } else {
        ApplyOpenSettings(document, *drawing, incoming, result.magnification);
        ReadTemplateGrid(document, *drawing, *root);
        Document_ComputeExtent(&document);
    }
    ReadPages(context, document, drawing, *root);
    if (intoExisting) document.InvalidateRect(placed);
    return noErr;
}

// The read went on without the spectra whose records were damaged; the user is told so.
void WarnOfRefusedSpectra(const SVXReadResult& result) {
    if (result.refusedSpectra == 0) return;
    if (result.refusedSpectra == 1)
        Alert_Show(2, "Warning: A damaged spectrum was left out: " + result.spectrumProblem + ".");
    else
        Alert_Show(2, "Warning: " + std::to_string(result.refusedSpectra) +
                          " damaged spectra were left out; the first: " + result.spectrumProblem + ".");
}

void WarnOfDamagedOleItems(const SVXReadResult& result) {
    if (result.damagedOleItems == 0) return;
    Alert_Show(2, result.damagedOleItems == 1
                      ? std::string("Warning: An embedded object is damaged and cannot be opened; it is kept as its "
                                    "picture.")
                      : "Warning: " + std::to_string(result.damagedOleItems) +
                            " embedded objects are damaged and cannot be opened; they are kept as their pictures.");
}

} // namespace

// What a failed insert made goes again, so that no half-read structure stays behind that undo
// cannot take away: members before their containers, each leaving its container as it goes,
// with undo recording suspended (the objects are only removed).
namespace {

// Deletes the objects whose positions in the drawing lie in [from, to), members before their
// groups, the last first.
void RemoveObjectsBetween(SVDrawing& drawing, int32_t from, int32_t to) {
    // Pointers are collected first, because deleting changes the list being walked. Each is looked
    // up again before its turn, since an earlier deletion may have taken it along.
    std::vector<SVObject*> made, containers;
    int32_t index = 0;
    for (SVObject* object : drawing.Objects()) {
        if (index >= from && index < to) (object->Kind() == SVObjectKind::Group ? containers : made).push_back(object);
        ++index;
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (drawing.Contains(*it)) (*it)->Delete();
    for (auto it = containers.rbegin(); it != containers.rend(); ++it)
        if (drawing.Contains(*it)) (*it)->Delete();
}

} // namespace

// The start is the object count taken before the insert; with 3, the objects at positions 0, 1 and
// 2 stay.
void Drawing_RemoveObjectsSince(SVDrawing& drawing, int32_t startCount) {
    RemoveObjectsBetween(drawing, startCount, INT32_MAX);
}

void Drawing_RemoveObjectsBefore(SVDrawing& drawing, int32_t count) {
    RemoveObjectsBetween(drawing, 0, count);
}

ReadUndoSuspension::ReadUndoSuspension(Document& document) : document_(document) {
    document_.SuspendUndo();
}

ReadUndoSuspension::~ReadUndoSuspension() {
    document_.ResumeUndo();
}

// One result serves the whole program and lasts until the next read clears it, so callers must
// take what they need before reading again.
SVXReadResult& Docio_LastReadResult() {
    static SVXReadResult result;
    return result;
}

// Hooks left unset make the reader use its built-in behaviour.
SVXReaderHost& Docio_ReaderHost() {
    static SVXReaderHost host;
    return host;
}

OSErr Document_ReadSVXStream(SVDrawing* drawing, VwStream* stream, int mode, int flags) {
    if (!drawing || !stream || !drawing->GetDocument()) return paramErr;
    Document& document = *drawing->GetDocument();
    OSErr status = noErr;
    {
        // The inner block ends before any alert is shown, so by then the earlier stream, swap flag
        // and font map are back and undo records again. The removal of a failed insert still runs
        // while undo is suspended.
        ReadUndoSuspension suspension(document);
        ReadScope scope(stream);
        const int32_t startCount = drawing->CountObjects();
        // Every exception ends here as a status code, so none reaches the caller.
        try {
            status = ReadStream(drawing, mode, flags);
        } catch (OSErr raised) {
            status = raised;
        } catch (const std::bad_alloc&) {
            status = memFullErr;
        } catch (const CSVXObjectLimitError& limit) {
            status = Err_SetMessageText(std::string(limit.what()) + ".");
        } catch (...) {
            status = paramErr;
        }
        // Only a failed insert is taken back; after a failed open the objects read so far remain
        // in the drawing.
        if (status != noErr && mode == kReadInsert) Drawing_RemoveObjectsSince(*drawing, startCount);
    }
    if (status == noErr) WarnOfRefusedSpectra(Docio_LastReadResult());
    if (status == noErr) WarnOfDamagedOleItems(Docio_LastReadResult());
    // An insert stops here, so the lost-character warning and the stored window state belong to
    // opens alone.
    if (status != noErr || mode == kReadInsert) return status;
    if (auto lost = Docio_ReaderHost().fontMapLostCharacters; lost && lost())
        Alert_Show(2, kLostCharactersText);
    return ApplyWindowState(*drawing->GetDocument(), Docio_LastReadResult().window);
}

OSErr ApplyWindowState(Document& document, const SVXWindowState& state) {
    if (auto apply = Docio_ReaderHost().applyWindowState) return apply(document, state);
    return noErr;
}
