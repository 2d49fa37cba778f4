/*
 * Serialises a drawing, or each drawing of a template document, front to back, so a count always
 * goes out before the items it counts. OldFormat_WriteDocument settles the version and drives one
 * OldFormatFile, which holds the storage, the first error, the object numbers and the fonts met so
 * far. For each drawing, Objects numbers the objects first, and the bond, colour and order records
 * then refer to them by those numbers. Fonts has to come after the last Objects call, because
 * writing a text is what registers its fonts.
 */
#include "clipboard/OldFormatWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "docio/AtomQueryCodes.h"
#include "clipboard/ExportByType.h"
#include "docio/OldFormatColorTable.h"
#include "clipboard/portable/ExportText.h"
#include "docio/DocumentWriting.h"
#include "framework/portable/OlderFormatStream.h"
#include "framework/portable/SvStorage.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/portable/MacPrintRecord.h"
#include "framework/FontManager.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "graphics/SVArrow.h"
#include "graphics/SVPictDesc.h"
#include "graphics/SVSpline.h"
#include "text/SVText.h"

namespace {

constexpr size_t kPrintRecordBytes = 120;
// From this version on, graphic type codes are written unmapped. Both versions produced here,
// 22105 and 22113, lie below it, so their codes go through the mapping table.
constexpr int32_t kInterchangeColorVersion = 22115;

// Truncated toward zero, kept within the range of a short.
int16_t Short(double value) {
    // Only NaN differs from itself. The clamp would let it through, and converting it to an
    // integer is undefined.
    if (!(value == value)) return 0;
    const double t = std::trunc(value);
    // The clamp comes before the cast, since casting a double outside the short range is
    // undefined: 40000.7 becomes 40000, then 32767.
    return static_cast<int16_t>(std::clamp(t, double(std::numeric_limits<int16_t>::min()),
                                           double(std::numeric_limits<int16_t>::max())));
}

// Rounded half away from zero.
int16_t Rounded(double value) {
    // Short cuts toward zero, so the half is added away from zero first: 2.5 gives 3, -2.5 gives
    // -3, 2.4 gives 2.
    return Short(value < 0 ? value - 0.5 : value + 0.5);
}

// The group an object belongs to: the nearest enclosing group, passing over the fragment of a
// structure, which the format does not store (a reader would make a group of its number). Groups
// are numbered 1, 2, ... in the drawing's group list: readers take only small group numbers (up to
// 1000, or the largest number the file states), and an object's ID may be far larger.
int16_t ParentId(const SVObject* object) {
    const SVObject* parent = object->Parent();
    while (parent && !parent->IsGroup()) parent = parent->Parent();
    const SVDrawing* drawing = parent ? parent->GetDrawing() : nullptr;
    // Reached without a drawing both when no group encloses the object and when the group is in no
    // drawing; 0 stands for "no group" in either case.
    if (!drawing) return 0;
    const auto& groups = drawing->KindList(SVObjectKind::Group);
    const auto found = std::find(groups.begin(), groups.end(), parent);
    // The third group of the list gives 3. Starting at 1 keeps 0 free for objects outside any
    // group.
    return found == groups.end() ? int16_t(0) : Short(double(found - groups.begin() + 1));
}

// Index gives captions of these kinds no number, and without a number Objects writes no text
// record for them and DrawingOrder passes them over.
bool IsSpecialText(const SVText* text) {
    return text->IsAltGroup() || text->IsSequence() || text->IsCrossReference() || text->IsObjectTag();
}

// A single atom or bond with query values is enough: the answer, taken over all the drawings
// written, decides the version of the whole file.
bool HasQueryProperties(const SVDrawing& drawing) {
    for (SVObject* atom : drawing.KindList(SVObjectKind::Atom))
        if (Atom_HasQueryValues(*static_cast<SVAtom*>(atom))) return true;
    for (SVObject* bond : drawing.KindList(SVObjectKind::Bond))
        if (Bond_HasQueryValues(*static_cast<SVBond*>(bond))) return true;
    return false;
}

// Null when the atom has no label object or when that object is not an SVText, so callers test the
// result before using it.
SVText* LabelText(const SVAtom* atom) {
    return dynamic_cast<SVText*>(atom->LabelObject());
}

// The label characters written: none without a label, for a node type 0, or for a label of
// blanks and control characters only.
bool LabelIsWritten(const SVAtom* atom) {
    const SVText* label = LabelText(atom);
    if (!label || atom->nodeType == 0) return false;
    // Read as unsigned, so that bytes from 128 up count as visible; as signed characters they
    // would be negative and fail the test.
    for (unsigned char c : label->Characters())
        if (c > 32) return true;
    return false;
}

// The characters a text keeps in the file: an atom label's length is one byte, so a longer label
// keeps its first 255 characters (writing them all behind the cut length would shift every
// record after it).
constexpr size_t kMaxLabelLength = 255;

// A 300-character label gives 255, a 300-character caption stays at 300. AtomSection, TextRecord
// and Styled must all work with this same length for the counts to match the bytes.
size_t WrittenLength(const SVText& text, bool label) {
    return label ? std::min(text.Characters().size(), kMaxLabelLength) : text.Characters().size();
}

SvStyledText Styled(const SVText& text, size_t length) {
    SvStyledText styled;
    styled.bytes = text.Characters().substr(0, length);
    // An uncut text keeps all its runs. A cut one keeps those that start in the written part: at
    // length 255 a run from 250 stays and a run from 260 goes. Colour is not passed on here;
    // TextRecord writes it in its own run list.
    for (const TextStyleRun& run : text.StyleRuns())
        if (length == text.Characters().size() || (run.start >= 0 && size_t(run.start) < length))
            styled.runs.push_back(SvTextRun{run.start, run.font, run.size, run.face});
    return styled;
}

// One file in the writing: every write goes through here, and the first failure stops the rest.
class OldFormatFile {
public:
    // The screen scale is read once, so every size in the file is converted by the same value even
    // if the setting changes later. Zero is possible, and the users of screen_ test for it before
    // dividing.
    OldFormatFile(SvStorage& storage, Document& document, int16_t version)
        : s_(storage), document_(document), v_(version), screen_(Export_ScreenScale()) {}

