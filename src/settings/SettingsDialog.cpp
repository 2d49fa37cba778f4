#include "settings/SettingsDialog.h"

#include <windows.h>

#include <commctrl.h>

#include "document/Document.h"
#include "drawing/DocumentPrinting.h"
#include "drawing/PrintManager.h"
#include "drawing/PrintRecord.h"
#include "framework/ResourceStrings.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "settings/ApplySettings.h"

namespace {

constexpr int16_t kSetDefaultsForString = 645;
constexpr size_t kTitleShown = 20;

bool SelectionEmpty(Document* document) {
    SvSelection* selection = Document_Selection(document);
    return !selection || selection->CountMembers() == 0;
}

// The check box's text: string 645 up to its buttons, without the question mark, with the title
// cut to its first 20 characters.
std::string DefaultsBoxText(const std::string& title) {
    std::string shown = title.size() > kTitleShown ? title.substr(0, kTitleShown) + "..." : title;
    std::string text;
    Rsrc_GetString(text, kSetDefaultsForString, shown.empty() ? " " : shown);
    if (shown.empty())
        if (const size_t at = text.find("\" \""); at != std::string::npos) text.replace(at, 3, "\"\"");
    if (const size_t end = text.find('\001'); end != std::string::npos) text.resize(end);
    if (!text.empty() && text.back() == '?') text.pop_back();
    return text;
}

} // namespace

SettingsDialogHost& SettingsDialog_Host() {
    static SettingsDialogHost host;
    return host;
}

int32_t& Settings_LastObjectTab() {
    static int32_t tab = 0;
    return tab;
}

int32_t& Settings_LastDocumentTab() {
    static int32_t tab = 0;
    return tab;
}

int32_t& Settings_LastLayoutPagePresent() {
    static int32_t present = -1;
    return present;
}

void SettingsDialog_Open(Document* document, bool objectVariant) {
    if (!document) return;
    const OSErr status = PrMgr_Open();
    if (status != noErr && SettingsDialog_Host().reportError) SettingsDialog_Host().reportError(status);
    const bool layout = !objectVariant && status == noErr;
    int32_t tab = 0;
    if (objectVariant) {
        tab = Settings_LastObjectTab();
    } else {
        tab = Settings_LastDocumentTab();
        if (Settings_LastLayoutPagePresent() == 0 && layout) ++tab;
        if (Settings_LastLayoutPagePresent() == 1 && !layout) --tab;
        tab = std::max(tab, 0);
    }
    auto* dialog = new SettingsDialog(objectVariant, document, layout);
    dialog->RunModal(true, tab);
}

SettingsDialog::SettingsDialog(bool objectVariant, Document* document, bool layoutPresent)
    : VwDialog(kSettingsDialogTemplate), isObjectVariant_(objectVariant), document_(document),
      layoutPresent_(layoutPresent) {
    record_.settings.clear();
    record_.hasPrintRecord = false;
    for (double& margin : record_.margins) margin = 0.0;
    if (!objectVariant) {
        if (layoutPresent) {
            if (const std::shared_ptr<PrintRecord> own = Document_GetPrintRecord(*document)) {
                savedPrintRecord_ = std::make_shared<PrintRecord>();
                savedPrintRecord_->CopyFrom(*own);
            } else {
                auto fresh = std::make_shared<PrintRecord>();
                fresh->Clear();
                fresh->TakeDefaultPrinter();
                Document_SetPrintRecord(*document, fresh);
            }
            layoutPage_ = new SettingsLayoutDialog(false, document, 0);
            AddPage("Layout", layoutPage_);
        }
        footerPage_ = new SettingsFooterDialog(false, document, 0);
        AddPage("Footer", footerPage_);
    }
    drawingPage_ = new SettingsDrawingDialog(objectVariant, document, 0);
    captionsPage_ = new SettingsCaptionsDialog(objectVariant, document, 0);
    labelsPage_ = new SettingsLabelsDialog(objectVariant, document, 0);
    AddPage("Drawing", drawingPage_);
    AddPage("Captions", captionsPage_);
    AddPage("Atom Labels", labelsPage_);
    if (!objectVariant) {
        colorsPage_ = new SettingsColorsDialog(false, document, 0);
        AddPage("Colors", colorsPage_);
    }
    SetTitle(Caption());
    setDefaults_ = SelectionEmpty(document) ? 1 : 0;
    BindCheck(kSettingsDefaultsItem, &setDefaults_);
}

