/*
 * Gives the settings pages their length texts, the refusal of a bad field and the set of selected
 * objects. The pages pass the unit of the preferences to both formatting and parsing, which use
 * the same separators, so that a text written by one can be read by the other.
 */
#include "settings/SettingsPageText.h"

#include <windows.h>

#include "document/Undo.h"
#include "framework/Alert.h"
#include "framework/Dialog.h"
#include "framework/ToolboxShims.h"
#include "document/selection/SvSelection.h"
#include "settings/Preferences.h"
#include "text/portable/NumberText.h"

int32_t SettingsText_Units() {
    const int32_t units = Prefs_App().units;
    return units >= 1 && units <= 4 ? units : 1;
}

std::string SettingsText_Format(double twips, int32_t units) {
    return NumberText_Format(twips, units, NumberText_Environment().separators);
}

bool SettingsText_Parse(const std::string& text, int32_t units, double& twips) {
    return NumberText_Parse(text, units, twips, NumberText_Environment().separators);
}

void SettingsText_RefuseField(VwDialog& page, int32_t item, int16_t stringId, const std::string& text) {
    Sound_SysBeep(5);
    Alert_ShowString(0, stringId, text);
    page.SetFocusItem(item);
    // 0 and -1 select the whole text, so the next key typed replaces it.
    if (HWND field = page.ItemWindow(item)) SendMessageA(field, EM_SETSEL, 0, -1);
}

// Being a set, the result holds an object once even if it is both a member and a selected part.
std::set<SVObject*> Selection_ObjectsWithParts(SvSelection& selection) {
    std::set<SVObject*> objects(selection.AllMembers().begin(), selection.AllMembers().end());
    for (const SVObjectSet* kind : {&selection.SelectedAtoms(), &selection.SelectedBonds(), &selection.SelectedTexts()})
        objects.insert(kind->begin(), kind->end());
    return objects;
}