    OSErr Status() const { return status_; }
    void Word(int16_t value) {
        if (status_ == noErr) status_ = s_.WriteShort(value);
    }
    void Long(int32_t value) {
        if (status_ == noErr) status_ = s_.WriteLong(value);
    }
    void Byte(uint8_t value) {
        if (status_ == noErr) status_ = s_.WriteBytes(&value, 1);
    }
    // A zero count leaves the stream and the status alone, so data may be null then.
    void Bytes(const void* data, uint32_t count) {
        if (status_ == noErr && count) status_ = s_.WriteBytes(data, count);
    }
    // Vertical before horizontal, each cut to a 16-bit whole number; Box keeps the same order with
    // top, left, bottom, right.
    void At(const DPoint& p) {
        Word(Short(p.y));
        Word(Short(p.x));
    }
    void Box(const DRect& r) {
        for (double side : {r.top, r.left, r.bottom, r.right}) Word(Short(side));
    }
    void Text(const SVText& text, size_t length) {
        if (status_ == noErr) status_ = s_.WriteStyledText(Styled(text, length));
    }
    void Pair(int16_t first, int16_t second) {
        Word(first);
        Word(second);
    }
    void ColorTable() {
        if (status_ == noErr) status_ = OldFormat_WriteColorTable(document_, v_, s_);
    }

