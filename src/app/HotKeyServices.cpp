// The hot keys' entries into the layers that install them.
#include "app/HotKeyServices.h"

HotKeyServices& HotKeys_Services() {
    static HotKeyServices services;
    return services;
}
