#include "graphics/TableCommands.h"

#include "graphics/SVTable.h"
#include "document/selection/SvSelection.h"
#include "app/CommandRegistry.h"
#include "shell/ContextMenus.h"
#include "shell/Menus.h"

namespace {

enum : uint16_t {
    kAddRowBefore = 1040, kAddRowAfter = 1041, kAddColumnBefore = 1042, kAddColumnAfter = 1043,
    kDeleteRow = 1044, kDeleteColumn = 1045, kSizeToFit = 1046, kBorders = 1047
};

// The selection's only member when it is a table with selected cells (or selected whole).
SVTable* SelectedTable(SvSelection* selection) {
    if (!selection) return nullptr;
    const SVObjectSet& members = selection->GetMemberSet();
    if (members.size() != 1 || (*members.begin())->Kind() != SVObjectKind::Table) return nullptr;
    auto* table = static_cast<SVTable*>(*members.begin());
    return table->SelectedParts().IsEmpty() ? nullptr : table;
}

void TableCmd(SvSelection* selection, CommandId id) {
    SVTable* table = SelectedTable(selection);
    if (!table) return;
    DPoint click;
    Mouse_GetDocPoint(click);
    const int32_t r = table->RowAtMargin(click), c = table->ColumnAtMargin(click);
    const bool row = r >= 0 && r < table->RowCount(), column = c >= 0 && c < table->ColumnCount();
    switch (id) {
    case kAddRowBefore: if (row) table->AddRow(r, r + 1); break;
    case kAddRowAfter: if (row) table->AddRow(r + 1, r); break;
    case kAddColumnBefore: if (column) table->AddColumn(c, c + 1); break;
    case kAddColumnAfter: if (column) table->AddColumn(c + 1, c); break;
    case kDeleteRow: if (row) table->DeleteRow(r); break;
    case kDeleteColumn: if (column) table->DeleteColumn(c); break;
    case kSizeToFit:
        table->SetCellAlignment(kAlignCentre);
        table->SetCellAlignment(kAlignMiddle);
        table->AlignCellContents();
        table->InvalidateView();
        break;
    default: break;
    }
}

} // namespace

void TablePopup_Prepare(Menu* popup, SvSelection* selection, const DPoint& click) {
    if (!popup) return;
    Menu_DisableAll(popup);
    if (selection && !selection->SelectedTables().empty()) Menu_EnableItem(popup, kBorders);
    SVTable* table = SelectedTable(selection);
    if (!table) return;
    const int32_t r = table->RowAtMargin(click), c = table->ColumnAtMargin(click);
    const bool row = r >= 0 && r < table->RowCount(), column = c >= 0 && c < table->ColumnCount();
    if (row) {
        Menu_EnableItem(popup, kAddRowBefore);
        Menu_EnableItem(popup, kAddRowAfter);
        if (table->RowCount() > 1) Menu_EnableItem(popup, kDeleteRow);
    }
    if (column) {
        Menu_EnableItem(popup, kAddColumnBefore);
        Menu_EnableItem(popup, kAddColumnAfter);
        if (table->ColumnCount() > 1) Menu_EnableItem(popup, kDeleteColumn);
    }
    Menu_EnableItem(popup, kSizeToFit);
}

void TableCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    for (uint16_t id = kAddRowBefore; id <= kSizeToFit; ++id) (new VoidCommandHandlerWhichobjCmd(id, TableCmd))->SetOwned(true);
}