    void Objects(const SVDrawing& drawing);
    void Fonts();
    void Pictures(const SVDrawing& drawing);
    void Settings(const SVDrawing& drawing);
    // Fonts keep the order in which they were first met, and each is listed once. Font 0 is never
    // listed.
    void NoteFont(int16_t font) {
        if (font != 0 && std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) fonts_.push_back(font);
    }

private:
    double Setting(const SVDrawing& drawing, int32_t id) const { return drawing.Setting(id).doubleValue; }
    // This governs more than the query records: the group count at the head of Objects and the
    // unit of font sizes and line heights depend on it too.
    bool WithQueries() const { return v_ >= kOldFormatVersion; }
    // A size in document units as the version keeps it: the later one as it is, the plain one
    // in pixels of the screen scale.
    int16_t Size(double size) const {
        // The scale loses its fraction before dividing. With a scale of 20.9, a size of 250
        // becomes 250 / 20 = 12.5 and is written as 13 in the plain version, as 250 in the later
        // one. A scale below 1 truncates to 0 and the size is then written undivided.
        const double screen = std::trunc(screen_);
        return WithQueries() || screen == 0 ? Short(size) : Rounded(std::trunc(size) / screen);
    }
    void Index(const SVDrawing& drawing);
    void AtomSection(const SVDrawing& drawing);
    template <typename Object, typename Test, typename Write>
    void QueryRecords(const std::vector<SVObject*>& objects, Test test, Write write);
    void AtomQueryRecords(const std::vector<SVObject*>& atoms);
    void BondSection(const SVDrawing& drawing);
    void BondQueryRecords(const std::vector<SVObject*>& bonds);
    void GraphicAndCurveSection(const SVDrawing& drawing);
    void TextRecord(const SVText& text, const SVDrawing& drawing, int32_t atomIndex);
    void ColorRuns(const std::vector<SVObject*>& objects);
    void DrawingOrder(const SVDrawing& drawing);

