// Center on Page: the selection, with the whole of every structure and group it touches, moves
// so that its centre lies on the centre of the page (in a template laid out as a grid, of the
// grid cell that holds it); the curve in point editing is centred instead while there is one.
#pragma once

#include <cstdint>

#include "document/SVObject.h"
#include "framework/portable/Geometry.h"
#include "framework/CommandIds.h"

class SvSelection;


// The selection's members with their attached objects and every object of each outermost group
// or fragment that shares one of them.
SVObjectSet Selection_CenteringSet(SvSelection& selection);
// The rectangle to centre in: the page in pixels, narrowed to the grid column and row that hold
// the point when the document is a template grid of several columns or rows.
Rect CenterOnPage_Target(const Rect& page, const Point& centre, int32_t rows, int32_t columns);

void Cmd_CenterOnPage(SvSelection* selection);

// Registers the command once.
void CenterOnPage_Install();
