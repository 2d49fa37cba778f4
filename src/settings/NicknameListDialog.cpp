/*
 * Shows the nicknames in a modal list with a drawn preview of the selected one, and lets the user
 * pick, paste or delete. The preview lives in an invisible document that the dialog opens in
 * InitItems and closes when it is destroyed. BuildPreview empties that document, draws the
 * nickname into it and shrinks it to the item; DrawItem then paints it through a port that borrows
 * the item's device context. A selection reaches the preview through ItemChanged or, at the
 * latest, OnIdle. A deletion goes through the table, the labels of the open documents, the list
 * and finally the file.
 */
#include "settings/NicknameListDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/kvIsotopes.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/DrawPipeline.h"
#include "framework/Alert.h"
#include "framework/Port.h"
#include "framework/PortDraw.h"
#include "graphics/TransformSelection.h"
#include "settings/Nicknames.h"
#include "app/DocumentWindows.h"
#include "app/Messages.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

constexpr int32_t kPreviewInset = 5;     // pixels kept free on every side of the preview
constexpr double kDefaultBondLength = 1; // a nickname of one atom: any length

// The label an element atom of a nickname shows: none for a neutral carbon, else the symbol, its
// hydrogens and its charge as that many signs.
std::string ItemLabel(const NicknameItem& item) {
    if (!item.label.empty()) return item.label;
    if (item.element == 6 && item.charge == 0 && item.radical == 0) return {};
    std::string text = Elements_GetByNumber(item.element).Symbol();
    // The fragment of an element item holds its hydrogens, one atom each. Nitrogen with three of
    // them and charge 1 reads NH3+, oxygen with none and charge -2 reads O--.
    const size_t hydrogens = item.fragment.atoms.size();
    if (hydrogens > 0) text += "H";
    if (hydrogens > 1) text += std::to_string(hydrogens);
    text.append(static_cast<size_t>(std::abs(item.charge)), item.charge > 0 ? '+' : '-');
    return text;
}

// The median keeps one odd bond from setting the scale: lengths 1, 2, 3 and 10 give 2.5. Links to
// items that do not exist are skipped.
double MedianBondLength(const NicknameDefinition& d) {
    std::vector<double> lengths;
    for (const NicknameLink& link : d.links) {
        if (link.first < 0 || link.second < 0 || size_t(link.first) >= d.items.size() ||
            size_t(link.second) >= d.items.size())
            continue;
        const NicknameItem &a = d.items[size_t(link.first)], &b = d.items[size_t(link.second)];
        lengths.push_back(std::hypot(a.x - b.x, a.y - b.y));
    }
    if (lengths.empty()) return kDefaultBondLength;
    std::sort(lengths.begin(), lengths.end());
    const size_t n = lengths.size();
    return n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2;
}

// Where an attachment point of the atom goes: a bond length away, opposite its neighbours.
DPoint FreeDirectionOf(const NicknameDefinition& d, size_t atom, double length) {
    const NicknameItem& at = d.items[atom];
    // Sums the vectors from each neighbour to the atom. A single neighbour on the right gives a
    // point on the left; neighbours that cancel each other out leave no direction, and the x axis
    // is used then.
    double dx = 0, dy = 0;
    for (const NicknameLink& link : d.links) {
        const int16_t other = link.first == int16_t(atom) ? link.second : link.second == int16_t(atom) ? link.first : -1;
        if (other < 0 || size_t(other) >= d.items.size()) continue;
        dx += at.x - d.items[size_t(other)].x;
        dy += at.y - d.items[size_t(other)].y;
    }
    const double norm = std::hypot(dx, dy);
    if (norm < 1e-9) dx = 1, dy = 0;
    else dx /= norm, dy /= norm;
    return DPoint{at.y + dy * length, at.x + dx * length};
}

