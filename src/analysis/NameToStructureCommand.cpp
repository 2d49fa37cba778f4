// Convert Name to Structure: the converter, its lexicon, the prompt and the insertion.
#include "analysis/NameToStructureCommand.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "analysis/ConnTableDrawing.h"
#include "core/kvMolecule.h"
#include "document/AtomGeometry.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "framework/FileSpec.h"
#include "framework/ResourceStrings.h"
#include "framework/TextPrompt.h"
#include "framework/portable/ExitProcs.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameToStructure.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "graphics/TransformSelection.h"
#include "settings/Preferences.h"
#include "app/ContextClick.h"
#include "app/DocumentBinding.h"
#include "app/Messages.h"
#include "text/SVText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr const char* kLexiconName = "NameToStructure.dat";
constexpr const char* kFailure = "failure";
constexpr const char* kCannotGenerate = "A structure cannot be generated from the name: ";
constexpr double kConverterBondLength = 1.4;
constexpr int16_t kStrInsertStructure = 89;
constexpr int16_t kStrInsertStructurePrompt = 90;

std::unique_ptr<NameToStructure>& Converter() {
    static std::unique_ptr<NameToStructure> converter;
    return converter;
}

std::string& LastName() {
    static std::string name;
    return name;
}

// The converter, made and given its lexicon on first use; none while the lexicon is missing or
// unreadable (the next call tries again).
NameToStructure* LoadedConverter() {
    if (Converter()) return Converter().get();
    VwFileSpec spec;
    if (NameToStructure_LexiconFile(spec) != noErr) return nullptr;
    std::unique_ptr<NameToStructure> converter = NameToStructure::Create();
    if (!converter->LoadLexicon(spec.GetFullPath())) return nullptr;
#ifdef _WIN32
    // Names typed in the prompt and held in texts are in the ANSI code page; pasted Unicode text
    // arrives as UTF-8, which the converter tells apart.
    converter->Engine().SetAnsiCodePage(GetACP());
#endif
    Converter() = std::move(converter);
    App_AddExitProc(NameToStructure_Release);
    return Converter().get();
}

DRect BoundsOf(const SVObjectSet& objects) {
    DRect all{};
    bool first = true;
    for (SVObject* object : objects) {
        DRect r;
        object->GetBounds(r);
        if (first) {
            all = r;
            first = false;
            continue;
        }
        all.top = std::min(all.top, r.top);
        all.left = std::min(all.left, r.left);
        all.bottom = std::max(all.bottom, r.bottom);
        all.right = std::max(all.right, r.right);
    }
    return all;
}

// Moves the objects by (dy, dx), atoms taking their labels along, and brings the bonds'
// crossings up to date.
void Translate(const SVObjectSet& objects, double dy, double dx) {
    VwTransform shift;
    shift.tx = dx;
    shift.ty = dy;
    for (SVObject* object : objects)
        if (object->Kind() == SVObjectKind::Atom) object->Transform(shift);
    for (SVObject* object : objects)
        if (object->Kind() == SVObjectKind::Bond) {
            object->Transform(shift);
            SVBond::UpdateCrossings(static_cast<SVBond*>(object));
        }
}

void CentreInWindow(SVDrawing* drawing, const SVObjectSet& objects) {
    Document* document = drawing->GetDocument();
    if (!document || !drawing->View() || objects.empty()) return;
    const DRect area = drawing->View()->PixelRectToDoc(document->GetDrawingAreaInWindow());
    const DRect bounds = BoundsOf(objects);
    Translate(objects, (area.top + area.bottom) / 2 - (bounds.top + bounds.bottom) / 2,
              (area.left + area.right) / 2 - (bounds.left + bounds.right) / 2);
}

// The name and the converter's remarks below the structure, each selected.
void AddCaptions(SVDrawing* drawing, const SVObjectSet& objects, const std::string& name, const std::string& remarks) {
    const DRect bounds = BoundsOf(objects);
    DPoint at{bounds.bottom, (bounds.left + bounds.right) / 2};
    SVText* caption = Drawing_AddResultCaption(drawing, name, {}, at);
    if (!caption || remarks.empty()) return;
    DRect box;
    caption->GetBounds(box);
    at.y += box.bottom - box.top + drawing->Setting(SVSettingId::LabelSize).doubleValue;
    Drawing_AddResultCaption(drawing, remarks, {}, at);
}

