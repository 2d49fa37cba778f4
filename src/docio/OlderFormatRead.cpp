// Reading one stream of the older native format into a document's drawing: the stream is read
// whole first, then its settings are reconciled with the document, its objects placed (where they
// were stored, or centred on the paste point and scaled to the document's bond length) and made,
// and their colours, crossings and drawing order settled. A stream that cannot be read makes
// nothing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "docio/AtomQueryCodes.h"
#include "docio/DocumentReading.h"
#include "docio/OlderFormatReading.h"
#include "docio/OlderReadObjects.h"
#include "docio/PastePlacement.h"
#include "framework/portable/OlderFormatStream.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/ViewTransform.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/FontManager.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVSpline.h"
#include "app/ProgressWindow.h"
#include "document/selection/SelectionKinds.h"
#include "app/Messages.h"
#include "text/SVText.h"

namespace {

// The mask clears bits 5 and 6 (0x60) and keeps the other six, so a face of 0x61 comes through as
// 0x01.
constexpr uint8_t kLabelFaceKept = 0x9F; // the document's label face without its script bits

OSErr StepProgress(int32_t bytes, void*) {
    return Progress_Step(bytes);
}

// Versions are characters compared by their codes, so digits come before letters: a stream of
// version 'C' passes the test for '6', and one of version '9' fails the test for 'A'.
bool From(const OlderFormatStream& stream, char version) {
    return stream.version >= version;
}

// DPoint takes the vertical coordinate first, so p.v goes before p.h; exchanging them would still
// compile but mirror the drawing about its diagonal.
DPoint Mapped(const VwTransform& t, const Point& p) {
    DPoint out;
    return Transform_MapPoint(t, out, DPoint{double(p.v), double(p.h)});
}

// A rectangle with reversed edges is put in order, {10, 40, 4, 20} becoming {4, 20, 10, 40}, so
// that the comparisons in Placement can rely on top <= bottom and left <= right.
DRect Ordered(const DRect& r) {
    return DRect{std::min(r.top, r.bottom), std::min(r.left, r.right), std::max(r.top, r.bottom),
                 std::max(r.left, r.right)};
}

DRect MappedRect(const VwTransform& t, const DRect& r) {
    DRect out;
    return Ordered(Transform_MapRect(t, out, r));
}

// The header's settings as the record that is reconciled with the document, and the bond length
// and label style that the placement and the texts are scaled from.
struct OlderSettings {
    // Left as constructed for version '2', for which OlderFormat_Read skips the reconciliation.
    DocumentSettingsFields fields;
    // Zero or less means that no length is known: Placement then keeps the size and Texts leaves
    // its label factor at 1.
    double bondLength = 0.0;
    int16_t labelFont = 0; // as the stream numbers its fonts
    double labelSize = 0.0;
};

// The program's number of a stream font number, by the stream's font table (from 'F').
int16_t ProgramFont(const OlderFormatStream& stream, int16_t number) {
    // The first named entry with this number decides. A number that the table lacks, or lists
    // without a name, is returned unchanged below.
    for (const OlderFormatFont& font : stream.fonts)
        if (font.number == number && !font.name.empty()) return Font_GetFontNumber(font.name, number);
    return number;
}

OlderSettings SettingsOf(const OlderFormatStream& stream, const Document& document, double twips) {
    OlderSettings out;
    if (stream.version == '2') {
        // No header to speak of: the bond length is the stream's typical one, the label style
        // the document's.
        const double estimate = OlderFormat_EstimateBondLength(stream);
        // With the document's own length as the fallback, Placement finds two equal lengths and
        // does not scale.
        out.bondLength = estimate > 0 ? estimate : document.Setting(SVSettingId::BondLength).doubleValue;
        out.labelFont = static_cast<int16_t>(document.Setting(SVSettingId::LabelFont).intValue);
        out.labelSize = document.Setting(SVSettingId::LabelSize).doubleValue;
        return out;
    }
    const OlderFormatHeader& h = stream.header;
    // Before 'I' the header's sizes are multiplied by the whole part of twips: at 20.5 a label
    // size of 10 becomes 200, while from 'I' on it stays 10.
    const double sizeScale = From(stream, 'I') ? 1.0 : std::trunc(twips);
    SVSettingsMap& m = out.fields.settings;
    m[SVSettingId::LabelFont] = SVSettingValue::FromInt(ProgramFont(stream, h.labelFont));
    m[SVSettingId::LabelSize] = SVSettingValue::FromDouble(h.labelSize * sizeScale);
    m[SVSettingId::CaptionFont] = SVSettingValue::FromInt(ProgramFont(stream, h.captionFont));
    m[SVSettingId::CaptionSize] = SVSettingValue::FromDouble(h.captionSize * sizeScale);
    m[SVSettingId::ChainAngle] = SVSettingValue::FromInt(h.chainAngle);
    // The spacing is stored in hundredths: 12 becomes 0.12.
    m[SVSettingId::BondSpacing] = SVSettingValue::FromDouble(h.bondSpacing * 0.01);
    m[SVSettingId::MarginWidth] = SVSettingValue::FromDouble(h.marginWidth);
    m[SVSettingId::BondLength] = SVSettingValue::FromDouble(h.bondLength);
    m[SVSettingId::BoldWidth] = SVSettingValue::FromDouble(h.boldWidth);
    m[SVSettingId::LineWidth] = SVSettingValue::FromDouble(h.lineWidth);
    m[SVSettingId::CaptionJustification] =
        SVSettingValue::FromInt(static_cast<int8_t>(h.captionJustification));
    m[DocioSettingId::FractionalWidths] = SVSettingValue::FromBool(h.fractionalWidths != 0);
    m[SVSettingId::LabelFace] = SVSettingValue::FromInt(h.labelFace);
    m[SVSettingId::CaptionFace] = SVSettingValue::FromInt(h.captionFace);
    // Without a stored hash spacing the document's own value goes into the record, so the
    // reconciliation meets no difference there.
    m[SVSettingId::HashSpacing] = h.hasHashSpacing ? SVSettingValue::FromDouble(h.hashSpacing)
                                                   : document.Setting(SVSettingId::HashSpacing);
    if (h.hasColors) {
        out.fields.background = h.background;
        out.fields.foreground = h.foreground;
    }
    out.bondLength = h.bondLength;
    // Kept as stored, without ProgramFont, because Runs compares it with the stored font numbers
    // of the runs.
    out.labelFont = h.labelFont;
    // Scaled like the LabelSize setting above, so that Texts can divide the document's label size
    // by it.
    out.labelSize = h.labelSize * sizeScale;
    return out;
}

// Where the stream's objects go: centred on their own frame, scaled to the document's bond
// length, then to the frame's centre again (the stored placements) or the paste point, and moved
// back inside the drawing area when they would leave it. placed is the frame as it lands.
VwTransform Placement(Document& document, const DRect& frame, double bondLength, int placement,
                      DRect& placed) {
    const DPoint centre{(frame.top + frame.bottom) / 2, (frame.left + frame.right) / 2};
    VwTransform t;
    // The centre goes to the origin first so that the scale leaves it there; scaling before this
    // move would also shift the frame.
    Transform_Translate(t, -centre.x, -centre.y);
    // A stream bond length of 600 in a document with 900 gives a scale of 1.5.
    const double documentBond = document.Setting(SVSettingId::BondLength).doubleValue;
    // A stream without a bond length keeps its size.
    if (bondLength > 0 && documentBond > 0 && bondLength != documentBond)
        Transform_Scale(t, documentBond / bondLength);
    // Both stored placements keep the frame's centre where it was; any other value goes to the
    // paste point.
    const bool stored = placement == kOlderPlaceAsStored || placement == kOlderPlaceAsStoredWhole;
    const DPoint target = stored ? centre : Document_GetPasteCenter(document);
    Transform_Translate(t, target.x, target.y);
    placed = MappedRect(t, frame);
    const DRect& area = document.DrawingArea();
    if (area.right > area.left && area.bottom > area.top) {
        // The two tests on an axis exclude each other, so it gets at most one move. In an area
        // from 0 to 1000, a frame from 900 to 1200 moves by -200. One that is past both edges
        // fails this test and is aligned with the left edge.
        if (placed.left >= area.left && placed.right > area.right)
            Transform_Translate(t, area.right - placed.right, 0);
        if (placed.left < area.left) Transform_Translate(t, area.left - placed.left, 0);
        if (placed.top >= area.top && placed.bottom > area.bottom)
            Transform_Translate(t, 0, area.bottom - placed.bottom);
        if (placed.top < area.top) Transform_Translate(t, 0, area.top - placed.top);
    }
    return t;
}

// Position i of the result is entry i of the palette, so the indices that OlderFormat_MergeColors
// gives can be used as palette entries. Without a port or palette the list is empty.
std::vector<RGBColor> PaletteColors(const Document& document) {
    std::vector<RGBColor> colors;
    VwPort* port = document.Port();
    if (!port || !port->palette) return colors;
    colors.resize(static_cast<size_t>(Palette_GetCount(port->palette)));
    for (size_t i = 0; i < colors.size(); ++i)
        Palette_GetEntry(port->palette, static_cast<int32_t>(i), colors[i]);
    return colors;
}

// The objects of one stream made in a drawing; every step throws its status.
class OlderBuilder {
public:
    // The document, drawing, stream and settings are held by reference and must outlive the
    // builder; the placement is copied. The palette count is taken here, before Colors may add
    // entries.
    OlderBuilder(Document& document, SVDrawing& drawing, const OlderFormatStream& stream,
                 const OlderSettings& settings, const VwTransform& placement)
        : document_(document), drawing_(drawing), s_(stream), settings_(settings), t_(placement),
          groups_(drawing), palette_(Older_PaletteCount(document)) {}

