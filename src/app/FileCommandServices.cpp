// The file commands' entries into the layers that install them.
#include "app/FileCommandServices.h"

FileCommandServices& FileCommands_Services() {
    static FileCommandServices services;
    return services;
}
