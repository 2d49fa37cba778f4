// The tools' view of the info palette.
#include "app/ToolInfo.h"

ToolInfoServices& ToolInfo_Services() {
    static ToolInfoServices services;
    return services;
}

void ToolInfo_ShowGeometry(const DPoint& from, const DPoint& to) {
    // The entry is read once into a local, so the pointer tested is also the one called.
    if (auto show = ToolInfo_Services().showGeometry) show(from, to);
}

void ToolInfo_ShowAngle(double radians) {
    if (auto show = ToolInfo_Services().showAngle) show(radians);
}
