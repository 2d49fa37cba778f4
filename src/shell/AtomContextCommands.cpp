// The atom popups: label commands, the query properties of substructure searching and the three
// display flags of the selected atoms, each change one undoable step.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVAtomLabel.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/WindowUpdate.h"
#include "document/selection/SvSelection.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/ContextPopups.h"
#include "shell/GenericLabelMenu.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "text/SVText.h"
#include "text/TextEditing.h"

namespace {

constexpr int16_t kFirstQueryMenu = 89, kLastQueryMenu = 96;
constexpr uint16_t kEditLabel = 416, kRepeatLabel = 417, kShowQuery = 427, kShowStereo = 428, kShowNumber = 429;
constexpr uint16_t kLabelledQueryHolder = 384, kPlainQueryHolder = 418;
constexpr uint16_t kLabelledGenericHolder = 392, kPlainGenericHolder = 426;

std::vector<SVAtom*> Atoms(SvSelection& selection) {
    std::vector<SVAtom*> atoms;
    for (SVObject* object : selection.SelectedAtoms())
        if (auto* atom = dynamic_cast<SVAtom*>(object)) atoms.push_back(atom);
    return atoms;
}

// --- Query properties: one row a submenu, its values in menu order ----------------------------

struct QueryRow {
    uint16_t first, last;               // the submenu's command ids
    int32_t (*counter)(const SVAtom&);  // the counter (menu position - 1) of an atom, -1 none
    void (*store)(SVAtom&, uint16_t id);
    bool (*differs)(const SVAtom&, uint16_t id);
};

int32_t SubstituentCounter(const SVAtom& a) {
    const int32_t n = a.substituentCount;
    if (n < 0 || n > 4) return -1;
    switch (a.substituentMode) {
    case 0: return 0;
    case 2: return 6 + n;
    case 3: return 11 + n;
    default: return 1 + n;
    }
}
void SubstituentValue(uint16_t id, int32_t& mode, int8_t& count) {
    const int32_t k = id - 752;
    mode = k == 0 ? 0 : 1 + (k - 1) / 5;
    count = static_cast<int8_t>(k == 0 ? 0 : (k - 1) % 5);
}

// The byte fields: the value of the item at position k + 1 is offset + k (abnormal valence runs
// the other way: its first item, "Not Allowed", is value 0 under id 881).
template <int8_t SVAtom::*Field, int Offset, int Count>
int32_t ByteCounter(const SVAtom& a) {
    const int32_t k = a.*Field - Offset;
    return k >= 0 && k < Count ? k : -1;
}
template <int8_t SVAtom::*Field, uint16_t First, int Offset>
int8_t ByteValue(uint16_t id) {
    return static_cast<int8_t>(id - First + Offset);
}
int8_t AbnormalValue(uint16_t id) {
    return id == 880 ? 1 : 0;
}

template <int8_t SVAtom::*Field, int8_t (*Value)(uint16_t)>
void StoreByte(SVAtom& a, uint16_t id) {
    a.*Field = Value(id);
}
template <int8_t SVAtom::*Field, int8_t (*Value)(uint16_t)>
bool ByteDiffers(const SVAtom& a, uint16_t id) {
    return a.*Field != Value(id);
}

void StoreSubstituents(SVAtom& a, uint16_t id) {
    SubstituentValue(id, a.substituentMode, a.substituentCount);
}
bool SubstituentsDiffer(const SVAtom& a, uint16_t id) {
    int32_t mode = 0;
    int8_t count = 0;
    SubstituentValue(id, mode, count);
    return a.substituentMode != mode || a.substituentCount != count;
}

#define SV_BYTE_ROW(field, first, last, offset)                                                             \
    QueryRow {                                                                                              \
        first, last, ByteCounter<&SVAtom::field, offset, (last) - (first) + 1>,                             \
            StoreByte<&SVAtom::field, ByteValue<&SVAtom::field, first, offset>>,                            \
            ByteDiffers<&SVAtom::field, ByteValue<&SVAtom::field, first, offset>>                           \
    }

const QueryRow kQueries[] = {
    {752, 767, SubstituentCounter, StoreSubstituents, SubstituentsDiffer},
    SV_BYTE_ROW(implicitHydrogens, 784, 785, 0),
    SV_BYTE_ROW(ringBondCount, 800, 805, -1),
    SV_BYTE_ROW(unsaturation, 816, 818, 0),
    SV_BYTE_ROW(reactionChange, 832, 833, 0),
    SV_BYTE_ROW(reactionStereo, 848, 850, 0),
    SV_BYTE_ROW(translation, 864, 867, 0),
    {880, 881, ByteCounter<&SVAtom::abnormalValence, 0, 2>, StoreByte<&SVAtom::abnormalValence, AbnormalValue>,
     ByteDiffers<&SVAtom::abnormalValence, AbnormalValue>},
};
#undef SV_BYTE_ROW

const QueryRow* RowOf(uint16_t id) {
    for (const QueryRow& row : kQueries)
        if (id >= row.first && id <= row.last) return &row;
    return nullptr;
}

void MarkQueries(SvSelection& selection) {
    for (int16_t id = kFirstQueryMenu; id <= kLastQueryMenu; ++id)
        Menu_EnableAll(Menus_Get(id));
    if (App_HelpMode) return;
    const std::vector<SVAtom*> atoms = Atoms(selection);
    for (int16_t i = 0; i <= kLastQueryMenu - kFirstQueryMenu; ++i) {
        Menu* menu = Menus_Get(static_cast<int16_t>(kFirstQueryMenu + i));
        if (atoms.empty()) {
            Menu_DisableAll(menu);
            continue;
        }
        const QueryRow& row = kQueries[i];
        std::vector<int32_t> counts(static_cast<size_t>(row.last - row.first + 1), 0);
        for (const SVAtom* atom : atoms) {
            const int32_t k = row.counter(*atom);
            if (k >= 0 && k < static_cast<int32_t>(counts.size())) ++counts[static_cast<size_t>(k)];
        }
        Popup_MarkByCounts(menu, counts.data(), static_cast<int32_t>(counts.size()));
    }
}

void MarkShowFlags(SvSelection& selection) {
    const uint16_t ids[] = {kShowQuery, kShowStereo, kShowNumber};
    const int32_t settings[] = {SVSettingId::ShowAtomQuery, SVSettingId::ShowAtomStereo, SVSettingId::ShowAtomNumber};
    for (int16_t popup : {ContextPopup::AtomLabelled, ContextPopup::AtomPlain})
        for (uint16_t id : ids)
            Menu_EnableItem(Menus_Get(popup), id);
    if (App_HelpMode) return;
    const std::vector<SVAtom*> atoms = Atoms(selection);
    for (int i = 0; i < 3; ++i) {
        bool anyTrue = false, anyFalse = false;
        for (const SVAtom* atom : atoms)
            (atom->GetSetting(settings[i]).intValue ? anyTrue : anyFalse) = true;
        for (int16_t popup : {ContextPopup::AtomLabelled, ContextPopup::AtomPlain})
            Popup_MarkFlag(Menus_Get(popup), ids[i], anyTrue, anyFalse);
    }
}

// The atom labelled last, while an open document holds it (its document may have closed since).
SVAtom* LastLabelledAtom() {
    SVAtom* last = Label_LastEditedAtom();
    if (!last) return nullptr;
    for (Document* d = Document_First(); d; d = d->Next())
        for (const auto& drawing : d->Drawings())
            for (SVObject* atom : drawing->KindList(SVObjectKind::Atom))
                if (atom == last) return last;
    return nullptr;
}

// "&Repeat Last Label" names the label edited last, between its first and last space.
void RepeatLabelRule(Menu* popup) {
    std::string text = Menu_GetItemText(popup, kRepeatLabel);
    const size_t first = text.find(' '), last = text.rfind(' ');
    if (first == std::string::npos || first >= last) return;
    const SVAtom* atom = LastLabelledAtom();
    const SVAtomLabel* label = atom ? atom->Label() : nullptr;
    const bool named = label && !label->Text().empty();
    text.replace(first + 1, last - first - 1, named ? "\"" + label->Text() + "\"" : "Last");
    Menu_SetItemText(popup, kRepeatLabel, text);
    if (!named) Menu_DisableItem(popup, kRepeatLabel);
}

void HangQueries(uint16_t holder) {
    for (int16_t id = kFirstQueryMenu; id <= kLastQueryMenu; ++id)
        Menu_AttachSubmenu(Menus_Get(id), -1, static_cast<uint16_t>(holder + (id - kFirstQueryMenu)));
}

// --- Commands ----------------------------------------------------------------------------------

void Redraw(SVDrawing* drawing) {
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (!document || !document->Port()) return;
    document->InvalidateRect(document->GetDrawingAreaInWindow());
    Document_Update(*document, document->Port());
}

SVAtom* FirstAtom(SvSelection& selection) {
    for (SVObject* object : selection.OrderedObjects())
        if (auto* atom = dynamic_cast<SVAtom*>(object)) return atom;
    return nullptr;
}

OSErr AtomCmd_Label(SvSelection* selection, CommandId id) {
    SVAtom* atom = selection ? FirstAtom(*selection) : nullptr;
    if (!atom) return noErr;
    SVDrawing* drawing = atom->GetDrawing();
    if (id == kEditLabel) {
        SVAtomLabel* label = atom->Label() ? atom->Label() : atom->CreateLabel(nullptr);
        if (Document* document = drawing ? drawing->GetDocument() : nullptr) {
            document->UnselectAllQuietly();
            if (document->Port()) Document_Update(*document, document->Port());
        }
        if (auto* text = label ? dynamic_cast<SVText*>(label->Object()) : nullptr) Text_BeginEdit(text);
        return noErr;
    }
    if (id == kRepeatLabel) {
        if (LastLabelledAtom() && atom != Label_LastEditedAtom()) Atom_RepeatLastLabel(atom);
        return noErr;
    }
    const int32_t setting = id == kShowQuery    ? SVSettingId::ShowAtomQuery
                            : id == kShowStereo ? SVSettingId::ShowAtomStereo
                                                : SVSettingId::ShowAtomNumber;
    const bool value = Menu_GetItemMark(Menus_Get(ContextPopup::AtomLabelled), id) != kMarkCheck;
    for (SVAtom* selected : Atoms(*selection))
        selected->SetSetting(setting, SVSettingValue::FromBool(value));
    Redraw(drawing);
    return noErr;
}

void AtomCmd_Query(SvSelection* selection, CommandId id) {
    const QueryRow* row = RowOf(id);
    if (!selection || !row) return;
    for (SVAtom* atom : Atoms(*selection)) {
        if (!row->differs(*atom, id)) continue;
        atom->PostUndo(std::make_unique<UndoAtomProperties>(atom));
        atom->RefreshLabel();
        row->store(*atom, id);
        atom->MarkChanged();
        atom->RefreshLabel();
        atom->Invalidate();
    }
}

} // namespace

