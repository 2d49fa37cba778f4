// The frame window's entries into the layers that install them.
#include "app/FrameWindowServices.h"

FrameWindowServices& FrameWindow_Services() {
    static FrameWindowServices services;
    return services;
}