// The nickname's atoms and bonds in the drawing, with an attachment point at each attachment; the
// fragment is drawn with the drawing's bond length (stored fragments keep bonds of any length).
void DrawNickname(SVDrawing& drawing, const Nickname& nickname) {
    NicknameDefinition d = nickname.definition;
    const double bondLength = drawing.Setting(SVSettingId::BondLength).doubleValue;
    const double median = MedianBondLength(d);
    // With a setting of 30 and a median of 1.5 the coordinates are multiplied by 20. A median of
    // 0, from linked atoms in one place, would divide by zero.
    if (bondLength > 0 && median > 0)
        for (NicknameItem& item : d.items)
            item.x *= bondLength / median, item.y *= bondLength / median;
    std::vector<SVAtom*> atoms;
    SVObject* fragment = nullptr;
    for (size_t i = 0; i < d.items.size(); ++i) {
        SVAtom* atom = drawing.CreateAtom(DPoint{d.items[i].y, d.items[i].x}, fragment, -1);
        // Links address atoms by position, so a failed atom ends the drawing; skipping it would
        // shift the ones after it.
        if (!atom) return;
        if (!fragment) fragment = atom->Parent();
        atoms.push_back(atom);
    }
    for (const NicknameLink& link : d.links)
        if (link.first >= 0 && link.second >= 0 && size_t(link.first) < atoms.size() && size_t(link.second) < atoms.size())
            drawing.CreateBond(atoms[size_t(link.first)], atoms[size_t(link.second)], int8_t(link.order),
                               int8_t(link.kind), -1, -1, -1);
    const double length = MedianBondLength(d);
    for (int16_t k = 0; k < std::min<int16_t>(d.attachmentCount, 2); ++k) {
        const int16_t item = d.attachmentItems[k];
        if (item < 0 || size_t(item) >= atoms.size()) continue;
        SVAtom* point = drawing.CreateAtom(FreeDirectionOf(d, size_t(item), length), fragment, -1);
        if (!point) continue;
        point->SetNodeType(16);
        const int8_t order = int8_t(d.attachmentOrders[k]);
        drawing.CreateBond(atoms[size_t(item)], point, order, order == 1 ? 1 : 0, -1, -1, -1);
        point->SetNodeType(16); // a connection point once it has its one bond
    }
    for (size_t i = 0; i < atoms.size(); ++i)
        if (nickname.NodeType(i) != atoms[i]->nodeType) atoms[i]->SetNodeType(nickname.NodeType(i));
    for (size_t i = 0; i < atoms.size(); ++i) {
        const std::string text = ItemLabel(d.items[i]);
        if (text.empty()) continue;
        SVAtomLabel* label = atoms[i]->CreateLabel(nullptr);
        if (auto* caption = label ? dynamic_cast<SVText*>(label->Object()) : nullptr) {
            Text_MakeLabelOf(caption, atoms[i]);
            caption->SetText(text);
        }
    }
}

// A level bond without height still has a width and counts; an object with neither is skipped. The
// flag keeps the zero rectangle from pulling the union to the origin, and a drawing without
// visible objects answers that zero rectangle.
Rect PixelBoundsOf(SVDrawing& drawing) {
    Rect all{};
    bool any = false;
    for (SVObject* object : drawing.Objects()) {
        object->Recompute();
        const Rect r = object->GetPixelBounds();
        if (r.bottom <= r.top && r.right <= r.left) continue;
        all = any ? Rect{std::min(all.top, r.top), std::min(all.left, r.left), std::max(all.bottom, r.bottom),
                         std::max(all.right, r.right)}
                  : r;
        any = true;
    }
    return all;
}

// Scales the drawing's objects down about their centre until they fit the width and height.
void FitInto(SVDrawing& drawing, int32_t width, int32_t height) {
    // First the width, then the height, measured anew after the first scaling. A drawing of 200 by
    // 150 in a room of 100 by 50 is halved to 100 by 75, then scaled by 2/3 to about 67 by 50.
    // Both axes scale alike and only downwards, so the second pass cannot undo the first.
    for (int pass = 0; pass < 2; ++pass) {
        const Rect bounds = PixelBoundsOf(drawing);
        const int32_t have = pass == 0 ? bounds.right - bounds.left : bounds.bottom - bounds.top;
        const int32_t room = pass == 0 ? width : height;
        if (have <= room || have <= 0 || room <= 0) continue;
        const double scale = double(room) / have;
        // The factor comes from pixels, but the centre is taken from the objects' own bounds, in
        // the coordinates the transform works on.
        DRect box{};
        SVObjectSet objects(drawing.Objects().begin(), drawing.Objects().end());
        for (SVObject* object : objects) {
            DRect r;
            object->GetBounds(r);
            box = box.bottom == box.top && box.right == box.left
                      ? r
                      : DRect{std::min(box.top, r.top), std::min(box.left, r.left), std::max(box.bottom, r.bottom),
                              std::max(box.right, r.right)};
        }
        const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        VwTransform t;
        Transform_SetIdentity(t);
        Transform_Translate(t, -cx, -cy);
        Transform_Scale(t, scale);
        Transform_Translate(t, cx, cy);
        Objects_TransformSet(t, objects);
    }
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : Nicknames_Table().Entries())
        names.push_back(entry.first);
    return names;
}

} // namespace