// Moves the drawing's selection (the new structure with its captions) by (dy, dx): the structure
// through the selection transform, each caption to its moved place. The insertion's undo step
// keeps its name.
void MoveInserted(SVDrawing* drawing, SvSelection& selection, double dy, double dx) {
    SVObjectSet structure;
    std::vector<SVText*> captions;
    for (SVObject* object : selection.Members()) {
        auto* text = dynamic_cast<SVText*>(object);
        if (text && !text->IsLabel())
            captions.push_back(text);
        else
            structure.insert(object);
    }
    Document* document = drawing->GetDocument();
    const bool pending = document && document->PendingUndo();
    const int32_t code = pending ? document->UndoCode() : UndoCode::None;
    VwTransform shift;
    Transform_SetIdentity(shift);
    Transform_Translate(shift, dx, dy);
    Objects_TransformSet(shift, structure);
    for (SVText* caption : captions) {
        caption->Invalidate();
        caption->MoveTo(DPoint{caption->Position().y + dy, caption->Position().x + dx});
    }
    if (pending) document->SetUndoCode(code);
}

// From a context menu the new structure with its captions goes where the user clicked.
void PlaceAtClick(SVDrawing* drawing) {
    if (!Mouse_GetDrawing()) return;
    SvSelection* selection = Drawing_UserSelection(drawing, true);
    if (!selection || selection->Members().empty()) return;
    DPoint click;
    Mouse_GetDocPoint(click);
    const DRect bounds = selection->Bounds();
    MoveInserted(drawing, *selection, click.y - (bounds.top + bounds.bottom) / 2,
                 click.x - (bounds.left + bounds.right) / 2);
}

// The bounds of what the drawing held before the insertion.
std::vector<DRect> Occupied(const SVDrawing& drawing) {
    std::vector<DRect> out;
    for (SVObject* object : drawing.Objects()) {
        DRect r{};
        object->GetBounds(r);
        if (r.right > r.left || r.bottom > r.top) out.push_back(r);
    }
    return out;
}

// Where a converted structure may be moved to make room: the paper that the window shows, or the
// whole page when the structure does not fit in that part; no limit when it is larger than the
// page.
DRect PlacementLimit(SVDrawing* drawing, const DRect& bounds) {
    const double inf = 1e300;
    DRect none{-inf, -inf, inf, inf};
    Document* document = drawing->GetDocument();
    if (!document) return none;
    const DRect page = document->DrawingArea();
    const auto fits = [&](const DRect& r) {
        return r.right - r.left >= bounds.right - bounds.left && r.bottom - r.top >= bounds.bottom - bounds.top;
    };
    if (drawing->View()) {
        const DRect area = drawing->View()->PixelRectToDoc(document->GetDrawingAreaInWindow());
        const DRect shown{std::max(page.top, area.top), std::max(page.left, area.left), std::min(page.bottom, area.bottom),
                          std::min(page.right, area.right)};
        // Kept a little clear of the window's edges when there is room for that.
        const double margin = drawing->Setting(SVSettingId::BondLength).doubleValue / 2;
        const DRect clear{shown.top + margin, shown.left + margin, shown.bottom - margin, shown.right - margin};
        if (fits(clear)) return clear;
        if (fits(shown)) return shown;
    }
    return fits(page) ? page : none;
}

// A structure centred on objects already there moves beside them, to the right, until it lies
// on free paper: converted structures stand side by side rather than on top of each other. The
// free place is looked for on the paper in sight, row by row (the structure's own row first, then
// the rows below and above it); with no free place in sight the structure stays where it was
// centred.
void PlaceBesideOthers(SVDrawing* drawing, const std::vector<DRect>& occupied) {
    if (Mouse_GetDrawing() || occupied.empty()) return;
    SvSelection* selection = Drawing_UserSelection(drawing, true);
    if (!selection || selection->Members().empty()) return;
    const double gap = drawing->Setting(SVSettingId::BondLength).doubleValue;
    const DRect start = selection->Bounds();
    const DRect limit = PlacementLimit(drawing, start);
    const double width = start.right - start.left, height = start.bottom - start.top;
    const auto blocker = [&](const DRect& r) {
        const DRect wide{r.top, r.left - gap, r.bottom, r.right + gap};
        const auto hit =
            std::find_if(occupied.begin(), occupied.end(), [&](const DRect& o) { return DRect_Overlap(wide, o); });
        return hit == occupied.end() ? nullptr : &*hit;
    };
    // The first free place of a row, sweeping right from left; none when the row has none in the limit.
    const auto freeInRow = [&](double top, double left, DRect& out) {
        DRect r{top, left, top + height, left + width};
        for (size_t pass = 0; pass <= occupied.size(); ++pass) {
            if (r.right > limit.right) return false;
            const DRect* hit = blocker(r);
            if (!hit) {
                out = r;
                return true;
            }
            const double dx = hit->right + gap - r.left;
            r.left += dx;
            r.right += dx;
        }
        return false;
    };
    if (!blocker(start)) return;
    const double step = height + gap;
    DRect found{};
    bool placed = false;
    // A row that would reach past the top or the bottom of the limit is moved inside it.
    const auto inside = [&](double top) { return std::clamp(top, limit.top, std::max(limit.top, limit.bottom - height)); };
    std::vector<double> tried;
    for (int row = 0; !placed && row <= 64; ++row) {
        bool fresh = false;
        for (const int sign : {1, -1}) {
            if (row == 0 && sign < 0) continue;
            const double top = inside(start.top + sign * row * step);
            if (std::find(tried.begin(), tried.end(), top) != tried.end()) continue;
            tried.push_back(top);
            fresh = true;
            const double left = std::max(start.left, limit.left);
            if (freeInRow(top, left, found) || (limit.left < left && freeInRow(top, limit.left, found))) {
                placed = true;
                break;
            }
        }
        if (!fresh && row > 0) break;
    }
    if (placed) MoveInserted(drawing, *selection, found.top - start.top, found.left - start.left);
}

