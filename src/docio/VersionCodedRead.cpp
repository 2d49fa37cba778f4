// Opening a version-coded document, the native documents of the earliest versions: the stream is
// read whole first, then each drawing section is made into a drawing of the document (a template
// grid into several), and the pictures, colours, settings and fonts are brought in. A document
// that cannot be read makes nothing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "docio/AtomQueryCodes.h"
#include "docio/DocumentProperties.h"
#include "docio/DocumentReading.h"
#include "docio/OlderFormatReading.h"
#include "docio/OlderReadObjects.h"
#include "framework/portable/OlderFormatStream.h"
#include "docio/portable/VersionCodedStream.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/Alert.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/FileSpec.h"
#include "framework/PictureForms.h"
#include "framework/ResourceStrings.h"
#include "graphics/ArrowFactory.h"
#include "graphics/SVArrow.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVSpline.h"
#include "app/ProgressWindow.h"
#include "document/selection/SelectionKinds.h"
#include "settings/portable/StyleSheetNative.h"
#include "text/SVText.h"

namespace {

constexpr int16_t kMsgPreparing = 5; // "Preparing to use "^0"..."
constexpr int16_t kVersionMsgOpening = 24;  // "Opening "^0"..."
constexpr int16_t kMsgConverting20 = 57;
constexpr int16_t kMsgConverting21 = 58;
constexpr int16_t kMsgConvertingBeta = 59;
constexpr int16_t kMsgLostCharacters = 524;
constexpr int32_t kChargeMarkCode = 46;
// Distance put between a graphic's two points when the stream stores them as the same point.
constexpr double kSplitDistance = 240.0;
// As 20 stands for the screen scale itself, the range runs from a tenth of it to ten times it.
constexpr int16_t kVersionMinMagnification = 2, kVersionMaxMagnification = 200; // twentieths of the screen scale
constexpr OSErr kCharacterMissing = -232;
constexpr int16_t kCautionAlert = 2;
// Lengths in bytes of the two forms of the window state, which ReadSettings skips.
constexpr uint32_t kLongWindowState = 16, kShortWindowState = 8;

// Versions compare as plain numbers, so the tests here rely on digits coming before capitals and
// capitals before small letters.
bool From(const VersionCodedDocument& document, char second) {
    return document.version >= VersionCode(second);
}

// The scale of the coordinates of the versions that stored them in pixels of their own.
double CoordinateScale(int16_t version, double twips) {
    // At 20 twips to the pixel a stored 100 becomes 100 before '3' and 80 before 'A'; from 'A' on
    // the stored number is used as it is.
    if (version < VersionCode('3')) return 0.05 * twips;
    if (version < VersionCode('A')) return 0.04 * twips;
    return 1.0;
}

// DPoint takes the vertical value first, as the braces here and in ChargeMarks rely on.
DPoint PointOf(const Point& p, double scale = 1.0) {
    return DPoint{p.v * scale, p.h * scale};
}

std::string ProgressText(const Document& document, int16_t version, bool preparingTemplate) {
    const std::string name = document.FileSpec() ? document.FileSpec()->GetFileName() : std::string();
    std::string text;
    if (preparingTemplate) return Rsrc_GetString(text, kMsgPreparing, name);
    switch (version) {
    case VersionCode('J'):
        return Rsrc_GetString(text, kMsgConverting20, name);
    case VersionCode('Q'):
        return Rsrc_GetString(text, kMsgConverting21, name);
    case VersionCode('Y'):
    case VersionCode('a'):
        return Rsrc_GetString(text, kVersionMsgOpening, name);
    default: {
        // The version number is its two characters packed together, the first in the high byte.
        const std::string code{static_cast<char>(version >> 8), static_cast<char>(version & 0xFF)};
        return Rsrc_GetString(text, kMsgConvertingBeta, name, code);
    }
    }
}

// The objects of one drawing section made in a drawing; every step throws its status.
class SectionBuilder {
public:
    // The document and section are kept by reference, so both must outlive the builder, which is
    // still used for pictures, order and colours long after Build.
    SectionBuilder(SVDrawing& drawing, const VersionCodedDocument& document,
                   const VersionCodedDrawing& section)
        : drawing_(drawing), doc_(document), d_(section), v_(document.version), groups_(drawing),
          twips_(App_TwipsPerPixel()) {}