// May hold a negative row after a change that leaves nothing selected, or one past the end of a
// table that has shrunk, so InitItems checks it before use. Defining a nickname sets it to 0.
int32_t& Nicknames_ListIndex() {
    static int32_t index = 0;
    return index;
}

EditShortCutDialog::EditShortCutDialog(int32_t templateId) : VwDialog(templateId), templateId_(templateId) {}

EditShortCutDialog::~EditShortCutDialog() {
    if (preview_) DocWindows_Close(preview_);
}

SVDrawing* EditShortCutDialog::PreviewDrawing() const {
    return preview_ ? preview_->CurrentDrawing() : nullptr;
}

void EditShortCutDialog::BuildPreview() {
    SVDrawing* drawing = PreviewDrawing();
    if (!drawing) return;
    // The name is recorded even when nothing is drawn, otherwise OnIdle would rebuild on each
    // call. The flag tells an empty preview that was built from one never built, as both have an
    // empty name.
    previewName_ = SelectedName();
    previewBuilt_ = true;
    drawing->DeleteAllObjects();
    if (const Nickname* nickname = previewName_.empty() ? nullptr : Nicknames_Table().Find(previewName_)) {
        DrawNickname(*drawing, *nickname);
        RECT item{};
        GetItemRect(item, kNicknamePreviewItem);
        FitInto(*drawing, item.right - item.left - 2 * kPreviewInset, item.bottom - item.top - 2 * kPreviewInset);
    }
    preview_->DiscardPendingUndo();
    if (HWND preview = ItemWindow(kNicknamePreviewItem)) ::InvalidateRect(preview, nullptr, TRUE);
}

void EditShortCutDialog::DrawItem(int32_t item, const DRAWITEMSTRUCT* draw) {
    VwPort* port = GetPort();
    SVDrawing* drawing = PreviewDrawing();
    if (item != kNicknamePreviewItem || !draw || !port || !drawing || !drawing->View()) {
        VwDialog::DrawItem(item, draw);
        return;
    }
    const int32_t width = draw->rcItem.right - draw->rcItem.left, height = draw->rcItem.bottom - draw->rcItem.top;
    // The port borrows the item's device context; the objects are centred in the item.
    HDC saved = port->dc;
    // These describe the port's own context, so they are saved and cleared while another one
    // stands in, and put back together with it.
    const uint8_t fetched = port->fetched, borrowed = port->borrowed;
    const Point savedOrigin = Port_GetOrigin(port);
    port->dc = draw->hDC;
    port->fetched = port->borrowed = 0;
    Port_SetupDC(port);
    const Rect bounds = PixelBoundsOf(*drawing);
    // Objects from 100 to 160 in an item 80 wide have their centre at 130, so the origin is 90 and
    // they appear from 10 to 70.
    const int32_t h = (bounds.left + bounds.right) / 2 - width / 2, v = (bounds.top + bounds.bottom) / 2 - height / 2;
    Port_SetOrigin(port, h, v);
    const Rect view{v, h, v + height, h + width};
    Port_ClipRect(port, view);
    Port_SetBackColorIndex(port, 0);
    Port_EraseRect(port, view);
    const DRect docView = drawing->View()->PixelRectToDoc(view);
    Drawing_DrawAll(drawing, port, nullptr, &docView, nullptr, 0);
    Port_SetClip(port, nullptr);
    Port_SetOrigin(port, savedOrigin.h, savedOrigin.v);
    // Has to come before the port's own context is put back, while port->dc still names the
    // item's.
    Port_ReleaseGdiObjects(port->dc);
    port->dc = saved;
    port->fetched = fetched;
    port->borrowed = borrowed;
}

