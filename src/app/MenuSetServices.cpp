// The entries that decide the optional commands of the menus.
#include "app/MenuSetServices.h"

MenuSetServices& MenuSet_Services() {
    static MenuSetServices services;
    return services;
}