    void Build();
    void Pictures();
    // The stream colour of each coloured object and text run, mapped at the end.
    void ApplyColors(const std::vector<int16_t>& map);
    void ApplyOrder();

private:
    // Turns a failed creation into a thrown status. The cast matters: a catch clause makes no
    // integer conversion, and ReadVersionCodedDocument catches exactly OSErr.
    template <typename Object> Object* Made(Object* object) {
        if (!object) throw static_cast<OSErr>(memFullErr);
        return object;
    }
    void Atoms();
    void Bonds();
    void ChargeMarks();
    void RemoveLoneAtoms();
    void Graphics();
    void Curves();
    void Texts();
    void Text(const VersionCodedText& record);
    std::vector<TextStyleRun> Runs(const VersionCodedText& record, bool label, size_t length) const;
    void DeleteEmptyCaptions();

    SVDrawing& drawing_;
    const VersionCodedDocument& doc_;
    const VersionCodedDrawing& d_;
    int16_t v_;
    OlderGroups groups_;
    double twips_;
    // Entry i of these lists belongs to record i of the section, because colours, crossings and
    // drawing order name objects by index. A record that makes no object, or whose object is
    // deleted, therefore leaves a null in its place. The captions count only the texts that are
    // not labels.
    std::vector<SVAtom*> atoms_;
    std::vector<SVBond*> bonds_;
    std::vector<SVObject*> graphics_, curves_, captions_, pictures_;
    // Labels and captions together, for recolouring their runs. Nothing looks this list up by
    // index, so deleted texts are erased from it and not nulled.
    std::vector<SVText*> texts_;
    std::vector<std::pair<SVObject*, SVObject*>> split_; // the two brackets of a pair
};

void SectionBuilder::Atoms() {
    const double scale = CoordinateScale(v_, twips_);
    for (const VersionCodedAtom& record : d_.atoms) {
        SVAtom* atom = Made(drawing_.CreateAtom(PointOf(record.position, scale), nullptr, -1));
        atom->ResetValues();
        atom->nodeType = record.nodeType;
        if (record.hasQuery) {
            OldQueryBytes query;
            query.isotopeMark = record.isotopeCode;
            query.codes = record.codes;
            SetOldQueryBytes(*atom, query);
        }
        // Without a label only the two hydrogen types and the connection point keep their stored
        // node type; every other unlabelled atom becomes a plain vertex.
        if (!record.label.empty()) {
            Made(atom->CreateLabel(nullptr))->SetText(record.label);
        } else if (atom->nodeType != NodeType::HydrogenDot && atom->nodeType != NodeType::HydrogenDash &&
                   atom->nodeType != NodeType::ConnectionPoint) {
            atom->nodeType = NodeType::Vertex;
        }
        atoms_.push_back(atom);
    }
}

void SectionBuilder::Bonds() {
    {
        // Both suspensions end with this block, before the atoms join their groups. The crossing
        // grid is brought up to date once for all the pending bonds, by the call at the end of the
        // block.
        ScopedCounter crossing(Objects_CrossingRefreshSuspension());
        ScopedCounter updates(Objects_DependentUpdateSuspension());
        for (const VersionCodedBond& record : d_.bonds) {
            // An order of 0 makes no bond, but its null keeps the later bonds at the indexes the
            // stream uses for them.
            if (record.order == 0) {
                bonds_.push_back(nullptr);
                continue;
            }
            // The atom indexes are used as read, so they must already lie within the section's
            // atoms. No entry is null yet, since lone atoms are removed only later.
            SVBond* bond = Made(drawing_.CreateBond(
                atoms_[size_t(record.atom1)], atoms_[size_t(record.atom2)], static_cast<int8_t>(record.order),
                static_cast<int8_t>(record.display), -1, -1, -1));
            if (record.hasQuery) {
                bond->topology = static_cast<int8_t>(record.topology);
                bond->reactionParticipation = static_cast<int8_t>(record.participation);
            }
            bonds_.push_back(bond);
        }
        drawing_.RefreshCrossingGrid(drawing_.PendingBonds(), 0);
    }
    // The structures are complete now: each joins the group its atoms name.
    for (size_t i = 0; i < atoms_.size(); ++i)
        groups_.Join(atoms_[i], d_.atoms[i].group);
}

void SectionBuilder::ChargeMarks() {
    // An offset of 100 at 15 twips to the pixel becomes 60 before 'A' and stays 100 from then on.
    const double scale = v_ < VersionCode('A') ? 0.04 * twips_ : 1.0;
    for (const VersionCodedChargeMark& mark : d_.chargeMarks) {
        SVArrow* graphic = Drawing_CreateGraphic(&drawing_, kChargeMarkCode, -1);
        // A mark that cannot be made is passed over, while a failed atom or bond ends the whole
        // read.
        if (!graphic) continue;
        // This reads the atom without a null test, which holds only because the marks are made
        // before RemoveLoneAtoms.
        const DPoint at = atoms_[size_t(mark.atom)]->position;
        graphic->SetPoints(at, DPoint{at.y, at.x + mark.offset * scale});
    }
}

// Atoms that neither a bond nor a label keeps are dropped.
void SectionBuilder::RemoveLoneAtoms() {
    // Taken by reference so that a deleted atom's slot becomes null. The bonds must exist by now,
    // or every unlabelled atom would look alone.
    for (SVAtom*& atom : atoms_) {
        if (atom->bonds.empty() && !atom->Label()) {
            atom->Delete();
            atom = nullptr;
        } else if (atom->nodeType == 0) {
            atom->nodeType = NodeType::LabelLeft;
        }
    }
}

void SectionBuilder::Graphics() {
    const double scale = v_ < VersionCode('A') ? 0.04 * twips_ : 1.0;
    for (const VersionCodedGraphic& record : d_.graphics) {
        int32_t code = record.code;
        // Before '7' the codes above 5 were one higher: a stored 8 means 7 here, while 5 and below
        // stay as they are.
        if (v_ < VersionCode('7') && code > 5) --code;
        SVArrow* graphic = Drawing_CreateGraphic(&drawing_, code, -1);
        // Added before the null test, so that an unknown code still takes up its index.
        graphics_.push_back(graphic);
        if (!graphic) continue; // a code this program has no graphic for
        DPoint first = PointOf(record.first, scale), second = PointOf(record.second, scale);
        // Before 'W' these two codes have their points in the opposite order.
        if (v_ < VersionCode('W') && (code == 61 || code == 74)) std::swap(first, second);
        // Two equal points would leave the graphic without extent, so the second is moved 240
        // along y. The test comes after scaling and swapping, on the points that will really be
        // set.
        if (first == second) second.y = first.y + kSplitDistance;
        graphic->SetPoints(first, second);
        groups_.Join(graphic, record.group);
        SVArrow* left = nullptr;
        SVArrow* right = nullptr;
        // One record with a pair of brackets becomes two graphics. The left one takes the record's
        // index, so stored colour and drawing order reach it directly; the right one is remembered
        // in split_ to get its colour from the left.
        if ((code == 39 || code == 40 || code == 41) && graphic->SplitBracketPair(&left, &right)) {
            graphics_.back() = left;
            split_.emplace_back(left, right);
        }
    }
}

void SectionBuilder::Curves() {
    for (const VersionCodedCurve& record : d_.curves) {
        // A curve without points makes no object, but its null keeps the indexes of the curves
        // after it.
        if (record.points.empty()) {
            curves_.push_back(nullptr);
            continue;
        }
        SVSpline* curve = Made(Drawing_CreateSpline(&drawing_, -1));
        groups_.Join(curve, record.group);
        curve->style = record.type;
        std::vector<DPoint> points;
        for (const Point& p : record.points)
            points.push_back(PointOf(p));
        curve->SetPoints(points);
        curves_.push_back(curve);
    }
}

std::vector<TextStyleRun> SectionBuilder::Runs(const VersionCodedText& record, bool label,
                                               size_t length) const {
    std::vector<TextStyleRun> runs;
    for (const VersionCodedRun& stored : record.runs) {
        double size = stored.size;
        // Such sizes are in pixels: 12 at 20 twips to the pixel becomes 240. Before 'a' a size of
        // 200 or more is taken as already converted and is left alone, unless the record holds
        // text style runs.
        if (record.textStyleRuns || (v_ < VersionCode('a') && size < 200)) size *= twips_;
        // With a font table the stored number is a key into it; without one it is used as the font
        // number directly.
        const int16_t font = doc_.fonts ? doc_.fonts->GetFontNumber(stored.font) : stored.font;
        runs.push_back(
            TextStyleRun{static_cast<int16_t>(std::clamp<int32_t>(stored.start, 0, kTextMaxLength)), font,
                         size, stored.face, stored.color});
    }
    // The sort is stable, so runs that start at the same character keep their stored order.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    // Runs starting at or past the end of the text style nothing, but one is always kept so that
    // even an empty text has a style. Starts of 0, 5 and 12 in a text of 5 characters leave only
    // the run at 0.
    while (runs.size() >= 2 && size_t(runs.back().start) >= length)
        runs.pop_back();
    // A size that is zero, negative, infinite or not a number gives way to the drawing's own label
    // or caption size. Writing the test as a negated comparison makes it catch NaN too.
    for (TextStyleRun& run : runs)
        if (!(run.size > 0) || !std::isfinite(run.size))
            run.size =
                drawing_.Setting(label ? SVSettingId::LabelSize : SVSettingId::CaptionSize).doubleValue;
    // The first run must cover the text from its first character, whatever start was stored.
    if (!runs.empty()) runs.front().start = 0;
    return runs;
}

void SectionBuilder::Text(const VersionCodedText& record) {
    // A negative code names the atom whose label this is, counted from -1: -1 is atom 0 and -5 is
    // atom 4. Any other code makes a caption.
    const bool label = record.code < 0;
    SVText* text = nullptr;
    if (label) {
        SVAtom* atom = atoms_[size_t(-int32_t(record.code) - 1)];
        // The atom may have been removed, or may never have had a label; the record is then
        // ignored. A label's characters were already set in Atoms, so only its layout and styles
        // are taken from here.
        text = atom && atom->Label() ? dynamic_cast<SVText*>(atom->Label()->Object()) : nullptr;
        if (!text) return;
        text->SetPositionNoUndo(atom->position);
    } else {
        text = Made(Drawing_CreateText(&drawing_, nullptr, -1));
        text->SetText(record.characters);
        groups_.Join(text, record.group);
        captions_.push_back(text);
    }
    if (record.hasWrap) {
        text->SetWrapWidth(record.wrapWidth * twips_);
        double height = record.lineHeight;
        // Before 'a' a height above 1 is in pixels and is scaled by the whole part of the twips:
        // 12 at 15.5 gives 180. Heights of 1 or less are kept unchanged.
        if (v_ < VersionCode('a') && height > 1) height *= std::trunc(twips_);
        text->SetSetting(label ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight,
                         SVSettingValue::FromDouble(height));
    }
    // For a label this overrides the atom's position set above.
    if (record.hasPosition) text->SetPositionNoUndo(PointOf(record.position));
    text->SetJustificationSetting(record.justification);
    if (record.hasFrame) {
        const Rect& f = record.frame;
        // A frame without height or width is stored as an empty box, so that no inverted rectangle
        // gets into the text.
        const bool empty = f.bottom <= f.top || f.right <= f.left;
        text->FrameBox() =
            empty ? DRect{} : DRect{double(f.top), double(f.left), double(f.bottom), double(f.right)};
    }
    // Capped so that the length fits the 16-bit line starts it is compared with.
    const auto length = static_cast<int16_t>(std::min<size_t>(text->Characters().size(), kTextMaxLength));
    if (!record.lineStarts.empty()) {
        std::vector<int16_t> starts = record.lineStarts;
        // This must come before the sort, which would move the closing 0 to the front. Starts of
        // 0, 7 and 0 in a text of 12 characters become 0, 7 and 12.
        if (starts.back() == 0) starts.back() = length; // the end of the text
        starts.erase(
            std::remove_if(starts.begin(), starts.end(), [&](int16_t s) { return s < 0 || s > length; }),
            starts.end());
        std::sort(starts.begin(), starts.end());
        text->SetLineStarts(starts);
    }
    std::vector<TextStyleRun> runs = Runs(record, label, text->Characters().size());
    if (!runs.empty()) text->SetStyleRuns(runs);
    texts_.push_back(text);
}

void SectionBuilder::Texts() {
    for (const VersionCodedText& record : d_.texts)
        Text(record);
}

void SectionBuilder::DeleteEmptyCaptions() {
    // The slot is nulled to keep the caption indexes for the drawing order, and the text leaves
    // texts_ so that ApplyColors does not recolour a deleted object.
    for (SVObject*& caption : captions_) {
        auto* text = static_cast<SVText*>(caption);
        if (!text->Characters().empty()) continue;
        texts_.erase(std::remove(texts_.begin(), texts_.end(), text), texts_.end());
        text->Delete();
        caption = nullptr;
    }
}

void SectionBuilder::Pictures() {
    for (const VersionCodedPicture& record : d_.pictures) {
        SVPictDesc* picture = Made(Drawing_CreatePictDesc(&drawing_, -1));
        const Rect& b = record.bounds;
        // The stored corners may come in either order; the frame is always built with top above
        // bottom and left before right.
        picture->SetFrame(DRect{double(std::min(b.top, b.bottom)), double(std::min(b.left, b.right)),
                                double(std::max(b.top, b.bottom)), double(std::max(b.left, b.right))});
        groups_.Join(picture, record.group);
        // Kept even when the record has no bytes: the picture then stays as an empty frame and
        // holds its index.
        pictures_.push_back(picture);
        if (record.data.empty()) continue;
        // The record's bytes are a PICT, read through the format's storage like the rest.
        VwInStreamPtr bytes(record.data.data(), static_cast<uint32_t>(record.data.size()));
        // Points the shared storage at the picture's own bytes for this pass only. The scope has
        // to end before Build reads the colour table, which comes from the document's stream
        // through the same storage.
        NativeStreamScope scope(NativeStorage(), &bytes);
        VwPict* bits = nullptr;
        if (OSErr status = Picture_ReadPICT(drawing_.GetDocument()->Port(), bits,
                                            static_cast<uint32_t>(record.data.size())))
            throw status;
        picture->SetPicture(bits);
    }
}

// The order of the steps matters. Bonds and charge marks index the full list of atoms, so lone
// atoms go only after them, and texts come later still so that a label record can see that its
// atom is gone. Pictures, drawing order and colours are left to the caller, once every section is
// built.
void SectionBuilder::Build() {
    Atoms();
    Bonds();
    ChargeMarks();
    RemoveLoneAtoms();
    Graphics();
    Curves();
    Texts();
    DeleteEmptyCaptions();
    Drawing_PlaceReadDoubleBonds(drawing_);
}

void SectionBuilder::ApplyColors(const std::vector<int16_t>& map) {
    const auto mapped = [&](int16_t color) -> int16_t {
        // A colour outside the map, negative ones included, becomes colour 3.
        return color >= 0 && size_t(color) < map.size() ? map[size_t(color)] : int16_t(3);
    };
    // The position in this array is the kind used by the section's colours: atoms, bonds,
    // graphics, curves.
    const std::vector<SVObject*>* lists[4] = {nullptr, nullptr, &graphics_, &curves_};
    std::vector<SVObject*> atoms(atoms_.begin(), atoms_.end()), bonds(bonds_.begin(), bonds_.end());
    lists[0] = &atoms;
    lists[1] = &bonds;
    // The shorter of the two lists sets the limit, so missing colours leave objects as they are.
    // Null slots and objects no longer in the drawing are passed over.
    for (size_t kind = 0; kind < 4; ++kind)
        for (size_t i = 0; i < lists[kind]->size() && i < d_.colors[kind].size(); ++i)
            if (SVObject* object = (*lists[kind])[i]; object && drawing_.Contains(object))
                object->SetColor(mapped(d_.colors[kind][i]));
    // Must follow the loop above, which gives the left bracket its colour.
    for (const auto& [left, right] : split_)
        if (left && right) right->SetColor(left->GetColor());
    Older_RecolorRuns(texts_, mapped);
}

// From the versions that store it, the objects named by the drawing order come first, in its
// order, and the rest after them as they were; before, each crossing bond drawn over its partner.
void SectionBuilder::ApplyOrder() {
    std::vector<std::pair<SVBond*, SVBond*>> pairs;
    // A crossing counts only if both its bonds were made; a bond of order 0 is null here.
    for (const auto& [upper, lower] : d_.crossings)
        if (bonds_[size_t(upper)] && bonds_[size_t(lower)])
            pairs.emplace_back(bonds_[size_t(upper)], bonds_[size_t(lower)]);
    if (v_ < VersionCode('W')) {
        Older_OrderCrossingBonds(pairs);
    } else {
        const std::vector<SVObject*> atoms(atoms_.begin(), atoms_.end()), bonds(bonds_.begin(), bonds_.end());
        // The kinds of the drawing order are numbered differently from those of the colours:
        // graphics are 3 and curves 4, and kind 2 has no objects here.
        const std::vector<SVObject*>* lists[7] = {&atoms,   &bonds,     nullptr,   &graphics_,
                                                  &curves_, &captions_, &pictures_};
        OlderDrawingOrder order;
        std::set<SVObject*> named;
        int32_t place = 0;
        for (const VersionCodedOrder& record : d_.order) {
            // Entries with an unknown kind, the high flag bit set or an index outside its list are
            // ignored and use up no place.
            if (record.kind >= 7 || !lists[record.kind] || (record.flag & 0x80) || record.index < 0 ||
                size_t(record.index) >= lists[record.kind]->size())
                continue;
            SVObject* object = (*lists[record.kind])[size_t(record.index)];
            // An object named twice keeps its first place. For bond 2, bond 2, atom 0 the bond
            // gets place 0 and the atom place 1.
            if (object && drawing_.Contains(object) && named.insert(object).second)
                order.Note(object, place++);
        }
        // When the stream names no usable object the drawing keeps the order in which it was
        // built.
        if (!named.empty()) {
            for (SVObject* object :
                 std::vector<SVObject*>(drawing_.Objects().begin(), drawing_.Objects().end()))
                if (!named.count(object)) order.Note(object, place++);
            order.Apply();
        }
    }
    // The pairs are recorded for every version, after the objects have their final order.
    Older_RecordCrossings(pairs);
}

// The document's settings from the part after the colour table; the magnification, from the
// versions that keep it, as the drawing's scale.
OSErr ReadSettings(SvStorage& storage, Document& document, SVDrawing& drawing,
                   const VersionCodedDocument& read) {
    StyleSheetNativeValues values;
    const double twips = App_TwipsPerPixel();
    // Nothing repositions the stream here, so the storage must stand just after the colour table.
    OSErr status = StyleSheet_ReadNativeSettingsBlock(storage, read.version,
                                                      read.fonts ? &*read.fonts : nullptr, twips, values);
    if (status) return status;
    for (const StyleSheetSetting& setting : values.settings) {
        switch (setting.kind) {
        case StyleSheetSetting::Kind::Integer:
            document.SetSetting(setting.id, SVSettingValue::FromInt(static_cast<int32_t>(setting.value)));
            break;
        case StyleSheetSetting::Kind::Flag:
            document.SetSetting(setting.id, SVSettingValue::FromBool(setting.value != 0));
            break;
        default:
            document.SetSetting(setting.id, SVSettingValue::FromDouble(setting.value));
            break;
        }
    }
    if (!From(read, 'I')) return noErr;
    // The window state: its place and size, as sixteen or as eight bytes.
    const uint32_t window = storage.Remaining() >= kLongWindowState + 4 || !From(read, 'X')
                                ? kLongWindowState
                                : kShortWindowState;
    // Skips no further than the end, so a stream that stops inside the window state still opens.
    if ((status = storage.Skip(std::min(window, storage.Remaining())))) return status;
    if (!From(read, 'X')) return noErr;
    int16_t magnification = 0;
    // A missing magnification is no error; the drawing just keeps its scale.
    if (storage.ReadShort(magnification) != noErr) return noErr;
    // 20 gives the screen scale and 40 twice that. A value outside the range leaves the scale
    // untouched.
    if (magnification >= kVersionMinMagnification && magnification <= kVersionMaxMagnification)
        drawing.SetScale(magnification * twips / 20.0);
    return noErr;
}

// The template grid: the document's drawings as its cells.
void MakeGrid(Document& document, SVDrawing& drawing, const VersionCodedDocument& read) {
    // A pane height of zero marks a document that is not a template grid.
    if (read.paneHeight == 0) return;
    Document::TemplateGrid& grid = document.Template();
    grid = Document::TemplateGrid{read.paneHeight, read.rows, read.columns, read.cellFirst, read.cellSecond};
    // Starts at 1 because the first section goes into the drawing that already exists; each cell
    // added takes over that drawing's extent.
    for (size_t i = 1; i < read.drawings.size(); ++i) {
        auto cell = std::make_unique<SVDrawing>(&document, nullptr);
        cell->SetExtent(drawing.Extent());
        document.Drawings().push_back(std::move(cell));
    }
}

class VersionColorTableScope {
public:
    // Frees the table on every way out of Build, early returns and thrown statuses included.
    ~VersionColorTableScope() {
        if (table) ColorTable_Dispose(table);
    }
    VwColorTable table = nullptr;
};

OSErr Build(Document& document, SVDrawing& drawing, SvStorage& storage, const VersionCodedDocument& read,
            bool& lostCharacters) {
    MakeGrid(document, drawing, read);
    std::vector<SVDrawing*> targets{&drawing};
    for (size_t i = 1; i < read.drawings.size(); ++i) {
        // Counts back from the end, where MakeGrid has put the new cells. With four sections and
        // four drawings, section 1 goes to index 1 and section 3 to the last.
        const size_t at = document.Drawings().size() - read.drawings.size() + i;
        targets.push_back(document.Drawings()[at].get());
    }
    // The builders stay alive past their Build because their index lists are needed again for
    // pictures, order and colours, and the colour map is not known until the tail of the stream is
    // read.
    std::vector<std::unique_ptr<SectionBuilder>> sections;
    for (size_t i = 0; i < read.drawings.size(); ++i) {
        sections.push_back(std::make_unique<SectionBuilder>(*targets[i], read, read.drawings[i]));
        sections.back()->Build();
        Progress_Step(1);
    }
    if (!read.printRecord.empty() && Docio_ReaderHost().applyPrintRecord)
        Docio_ReaderHost().applyPrintRecord(document, read.printRecord);
    if (read.hasMargins)
        for (int i = 0; i < 4; ++i)
            document.Page().margins[i] = read.margins[i];
    for (auto& section : sections) {
        // Pictures come first, as the drawing order can name them.
        section->Pictures();
        section->ApplyOrder();
    }

    // The offset counts from the beginning of the stream, where the colour table and then the
    // settings follow each other.
    OSErr status = storage.Stream()->SetPosition(static_cast<int32_t>(read.tailOffset), 0);
    VersionColorTableScope colors;
    int32_t count = 0;
    if (status == noErr) status = ReadColorTable(read.version, colors.table, count, storage);
    if (status) return status;
    const std::vector<int16_t> map = Document_ColorMapForRead(document, colors.table);
    for (auto& section : sections)
        section->ApplyColors(map);
    if ((status = ReadSettings(storage, document, drawing, read))) return status;

    for (SVDrawing* target : targets) {
        if (read.version < VersionCode('W')) {
            SvSetSelection everything(target, 0, target->CountObjects());
            OlderDocument_ConvertLabels(everything);
        }
        // Selected afresh, since converting labels may have changed the number of objects.
        SvSetSelection everything(target, 0, target->CountObjects());
        std::vector<SVText*> texts;
        for (SVObject* object : everything.AllTexts())
            if (auto* text = dynamic_cast<SVText*>(object)) texts.push_back(text);
        for (SVText* text : texts) {
            // A character with no counterpart is only noted and the other texts go on; any other
            // failure ends the read, and the caller takes everything back.
            const OSErr converted = text->ConvertCharacterSet(0);
            if (converted == kCharacterMissing)
                lostCharacters = true;
            else if (converted != noErr)
                return converted;
        }
    }
    return noErr;
}

} // namespace