void EditShortCutDialog::InitItems() {
    // Fetched before the preview document is made, which could otherwise turn up as the first
    // document.
    Document* front = Document_First();
    if (DocWindows_NewDocument(preview_, nullptr, kWindowKindInvisible, 0) != noErr) preview_ = nullptr;
    // The preview takes the front document's settings, so a nickname is drawn with the bond length
    // it would have there.
    if (preview_ && front) preview_->MutableSettings() = front->Settings();
    Nicknames_ReadIfChanged();
    for (const std::string& name : Names())
        AppendListEntry(kNicknameListItem, name);
    const int32_t rows = GetListCount(kNicknameListItem);
    int32_t& index = Nicknames_ListIndex();
    if (index >= 0 && index < rows) {
        SetItemSelection(kNicknameListItem, index);
        SetFocusItem(kNicknameListItem);
    }
    UpdateButtons();
    BuildPreview();
}

void EditShortCutDialog::UpdateButtons() {
    const bool selected = GetItemSelection(kNicknameListItem) >= 0;
    EnableItem(kNicknameDeleteItem, selected);
    bool open = false; // a document of the user's, not the preview's
    for (Document* document = Document_First(); document && !open; document = document->Next())
        open = document != preview_;
    // One class serves both templates: pasting belongs to the list dialog and needs a document to
    // paste into, while OK in the choose dialog needs just a selection.
    if (templateId_ == kNicknameListDialog) EnableItem(kNicknamePasteItem, selected && open);
    if (templateId_ == kNicknameChooseDialog) EnableItem(kItemOK, selected);
}

void EditShortCutDialog::OnIdle() {
    UpdateButtons();
    if (!previewBuilt_ || SelectedName() != previewName_) BuildPreview();
}

std::string EditShortCutDialog::SelectedName() {
    const int32_t row = GetItemSelection(kNicknameListItem);
    return row < 0 ? std::string() : GetListEntryText(kNicknameListItem, row);
}

void EditShortCutDialog::ItemChanged(int32_t item) {
    if (item == kNicknameListItem) {
        Nicknames_ListIndex() = GetItemSelection(kNicknameListItem);
        UpdateButtons();
        BuildPreview();
    } else if (item == kNicknameDeleteItem && templateId_ == kNicknameListDialog) {
        DeleteSelected();
    }
}

void EditShortCutDialog::DeleteSelected() {
    const int32_t row = GetItemSelection(kNicknameListItem);
    if (row < 0) return;
    const std::string name = GetListEntryText(kNicknameListItem, row);
    if (Alert_ShowString(kAlertCaution, kNicknameDeleteMessage, name) != 1) return;
    Nicknames_CheckWritable();
    int32_t& index = Nicknames_ListIndex();
    // Counts when the last name goes: no new row is picked below then, and the index must not keep
    // the old one.
    if (index >= row) index = 0;
    Nicknames_Table().Erase(name);
    Labels_ReinterpretAll();
    DeleteListEntry(kNicknameListItem, row);
    // The row that took the deleted one's place, else the new last row.
    const int32_t rows = GetListCount(kNicknameListItem);
    if (rows > 0) {
        // Counted from 0, deleting row 4 of 5 leaves 4 rows and selects row 3; deleting row 2
        // selects row 2 again.
        index = row < rows ? row : rows - 1;
        SetItemSelection(kNicknameListItem, index);
    }
    UpdateButtons();
    BuildPreview();
    Nicknames_Write();
}

bool EditShortCutDialog::ItemEndsDialog(int32_t item) {
    if (item == kItemOK || item == kItemCancel) return true;
    return item == kNicknamePasteItem && templateId_ == kNicknameListDialog;
}

// Callers change the table first, as the labels take their meaning from it at this moment. Atoms
// whose label is no text object are passed over.
void Labels_ReinterpretAll() {
    for (Document* document = Document_First(); document; document = document->Next()) {
        SVDrawing* drawing = document->CurrentDrawing();
        if (!drawing) continue;
        for (SVObject* object : drawing->KindList(SVObjectKind::Atom)) {
            auto* atom = static_cast<SVAtom*>(object);
            auto* label = dynamic_cast<SVText*>(atom->LabelObject());
            if (!label) continue;
            atom->RefreshLabel();
            label->InvalidateView();
            if (auto* parser = dynamic_cast<LabelParserDerived*>(label->Parser())) parser->Reparse();
        }
    }
}


// The name is read whichever item ended the dialog, so it can be set after a cancel too; callers
// have to test the returned item first.
int32_t NicknameDialog_Run(int32_t templateId, std::string& name) {
    EditShortCutDialog dialog(templateId);
    const int32_t ended = dialog.RunModal(false, 0);
    name = dialog.SelectedName();
    return ended;
}