// The pages are the tab control's: the dialog layer destroys them with the dialog.
SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::AddPage(const std::string& name, VwDialog* page) {
    tabNames_.push_back(name);
    pages_.push_back(page);
    AddListItem(kSettingsTabItem, name);
    AddTabPageDialog(kSettingsTabItem, page);
}

std::string SettingsDialog::Caption() const {
    return (isObjectVariant_ ? "Object Settings for " : "Document Settings for ") + document_->GetTitle();
}

void SettingsDialog::InitItems() {
    if (isObjectVariant_) {
        SetItemText(kSettingsDefaultsItem, DefaultsBoxText(document_->GetTitle()));
        EnableItem(kSettingsDefaultsItem, !SelectionEmpty(document_));
    } else {
        ShowItem(kSettingsDefaultsItem, false);
    }
    if (Window()) SetWindowTextA(Window(), Caption().c_str());
}

void SettingsDialog::ItemChanged(int32_t item) {
    if (item == kItemOK) {
        Ok();
    } else if (item == kItemCancel && layoutPresent_) {
        const bool had = Document_GetPrintRecord(*document_) != nullptr;
        Document_SetPrintRecord(*document_, savedPrintRecord_);
        savedPrintRecord_.reset();
        if (had && SettingsDialog_Host().pageChanged) SettingsDialog_Host().pageChanged(document_);
    }
}

void SettingsDialog::Ok() {
    ReadBoundItems();
    if (layoutPage_ && !layoutPage_->Validate(false, false)) return;
    if (footerPage_ && !footerPage_->Validate(false)) return;
    if (!drawingPage_->Validate(false) || !captionsPage_->Validate(false) || !labelsPage_->Validate(false)) return;
    // Document Settings always change the document (what is drawn next takes them); a selection
    // takes the changed fields as well. Object Settings change the document only when the box
    // is checked, and then write every field to the selection.
    const bool checked = !isObjectVariant_ || GetItemCheck(kSettingsDefaultsItem) == BST_CHECKED;
    const bool all = isObjectVariant_ && checked && !SelectionEmpty(document_);
    drawingPage_->Collect(record_, all);
    captionsPage_->Collect(record_, all, captionFaceKeep_);
    labelsPage_->Collect(record_, all, labelFaceKeep_);
    // A colour chosen in the Drawing page's bar colours the selection (or, with the box checked,
    // becomes the document's foreground colour).
    const bool colourChosen = isObjectVariant_ && drawingPage_->ChosenColor(record_.foreground);
    Document_ApplySettings(document_, record_, checked, colourChosen, labelFaceKeep_, captionFaceKeep_);
    document_->SetModified();
    if (layoutPage_) layoutPage_->WriteBack();
    if (footerPage_) footerPage_->WriteBack();
    if (colorsPage_) colorsPage_->Apply();
    // The page record is the document's now: Cancel no longer comes, and nothing is put back.
    savedPrintRecord_.reset();
}

bool SettingsDialog::Validate(bool showMessages) {
    const auto check = [&](VwDialog* page, bool messages) {
        return page == layoutPage_ ? layoutPage_->Validate(messages, false) : page->Validate(messages);
    };
    for (size_t i = 0; i < pages_.size(); ++i) {
        VwDialog* page = pages_[i];
        if (page == colorsPage_ || check(page, false)) continue;
        // The failing page comes to the front before it tells its message and takes the focus.
        for (size_t j = 0; j < pages_.size(); ++j)
            if (j != i) ShowTabPage(kSettingsTabItem, static_cast<int32_t>(j), false);
        SetItemSelection(kSettingsTabItem, static_cast<int32_t>(i));
        ShowTabPage(kSettingsTabItem, static_cast<int32_t>(i), true);
        if (showMessages) check(page, true);
        return false;
    }
    const int32_t tab = GetItemSelection(kSettingsTabItem);
    if (isObjectVariant_) {
        Settings_LastObjectTab() = tab;
    } else {
        // The tab is remembered with the tab list it belongs to, so that an opening closed by
        // Cancel with another list does not shift it once more.
        Settings_LastDocumentTab() = tab;
        Settings_LastLayoutPagePresent() = layoutPresent_ ? 1 : 0;
    }
    return true;
}