// The text a name is taken from: a bond-less atom's label, or the one selected text.
SVText* SourceText(Document* document) {
    SvSelection* selection = Document_Selection(document);
    if (!selection) return nullptr;
    const SVObjectSet& members = selection->Members();
    if (members.size() != 1) return nullptr;
    SVObject* only = *members.begin();
    if (auto* atom = dynamic_cast<SVAtom*>(only))
        return SVAtom::HasLabelText(atom) && atom->bonds.empty() ? dynamic_cast<SVText*>(atom->Label()) : nullptr;
    return dynamic_cast<SVText*>(only);
}

} // namespace

OSErr NameToStructure_LexiconFile(VwFileSpec& spec) {
    spec.SetPath(Prefs_ItemsFolder() + kLexiconName);
    return spec.Exists();
}

bool NameToStructure_LexiconAvailable() {
    VwFileSpec spec;
    return NameToStructure_LexiconFile(spec) == noErr;
}

void NameToStructure_Release() {
    Converter().reset();
}

const std::string& NameToStructure_LastName() {
    return LastName();
}

OSErr Cmd_NameToStructure(SVDrawing* drawing, const std::string& name, bool caption) {
    NameToStructure* converter = LoadedConverter();
    if (!converter || !drawing) return noErr;
    std::string message;
    std::unique_ptr<kvMolecule> molecule = converter->Convert(name, message, true, false, true);
    Document* document = drawing->GetDocument();
    if (!molecule) {
        if (message.empty()) return noErr;
        throw std::runtime_error(message == kFailure ? kCannotGenerate + name : message);
    }
    if (document) {
        document->UnselectAllQuietly();
        document->ClearNewSelection();
    }
    const std::vector<DRect> occupied = Occupied(*drawing);
    ConnTable table;
    const double scale = drawing->Setting(SVSettingId::BondLength).doubleValue / kConverterBondLength;
    ConnTable_FromMolecule(*molecule, table, nullptr, false, scale, nullptr);
    SVObjectSet created;
    const OSErr status = ConnTable_AddToDrawing(*drawing, table, nullptr, created, nullptr);
    if (status != noErr) throw MacError(status);
    if (document) document->UnselectAllQuietly();
    for (SVObject* object : created)
        object->SetSelected(true);
    CentreInWindow(drawing, created);
    if (caption) AddCaptions(drawing, created, name, message);
    if (document) document->ApplyNewSelection();
    PlaceBesideOthers(drawing, occupied);
    PlaceAtClick(drawing);
    return noErr;
}

OSErr Cmd_ConvertNameToStructure(Document* document) {
    if (!Document_CanChange(document)) return noErr;
    try {
        SVDrawing* drawing = document->CurrentDrawing();
        SVText* source = SourceText(document);
        std::string name;
        if (source) {
            name = source->Characters();
            drawing = source->GetDrawing();
        } else {
            // The source text is this command's own choice above, so the prompt gets no selection.
            std::string title, prompt;
            name = Dialog_AskText(nullptr, LastName(), Rsrc_GetString(title, kStrInsertStructure),
                                  Rsrc_GetString(prompt, kStrInsertStructurePrompt));
        }
        LastName() = name;
        Cmd_NameToStructure(drawing, name, source == nullptr);
    } catch (const MacError& error) {
        return error.Status();
    } catch (const std::exception& error) {
        return Err_SetMessageText(error.what());
    } catch (...) {
        return paramErr;
    }
    return noErr;
}