    SvStorage& s_;
    Document& document_;
    int16_t v_;
    double screen_;
    OSErr status_ = noErr;
    // An object's number within its own kind, valid for the drawing last passed to Index. Atoms,
    // bonds, graphics and curves each start at 0, so a number means something only together with
    // the kind.
    std::map<const SVObject*, int16_t> index_;
    std::vector<SVObject*> graphics_; // the graphics written
    // Gathered over all the drawings of the file; unlike index_ and graphics_, Index does not
    // clear it.
    std::vector<int16_t> fonts_;
};

// Must run before any section of the drawing is written. Clearing first lets each drawing of a
// template start again from 0 and drops the objects of the previous one.
void OldFormatFile::Index(const SVDrawing& drawing) {
    index_.clear();
    graphics_.clear();
    const auto number = [&](SVObjectKind kind) {
        int16_t n = 0;
        for (SVObject* object : drawing.KindList(kind)) index_[object] = n++;
    };
    number(SVObjectKind::Atom);
    number(SVObjectKind::Bond);
    const auto& graphics = drawing.KindList(SVObjectKind::Graphic);
    for (size_t i = 0; i < graphics.size(); ++i) {
        auto* graphic = dynamic_cast<SVArrow*>(graphics[i]);
        // A negative mapped type means the version has no such shape. The graphic gets no number
        // and so appears in no later record.
        if (!graphic || OldFormat_MapGraphicType(graphic->code, v_) < 0) continue;
        // Numbered among the graphics written, as the reader counts them: the colour runs and the
        // drawing order name graphics by these numbers.
        index_[graphic] = static_cast<int16_t>(graphics_.size());
        graphics_.push_back(graphic);
    }
    number(SVObjectKind::Curve);
    const auto& texts = drawing.KindList(SVObjectKind::Text);
    for (size_t i = 0; i < texts.size(); ++i) {
        auto* text = dynamic_cast<SVText*>(texts[i]);
        if (text && !text->IsLabel() && !IsSpecialText(text) && !text->Characters().empty())
            index_[text] = static_cast<int16_t>(i);
    }
    // Labels are numbered on from the length of the whole text list: with 5 texts in the list, the
    // first atom that has label characters gets 5 for its label, the next one 6. Empty labels use
    // up no number.
    int16_t next = static_cast<int16_t>(texts.size());
    for (SVObject* object : drawing.KindList(SVObjectKind::Atom)) {
        const SVText* label = LabelText(static_cast<SVAtom*>(object));
        if (label && !label->Characters().empty()) index_[label] = next++;
    }
}

// The section is stored by column: all positions, then all node types, all groups, the query
// records and last the labels. The loops therefore can't be merged into one pass over the atoms.
void OldFormatFile::AtomSection(const SVDrawing& drawing) {
    const auto& atoms = drawing.KindList(SVObjectKind::Atom);
    Word(static_cast<int16_t>(atoms.size()));
    for (SVObject* atom : atoms) At(static_cast<SVAtom*>(atom)->position);
    for (SVObject* atom : atoms) {
        const int32_t type = static_cast<SVAtom*>(atom)->nodeType;
        // Node types above 15 go out as 1, while 15 itself is kept. LabelIsWritten looks at the
        // atom's own type, so such an atom still gets its label.
        Byte(static_cast<uint8_t>(type > 15 ? 1 : type));
    }
    for (SVObject* atom : atoms) Word(ParentId(atom));
    if (WithQueries()) AtomQueryRecords(atoms);
    for (SVObject* object : atoms) {
        auto* atom = static_cast<SVAtom*>(object);
        if (!LabelIsWritten(atom)) {
            // A length of 0 holds the atom's place, because labels carry no atom index here and
            // are matched to atoms by their order alone.
            Byte(0);
            continue;
        }
        const SVText& label = *LabelText(atom);
        const size_t length = WrittenLength(label, true);
        Byte(static_cast<uint8_t>(length));
        Text(label, length);
    }
}

// The query records of a list: the count of the objects that pass the test, then per such object
// its index and what the writer gives for it.
template <typename Object, typename Test, typename Write>
void OldFormatFile::QueryRecords(const std::vector<SVObject*>& objects, Test test, Write write) {
    // The matches are collected first because their count is written ahead of them. The positions
    // kept are the same numbers that Index gives to atoms and bonds.
    std::vector<int16_t> marked;
    for (size_t i = 0; i < objects.size(); ++i)
        if (test(*static_cast<const Object*>(objects[i]))) marked.push_back(static_cast<int16_t>(i));
    Word(static_cast<int16_t>(marked.size()));
    for (int16_t i : marked) {
        Word(i);
        write(*static_cast<const Object*>(objects[size_t(i)]));
    }
}

// The atoms with query values, each with its codes.
void OldFormatFile::AtomQueryRecords(const std::vector<SVObject*>& atoms) {
    QueryRecords<SVAtom>(atoms, Atom_HasQueryValues, [this](const SVAtom& atom) {
        const OldQueryBytes query = GetOldQueryBytes(atom);
        Word(query.isotopeMark);
        Bytes(query.codes.data(), static_cast<uint32_t>(query.codes.size()));
    });
}

// The bonds with query values, each with its topology and reaction participation.
void OldFormatFile::BondQueryRecords(const std::vector<SVObject*>& bonds) {
    QueryRecords<SVBond>(bonds, Bond_HasQueryValues, [this](const SVBond& bond) {
        Byte(static_cast<uint8_t>(bond.topology));
        Byte(static_cast<uint8_t>(bond.reactionParticipation));
    });
}

void OldFormatFile::BondSection(const SVDrawing& drawing) {
    const auto& bonds = drawing.KindList(SVObjectKind::Bond);
    Word(static_cast<int16_t>(bonds.size()));
    size_t crossings = 0;
    for (SVObject* object : bonds) {
        auto* bond = static_cast<SVBond*>(object);
        // An end atom outside this drawing is written as -1. The count test has to come first:
        // index_[...] on an unknown atom would insert it with number 0, and the bond would then
        // point at the first atom.
        Word(index_.count(bond->atom1) ? index_[bond->atom1] : int16_t(-1));
        Word(index_.count(bond->atom2) ? index_[bond->atom2] : int16_t(-1));
        // The order byte (the older format draws at most three lines), then the type byte.
        Byte(static_cast<uint8_t>(bond->order >= 4 ? 3 : bond->order));
        // An order below 1 is marked by type 255 in place of the display type: order 0 gives the
        // bytes 0 and 255, order 2 with display type 5 gives 2 and 5.
        Byte(static_cast<uint8_t>(bond->order < 1 ? 255 : bond->displayType));
        crossings += bond->crossings.size();
    }
    if (WithQueries()) BondQueryRecords(bonds);
    // Two bonds that cross each list the other, so the sum counts every crossing twice: one
    // crossing adds 2 and is written as 1. The count relies on the lists being mutual.
    Word(static_cast<int16_t>(crossings / 2));
    for (SVObject* object : bonds) {
        auto* bond = static_cast<SVBond*>(object);
        // The ID comparison writes a crossing once, from the bond with the lower ID; the bond with
        // the higher ID comes first in the pair.
        for (SVBond* other : bond->crossings)
            if (other->ID() > bond->ID() && index_.count(other)) Pair(index_[other], index_[bond]);
    }
}

void OldFormatFile::GraphicAndCurveSection(const SVDrawing& drawing) {
    Word(static_cast<int16_t>(graphics_.size()));
    for (SVObject* object : graphics_) {
        // Index admitted only SVArrow objects with a non-negative mapped type to graphics_, so the
        // cast holds and the type byte never receives -1.
        auto* graphic = static_cast<SVArrow*>(object);
        Byte(static_cast<uint8_t>(OldFormat_MapGraphicType(graphic->code, v_)));
        At(graphic->first);
        At(graphic->second);
        Word(ParentId(graphic));
    }
    const auto& curves = drawing.KindList(SVObjectKind::Curve);
    Word(static_cast<int16_t>(curves.size()));
    for (SVObject* object : curves) {
        auto* curve = static_cast<SVSpline*>(object);
        // The count and the points come from this one copy, so the number written ahead always
        // agrees with the points that follow.
        const std::vector<DPoint> points = curve->UsedPoints();
        Word(static_cast<int16_t>(points.size()));
        Word(ParentId(curve));
        Byte(static_cast<uint8_t>(curve->style));
        for (const DPoint& p : points) At(p);
    }
}

// Writes one record for a caption (atomIndex -1) or for the label of the atom at atomIndex. Both
// share the layout, but only a caption carries its characters here.
void OldFormatFile::TextRecord(const SVText& text, const SVDrawing& drawing, int32_t atomIndex) {
    // An empty caption would begin with a length of 0, which is the word that ends the text
    // records.
    if (text.Characters().empty()) return;
    const bool label = atomIndex >= 0;
    // The sign tells the two kinds apart. A caption starts with its length, a label with the
    // complement of its atom's index: atom 0 gives -1, atom 4 gives -5. The complement keeps atom
    // 0 distinct from the closing 0.
    Word(label ? static_cast<int16_t>(~atomIndex) : static_cast<int16_t>(text.Characters().size()));
    Word(ParentId(&text));
    Word(0); // the insertion point
    // Unlike font sizes, the wrap width is divided by the screen scale in both versions: 300 at a
    // scale of 20 is written as 15.
    Word(screen_ == 0 ? Short(text.WrapWidth()) : Rounded(text.WrapWidth() / screen_));
    const double lineHeight =
        Setting(drawing, label ? SVSettingId::LabelLineHeight : SVSettingId::CaptionLineHeight);
    // Line heights below 3 are never scaled. At a scale of 20, a height of 240 becomes 12 in the
    // plain version and stays 240 in the later one, while 1 is written as 1 in both.
    Word(WithQueries() || lineHeight < 3 || screen_ == 0 ? Short(lineHeight) : Rounded(lineHeight / screen_));
    At(text.Position());
    // The text's own justification (its setting, else the document's): the reader gives it back to
    // the text, and the anchor is placed by it.
    Byte(static_cast<uint8_t>(text.JustificationSetting()));
    DRect bounds;
    Box(text.GetBounds(bounds));
    // A label cut to its length byte keeps the lines and runs that start in what is written.
    const size_t length = WrittenLength(text, label);
    const bool cut = length < text.Characters().size();
    // Without a cut every start passes, even one at the very end of the text.
    const auto within = [&](int32_t start) { return !cut || (start >= 0 && size_t(start) < length); };
    std::vector<int16_t> lines;
    for (int16_t start : text.LineStarts())
        if (within(start)) lines.push_back(start);
    std::vector<TextStyleRun> runs;
    for (const TextStyleRun& run : text.StyleRuns())
        if (within(run.start)) runs.push_back(run);
    Word(static_cast<int16_t>(lines.size()));
    for (int16_t start : lines) Word(start);
    Word(static_cast<int16_t>(runs.size()));
    for (const TextStyleRun& run : runs) {
        Word(run.start);
        Word(run.font);
        Byte(run.face);
        // Fills the face byte up to a word, which makes each run 10 bytes long.
        Byte(0);
        Word(Size(run.size));
        Word(run.color);
    }
    // A label's characters already went out in AtomSection, behind their length byte.
    if (!label) Text(text, length);
    // Uses the filtered runs, so a font that occurs only in the cut part of a label is not
    // registered through it.
    for (const TextStyleRun& run : runs) NoteFont(run.font);
}

void OldFormatFile::ColorRuns(const std::vector<SVObject*>& objects) {
    // An empty list writes nothing at all, not even the closing pair with -1.
    if (objects.empty()) return;
    std::vector<int16_t> colors, indexes;
    for (SVObject* object : objects) {
        colors.push_back(object->GetColor());
        // Every object passed in must have been numbered by Index, because looking up an unknown
        // one would insert it with number 0.
        indexes.push_back(index_[object]);
    }
    for (int16_t word : OldFormat_ColorRuns(colors, indexes)) Word(word);
}

void OldFormatFile::DrawingOrder(const SVDrawing& drawing) {
    std::vector<std::pair<uint8_t, int16_t>> order;
    for (SVObject* object : drawing.Objects()) {
        const auto found = index_.find(object);
        // Objects without a number were not written, so they are left out of the order as well.
        // Collecting first gives the count that precedes the entries.
        if (found == index_.end()) continue;
        uint8_t kind = 0;
        switch (object->Kind()) {
        case SVObjectKind::Atom: kind = 0; break;
        case SVObjectKind::Bond: kind = 1; break;
        case SVObjectKind::Graphic: kind = 3; break;
        case SVObjectKind::Curve: kind = 4; break;
        case SVObjectKind::PictureLike: kind = 6; break;
        default: {
            auto* text = dynamic_cast<SVText*>(object);
            kind = text && text->IsAltGroup() ? 9 : 5;
        }
        }
        order.emplace_back(kind, found->second);
    }
    Word(static_cast<int16_t>(order.size()));
    for (const auto& [kind, index] : order) {
        // Each entry takes 4 bytes: the kind, a zero byte and the number within that kind.
        Byte(kind);
        Byte(0);
        Word(index);
    }
}

void OldFormatFile::Objects(const SVDrawing& drawing) {
    Index(drawing);
    if (WithQueries()) {
        // The largest group number written (the groups' count).
        Word(Short(double(drawing.KindList(SVObjectKind::Group).size())));
    }
    AtomSection(drawing);
    BondSection(drawing);
    GraphicAndCurveSection(drawing);
    const auto& texts = drawing.KindList(SVObjectKind::Text);
    for (SVObject* object : texts) {
        auto* text = dynamic_cast<SVText*>(object);
        // Labels also have numbers, so they are excluded here; the loop over the atoms writes them
        // with the index of their atom.
        if (text && index_.count(text) && !text->IsLabel()) TextRecord(*text, drawing, -1);
    }
    const auto& atoms = drawing.KindList(SVObjectKind::Atom);
    for (size_t i = 0; i < atoms.size(); ++i)
        if (const SVText* label = LabelText(static_cast<SVAtom*>(atoms[i])))
            TextRecord(*label, drawing, static_cast<int32_t>(i));
    // Ends the text records, since a caption starts with a positive word and a label with a
    // negative one.
    Word(0);
    // The colour runs carry no mark of their kind, so the order atoms, bonds, graphics, curves is
    // what identifies them. The graphics come from graphics_ so that skipped shapes don't take
    // part.
    ColorRuns(drawing.KindList(SVObjectKind::Atom));
    ColorRuns(drawing.KindList(SVObjectKind::Bond));
    ColorRuns(graphics_);
    ColorRuns(drawing.KindList(SVObjectKind::Curve));
    DrawingOrder(drawing);
}

void OldFormatFile::Fonts() {
    Word(static_cast<int16_t>(fonts_.size()));
    for (int16_t font : fonts_) {
        std::string name;
        Font_GetFontName(name, font);
        // The length goes out as one byte, so the name is cut before both the length and the
        // characters are taken from it.
        if (name.size() > 255) name.resize(255);
        Word(font);
        Byte(static_cast<uint8_t>(name.size()));
        Bytes(name.data(), static_cast<uint32_t>(name.size()));
    }
}

void OldFormatFile::Pictures(const SVDrawing& drawing) {
    // Embedded objects and spectra, the other picture-like objects, carry no picture data.
    for (SVObject* object : drawing.KindList(SVObjectKind::PictureLike)) {
        const auto* desc = dynamic_cast<const SVPictDesc*>(object);
        // An object without a picture still gets its record, with size 0, its group and its
        // bounds, and no data after it.
        const VwPict* picture = desc ? desc->Picture() : nullptr;
        const uint32_t size = picture ? Picture_GetPICTSize(picture) : 0;
        Long(static_cast<int32_t>(size));
        Word(ParentId(object));
        DRect bounds;
        Box(object->GetBounds(bounds));
        Long(0);
        if (size != 0 && status_ == noErr) {
            // Picture_WritePICT takes no stream, so the native storage is pointed at this file's
            // stream for the call. This write bypasses the helper methods, hence the status test
            // above and the assignment below.
            NativeStreamScope scope(NativeStorage(), s_.Stream());
            status_ = Picture_WritePICT(picture);
        }
    }
    // Two words of -1 stand where the next picture's size would be and end this drawing's list. A
    // size of 0 can't do that, as it is a valid record.
    Pair(-1, -1);
}

void OldFormatFile::Settings(const SVDrawing& drawing) {
    const auto value = [&](int32_t id) { return drawing.Setting(id); };
    const double bondLength = value(SVSettingId::BondLength).doubleValue;
    Word(Short(bondLength));
    Word(Short(value(SVSettingId::BoldWidth).doubleValue));
    Word(Short(value(SVSettingId::LabelFont).intValue));
    Byte(static_cast<uint8_t>(value(SVSettingId::LabelFace).intValue));
    Word(Size(value(SVSettingId::LabelSize).doubleValue));
    Word(Short(value(SVSettingId::ChainAngle).intValue));
    Word(Short(value(SVSettingId::CaptionFont).intValue));
    Byte(static_cast<uint8_t>(value(SVSettingId::CaptionFace).intValue));
    Word(Size(value(SVSettingId::CaptionSize).doubleValue));
    Word(Short(value(SVSettingId::LineWidth).doubleValue));
    double spacing = value(SVSettingId::BondSpacing).doubleValue;
    // A negative spacing is a distance, turned here into a share of the bond length: -3 with a
    // bond length of 20 gives 0.15. A bond length of 0 gives 0 instead of a division by zero.
    if (spacing < 0) spacing = bondLength == 0 ? 0 : -(spacing / bondLength);
    // Written in whole percent. Short truncates, so half a percent is added first: 0.15 gives 15.5
    // and then 15, and 0.29, whose product with 100 falls just below 29, still gives 29.
    Word(Short((spacing + 0.005) * 100));
    Word(Short(value(SVSettingId::MarginWidth).doubleValue));
    Byte(value(SVXProp::FractionalWidths).intValue != 0 ? 1 : 0);
    // The window: its place on the screen and its size, without a window all zero.
    VwPort* port = document_.Port();
    Rect r{};
    ShortPoint corner{};
    if (port) {
        Port_GetPortRect(port, r);
        // Only the top left corner is taken to screen coordinates; the height and width come from
        // the port's own rectangle.
        Port_LocalToGlobal(port, corner, Point{r.top, r.left});
    }
    Byte(0); // the window is not kept at a recorded size
    Word(Short(value(SVSettingId::HashSpacing).doubleValue));
    Pair(corner.v, corner.h);
    Pair(Short(r.bottom - r.top), Short(r.right - r.left));
    const double scale = drawing.View() ? drawing.View()->scale : screen_;
    // 20 stands for a view at the screen scale: a view at twice that scale gives 40, and without a
    // view or a screen scale it is 20.
    const int16_t magnification = screen_ == 0 ? int16_t(20) : Short(scale / screen_ * 20);
    Pair(magnification, magnification);
}

// The drawings written: every drawing of a template document, else the one given.
std::vector<const SVDrawing*> WrittenDrawings(const SVDrawing& drawing, Document& document) {
    std::vector<const SVDrawing*> drawings;
    if (Document_IsTemplate(&document) && !drawing.Owner())
        for (const auto& each : document.Drawings()) drawings.push_back(each.get());
    else
        drawings.push_back(&drawing);
    return drawings;
}

} // namespace

