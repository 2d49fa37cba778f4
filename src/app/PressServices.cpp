// The services table of presses in document windows.
#include "app/PressServices.h"

PressServices& Tool_PressServices() {
    static PressServices services;
    return services;
}