    void Build();

private:
    // Turns a null result into a thrown memFullErr, which OlderFormat_Read catches to remove what
    // was made so far.
    template <typename Object> Object* Made(Object* object) {
        if (!object) throw static_cast<OSErr>(memFullErr);
        return object;
    }
    // The colour is only noted here, because Colors must know every index in use before it can
    // extend the palette. A null object stands for a text run, whose colour counts as used but is
    // set by Older_RecolorRuns.
    void Colored(SVObject* object, int16_t color) { colored_.emplace_back(object, color); }
    void Pictures();
    void Graphics();
    void Curves();
    void Atoms();
    void Bonds();
    void CrossExistingBonds();
    void Labels();
    void Texts();
    void Text(const OlderFormatText& record);
    // The stored runs, or none for a text stored without runs.
    std::vector<TextStyleRun> Runs(const OlderFormatText& record, bool label, size_t length) const;
    std::vector<TextStyleRun> DefaultRuns(bool label) const;
    void Colors();

    Document& document_;
    SVDrawing& drawing_;
    const OlderFormatStream& s_;
    const OlderSettings& settings_;
    VwTransform t_;
    OlderGroups groups_;
    // Depths are noted and applied from version 'C' on; for older streams Bonds orders the
    // crossing bonds from the stored pairs instead.
    OlderDrawingOrder order_;
    int32_t palette_;
    // The number of bonds in the drawing before this stream's, by which CrossExistingBonds tells
    // the two apart.
    int32_t existingBonds_ = 0;
    // Index i belongs to record i of the stream's atoms; bonds, labels and texts find their atoms
    // by that index.
    std::vector<SVAtom*> atoms_;
    // Index i belongs to record i of the stream's bonds, as the stored crossings number them.
    std::vector<SVBond*> bonds_;
    std::vector<std::pair<SVObject*, int16_t>> colored_;
    std::vector<SVText*> texts_;
    std::set<SVText*> defaulted_; // texts in the document's style: their runs are not scaled
};

void OlderBuilder::Pictures() {
    for (const OlderFormatPicture& record : s_.pictures) {
        SVPictDesc* picture = Made(Drawing_CreatePictDesc(&drawing_, -1));
        const DRect frame = MappedRect(t_, record.frame);
        groups_.Join(picture, record.group);
        if (From(s_, 'C')) order_.Note(picture, record.z);
        picture->SetFrame(frame);
        // From here bits must end up in one place: with the picture through SetPicture, or in
        // Picture_Dispose.
        auto* bits = new (std::nothrow) VwPict;
        if (!bits) throw static_cast<OSErr>(memFullErr);
        // Without a view there is no pixel scale, and the bits are given an empty rectangle.
        const Rect pixels = drawing_.View() ? View_DocRectToPixels(*drawing_.View(), frame) : Rect{};
        // Bits that make no metafile leave the picture empty.
        if (Picture_SetBits(bits, record.data, pixels) == noErr && bits->metafile)
            picture->SetPicture(bits);
        else
            Picture_Dispose(bits);
    }
}

void OlderBuilder::Graphics() {
    for (const OlderFormatGraphic& record : s_.graphics) {
        // A kind this program has no graphic for is left out.
        SVArrow* graphic = Drawing_CreateGraphic(&drawing_, record.kind, -1);
        if (!graphic) continue;
        graphic->SetPoints(Mapped(t_, record.first), Mapped(t_, record.second));
        groups_.Join(graphic, record.group);
        if (From(s_, 'C')) order_.Note(graphic, record.z);
        Colored(graphic, record.color);
    }
}

void OlderBuilder::Curves() {
    for (const OlderFormatCurve& record : s_.curves) {
        // Tested before the object is made, so that a curve without points leaves no empty spline
        // in the drawing.
        if (record.points.empty()) continue;
        SVSpline* curve = Made(Drawing_CreateSpline(&drawing_, -1));
        std::vector<DPoint> points;
        for (const Point& p : record.points)
            points.push_back(Mapped(t_, p));
        curve->style = static_cast<uint16_t>(record.kind);
        curve->SetPoints(points);
        groups_.Join(curve, record.group);
        if (From(s_, 'C')) order_.Note(curve, record.z);
        Colored(curve, record.color);
    }
}

void OlderBuilder::Atoms() {
    for (const OlderFormatAtom& record : s_.atoms) {
        SVAtom* atom = Made(drawing_.CreateAtom(Mapped(t_, record.position), nullptr, -1));
        // Each record adds one atom or throws, which keeps atoms_ in step with the stream's
        // indices.
        atoms_.push_back(atom);
        if (record.hasQuery) {
            OldQueryBytes query;
            // Byte 0 of the stored query is skipped: byte 1 becomes codes[0], byte 2 codes[1], and
            // so on.
            std::copy(record.query.begin() + 1, record.query.end(), query.codes.begin());
            SetOldQueryBytes(*atom, query);
        }
        if (From(s_, 'C')) order_.Note(atom, record.z);
        Colored(atom, record.color);
    }
}

void OlderBuilder::Bonds() {
    // Must be counted before the first bond is made, or new bonds would be taken for existing
    // ones.
    existingBonds_ = static_cast<int32_t>(drawing_.KindList(SVObjectKind::Bond).size());
    // The counter stays raised until this method returns, so it covers the making of the bonds as
    // well as CrossExistingBonds.
    ScopedCounter crossing(Objects_CrossingRefreshSuspension());
    for (const OlderFormatBond& record : s_.bonds) {
        SVBond* bond =
            Made(drawing_.CreateBond(atoms_[size_t(record.atom1)], atoms_[size_t(record.atom2)],
                                     static_cast<int8_t>(record.order), static_cast<int8_t>(record.type),
                                     static_cast<int8_t>(record.end1), static_cast<int8_t>(record.end2), -1));
        bonds_.push_back(bond);
        if (record.hasQuery) {
            bond->topology = static_cast<int8_t>(record.query1);
            bond->reactionParticipation = static_cast<int8_t>(record.query2);
        }
        if (From(s_, 'C')) order_.Note(bond, record.z);
        Colored(bond, record.color);
    }
    // The structures are complete now: each joins the group its atoms name.
    for (size_t i = 0; i < atoms_.size(); ++i)
        groups_.Join(atoms_[i], s_.atoms[i].group);
    // Streams before 'C' have no depths to apply, so the crossing pairs decide which bond lies in
    // front. A stored pair (2, 0) puts bonds_[2] first as the upper one; a pair with an index
    // outside bonds_ is dropped.
    if (!From(s_, 'C')) {
        std::vector<std::pair<SVBond*, SVBond*>> pairs;
        for (const auto& [upper, lower] : s_.crossings)
            if (upper >= 0 && lower >= 0 && size_t(upper) < bonds_.size() && size_t(lower) < bonds_.size())
                pairs.emplace_back(bonds_[size_t(upper)], bonds_[size_t(lower)]);
        Older_OrderCrossingBonds(pairs);
    }
    CrossExistingBonds();
}

// The bonds the drawing had before cross the new ones where they meet.
void OlderBuilder::CrossExistingBonds() {
    if (existingBonds_ == 0 || bonds_.empty()) return;
    std::set<SVBond*> fresh(bonds_.begin(), bonds_.end());
    // The grid call gets a copy, so fresh stays complete for the membership test below whatever
    // becomes of the set passed.
    std::set<SVBond*> renew = fresh;
    drawing_.RefreshCrossingGrid(renew, 0);
    const auto& list = drawing_.KindList(SVObjectKind::Bond);
    // Relies on new bonds being added at the end of the list: with 3 bonds before and 2 made,
    // entries 0 to 2 are copied. The copy also keeps the loop independent of the list itself.
    const std::vector<SVObject*> existing(list.begin(), list.begin() + existingBonds_);
    for (SVObject* object : existing) {
        auto* bond = static_cast<SVBond*>(object);
        const std::unique_ptr<std::set<SVBond*>> crossed = drawing_.FindBondCrossings(bond);
        // A crossing between two earlier bonds is passed over; only pairs with a new bond are
        // added here.
        for (SVBond* other : *crossed)
            if (fresh.count(other)) bond->AddCrossingIfIntersects(other);
    }
}

void OlderBuilder::Labels() {
    for (const OlderFormatLabel& record : s_.labels) {
        SVAtom* atom = atoms_[size_t(record.atom)];
        if (!record.characters.empty()) {
            // An atom that already has a label keeps the object and gets new characters, so of two
            // records for one atom the later text stays.
            SVAtomLabel* label = atom->Label() ? atom->Label() : Made(atom->CreateLabel(nullptr));
            label->SetText(record.characters);
        }
        // Set for a record without characters too, which makes no label.
        atom->nodeType = record.kind;
    }
}

// The stored runs in document units and the program's font numbers, each starting inside the
// text.
std::vector<TextStyleRun> OlderBuilder::Runs(const OlderFormatText& record, bool label, size_t length) const {
    const double twips = App_TwipsPerPixel();
    const TextStyleRun style = DefaultRuns(label).front();
    std::vector<TextStyleRun> runs;
    for (const OlderFormatRun& stored : record.runs) {
        TextStyleRun run{stored.start, stored.font, double(stored.size), stored.face, stored.color};
        // In such streams the two fields hold each other's values, the face in the high byte of
        // the size: a stored size of 0x0100 with face 12 is read as face 1, size 12.
        if (s_.sizeAndFaceExchanged) {
            run.face = static_cast<uint8_t>(static_cast<uint16_t>(stored.size) >> 8);
            run.size = stored.face;
        }
        // From 'I' on sizes are already in document units; before that, 12 at 20 twips to a pixel
        // becomes 240.
        if (!From(s_, 'I')) run.size *= twips;
        // A label run in the stream's label font follows the document's label font and adds its
        // face bits to its own: 0x20 with a document face of 0x01 gives 0x21. Runs in other fonts
        // keep their font by name.
        if (label && stored.font == settings_.labelFont) {
            run.font = style.font;
            run.face |=
                static_cast<uint8_t>(drawing_.Setting(SVSettingId::LabelFace).intValue & kLabelFaceKept);
        } else {
            run.font = ProgramFont(s_, stored.font);
        }
        // Written as a negation so that a NaN size is caught as well. The replacement is in
        // document units, so this has to come after the multiplication by twips.
        if (!(run.size > 0) || !std::isfinite(run.size)) run.size = style.size;
        runs.push_back(run);
    }
    // A stable sort keeps runs with the same start in their stored order.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    // Sorted runs let those beyond the text be dropped from the end: starts 0, 3, 5 and 9 in a
    // text of 5 characters leave 0 and 3. One run is kept whatever its start, so that a stored
    // style is not lost.
    while (runs.size() >= 2 && (runs.back().start < 0 || size_t(runs.back().start) >= length))
        runs.pop_back();
    // The first character needs a style, so the first run begins at 0 even if it was stored with a
    // later start.
    if (!runs.empty()) runs.front().start = 0;
    return runs;
}

// One run in the document's label or caption style.
std::vector<TextStyleRun> OlderBuilder::DefaultRuns(bool label) const {
    const auto setting = [&](int32_t labelId, int32_t captionId) {
        return drawing_.Setting(label ? labelId : captionId);
    };
    // Exactly one run is returned, which Runs relies on when it takes front(). Its colour 3 is
    // also the one Colors falls back to.
    return {TextStyleRun{
        0, static_cast<int16_t>(setting(SVSettingId::LabelFont, SVSettingId::CaptionFont).intValue),
        setting(SVSettingId::LabelSize, SVSettingId::CaptionSize).doubleValue,
        static_cast<uint8_t>(setting(SVSettingId::LabelFace, SVSettingId::CaptionFace).intValue), 3}};
}

void OlderBuilder::Text(const OlderFormatText& record) {
    // A negative atom index marks a free caption, which gets a text object of its own.
    const bool label = record.atom >= 0;
    SVText* text = nullptr;
    if (label) {
        // A label taken from its atom by the conversion of the older labels has no record left.
        SVAtom* atom = atoms_[size_t(record.atom)];
        // The label's characters were set by Labels, so its record brings only style and position
        // here. The cast gives null for a label object that is not an SVText.
        text = atom->Label() ? dynamic_cast<SVText*>(atom->Label()->Object()) : nullptr;
        if (!text) return;
    } else {
        text = Made(Drawing_CreateText(&drawing_, nullptr, -1));
        text->SetText(record.characters);
        groups_.Join(text, record.group);
    }
    const double twips = App_TwipsPerPixel();
    std::vector<TextStyleRun> runs = Runs(record, label, text->Characters().size());
    // Texts without stored runs are remembered, because Texts has to give them the document's
    // style again after scaling.
    if (runs.empty()) {
        runs = DefaultRuns(label);
        defaulted_.insert(text);
    }
    // Registers the run colours as used, so that Colors finds or adds them in the palette.
    for (const TextStyleRun& run : runs)
        Colored(nullptr, run.color);
    text->SetStyleRuns(runs);
    text->SetPositionNoUndo(Mapped(t_, record.anchor));
    text->SetJustificationSetting(static_cast<int8_t>(record.justification));
    if (From(s_, 'C')) order_.Note(text, record.z);
    // Rotation exists from '6' and wrap width from '9'; for older streams both are set to 0
    // whatever the record holds.
    text->SetRotation(From(s_, '6') ? record.rotation : int16_t(0));
    text->SetWrapWidth(From(s_, '9') ? record.wrapWidth * twips : 0.0);
    if (From(s_, 'A')) {
        double height = record.lineHeight;
        // Values below 2 pass unscaled in all versions; before 'I', 12 at 20 twips to a pixel
        // becomes 240.
        if (!From(s_, 'I') && height >= 2) height *= twips;
        text->SetSetting(label ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight,
                         SVSettingValue::FromDouble(height));
    }
    if (record.hasBounds) {
        const Rect& b = record.bounds;
        text->FrameBox() =
            MappedRect(t_, DRect{double(b.top), double(b.left), double(b.bottom), double(b.right)});
        // The length is capped before it is narrowed to 16 bits.
        const auto length = static_cast<int16_t>(std::min<size_t>(text->Characters().size(), kTextMaxLength));
        std::vector<int16_t> starts;
        // A start equal to the length is still accepted: with 10 characters, 0, 6 and 10 stay and
        // 14 goes.
        for (int16_t start : record.lineStarts)
            if (start >= 0 && start <= length) starts.push_back(start);
        std::sort(starts.begin(), starts.end());
        LineStarts_Normalize(starts);
        // With no usable start the text keeps the line starts it has.
        if (!starts.empty()) text->SetLineStarts(starts);
    }
    texts_.push_back(text);
}

void OlderBuilder::Texts() {
    // The factor between the stream's and the document's label sizes at the same bond length.
    double f = 1.0;
    const double documentBond = drawing_.Setting(SVSettingId::BondLength).doubleValue;
    const double documentLabel = drawing_.Setting(SVSettingId::LabelSize).doubleValue;
    if (settings_.labelSize > 0 && documentBond > 0 && settings_.bondLength > 0) {
        // Combined with the scale in t_, this brings the stream's label size to the document's.
        // With bond lengths 600 and 900 and a label size of 200 in both, t_ scales by 1.5 and g is
        // 600 * 200 / (200 * 900), about 0.667, so labels stay at 200.
        const double g = settings_.bondLength * documentLabel / (settings_.labelSize * documentBond);
        if (std::isfinite(g) && g > 0) f = g;
    }
    // Labels take the placement and the factor, captions the placement alone.
    VwTransform labels = t_;
    Transform_Scale(labels, f);
    for (const OlderFormatText& record : s_.texts)
        Text(record);
    for (SVText* text : texts_) {
        text->ConvertCharacterSet(0);
        if (text->IsLabel())
            text->ScaleBy(labels, &t_);
        else
            text->ScaleBy(t_, nullptr);
        // ScaleBy has just scaled the runs, so the document's style is set afresh at its own size.
        if (defaulted_.count(text)) text->SetStyleRuns(DefaultRuns(text->IsLabel()));
        text->Invalidate();
    }
}

// The stream's colour indices as palette entries: with a palette, the colours of the stream's
// table that the new objects use are found among the palette's entries or added to them; without
// one, or for an index naming no colour of the table, the default colour 3.
void OlderBuilder::Colors() {
    const size_t table = std::min(s_.colors.size(), kOlderFormatMaxColors);
    std::vector<int16_t> remap;
    // If either is missing, remap stays empty and every colour becomes 3.
    if (palette_ != 0 && table > 0) {
        std::vector<bool> used(table, false);
        // Only colours in use are marked, so unused entries of the stream's table do not enlarge
        // the palette.
        for (const auto& [object, color] : colored_)
            if (int32_t entry = OlderFormat_ColorEntry(color, table); entry >= 0) used[size_t(entry)] = true;
        std::vector<RGBColor> added;
        remap = OlderFormat_MergeColors(PaletteColors(document_), s_.colors, used, added);
        if (!added.empty()) {
            VwPalette* palette = document_.Port()->palette;
            // Taken before the resize, since the new colours start at the old count: with 10
            // entries and 2 added they become entries 10 and 11.
            const int32_t before = Palette_GetCount(palette);
            Palette_Resize(palette, before + static_cast<int32_t>(added.size()));
            for (size_t i = 0; i < added.size(); ++i)
                Palette_SetEntry(palette, before + static_cast<int32_t>(i), added[i]);
        }
    }
    const auto mapped = [&](int16_t color) -> int16_t {
        const int32_t entry = remap.empty() ? -1 : OlderFormat_ColorEntry(color, table);
        return entry >= 0 && remap[size_t(entry)] >= 0 ? remap[size_t(entry)] : int16_t(3);
    };
    for (const auto& [object, color] : colored_)
        if (object) object->SetColor(mapped(color));
    // Run colours live inside the texts and need the same mapping as the objects above.
    Older_RecolorRuns(texts_, mapped);
}

// The order matters: bonds need the atoms, label texts need the characters set by Labels, and
// Colors needs the indices noted by all the steps before it.
void OlderBuilder::Build() {
    const int32_t first = drawing_.CountObjects();
    Pictures();
    Graphics();
    Curves();
    Atoms();
    Bonds();
    Labels();
    // The selection covers the objects made since first, so labels already in the drawing are not
    // converted. This comes before Texts, which skips a label that the conversion took from its
    // atom.
    if (!From(s_, 'D')) {
        SvSetSelection made(&drawing_, first, drawing_.CountObjects());
        OlderDocument_ConvertLabels(made);
    }
    Texts();
    Colors();
    if (From(s_, 'C')) order_.Apply();
    Drawing_PlaceReadDoubleBonds(drawing_);
    std::vector<std::pair<SVBond*, SVBond*>> pairs;
    for (const auto& [upper, lower] : s_.crossings)
        if (upper >= 0 && lower >= 0 && size_t(upper) < bonds_.size() && size_t(lower) < bonds_.size())
            pairs.emplace_back(bonds_[size_t(upper)], bonds_[size_t(lower)]);
    // Done for all versions and after the drawing order is settled, unlike the ordering in Bonds,
    // which serves streams before 'C'.
    Older_RecordCrossings(pairs);
}

} // namespace