void AtomPopup_PrepareLabelled(SvSelection& selection) {
    Menu* popup = Menus_Get(ContextPopup::AtomLabelled);
    MarkQueries(selection);
    HangQueries(kLabelledQueryHolder);
    GenericLabelMenu_Build();
    Menu_AttachSubmenu(Menus_Get(kMenuGenericLabel), -1, kLabelledGenericHolder);
    MarkShowFlags(selection);
    Menu_EnableAll(popup);
    RepeatLabelRule(popup);
}

void AtomPopup_Prepare(SvSelection& selection) {
    Menu* popup = Menus_Get(ContextPopup::AtomPlain);
    MarkQueries(selection);
    HangQueries(kPlainQueryHolder);
    GenericLabelMenu_Build();
    Menu_AttachSubmenu(Menus_Get(kMenuGenericLabel), -1, kPlainGenericHolder);
    MarkShowFlags(selection);
    Menu_EnableAll(popup);
    if (App_HelpMode) return;
    RepeatLabelRule(popup);
    const size_t atoms = selection.SelectedAtoms().size();
    if (atoms == 0) Menu_DisableAll(popup);
    else if (atoms >= 2) Menu_DisableItem(popup, kEditLabel);
}

void AtomContextCommands_Install() {
    for (CommandId id : {kEditLabel, kRepeatLabel, kShowQuery, kShowStereo, kShowNumber})
        if (!CommandHandler_IsRegistered(id)) (new OSErrCommandHandlerWhichobjCmd(id, AtomCmd_Label))->SetOwned(true);
    for (const QueryRow& row : kQueries)
        for (CommandId id = row.first; id <= row.last; ++id)
            if (!CommandHandler_IsRegistered(id)) (new VoidCommandHandlerWhichobjCmd(id, AtomCmd_Query))->SetOwned(true);
}
