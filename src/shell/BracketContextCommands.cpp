// The bracket popup: the kind of bracket (brackets, parentheses, braces) and the polymer
// properties of the selected brackets — usage, repeat pattern and flip type — each undoable.
#include <memory>
#include <set>
#include <vector>

#include "graphics/BracketRecords.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "graphics/SVArrow.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/ContextPopups.h"
#include "shell/MenuSet.h"
#include "settings/PropertyDialogs.h"
#include "shell/Menus.h"

namespace {

constexpr int16_t kRepeat = 103;
constexpr int32_t kBrackets = 74, kParentheses = 125, kBraces = 61;

// The usage menu lists the usages in the order of the Bracket Properties list.
constexpr int32_t kUsageCount = 17;

bool IsBracketType(int32_t code) {
    return (GraphicType_Flags(code) & GraphicFlag::AnyBracket) != 0;
}

std::vector<SVArrow*> Graphics(SvSelection* selection) {
    std::vector<SVArrow*> graphics;
    if (!selection) return graphics;
    for (SVObject* object : selection->SelectedArrows())
        if (auto* graphic = dynamic_cast<SVArrow*>(object)) graphics.push_back(graphic);
    return graphics;
}

void MarkValues(Menu* menu, const std::set<int32_t>& positions, int32_t count) {
    const uint8_t mark = positions.size() < 2 ? kMarkCheck : kMarkMixed;
    for (int32_t i = 0; i < count; ++i)
        Menu_SetItemMark(menu, Menu_GetItemCommand(menu, i + 1), positions.count(i) ? mark : kMarkNone);
}

void Repaint(SVArrow* graphic) {
    Document* document = graphic->GetDocument();
    if (document && document->Port()) document->InvalidateRect(graphic->GetPixelBounds());
}

void BracketCmd_Kind(SvSelection* selection, CommandId id) {
    const int32_t type = id == 1057 ? kParentheses : id == 1058 ? kBraces : kBrackets;
    for (SVArrow* graphic : Graphics(selection)) {
        if (graphic->code != kBraces && graphic->code != kBrackets && graphic->code != kParentheses) continue;
        if (graphic->code == type) continue;
        graphic->PostUndo(std::make_unique<UndoChangeArrowType>(graphic, graphic->code));
        Repaint(graphic);
        graphic->SetCode(type);
        graphic->MarkChanged();
        graphic->Invalidate();
        Repaint(graphic);
    }
}

void Change(SVArrow* graphic, int32_t SVArrow::*field, int32_t value) {
    if (graphic->*field == value) return;
    graphic->PostUndo(std::make_unique<UndoBracketProperties>(graphic));
    Repaint(graphic);
    if (field == &SVArrow::bracketUsage)
        graphic->SetBracketUsage(value);
    else
        graphic->*field = value;
    graphic->MarkChanged();
    graphic->Invalidate();
    Repaint(graphic);
}

void BracketCmd_Usage(SvSelection* selection, CommandId id) {
    for (SVArrow* graphic : Graphics(selection))
        Change(graphic, &SVArrow::bracketUsage, BracketProperties_UsageCode(id - 1072));
}

void BracketCmd_Repeat(SvSelection* selection, CommandId id) {
    for (SVArrow* graphic : Graphics(selection))
        Change(graphic, &SVArrow::repeatPattern, id - 1104);
}

void BracketCmd_Flip(SvSelection* selection, CommandId id) {
    SVDrawing* drawing = selection ? selection->GetDrawing() : nullptr;
    for (SVArrow* graphic : BracketRecords_CrossedTwice(drawing, selection))
        Change(graphic, &SVArrow::flipType, id - 1120);
}

} // namespace

void BracketPopup_Prepare(SVDrawing* drawing, SvSelection& selection) {
    for (int16_t id : {ContextPopup::Bracket, ContextPopup::BracketUsage, kRepeat, ContextPopup::FlipType})
        Menu_EnableAll(Menus_Get(id));
    if (App_HelpMode) return;
    std::set<int32_t> kinds, usages, repeats, flips;
    for (SVArrow* graphic : Graphics(&selection)) {
        if (!IsBracketType(graphic->code)) continue;
        if (graphic->code == kBrackets || graphic->code == kParentheses || graphic->code == kBraces)
            kinds.insert(graphic->code);
        if (const int32_t position = BracketProperties_UsageEntry(graphic->bracketUsage); position >= 0) usages.insert(position);
        repeats.insert(graphic->repeatPattern);
        flips.insert(graphic->flipType);
    }
    if (kinds.empty()) {
        for (int16_t id :
             {ContextPopup::Bracket, ContextPopup::BracketUsage, kRepeat, ContextPopup::FlipType})
            Menu_DisableAll(Menus_Get(id));
        return;
    }
    const uint8_t m = kinds.size() == 1 ? kMarkCheck : kMarkMixed;
    Menu_SetItemMark(Menus_Get(ContextPopup::Bracket), 1056, kinds.count(kBrackets) ? m : kMarkNone);
    Menu_SetItemMark(Menus_Get(ContextPopup::Bracket), 1057, kinds.count(kParentheses) ? m : kMarkNone);
    Menu_SetItemMark(Menus_Get(ContextPopup::Bracket), 1058, kinds.count(kBraces) ? m : kMarkNone);
    MarkValues(Menus_Get(ContextPopup::BracketUsage), usages, kUsageCount);
    MarkValues(Menus_Get(kRepeat), repeats, 3);
    MarkValues(Menus_Get(ContextPopup::FlipType), flips, 3);
    if (BracketRecords_CrossedTwice(drawing, &selection).empty())
        Menu_DisableAll(Menus_Get(ContextPopup::FlipType));
}

void BracketContextCommands_Install() {
    struct Row {
        CommandId first, last;
        VoidCommandHandlerWhichobjCmd::Callback callback;
    };
    for (const Row& row : {Row{1056, 1058, BracketCmd_Kind}, Row{1072, 1088, BracketCmd_Usage},
                           Row{1104, 1106, BracketCmd_Repeat}, Row{1120, 1122, BracketCmd_Flip}})
        for (CommandId id = row.first; id <= row.last; ++id)
            if (!CommandHandler_IsRegistered(id)) (new VoidCommandHandlerWhichobjCmd(id, row.callback))->SetOwned(true);
}
