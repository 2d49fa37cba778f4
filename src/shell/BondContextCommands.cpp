// The bond popup: the bond kinds in six submenus, the position of a double bond, the query
// properties topology and reaction center, and the two display flags of the selected bonds.
#include <memory>
#include <vector>

#include "document/Document.h"
#include "document/PropertyChanges.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "drawing/WindowUpdate.h"
#include "document/selection/SvSelection.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/ContextPopups.h"
#include "shell/MenuSet.h"
#include "shell/MenuState.h"
#include "shell/Menus.h"

namespace {

constexpr int16_t kTopology = 97, kReactionCenter = 98;
constexpr uint16_t kShowBondQuery = 456, kShowBondStereo = 457;
constexpr uint8_t kBold = 0x10, kEither = 0x20, kAromatic = 0x40, kTautomeric = 0x04, kExplicit = 0x08,
                  kCentered = 0x02, kSide = 0x01, kKeptOnPosition = 0x54;

std::vector<SVBond*> Bonds(SvSelection* selection) {
    std::vector<SVBond*> bonds;
    if (!selection) return bonds;
    for (SVObject* object : selection->SelectedBonds())
        if (auto* bond = dynamic_cast<SVBond*>(object)) bonds.push_back(bond);
    return bonds;
}

// The counter of a single bond's display type (-1: not counted).
int32_t SingleCounter(int32_t t) {
    static const int8_t kCounters[18] = {-1, 0, 1, 2, 3, 3, 4, 5, 5, 8, 6, 6, 7, 7, 16, 17, 19, 18};
    return t >= 1 && t <= 17 ? kCounters[t] : -1;
}

int32_t DoubleStyleCounter(uint8_t t) {
    if (t & kEither) return 11;
    if (t & kBold) return 10;
    if (t & kAromatic) return 13;
    if (t & kTautomeric) return 12;
    return 9;
}

// The side a double bond is drawn on, in the stored point order of its atoms.
bool RightOrBelow(const SVBond& bond) {
    return bond.atom2->position.y - bond.atom1->position.y >= bond.atom1->position.x - bond.atom2->position.x;
}

int32_t DoublePositionCounter(const SVBond& bond) {
    const uint8_t t = static_cast<uint8_t>(bond.displayType);
    if (!(t & kExplicit)) return 20;
    if (t & kCentered) return 22;
    const bool s = RightOrBelow(bond);
    return (t & kSide) ? (s ? 23 : 21) : (s ? 21 : 23);
}

struct KindItem {
    uint16_t id;
    int32_t counter;
};
const KindItem kKindItems[] = {
    {576, 0}, {577, 1}, {578, 2}, {579, 3}, {580, 4}, {581, 5}, {582, 6}, {583, 7}, {584, 8},
    {592, 9}, {593, 10}, {594, 11}, {595, 12}, {596, 13}, {608, 14}, {624, 15},
    {640, 16}, {641, 17}, {642, 18}, {643, 19},
};

Menu* KindMenuOf(uint16_t id) {
    if (id < 592) return Menus_Get(ContextPopup::SingleBond);
    if (id < 608) return Menus_Get(ContextPopup::SingleBond + 1);
    if (id == 608) return Menus_Get(ContextPopup::SingleBond + 2);
    if (id == 624) return Menus_Get(ContextPopup::SingleBond + 3);
    return Menus_Get(ContextPopup::SingleBond + 4);
}

void MarkPropertyMenu(Menu* menu, const std::vector<SVBond*>& bonds, int8_t SVBond::*field, int32_t count) {
    std::vector<int32_t> counts(static_cast<size_t>(count), 0);
    for (const SVBond* bond : bonds)
        if (bond->*field >= 0 && bond->*field < count) ++counts[static_cast<size_t>(bond->*field)];
    Popup_MarkByCounts(menu, counts.data(), count);
}

void MarkKinds(const std::vector<SVBond*>& bonds) {
    int32_t counts[24] = {};
    for (const SVBond* bond : bonds) {
        const uint8_t t = static_cast<uint8_t>(bond->displayType);
        int32_t k = -1;
        switch (bond->order) {
        case 1: k = SingleCounter(bond->displayType); break;
        case 2:
            k = DoubleStyleCounter(t);
            ++counts[DoublePositionCounter(*bond)];
            break;
        case 3: k = 14; break;
        case 4: k = 15; break;
        default: break;
        }
        if (k >= 0) ++counts[k];
    }
    int32_t n = 0;
    for (int32_t k = 0; k < 20; ++k)
        n += counts[k] != 0;
    if (n == 0) {
        Menu_DisableAll(Menus_Get(ContextPopup::Bond));
        for (int16_t id = ContextPopup::SingleBond; id <= ContextPopup::BondPosition; ++id)
            Menu_DisableAll(Menus_Get(id));
        return;
    }
    const uint8_t m = n == 1 ? kMarkCheck : kMarkMixed;
    for (const KindItem& item : kKindItems)
        Menu_SetItemMark(KindMenuOf(item.id), item.id, counts[item.counter] ? m : kMarkNone);
    int32_t p = 0;
    for (int32_t k = 20; k < 24; ++k)
        p += counts[k] != 0;
    const uint8_t mp = p == 1 ? kMarkCheck : kMarkMixed;
    for (int32_t k = 0; k < 4; ++k)
        Menu_SetItemMark(Menus_Get(ContextPopup::BondPosition), static_cast<uint16_t>(656 + k),
                         counts[20 + k] ? mp : kMarkNone);
    if (p == 0) Menu_DisableAll(Menus_Get(ContextPopup::BondPosition));
}

// --- Commands ----------------------------------------------------------------------------------

void BondCmd_ShowFlags(SvSelection* selection, CommandId id) {
    if (!selection) return;
    const bool value = Menu_GetItemMark(Menus_Get(ContextPopup::Bond), id) != kMarkCheck;
    const int32_t setting = id == kShowBondQuery ? SVSettingId::ShowBondQuery : SVSettingId::ShowBondStereo;
    SVDrawing* drawing = nullptr;
    for (SVBond* bond : Bonds(selection)) {
        bond->SetSetting(setting, SVSettingValue::FromBool(value));
        drawing = bond->GetDrawing();
    }
    Document* document = drawing ? drawing->GetDocument() : nullptr;
    if (document && document->Port()) {
        document->InvalidateRect(document->GetDrawingAreaInWindow());
        Document_Update(*document, document->Port());
    }
}

void BondCmd_Single(SvSelection* selection, CommandId id) {
    static const int8_t kTypes[] = {1, 2, 3, 4, 6, 7, 10, 12, 9};
    for (SVBond* bond : Bonds(selection))
        bond->SetTypeAndOrder(kTypes[id - 576], 1);
    Menus_Invalidate();
}

void BondCmd_Double(SvSelection* selection, CommandId id) {
    static const uint8_t kStyles[] = {0, kBold, kEither, kTautomeric, kAromatic};
    const uint8_t chosen = kStyles[id - 592];
    for (SVBond* bond : Bonds(selection)) {
        const uint8_t current = static_cast<uint8_t>(bond->displayType);
        const bool has = chosen != 0 && (current & chosen);
        bond->SetTypeAndOrder(static_cast<int8_t>(has ? current : chosen), 2);
    }
    Menus_Invalidate();
}

void BondCmd_Triple(SvSelection* selection, CommandId) {
    for (SVBond* bond : Bonds(selection))
        bond->SetTypeAndOrder(1, 3);
    Menus_Invalidate();
}

void BondCmd_Quadruple(SvSelection* selection, CommandId) {
    for (SVBond* bond : Bonds(selection))
        bond->SetTypeAndOrder(1, 4);
    Menus_Invalidate();
}

void BondCmd_Query(SvSelection* selection, CommandId id) {
    static const int8_t kTypes[] = {14, 15, 17, 16};
    for (SVBond* bond : Bonds(selection))
        bond->SetTypeAndOrder(kTypes[id - 640], 1);
}

void BondCmd_Position(SvSelection* selection, CommandId id) {
    for (SVBond* bond : Bonds(selection)) {
        const uint8_t current = static_cast<uint8_t>(bond->displayType);
        const uint8_t kept = current & kKeptOnPosition;
        const bool q = bond->atom1->position.x - bond->atom2->position.x >
                       bond->atom2->position.y - bond->atom1->position.y;
        uint8_t result = kept;
        if (id == 657) result = static_cast<uint8_t>(kept + (q ? 9 : 8));
        else if (id == 658) result = static_cast<uint8_t>(kept + 10);
        else if (id == 659) result = static_cast<uint8_t>(kept + (q ? 8 : 9));
        if (result == current) continue;
        bond->SetTypeAndOrder(static_cast<int8_t>(result), bond->order);
        if (Document* document = bond->GetDrawing() ? bond->GetDrawing()->GetDocument() : nullptr) {
            document->ClearNewSelection();
            document->AddToNewSelection(bond);
        }
    }
}

void SetProperty(SvSelection* selection, int8_t SVBond::*field, int8_t value) {
    for (SVBond* bond : Bonds(selection)) {
        if (bond->*field == value) continue;
        bond->PostUndo(std::make_unique<UndoBondProperties>(bond));
        bond->RefreshWithAtoms();
        bond->*field = value;
        bond->MarkChanged();
        bond->RefreshWithAtoms();
        bond->Invalidate();
    }
}

void BondCmd_Topology(SvSelection* selection, CommandId id) {
    SetProperty(selection, &SVBond::topology, static_cast<int8_t>(id - 720));
}

void BondCmd_ReactionCenter(SvSelection* selection, CommandId id) {
    SetProperty(selection, &SVBond::reactionParticipation, static_cast<int8_t>(id - 736));
}

struct CommandRow {
    uint16_t first, last;
    VoidCommandHandlerWhichobjCmd::Callback callback;
};
const CommandRow kCommands[] = {
    {456, 457, BondCmd_ShowFlags}, {576, 584, BondCmd_Single},   {592, 596, BondCmd_Double},
    {608, 608, BondCmd_Triple},    {624, 624, BondCmd_Quadruple}, {640, 643, BondCmd_Query},
    {656, 659, BondCmd_Position},  {720, 723, BondCmd_Topology}, {736, 743, BondCmd_ReactionCenter},
};

} // namespace