OSErr ReadVersionCodedDocument(SVDrawing* drawing, VwStream* stream, bool& progressOpened) {
    // Tells the caller whether the progress display was begun. It stays true when a later step
    // fails, and nothing here closes the display.
    progressOpened = false;
    if (!stream || !drawing || !drawing->GetDocument()) return paramErr;
    Document& document = *drawing->GetDocument();
    NativeStreamScope scope(NativeStorage(), stream);
    SvStorage& storage = NativeStorage();
    uint32_t start = 0, length = 0;
    stream->GetPosition(start);
    stream->GetLength(length);
    int16_t version = 0;
    if (storage.ReadShort(version) != noErr || !VersionCoded_IsAccepted(version))
        return kVersionCodedUnknownVersion;
    // The bar is twice the stream's length, so that reading fills the first half. Halving the
    // limit first keeps the doubled value within 32 bits.
    Progress_Begin(ProgressText(document, version, false),
                   2 * static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX / 2)), 0);
    progressOpened = true;

    VersionCodedDocument read;
    // The version was only looked at; VersionCoded_ReadStream reads it again from the start.
    OSErr status = stream->SetPosition(static_cast<int32_t>(start), 0);
    try {
        if (status == noErr) status = VersionCoded_ReadStream(storage, read);
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    }
    if (status) return status;
    Progress_Step(static_cast<int32_t>(std::min<uint32_t>(length, INT32_MAX / 2)));

    ReadUndoSuspension suspension(document);
    // What a failed Build has to be undone to: the number of drawings, the number of objects in
    // the first drawing, and the template grid.
    const size_t drawings = document.Drawings().size();
    const int32_t first = drawing->CountObjects();
    const Document::TemplateGrid grid = document.Template();
    bool lost = false;
    try {
        status = Build(document, *drawing, storage, read, lost);
    } catch (OSErr raised) {
        status = raised;
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    }
    if (status != noErr) {
        // Build only appends drawings, so removing from the end takes away just the new cells.
        while (document.Drawings().size() > drawings)
            document.Drawings().pop_back();
        document.Template() = grid;
        Drawing_RemoveObjectsSince(*drawing, first);
        return status;
    }
    std::string text;
    // Shown once, after the document has opened, however many texts lost characters.
    if (lost) Alert_Show(kCautionAlert, Rsrc_GetString(text, kMsgLostCharacters));
    return ApplyWindowState(document, SVXWindowState{});
}