int32_t OldFormat_MapGraphicType(int32_t typeCode, int32_t version) {
    if (version >= kInterchangeColorVersion) return typeCode;
    struct Mapping {
        std::initializer_list<int32_t> codes;
        int32_t written;
    };
    static const Mapping mappings[] = {
        {{82, 103, 111, 119}, 44}, {{101, 109, 117, 126}, 46}, {{102, 110, 118, 127}, 48},
        {{104, 112, 120}, 42},     {{105, 113, 121}, 35},      {{106, 114, 122}, 36},
        {{107, 115, 123}, 37},     {{108, 116, 124}, 38},      {{125}, 74},
        {{128}, 58},               {{98, 99, 100}, -1},
    };
    for (const Mapping& m : mappings)
        if (std::find(m.codes.begin(), m.codes.end(), typeCode) != m.codes.end()) return m.written;
    // A code that the table doesn't name keeps its value: 103 becomes 44 and 99 becomes -1, but 90
    // stays 90.
    return typeCode;
}

std::vector<int16_t> OldFormat_ColorRuns(const std::vector<int16_t>& colors, const std::vector<int16_t>& indexes) {
    std::vector<int16_t> words;
    // Lists of different lengths give nothing, as they can't be paired up.
    if (colors.empty() || colors.size() != indexes.size()) return words;
    int16_t previous = colors[0];
    for (size_t i = 1; i < colors.size(); ++i) {
        if (colors[i] == previous) continue;
        // Colours 3, 3, 5 with indexes 0, 1, 2 give 3, 2 here and 5, -1 at the end: colour 3 holds
        // up to object 2, colour 5 for the rest.
        words.insert(words.end(), {previous, indexes[i]});
        previous = colors[i];
    }
    words.insert(words.end(), {previous, int16_t(-1)});
    return words;
}

