/*
 * Picks a horizontal side for the text from how the reference box lies against the atom box, then
 * centres it vertically and adds the frame.
 */
#include "analysis/portable/MapNumberBox.h"

namespace {

// The text's left and right edges beside the reference box.
void PlaceAcross(const MapNumberPlace& p, double& left, double& right) {
    const DRect& a = p.atomBox;
    const DRect& r = p.reference;
    const double w = p.textWidth, g = p.pixelUnit;
    if (p.attached) {
        // An attached object reaching past the atom's right edge puts the number on its right,
        // otherwise on its left.
        if (r.right > a.right) {
            left = r.right + g;
            right = left + w;
        } else {
            right = r.left - g;
            left = right - w;
        }
        return;
    }
    if (r.left > a.right) {
        left = r.left - g;
        right = left + w;
    } else if (r.right > a.right) {
        left = (r.left + r.right) / 2 - w / 2;
        right = left + w;
    } else {
        right = r.right + g;
        left = right - w;
    }
}

} // namespace

DRect MapNumber_Box(const MapNumberPlace& place) {
    double left = 0.0, right = 0.0;
    PlaceAcross(place, left, right);
    // Reference 10 to 20 and line height 8 give 11 to 19; unit 1 widens that to 8 to 22.
    const double top = (place.reference.top + place.reference.bottom) / 2 - place.lineHeight / 2;
    const double bottom = top + place.lineHeight;
    const double margin = 3 * place.pixelUnit;
    return DRect{top - margin, left - margin, bottom + margin, right + margin};
}
