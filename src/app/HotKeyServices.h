// What the hot keys need of the editing and settings layers, which install the entries.
#pragma once

#include <string>

class SvSelection;

// What the hot keys need of layers not built yet; an empty entry beeps.
struct HotKeyServices {
    // Puts atom numbers on the objects of a selection.
    void (*numberAtoms)(SvSelection& selection) = nullptr;
    // The nickname the user chooses; false when the user cancels.
    bool (*chooseNickname)(std::string& name) = nullptr;
};
HotKeyServices& HotKeys_Services();