void BondPopup_Prepare(SvSelection& selection) {
    Menu_EnableAll(Menus_Get(ContextPopup::Bond));
    for (int16_t id = ContextPopup::SingleBond; id <= ContextPopup::BondPosition; ++id)
        Menu_EnableAll(Menus_Get(id));
    Menu_EnableAll(Menus_Get(kTopology));
    Menu_EnableAll(Menus_Get(kReactionCenter));
    const std::vector<SVBond*> bonds = Bonds(&selection);
    if (!App_HelpMode) {
        if (bonds.empty()) {
            Menu_DisableAll(Menus_Get(kTopology));
            Menu_DisableAll(Menus_Get(kReactionCenter));
        } else {
            MarkPropertyMenu(Menus_Get(kTopology), bonds, &SVBond::topology, 4);
            MarkPropertyMenu(Menus_Get(kReactionCenter), bonds, &SVBond::reactionParticipation, 8);
        }
    }
    Menu_AttachSubmenu(Menus_Get(kTopology), -1, 454);
    Menu_AttachSubmenu(Menus_Get(kReactionCenter), -1, 455);
    Menu_EnableItem(Menus_Get(ContextPopup::Bond), kShowBondQuery);
    Menu_EnableItem(Menus_Get(ContextPopup::Bond), kShowBondStereo);
    if (App_HelpMode) return;
    const int32_t settings[] = {SVSettingId::ShowBondQuery, SVSettingId::ShowBondStereo};
    for (int i = 0; i < 2; ++i) {
        bool anyTrue = false, anyFalse = false;
        for (const SVBond* bond : bonds)
            (bond->GetSetting(settings[i]).intValue ? anyTrue : anyFalse) = true;
        Popup_MarkFlag(Menus_Get(ContextPopup::Bond), static_cast<uint16_t>(kShowBondQuery + i), anyTrue,
                       anyFalse);
    }
    MarkKinds(bonds);
}

void BondContextCommands_Install() {
    for (const CommandRow& row : kCommands)
        for (CommandId id = row.first; id <= row.last; ++id)
            if (!CommandHandler_IsRegistered(id)) (new VoidCommandHandlerWhichobjCmd(id, row.callback))->SetOwned(true);
}
