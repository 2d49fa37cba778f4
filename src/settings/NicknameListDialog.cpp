#include "settings/NicknameListDialog.h"

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVDrawing.h"
#include "framework/Alert.h"
#include "settings/Nicknames.h"
#include "shell/Messages.h"
#include "text/LabelParser.h"
#include "text/SVText.h"

namespace {

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : Nicknames_Table().Entries())
        names.push_back(entry.first);
    return names;
}

} // namespace

int32_t& Nicknames_ListIndex() {
    static int32_t index = 0;
    return index;
}

EditShortCutDialog::EditShortCutDialog(int32_t templateId) : VwDialog(templateId), templateId_(templateId) {}

void EditShortCutDialog::InitItems() {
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
}

void EditShortCutDialog::UpdateButtons() {
    const bool selected = GetItemSelection(kNicknameListItem) >= 0;
    EnableItem(kNicknameDeleteItem, selected);
    if (templateId_ == kNicknameListDialog) EnableItem(kNicknamePasteItem, selected && Document_First());
    if (templateId_ == kNicknameChooseDialog) EnableItem(kItemOK, selected);
}

void EditShortCutDialog::OnIdle() {
    UpdateButtons();
}

std::string EditShortCutDialog::SelectedName() {
    const int32_t row = GetItemSelection(kNicknameListItem);
    return row < 0 ? std::string() : GetListEntryText(kNicknameListItem, row);
}

void EditShortCutDialog::ItemChanged(int32_t item) {
    if (item == kNicknameListItem) {
        Nicknames_ListIndex() = GetItemSelection(kNicknameListItem);
        UpdateButtons();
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
    if (index >= row) index = 0;
    Nicknames_Table().Erase(name);
    Labels_ReinterpretAll();
    DeleteListEntry(kNicknameListItem, row);
    // The row that took the deleted one's place, else the new last row.
    const int32_t rows = GetListCount(kNicknameListItem);
    if (rows > 0) {
        index = row < rows ? row : rows - 1;
        SetItemSelection(kNicknameListItem, index);
    }
    UpdateButtons();
    Nicknames_Write();
}

bool EditShortCutDialog::ItemEndsDialog(int32_t item) {
    if (item == kItemOK || item == kItemCancel) return true;
    return item == kNicknamePasteItem && templateId_ == kNicknameListDialog;
}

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


int32_t NicknameDialog_Run(int32_t templateId, std::string& name) {
    EditShortCutDialog dialog(templateId);
    const int32_t ended = dialog.RunModal(false, 0);
    name = dialog.SelectedName();
    return ended;
}
