// Tab pages: dialogs of their own, shown inside a tab control item of the dialog that owns them.
#include "framework/Dialog.h"

VwDialog* VwDialog::AddTabPage(int32_t tabItem, int32_t templateId) {
    auto* page = new VwDialog(templateId);
    AddTabPageDialog(tabItem, page);
    return page;
}

void VwDialog::AddTabPageDialog(int32_t tabItem, VwDialog* page) {
    page->owner_ = this;
    tabPages_[tabItem].push_back({page, 0});
}

int32_t VwDialog::GetCurrentTabPage(int32_t tabItem) {
    auto found = tabPages_.find(tabItem);
    if (found == tabPages_.end()) return -1;
    for (size_t i = 0; i < found->second.size(); ++i)
        if (found->second[i].current) return static_cast<int32_t>(i);
    return -1;
}

void VwDialog::SetCurrentTabPage(int32_t tabItem, int32_t index) {
    auto found = tabPages_.find(tabItem);
    if (found == tabPages_.end()) return;
    for (size_t i = 0; i < found->second.size(); ++i)
        found->second[i].current = static_cast<int32_t>(i) == index ? 1 : 0;
}

void VwDialog::ShowTabPage(int32_t tabItem, int32_t index, bool show) {
    auto found = tabPages_.find(tabItem);
    if (found == tabPages_.end() || index < 0 || static_cast<size_t>(index) >= found->second.size()) return;
    VwDialog* page = found->second[static_cast<size_t>(index)].page;
    if (!page->window_) return;
    if (show && System_IsEastAsianLocale()) InvalidateRect(page->window_, nullptr, FALSE);
    ShowWindow(page->window_, show ? SW_SHOW : SW_HIDE);
    if (!show) {
        page->StopIdleTimer();
        return;
    }
    page->StartIdleTimer();
    SetCurrentTabPage(tabItem, index);
}
