// The frame of a stream write: the document's properties, settings, colour and font tables, the
// template grid, the page and the order in which the page's objects are written.
#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <set>

#include "docio/OldFormatColorTable.h"
#include "docio/DocumentProperties.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "framework/AppFrame.h"
#include "framework/FontManager.h"
#include "framework/Port.h"
#include "interchange/SVXTags.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"

namespace {

void Raise(OSErr status) {
    OSErr_Check(status);
}

// The family name a reader maps the font by; none for a number the font manager does not know.
std::string FontNameOf(int16_t font) {
    std::string name;
    if (Font_HasFamily(font)) Font_GetFontName(name, font);
    return name;
}

// Equal serials are settled by ID. WritePage collects its objects in a set ordered by address, so
// without a full ordering here the output could differ from run to run.
bool BySerial(const SVObject* a, const SVObject* b) {
    const int32_t sa = SVObject::GetSerial(a), sb = SVObject::GetSerial(b);
    return sa != sb ? sa < sb : a->ID() < b->ID();
}

// The object, or an object on its chain of containers, is a member of the container.
bool LiesInside(const SVObject* object, const SVObject* container) {
    for (const SVObject* p = object->Parent(); p; p = p->Parent())
        if (p == container) return true;
    return false;
}

// Groups and fragments carry no drawing order in a stream, and a reader makes them in its own
// order; they are written in the order of their first members, which a reopened document keeps.
void SortByFirstMember(std::vector<SVObject*>& groups, const std::vector<SVObject*>& objects) {
    std::map<const SVObject*, int32_t> first;
    // A group's own serial stands in when none of its members is among the objects.
    for (const SVObject* g : groups) first[g] = SVObject::GetSerial(g);
    std::set<const SVObject*> reached;
    // Objects come in serial order, so the first member met is each container's first.
    for (const SVObject* object : objects) {
        // Groups do not count as members; only the objects inside them do. The climb goes through
        // all containers, so an outer group is also placed by a member nested deep within it. If
        // serials 4 and 7 lie in one group, its key is 4.
        if (object->Kind() == SVObjectKind::Group) continue;
        for (const SVObject* p = object->Parent(); p; p = p->Parent()) {
            const auto it = first.find(p);
            if (it != first.end() && reached.insert(p).second) it->second = SVObject::GetSerial(object);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [&first](const SVObject* a, const SVObject* b) {
        return first.at(a) != first.at(b) ? first.at(a) < first.at(b) : a->ID() < b->ID();
    });
}

// An empty list gives a default rectangle; the caller here passes only lists with members.
DRect UnionOfBounds(const std::vector<SVObject*>& objects) {
    DRect all;
    bool first = true;
    for (SVObject* object : objects) {
        DRect r;
        object->GetBounds(r);
        if (first) all = r;
        else all = DRect{std::min(all.top, r.top), std::min(all.left, r.left), std::max(all.bottom, r.bottom),
                         std::max(all.right, r.right)};
        first = false;
    }
    return all;
}

// Progress opened at the start of a write and closed on every path.
class ProgressScope {
public:
    // The end hook is remembered only if the start hook accepted, so a write without progress
    // never calls it.
    explicit ProgressScope(int32_t total) {
        const SVXWriterHost& host = Docio_WriterHost();
        opened_ = host.progressBegin && host.progressBegin(total) && host.progressEnd;
    }
    ~ProgressScope() {
        if (opened_) Docio_WriterHost().progressEnd();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    bool opened_ = false;
};

// The kind of the document's window (0 without one).
int32_t WindowKindOf(const Document& document) {
    return document.Port() ? document.Port()->windowKind : 0;
}

// The drawing's view scale and the screen's (document units a pixel at full size).
bool ViewScaleOf(const SVDrawing& drawing, double& scale, double& defaultScale) {
    // Without a view both values are left untouched and the caller writes no magnification.
    if (!drawing.View()) return false;
    scale = drawing.View()->scale;
    defaultScale = App_TwipsPerPixel();
    return true;
}

// Gives the progress total, with the objects inside table cells counted too, since they are
// written as well.
int32_t TotalObjects(const Document& document) {
    int32_t total = document.CountObjects();
    for (SVDrawing* cell : document.CollectCellDrawings()) total += cell->CountObjects();
    return total;
}

} // namespace

// Each hook left unset is replaced at its place of use by a value taken from the document or a
// built-in default.
SVXWriterHost& Docio_WriterHost() {
    static SVXWriterHost host;
    return host;
}

// The document may be null here; Write checks it before anything is put out.
SVXDocumentWriter::SVXDocumentWriter(SvStorage& storage, SvSelection& selection, bool allowTemplateGrid)
    : records_(storage), selection_(&selection), document_(selection.GetDocument()),
      allowTemplateGrid_(allowTemplateGrid) {}

// The first request for an object takes a fresh number and later ones repeat it, so all references
// within a page agree. WritePage empties the map, so the next page gets new numbers.
int32_t SVXDocumentWriter::PageID(const void* object) {
    auto it = pageIDs_.find(object);
    if (it != pageIDs_.end()) return it->second;
    const int32_t id = TakeNextID();
    pageIDs_[object] = id;
    return id;
}

// Groups are not counted, so the orders run without gaps: an atom, a group and a bond give 0, none
// and 1. The numbering of a drawing is made once and kept by the writer, so its objects must not
// be reordered during a write. -1 means no order, and WriteDrawingOrder then writes nothing.
int32_t SVXDocumentWriter::DrawingOrderOf(const SVObject& object) {
    const SVDrawing* drawing = object.GetDrawing();
    if (object.DrawOrder() < 0 || !drawing) return -1;
    auto cached = drawingOrders_.find(drawing);
    if (cached == drawingOrders_.end()) {
        std::map<const SVObject*, int32_t> orders;
        int32_t next = 0;
        for (const SVObject* o : drawing->Objects())
            if (o->Kind() != SVObjectKind::Group) orders[o] = next++;
        cached = drawingOrders_.emplace(drawing, std::move(orders)).first;
    }
    const auto it = cached->second.find(&object);
    return it == cached->second.end() ? -1 : it->second;
}

void SVXDocumentWriter::WriteDrawingOrder(const SVObject& object) {
    const int32_t order = DrawingOrderOf(object);
    if (order >= 0) records_.WriteInt16(SVXProp::Z, order);
}

void SVXDocumentWriter::Write() {
    if (!document_ || !selection_->GetDrawing()) OSErr_Check(paramErr);
    // Numbers made during the write start above the highest object ID, because groups and
    // fragments are written under their own IDs. With a highest ID of 41 the first new one is 42.
    nextID_ = document_->GetMaxObjectID() + 1;
    records_.WriteHeader();
    WriteDocumentProperties();
    ProgressScope progress(TotalObjects(*document_));
    const Document::TemplateGrid& grid = document_->Template();
    // The grid is written only when everything is selected; a partial selection, or a caller that
    // does not allow the grid, gives a single page. A pane height other than zero marks a grid
    // here, as it does for the reader.
    if (allowTemplateGrid_ && grid.paneHeight != 0 && selection_->IsEverything()) {
        records_.BeginObject(SVXObj::TemplateGrid, 0);
        records_.WriteInt32(SVXProp::PaneHeight, ToSVXCoordinate(grid.paneHeight));
        records_.WriteInt16(SVXProp::NumRows, grid.rows);
        records_.WriteInt16(SVXProp::NumColumns, grid.columns);
        records_.WritePoint(SVXProp::extent, ToSVXCoordinate(grid.cellHeight), ToSVXCoordinate(grid.cellWidth));
        records_.EndObject();
        // In both branches the font table goes out before the first page, so it has to cover the
        // fonts of the whole selection.
        WriteFontTable(selection_->FontIds());
        for (const auto& drawing : document_->Drawings()) {
            SvAllObjects* all = Drawing_AllObjects(drawing.get(), false);
            if (!all) OSErr_Check(paramErr);
            WritePage(*all, TakeNextID());
        }
    } else {
        records_.WriteRect(SVXProp::BoundingBox, selection_->Bounds());
        const double* extent = document_->FixInPlaceExtent();
        // An extent of zero both ways means none was set, and the property is left out.
        if (extent[0] != 0.0 || extent[1] != 0.0)
            records_.WritePosition(SVXProp::FixInPlaceExtent, DPoint{extent[0], extent[1]});
        WriteFontTable(selection_->FontIds());
        WritePage(*selection_, TakeNextID());
    }
    // Every record begun above has been ended by its own call, so this one closes the outermost
    // record.
    records_.EndObject();
}

void SVXDocumentWriter::WriteDocumentProperties() {
    const SVXWriterHost& host = Docio_WriterHost();
    Document& document = *document_;
    SVDrawing& drawing = *selection_->GetDrawing();
    records_.WriteString(SVXProp::CreationProgram, "Skelvane 7.0");
    const int32_t kind = host.windowKind ? host.windowKind(document) : WindowKindOf(document);
    // A document without a window has kind 0 and is written without a name, as is one of kind 12.
    if (kind != 0 && kind != 12) records_.WriteString(SVXProp::Name, document.GetTitle());
    const std::string comment = host.comment ? host.comment(document) : document.GetComment();
    if (!comment.empty()) records_.WriteString(SVXProp::Comment, comment);
    // The color table is gathered in the scratch storage first, because it goes out as one
    // property.
    SvStorage& colors = records_.Scratch();
    Raise(host.writeColorTable ? host.writeColorTable(document, colors)
                               : OldFormat_WriteColorTable(document, kInterchangeColorTableVersion, colors));
    records_.WriteScratch(SVXProp::ColorTable);
    double scale = 0.0, defaultScale = 0.0;
    const bool viewed = host.viewScale ? host.viewScale(drawing, scale, defaultScale) : ViewScaleOf(drawing, scale, defaultScale);
    // At full size nothing is written and the reader takes 1000. A scale of 30 against a default
    // of 15 gives 2000.
    if (viewed && defaultScale > 0.0 && scale != defaultScale)
        records_.WriteInt16(SVXProp::Magnification, static_cast<int32_t>(std::trunc(scale * 1000.0 / defaultScale)));
    bool zoomed = false;
    DPoint topLeft, size;
    if (host.windowFrame && host.windowFrame(drawing, zoomed, topLeft, size)) {
        if (zoomed) records_.WriteFlag(SVXProp::WindowIsZoomed);
        records_.WritePosition(SVXProp::WindowPosition, topLeft);
        records_.WritePosition(SVXProp::WindowSize, size);
    }
    const double* m = document.Page().margins;
    records_.WriteRect(SVXProp::PrintMargins, DRect{m[0], m[1], m[2], m[3]});
    // With no document to compare against, every setting is written.
    WriteSettings(document.Settings(), nullptr);
    if (host.printRecord) {
        const std::string record = host.printRecord(document);
        // A record shorter than 120 bytes is left out, and a longer one is cut to its first 120.
        if (record.size() >= 120) records_.WriteProperty(SVXProp::MacPrintInfo, record.data(), 120);
    }
}

// Given a document, writes only the settings that differ from its own; given none, all of them.
// Fonts, faces, sizes and the bond spacing are only collected in the loop: a style joins three
// settings in one property, and the spacing needs the bond length, which may come later in the
// map.
void SVXDocumentWriter::WriteSettings(const SVSettingsMap& settings, const Document* document) {
    bool spacingSet = false, hasLength = false;
    double spacing = 0.0, length = 0.0;
    struct Style {
        int32_t font = -1, face = -1, size = -1;
        bool any = false;
    } label, caption;
    for (const auto& [tag, value] : settings) {
        if (document) {
            auto it = document->Settings().find(tag);
            if (it != document->Settings().end() && it->second.Equals(value)) continue;
        }
        const uint16_t t = static_cast<uint16_t>(tag);
        switch (tag) {
        case SVXProp::ShowAtomQuery: case SVXProp::ShowAtomStereo: case SVXProp::ShowAtomNumber:
        case SVXProp::ShowBondQuery: case SVXProp::ShowBondStereo:
            records_.WriteInt8(t, value.intValue != 0 ? 1 : 0);
            break;
        case SVXProp::LineHeight: case SVXProp::LabelLineHeight: case SVXProp::CaptionLineHeight:
            records_.WriteInt16(t, value.intValue);
            break;
        case SVXProp::ChainAngle:
            // Stored as 16.16 fixed point: 120 becomes 7864320.
            records_.WriteInt32(t, static_cast<int32_t>(std::trunc(value.doubleValue * 65536.0)));
            break;
        case SVXProp::BondLength: case SVXProp::BoldWidth: case SVXProp::LineWidth: case SVXProp::MarginWidth:
        case SVXProp::HashSpacing:
            records_.WriteInt32(t, ToSVXCoordinate(value.doubleValue));
            break;
        case SVXProp::CaptionJustification: case SVXProp::LabelJustification:
            records_.WriteInt8(t, value.intValue);
            break;
        case SVXProp::FractionalWidths:
            // Absence of the flag means off, so a zero writes nothing.
            if (value.intValue != 0) records_.WriteFlag(t);
            break;
        case SVXProp::BondSpacing:
            spacingSet = true, spacing = value.doubleValue;
            break;
        // Going through an unsigned 16-bit value keeps large font numbers from turning negative,
        // so that -1 can mean not set.
        case SVXProp::LabelFont: label.font = static_cast<uint16_t>(value.intValue), label.any = true; break;
        case SVXProp::CaptionFont: caption.font = static_cast<uint16_t>(value.intValue), caption.any = true; break;
        case SVXProp::LabelSize: label.size = static_cast<int32_t>(std::trunc(value.doubleValue)), label.any = true; break;
        case SVXProp::CaptionSize: caption.size = static_cast<int32_t>(std::trunc(value.doubleValue)), caption.any = true; break;
        case SVXProp::LabelFace: label.face = value.intValue & 0xFF, label.any = true; break;
        case SVXProp::CaptionFace: caption.face = value.intValue & 0xFF, caption.any = true; break;
        default:
            break;
        }
        if (tag == SVXProp::BondLength) hasLength = true, length = value.doubleValue;
    }
    // A bond length equal to the document's was skipped above, yet the spacing still needs it, so
    // it is fetched from the settings directly.
    if (!hasLength) {
        auto it = settings.find(SVXProp::BondLength);
        if (it != settings.end()) hasLength = true, length = it->second.doubleValue;
    }
    if (spacingSet) {
        // A positive spacing is a fraction of the bond length, stored in rounded thousandths: 0.18
        // gives 180.
        if (spacing > 0.0) {
            records_.WriteInt16(SVXProp::BondSpacing, static_cast<int32_t>(std::trunc(spacing * 1000.0 + 0.5)));
        } else {
            // Zero or less is an absolute distance in twips, with 3276.8 fixed units to the twip:
            // -36 gives -117964. The relative form is written beside it when the bond length is
            // known and not zero: with a length of 288, 0.5 + 125 is cut to 125.
            records_.WriteInt32(SVXProp::BondSpacingAbs, static_cast<int32_t>(std::trunc(spacing * 3276.8)));
            if (hasLength && length != 0.0)
                records_.WriteInt16(SVXProp::BondSpacing, static_cast<int32_t>(std::trunc(0.5 - spacing / length * 1000.0)));
        }
    }
    // One changed part is enough to write the whole style.
    if (label.any) WriteStyle(SVXProp::LabelStyle, label.font, label.face, label.size);
    if (caption.any) WriteStyle(SVXProp::CaptionStyle, caption.font, caption.face, caption.size);
}

void SVXDocumentWriter::WriteStyle(uint16_t tag, int32_t font, int32_t face, int32_t size) {
    // A host scale that is not positive counts as 15. A size of 150 then becomes 150 * 20 / 15 =
    // 200.
    const int16_t scale = Docio_WriterHost().defaultScale > 0 ? Docio_WriterHost().defaultScale : 15;
    const int32_t points = Math_RoundDivToShort(size * 20, scale);
    SvStorage& s = records_.Scratch();
    // A font or face that was never set goes out as -1. The cast narrows to 16 bits and keeps the
    // bit pattern of font numbers above 32767.
    Raise(s.WriteShort(static_cast<int16_t>(font)));
    Raise(s.WriteShort(static_cast<int16_t>(face)));
    Raise(s.WriteShort(static_cast<int16_t>(points)));
    Raise(s.WriteShort(3));
    records_.WriteScratch(tag);
}

// The table is a zero, the count, and for each font its number, code page, name length and name
// bytes. The set yields every font once in ascending order. A font without a known name still gets
// an entry, with length zero, so that the count stays right.
void SVXDocumentWriter::WriteFontTable(const std::set<int16_t>& fonts) {
    const SVXWriterHost& host = Docio_WriterHost();
    SvStorage& s = records_.Scratch();
    Raise(s.WriteShort(0));
    Raise(s.WriteShort(static_cast<int16_t>(fonts.size())));
    for (int16_t font : fonts) {
        const std::string name = host.fontName ? host.fontName(font) : FontNameOf(font);
        Raise(s.WriteShort(font));
        // Without a host hook every font is given code page 1252, Windows Latin.
        Raise(s.WriteShort(static_cast<int16_t>(host.fontCodePage ? host.fontCodePage(font) : 1252)));
        Raise(s.WriteShort(static_cast<int16_t>(name.size())));
        Raise(s.WriteBytes(name.data(), static_cast<uint32_t>(name.size())));
    }
    records_.WriteScratch(SVXProp::FontTable);
}

void SVXDocumentWriter::WritePage(SvSelection& selection, int32_t id, const DRect* inParent) {
    pageIDs_.clear();
    SVDrawing& drawing = *selection.GetDrawing();
    records_.BeginObject(SVXObj::Page, static_cast<uint32_t>(id));
    records_.WriteRect(SVXProp::BoundingBox, drawing.Extent());
    if (inParent) records_.WriteRect(SVXProp::BoundsInParent, *inParent);
    if (drawing.BackgroundColor() != 2) records_.WriteInt16(SVXProp::bgcolor, drawing.BackgroundColor());
    // Only a drawing with an owner, such as that of a table cell, has borders to write.
    if (drawing.Owner()) WriteCellBorders(drawing);
    WritePageSetup();

    const std::vector<SVObject*>& ordered = selection.OrderedObjects();
    std::set<SVObject*> set(ordered.begin(), ordered.end());
    // A partial selection is completed so that its records hold together: the atoms of selected
    // bonds are added, and so is the fragment around each selected object.
    if (!selection.IsEverything()) {
        for (SVObject* atom : selection.BondAtoms()) set.insert(atom);
        for (SVObject* object : ordered)
            if (object->Parent() && object->Parent()->IsFragment()) set.insert(object->Parent());
    }
    // An atom's label is kept out of the page's own objects so that it is not written there a
    // second time. The set is rebuilt for each page and has to be ready before WriteObjectSet
    // runs.
    labelObjects_.clear();
    for (SVObject* object : set)
        if (object->Kind() == SVObjectKind::Atom)
            if (SVObject* label = static_cast<SVAtom*>(object)->LabelObject()) labelObjects_.insert(label);
    std::vector<SVObject*> objects;
    for (SVObject* object : set) // the objects of table cells are written inside their tables
        if (!labelObjects_.count(object) && object->GetDrawing() == &drawing) objects.push_back(object);
    // The list is handed over, while the set stays whole for the reaction step, labels and table
    // cell objects included.
    WriteObjectSet(std::move(objects), nullptr);
    WriteReactionStep(selection, set);
    WriteBracketedGroups(selection);
    records_.EndObject();
}

// Mirrors ReadPageLayout: separate pages are the default and are not marked, and the height, width
// and overlap are written only in the other case, the only one in which they are read back.
void SVXDocumentWriter::WritePageSetup() {
    const Document::PageLayout& page = document_->Page();
    if (!page.separatePages) {
        records_.WriteInt8(SVXProp::DrawingSpace, 1);
        records_.WriteInt32(SVXProp::Height, ToSVXCoordinate(page.pageHeight));
        records_.WriteInt32(SVXProp::Width, ToSVXCoordinate(page.pageWidth));
        records_.WriteInt32(SVXProp::PageOverlap, ToSVXCoordinate(page.pageOverlap));
    }
    records_.WriteInt16(SVXProp::WidthPages, page.widthPages);
    records_.WriteInt16(SVXProp::HeightPages, page.heightPages);
    records_.WriteInt32(SVXProp::HeaderPosition, ToSVXCoordinate(page.headerPosition));
    records_.WriteInt32(SVXProp::FooterPosition, ToSVXCoordinate(page.footerPosition));
    if (page.printTrimMarks) records_.WriteFlag(SVXProp::PrintTrimMarks);
    records_.WriteString(SVXProp::Header, page.header);
    records_.WriteString(SVXProp::Footer, page.footer);
}

// Takes its own copy of the list, because objects are struck from it as they are written. It calls
// itself for each plain group, with that group as the container.
void SVXDocumentWriter::WriteObjectSet(std::vector<SVObject*> w, SVObject* container) {
    std::stable_sort(w.begin(), w.end(), BySerial);
    // Named alternative groups first: their alternatives are written inside them, not as the
    // page's own fragments.
    WriteAltGroups(w, container);
    // The first pass takes the groups directly inside this container. The second takes the groups
    // still left, whose parent is not this container, for example because it was not selected.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<SVObject*> groups;
        for (SVObject* object : w)
            if (object->Kind() == SVObjectKind::Group && (pass == 1 || object->Parent() == container))
                groups.push_back(object);
        SortByFirstMember(groups, w);
        for (SVObject* g : groups) {
            // A group of this pass may already have gone out inside another one, and is then no
            // longer in the list.
            if (std::find(w.begin(), w.end(), g) == w.end()) continue;
            // Members at every depth are gathered, so nested groups travel with their outermost
            // one.
            std::vector<SVObject*> inside;
            for (SVObject* object : w)
                if (object != g && LiesInside(object, g)) inside.push_back(object);
            // The group and its members leave the list before they are written, so no object is
            // written twice. Removal keeps the serial order of the rest.
            w.erase(std::remove_if(w.begin(), w.end(),
                                   [&](SVObject* o) { return o == g || std::find(inside.begin(), inside.end(), o) != inside.end(); }),
                    w.end());
            // A group with none of its members among the objects gets no record.
            if (inside.empty()) continue;
            if (g->IsFragment()) {
                WriteFragment(inside, g->ID());
                continue;
            }
            records_.BeginObject(SVXObj::Group, static_cast<uint32_t>(g->ID()));
            records_.WriteRect(SVXProp::BoundingBox, UnionOfBounds(inside));
            if (static_cast<SVGroupLikeThing*>(g)->integral) records_.WriteInt8(SVXProp::Integral, 1);
            WriteCommonProperties(*g);
            // The members do not include the group itself, so each call works on a smaller list
            // and the recursion ends.
            WriteObjectSet(inside, g);
            records_.EndObject();
        }
    }
    // No groups are left by now; the remaining objects go out in serial order, after all
    // containers.
    for (SVObject* object : w) WriteObject(*object);
}

// Only whether noTemplateGrid is null matters: null allows the grid. Any exception becomes a
// status, so the lines that restore the storage always run. After a failure the stream may already
// hold part of the output.
OSErr Document_WriteSVXStream(SvSelection* selection, VwStream* stream, const void* noTemplateGrid) {
    if (!selection || !stream) return paramErr;
    SvStorage& storage = WriteStorage();
    VwStream* saved = storage.Stream();
    const bool savedSwap = storage.Swap();
    storage.SetStream(stream);
    // Writing always uses the unswapped byte order, whatever the storage was set to before.
    storage.SetSwap(false);
    OSErr status = noErr;
    try {
        SVXDocumentWriter writer(storage, *selection, noTemplateGrid == nullptr);
        writer.Write();
    } catch (OSErr raised) {
        status = raised;
    } catch (...) {
        status = paramErr;
    }
    storage.SetStream(saved);
    storage.SetSwap(savedSwap);
    return status;
}
