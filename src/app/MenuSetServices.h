// What decides which optional commands the menus offer; the analysis layer installs the entries.
#pragma once

// What decides which optional commands the menus offer; each entry left empty answers false.
struct MenuSetServices {
    bool (*namingAvailable)() = nullptr;   // the structure-to-name library can be loaded
    bool (*threeDAvailable)() = nullptr;   // the outside 3D modelling program is registered
    bool (*propertyAvailable)() = nullptr; // the property request library is bound
};
MenuSetServices& MenuSet_Services();