OSErr OlderFormat_Read(Document* document, VwStream* stream, int placement, const std::string& sourceName,
                       int settingsMode) {
    if (!document || !stream || !document->CurrentDrawing()) return paramErr;
    SVDrawing& drawing = *document->CurrentDrawing();
    OlderFormatStream read;
    OSErr status = noErr;
    try {
        // The scope ties the shared storage to this stream only for the reading; it ends before
        // the document is changed.
        NativeStreamScope scope(NativeStorage(), stream);
        status = OlderFormat_ReadStream(NativeStorage(), read, StepProgress, nullptr);
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    }
    // This status is returned without an alert, while other read failures show one.
    if (status == kOlderFormatUnknownVersion) return status;
    if (status != noErr) {
        Err_Alert(kAlertStop, status, &drawing);
        return status;
    }

    const double twips = App_TwipsPerPixel();
    const OlderSettings settings = SettingsOf(read, *document, twips);
    // Comes before Placement, which scales to the document's bond length as it stands after the
    // reconciliation.
    if (read.version != '2') Document_ReconcileSettings(*document, settings.fields, sourceName, settingsMode);
    const Rect& f = read.header.frame;
    // The header's frame is brought to document units: a right edge of 100 at 20 twips to a pixel
    // becomes 2000.
    const DRect frame{f.top * twips, f.left * twips, f.bottom * twips, f.right * twips};
    DRect placed;
    const VwTransform t = Placement(*document, frame, settings.bondLength, placement, placed);

    ReadUndoSuspension suspension(*document);
    // Marks where the new objects begin, so that a failed build can be undone by removing those
    // after it.
    const int32_t first = drawing.CountObjects();
    try {
        OlderBuilder(*document, drawing, read, settings, t).Build();
    } catch (OSErr raised) {
        status = raised;
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    }
    if (status != noErr) {
        Drawing_RemoveObjectsSince(drawing, first);
        Err_Alert(kAlertStop, status, &drawing);
        return status;
    }
    if (drawing.View()) document->InvalidateRect(drawing.View()->DocRectToPixels(placed));
    return noErr;
}

OSErr OlderFormat_ReadBlock(Document* document, const void* data, uint32_t length, int placement,
                            const std::string& sourceName, int settingsMode) {
    // A null pointer is accepted with length 0, which is then read as an empty stream.
    if (!data && length != 0) return paramErr;
    VwInStreamPtr stream(data, length);
    return OlderFormat_Read(document, &stream, placement, sourceName, settingsMode);
}