OSErr OldFormat_WriteDocument(SVDrawing* drawing, VwStream* stream, int16_t version) {
    if (!drawing || !stream || !drawing->GetDocument()) return paramErr;
    Document& document = *drawing->GetDocument();
    const std::vector<const SVDrawing*> drawings = WrittenDrawings(*drawing, document);
    bool query = false;
    for (const SVDrawing* each : drawings) query = query || HasQueryProperties(*each);
    // Query values need the later version's records: asked for an earlier version, the drawing
    // is refused rather than written without them.
    if (query && version < kOldFormatVersion) return kMsgTypeNotSupported;
    // The version asked for serves only for the refusal above. Without query values the plain
    // version is written even when the later one was requested.
    const int16_t v = query ? kOldFormatVersion : kOldFormatPlainVersion;

    SvStorage storage;
    // Declared after the storage so that it is undone first, and kept to the end of the function
    // so that all the writes below reach the stream.
    NativeStreamScope scope(storage, stream);
    OldFormatFile file(storage, document, v);
    file.Word(v);
    const Document::TemplateGrid& grid = document.Template();
    file.Word(grid.paneHeight);
    // A pane height of 0 means no template grid, and the four grid words are then left out.
    if (grid.paneHeight != 0)
        for (int16_t value : {grid.rows, grid.columns, grid.cellWidth, grid.cellHeight}) file.Word(value);
    // Registered before any text, so the two default fonts lead the font table and are named there
    // even if no run uses them.
    file.NoteFont(static_cast<int16_t>(drawing->Setting(SVSettingId::LabelFont).intValue));
    file.NoteFont(static_cast<int16_t>(drawing->Setting(SVSettingId::CaptionFont).intValue));
    for (const SVDrawing* each : drawings) file.Objects(*each);
    file.Fonts();
    std::string record;
    if (auto host = Docio_WriterHost().printRecord) record = host(document);
    // Also covers a host that supplies no record. A longer record is cut to its first 120 bytes
    // below, so the page sides always start at the same distance behind it.
    if (record.size() < kPrintRecordBytes) {
        const MacPrintBytes empty = MacPrintRecord_Empty();
        record.assign(empty.begin(), empty.end());
    }
    file.Bytes(record.data(), kPrintRecordBytes);
    const DRect& page = document.DrawingArea();
    for (double side : {page.top, page.left, page.bottom, page.right}) file.Word(Short(side));
    for (const SVDrawing* each : drawings) file.Pictures(*each);
    file.ColorTable();
    // A template's drawings share one settings block, taken from the drawing passed in.
    file.Settings(*drawing);
    return file.Status();
}
