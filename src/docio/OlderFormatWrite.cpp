// Writing the objects of a selection as one stream of the older native format: the records are
// gathered from the document's objects (atoms numbered in the order of their identities, bonds
// naming them by number), then written in one pass by the stream writer.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "app/Messages.h"
#include "app/ProgressWindow.h"
#include "docio/AtomQueryCodes.h"
#include "docio/OlderFormatWriting.h"
#include "docio/portable/OlderFormatWriter.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/selection/SvSelection.h"
#include "docio/DocumentProperties.h"
#include "framework/AppFrame.h"
#include "framework/ColorTable.h"
#include "framework/FontManager.h"
#include "framework/Picture.h"
#include "framework/Port.h"
#include "framework/ResourceStrings.h"
#include "graphics/SVArrow.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVSpline.h"
#include "text/SVText.h"

namespace {

// Gathers the selection into one OlderFormatOut value and opens the storage only afterwards, so a
// refusal while gathering leaves the stream untouched. The gathering steps depend on each other:
// the version decides how sizes and query values are kept, and the order of atoms_ supplies the
// numbers by which bonds, labels and texts name their atoms. The fonts are listed last among the
// texts because the runs decide which ones are needed. Helpers report trouble by throwing Refused,
// which OlderFormat_Write turns back into a status for its caller.
constexpr int16_t kMsgLabelsCut = 2500; // the warning that long labels were shortened

// Objects the format cannot place end the gathering with this status.
struct Refused {
    // Becomes the result of OlderFormat_Write: paramErr for a coordinate that does not fit, or
    // whatever status the progress step gave.
    OSErr status;
};

// Sorting by identity makes the order of the records, and with it the atom numbers, independent of
// the order in which the set holds its pointers.
bool ByIdentity(const SVObject* a, const SVObject* b) {
    return a->ID() < b->ID();
}

std::vector<SVObject*> Ordered(const SVObjectSet& set) {
    std::vector<SVObject*> list(set.begin(), set.end());
    std::sort(list.begin(), list.end(), ByIdentity);
    return list;
}

// A single point that does not fit ends the whole write, since a record with a changed position
// would misplace the object without notice.
Point At(const DPoint& p) {
    Point out;
    if (!OlderFormat_ShortPoint(p.x, p.y, out)) throw Refused{paramErr};
    return out;
}

Rect Box(const DRect& r) {
    Rect out;
    if (!OlderFormat_ShortRect(r.top, r.left, r.bottom, r.right, out)) throw Refused{paramErr};
    return out;
}

// Looks at the direct parent only. 0 means no group, which is also how OlderGroups::Join reads it
// back. Numbers beyond 16 bits are held at the limit: 40000 is stored as 32767.
int16_t GroupOf(const SVObject* object) {
    const auto* group = object ? dynamic_cast<const SVGroupLikeThing*>(object->Parent()) : nullptr;
    return group ? static_cast<int16_t>(std::clamp<int32_t>(group->GroupNumber(), INT16_MIN, INT16_MAX)) : 0;
}

// Bonds compares these clamped values, not the full drawing orders, when it decides which of two
// crossing bonds is the upper one.
int16_t ZOf(const SVObject* object) {
    return object ? static_cast<int16_t>(std::clamp<int32_t>(object->DrawOrder(), INT16_MIN, INT16_MAX)) : -1;
}

// Called once for each record about to be built, so a status from the progress window stops the
// gathering at the next object.
void Step() {
    if (OSErr status = Progress_Step(1)) throw Refused{status};
}

// The window's palette when it has at least 2 bits, else none.
VwPalette* PaletteOf(const Document& document) {
    VwPort* port = document.Port();
    // Null here has two effects: Version cannot answer 'H', and Colors writes no palette.
    // Older_PaletteCount applies the same test on the reading side.
    return port && port->palette && port->GetDepth() >= 2 ? port->palette : nullptr;
}

RGBColor Entry(VwPalette* palette, int32_t index, const RGBColor& otherwise) {
    RGBColor color = otherwise;
    // An index past the end keeps the fallback. With a palette of three entries, entry 3 is
    // therefore the caller's own colour.
    if (palette && index < Palette_GetCount(palette)) Palette_GetEntry(palette, index, color);
    return color;
}

bool SameColor(const RGBColor& a, const RGBColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Run sizes are copied as the text holds them, without the conversion that Size makes for text
// records, and the run colours are left out; those travel in the records built by Text.
SvStyledText Styled(const SVText& text) {
    SvStyledText styled;
    styled.bytes = text.Characters();
    for (const TextStyleRun& run : text.StyleRuns())
        styled.runs.push_back(SvTextRun{run.start, run.font, run.size, run.face});
    return styled;
}

// Texts of these kinds get no record: Texts passes over them.
bool IsSpecialText(const SVText* text) {
    return text->IsAltGroup() || text->IsSequence() || text->IsCrossReference() || text->IsObjectTag();
}

class OlderGatherer {
public:
    // The twips are cut to a whole number because they serve as a 16-bit divisor. A value below 1
    // becomes 0, which Size and Header take as a sign not to divide.
    OlderGatherer(SvSelection& selection, SVDrawing& drawing, Document& document)
        : selection_(selection), drawing_(drawing), document_(document), palette_(PaletteOf(document)),
          twips_(std::trunc(App_TwipsPerPixel())) {}

    OlderFormatOut Gather(const DRect& frame);

private:
    double Setting(int32_t id) const { return drawing_.Setting(id).doubleValue; }
    // A size as the version keeps it: in pixels before 'I'.
    int16_t Size(double size) const {
        // Needs out_.version to be set already. With 20 twips per pixel a size of 240 is stored as
        // 12 in versions 'G' and 'H', and as 240 in 'I'.
        const auto whole = static_cast<int32_t>(std::trunc(size));
        return static_cast<int16_t>(out_.version >= 'I' || twips_ < 1
                                        ? std::clamp<int32_t>(whole, INT16_MIN, INT16_MAX)
                                        : Math_RoundDivToShort(whole, static_cast<int16_t>(twips_)));
    }
    char Version();
    void Header(const DRect& frame);
    void Pictures();
    void Graphics();
    void Curves();
    void Atoms();
    void Bonds();
    void Labels();
    void Text(const SVText& text, int32_t atom);
    void Texts();
    void Colors();

    SvSelection& selection_;
    SVDrawing& drawing_;
    Document& document_;
    VwPalette* palette_;
    double twips_;
    OlderFormatOut out_;
    std::vector<SVAtom*> atoms_;
    std::vector<SVBond*> bonds_;
    std::set<int16_t> fonts_;
};

// Has to run before the other steps, because Size, Atoms, Bonds and Text all compare against the
// version. Query values are tested first, so they win over the colours: a selection with both is
// written as 'I'.
char OlderGatherer::Version() {
    for (SVObject* atom : selection_.SelectedAtoms())
        if (Atom_HasQueryValues(*static_cast<SVAtom*>(atom))) return 'I';
    for (SVObject* bond : selection_.SelectedBonds())
        if (Bond_HasQueryValues(*static_cast<SVBond*>(bond))) return 'I';
    if (!palette_) return 'G';
    const RGBColor white{65535, 65535, 65535}, black{0, 0, 0};
    // White in entry 2 and black in entry 3 give 'G'; a change to either gives 'H'. A palette too
    // short to hold an entry yields the fallback, which compares equal and so counts as unchanged.
    return SameColor(Entry(palette_, 2, white), white) && SameColor(Entry(palette_, 3, black), black) ? 'G'
                                                                                                      : 'H';
}

void OlderGatherer::Header(const DRect& frame) {
    OlderFormatHeader& h = out_.header;
    // The frame is in pixels in every version, unlike the sizes: a side of 1440 at 20 twips per
    // pixel gives 72. A side that does not fit refuses the write instead of being clamped.
    const auto pixels = [&](double side) {
        const auto whole = static_cast<int32_t>(std::trunc(side));
        const int32_t value = twips_ < 1 ? whole : Math_RoundDivToShort(whole, static_cast<int16_t>(twips_));
        if (value < INT16_MIN || value > INT16_MAX) throw Refused{paramErr};
        return value;
    };
    h.frame = Rect{pixels(frame.top), pixels(frame.left), pixels(frame.bottom), pixels(frame.right)};
    // Measures with a fraction lose it, and those beyond 16 bits are held at the limit.
    const auto whole = [&](int32_t id) {
        return static_cast<int16_t>(std::clamp<double>(std::trunc(Setting(id)), INT16_MIN, INT16_MAX));
    };
    const auto integer = [&](int32_t id) { return static_cast<int16_t>(drawing_.Setting(id).intValue); };
    h.labelFont = integer(SVSettingId::LabelFont);
    h.labelSize = Size(Setting(SVSettingId::LabelSize));
    h.captionFont = integer(SVSettingId::CaptionFont);
    h.captionSize = Size(Setting(SVSettingId::CaptionSize));
    h.chainAngle = integer(SVSettingId::ChainAngle);
    double spacing = Setting(SVSettingId::BondSpacing);
    const double bond = Setting(SVSettingId::BondLength);
    // A negative spacing is an absolute distance and is turned into a fraction of the bond length;
    // a positive one is taken as a fraction already.
    if (spacing < 0 && bond > 0) spacing = -spacing / bond;
    // Stored in hundredths, with 0.005 added so that the cut rounds to the nearest. A spacing of
    // -54 with bonds of 300 becomes 0.18, then 18.5, then 18. A spacing still negative because the
    // bond length is 0 ends as 0.
    h.bondSpacing = static_cast<int16_t>(std::clamp<double>(std::trunc((spacing + 0.005) * 100), 0, 100));
    h.marginWidth = whole(SVSettingId::MarginWidth);
    h.bondLength = whole(SVSettingId::BondLength);
    h.boldWidth = whole(SVSettingId::BoldWidth);
    h.lineWidth = whole(SVSettingId::LineWidth);
    h.hashSpacing = whole(SVSettingId::HashSpacing);
    h.captionJustification =
        static_cast<uint8_t>(drawing_.Setting(SVSettingId::CaptionJustification).intValue);
    h.fractionalWidths = drawing_.Setting(DocioSettingId::FractionalWidths).intValue != 0 ? 1 : 0;
    h.labelFace = static_cast<uint8_t>(drawing_.Setting(SVSettingId::LabelFace).intValue);
    h.captionFace = static_cast<uint8_t>(drawing_.Setting(SVSettingId::CaptionFace).intValue);
    // The fallbacks are the colours Version compares with, so a header written without a palette
    // agrees with version 'G'.
    h.background = Entry(palette_, 2, RGBColor{65535, 65535, 65535});
    h.foreground = Entry(palette_, 3, RGBColor{0, 0, 0});
    out_.hitTolerance = SVObject::PickTolerance();
}

void OlderGatherer::Pictures() {
    for (SVObject* object : Ordered(selection_.SelectedPictures())) {
        auto* picture = dynamic_cast<SVPictDesc*>(object);
        // Without a metafile there are no bits to store, so the picture is left out and takes no
        // progress step.
        if (!picture || !picture->Picture() || !picture->Picture()->metafile) continue;
        Step();
        OlderFormatPicture record;
        // Box is used for its range check: the record holds doubles, but their values have passed
        // the 16-bit test.
        const Rect frame = Box(picture->Frame());
        record.frame =
            DRect{double(frame.top), double(frame.left), double(frame.bottom), double(frame.right)};
        record.group = GroupOf(picture);
        record.z = ZOf(picture);
        record.data = Picture_GetBits(picture->Picture());
        out_.pictures.push_back(std::move(record));
    }
}

void OlderGatherer::Graphics() {
    for (SVObject* object : Ordered(selection_.SelectedArrows())) {
        auto* graphic = dynamic_cast<SVArrow*>(object);
        if (!graphic) continue;
        Step();
        OlderFormatGraphic record;
        record.kind = static_cast<int16_t>(graphic->code);
        record.first = At(graphic->first);
        record.second = At(graphic->second);
        record.group = GroupOf(graphic);
        record.z = ZOf(graphic);
        record.color = graphic->GetColor();
        out_.graphics.push_back(record);
    }
}

void OlderGatherer::Curves() {
    for (SVObject* object : Ordered(selection_.SelectedCurves())) {
        auto* curve = dynamic_cast<SVSpline*>(object);
        if (!curve) continue;
        Step();
        OlderFormatCurve record;
        // One curve point out of range refuses the whole write, not just this curve.
        for (const DPoint& p : curve->UsedPoints())
            record.points.push_back(At(p));
        record.group = GroupOf(curve);
        record.z = ZOf(curve);
        record.kind = static_cast<int16_t>(curve->style);
        record.color = curve->GetColor();
        out_.curves.push_back(std::move(record));
    }
}

void OlderGatherer::Atoms() {
    // A copy, so adding the end atoms below does not alter the selection.
    SVObjectSet set = selection_.SelectedAtoms();
    for (SVObject* object : selection_.SelectedBonds()) {
        auto* bond = static_cast<SVBond*>(object);
        // Bonds can name only atoms that have a record. Selecting one bond and neither of its
        // atoms therefore still writes two atoms; an atom already in the set is not added twice.
        if (bond->atom1) set.insert(bond->atom1);
        if (bond->atom2) set.insert(bond->atom2);
    }
    for (SVObject* object : Ordered(set)) {
        auto* atom = static_cast<SVAtom*>(object);
        Step();
        OlderFormatAtom record;
        record.position = At(atom->position);
        record.group = GroupOf(atom);
        record.z = ZOf(atom);
        record.color = atom->GetColor();
        // Earlier versions get no query bytes. The isotope mark takes byte 0 and the codes follow
        // from byte 1.
        if (out_.version >= 'I' && atom->BuildPropertyText(nullptr)) {
            const OldQueryBytes query = GetOldQueryBytes(*atom);
            record.hasQuery = true;
            record.query[0] = static_cast<uint8_t>(query.isotopeMark);
            std::copy(query.codes.begin(), query.codes.end(), record.query.begin() + 1);
        }
        // atoms_ and out_.atoms must grow together: an atom's index in one is its number in the
        // other.
        atoms_.push_back(atom);
        out_.atoms.push_back(record);
    }
}

void OlderGatherer::Bonds() {
    std::map<const SVObject*, int16_t> numbers;
    for (size_t i = 0; i < atoms_.size(); ++i)
        numbers[atoms_[i]] = static_cast<int16_t>(i);
    // The lookup throws for an unknown atom, and OlderFormat_Write does not catch that exception.
    // It relies on Atoms having entered both ends of each selected bond.
    const auto number = [&](const SVAtom* atom) { return numbers.at(atom); };
    for (SVObject* object : Ordered(selection_.SelectedBonds())) {
        auto* bond = static_cast<SVBond*>(object);
        // A bond lacking an end cannot be numbered and is dropped. It does not enter bonds_
        // either, so the numbers used for crossings match the records.
        if (!bond->atom1 || !bond->atom2) continue;
        Step();
        OlderFormatBond record;
        record.atom1 = number(bond->atom1);
        record.atom2 = number(bond->atom2);
        record.order = static_cast<uint8_t>(bond->order);
        record.type = static_cast<uint8_t>(bond->displayType);
        record.z = ZOf(bond);
        record.color = bond->GetColor();
        if (out_.version >= 'I' && Bond_HasQueryValues(*bond)) {
            record.hasQuery = true;
            record.query1 = static_cast<uint8_t>(bond->topology);
            record.query2 = static_cast<uint8_t>(bond->reactionParticipation);
        }
        bonds_.push_back(bond);
        out_.bonds.push_back(record);
    }
    // The map now holds bond numbers, so the lambda above, which refers to the same map, must not
    // be used for atoms from here on.
    numbers.clear();
    for (size_t b = 0; b < bonds_.size(); ++b)
        numbers[bonds_[b]] = static_cast<int16_t>(b);
    for (size_t b = 0; b < bonds_.size(); ++b)
        for (SVBond* other : bonds_[b]->crossings) {
            // A crossing partner without a record is ignored. The strict comparison writes a pair
            // from its lower bond only, upper number first: bond 0 at order 5 and bond 3 at order
            // 9 give (3, 0) once, although each may list the other.
            const auto found = numbers.find(other);
            if (found != numbers.end() && ZOf(bonds_[b]) < ZOf(other))
                out_.crossings.emplace_back(found->second, static_cast<int16_t>(b));
        }
}

void OlderGatherer::Labels() {
    for (size_t k = 0; k < atoms_.size(); ++k) {
        const SVAtom* atom = atoms_[k];
        if (atom->nodeType == 1) continue;
        Step();
        OlderFormatLabelOut record;
        record.atom = static_cast<int16_t>(k);
        record.kind = static_cast<uint8_t>(atom->nodeType);
        // A node without a label text still gets its record, with its kind and empty text.
        if (const auto* label = dynamic_cast<const SVText*>(atom->LabelObject()))
            record.text = Styled(*label);
        out_.labels.push_back(std::move(record));
    }
}

// The atom is an index into atoms_ for a label and -1 for a caption. An empty text leaves no
// record.
void OlderGatherer::Text(const SVText& text, int32_t atom) {
    if (text.Characters().empty()) return;
    Step();
    const bool label = atom >= 0;
    OlderFormatTextOut out;
    OlderFormatText& r = out.record;
    r.atom = static_cast<int16_t>(atom);
    for (const TextStyleRun& run : text.StyleRuns()) {
        // Runs that begin past the part of the label that is kept are dropped. Stopping at the
        // first one relies on the runs being in order of their start.
        if (label && run.start >= int32_t(kOlderFormatMaxLabel)) break;
        r.runs.push_back(
            OlderFormatRun{static_cast<int16_t>(run.start), run.font, Size(run.size), run.color, run.face});
        // Font 0 stays in the run but gets no entry in the font list.
        if (run.font != 0) fonts_.insert(run.font);
    }
    r.anchor = At(text.Position());
    r.justification = static_cast<int8_t>(text.JustificationSetting());
    // A label is looked up through its parent, so it gets the group its parent belongs to.
    r.group = GroupOf(label ? text.Parent() : &text);
    r.z = ZOf(&text);
    r.rotation = text.Rotation();
    r.wrapWidth = Size(text.WrapWidth());
    double height = text.LineHeightSetting();
    // Heights below 2 are stored as they are in every version. From 2 on they are treated as sizes
    // before 'I': at 20 twips per pixel, 240 becomes 12 in 'G' and stays 240 in 'I'.
    r.lineHeight = out_.version < 'I' && height >= 2
                       ? Size(height)
                       : static_cast<int16_t>(std::clamp<double>(height, 0, INT16_MAX));
    // The bounds are the layout's, made again when the text is read: a text wider than 16 bits
    // keeps what they can hold.
    DRect bounds;
    text.GetBounds(bounds);
    const auto clamped = [](double side) {
        return static_cast<int32_t>(std::clamp<double>(std::trunc(side), INT16_MIN, INT16_MAX));
    };
    r.bounds = Rect{clamped(bounds.top), clamped(bounds.left), clamped(bounds.bottom), clamped(bounds.right)};
    r.hasBounds = true;
    // The same limit as for the runs, so no line of a label starts beyond its stored characters.
    for (int16_t start : text.LineStarts())
        if (!label || start < int16_t(kOlderFormatMaxLabel)) r.lineStarts.push_back(start);
    // A label's characters are already in the record made by Labels; only a caption carries its
    // own here.
    if (!label) out.text = Styled(text);
    out_.texts.push_back(std::move(out));
}

void OlderGatherer::Texts() {
    for (SVObject* object : Ordered(selection_.SelectedTexts())) {
        auto* text = dynamic_cast<SVText*>(object);
        if (text && !text->IsLabel() && !IsSpecialText(text)) Text(*text, -1);
    }
    // Atoms that came in only as ends of selected bonds are passed over here, though Labels has
    // given them a record.
    for (size_t k = 0; k < atoms_.size(); ++k)
        if (selection_.SelectedAtoms().count(atoms_[k]))
            if (const auto* label = dynamic_cast<const SVText*>(atoms_[k]->LabelObject()))
                Text(*label, static_cast<int32_t>(k));
    // Must follow every call of Text, which fills the set. Each font comes out once, in ascending
    // order of number.
    for (int16_t number : fonts_) {
        std::string name;
        Font_GetFontName(name, number);
        out_.fonts.push_back(OlderFormatFont{number, name});
    }
}

void OlderGatherer::Colors() {
    if (!palette_) return;
    out_.hasPalette = true;
    const int32_t count = Palette_GetCount(palette_);
    // The list begins at entry 3, so the first color stored is palette entry 3; entry 2 is kept in
    // the header as the background.
    for (int32_t i = 3; i < count; ++i)
        out_.colors.push_back(Entry(palette_, i, RGBColor{0, 0, 0}));
}

OlderFormatOut OlderGatherer::Gather(const DRect& frame) {
    out_.version = Version();
    Header(frame);
    Pictures();
    Graphics();
    Curves();
    Atoms();
    Bonds();
    Labels();
    Texts();
    Colors();
    // The result is moved out of the member, so a gatherer serves for one call.
    return std::move(out_);
}

} // namespace

SvStorage& OlderFormat_Storage() {
    return NativeStorage();
}

OSErr OlderFormat_Write(SvSelection& selection, const DRect& frame, VwStream* stream) {
    if (!stream) return paramErr;
    SVDrawing* drawing = selection.GetDrawing();
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document) return paramErr;
    OSErr status = noErr;
    OlderFormatWriteNotes notes;
    try {
        const OlderFormatOut out = OlderGatherer(selection, *drawing, *document).Gather(frame);
        // Opened only once gathering has succeeded, and closed when the block is left, also by a
        // throw.
        NativeStreamScope scope(OlderFormat_Storage(), stream);
        status = OlderFormat_WriteStream(OlderFormat_Storage(), out, notes);
    } catch (const Refused& refused) {
        status = refused.status;
    } catch (const std::bad_alloc&) {
        status = memFullErr;
    }
    // The warning about shortened labels is shown only for a completed write; after a failure the
    // caller has just the status.
    if (status == noErr && notes.labelsCut > 0) {
        std::string text;
        Err_SetMessageText(Rsrc_GetString(text, kMsgLabelsCut));
        Err_Alert(kAlertCaution, kMsgStored, drawing);
    }
    return status;
}

OSErr OlderFormat_WriteToString(SvSelection& selection, const DRect& frame, std::string& out) {
    VwOutStreamString stream(out);
    return OlderFormat_Write(selection, frame, &stream);
}

OSErr OlderFormat_WriteSelection(SvSelection& selection, VwStream* stream) {
    return OlderFormat_Write(selection, selection.Bounds(), stream);
}

OSErr OlderFormat_WriteSelectionToString(SvSelection& selection, std::string& out) {
    return OlderFormat_WriteToString(selection, selection.Bounds(), out);
}
