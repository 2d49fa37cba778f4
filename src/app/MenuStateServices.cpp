// The staleness mark of the menus and the services the menu pass reads.
#include "app/MenuStateServices.h"

namespace {

uint8_t& Current() {
    static uint8_t current = 0;
    return current;
}

} // namespace

void Menus_Invalidate() {
    Current() = 0;
}

bool Menus_IsCurrent() {
    return Current() != 0;
}

void Menus_MarkCurrent() {
    Current() = 1;
}

MenuStateServices& MenuState_Services() {
    static MenuStateServices services;
    return services;
}
