// The context menus of the document window: a right press opens the popup of what lies under the
// pointer (an atom, a bond, a bracket, a curve, a table, a caption, the selection, empty paper),
// with the object under the pointer selected for its commands; the chosen item runs through the
// command registry on the click drawing's selection. While a popup runs, its commands find the
// drawing and the point of the click through Mouse_GetDrawing and Mouse_GetDocPoint.
#pragma once

#include <cstdint>

#include "app/ContextClick.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class Menu;
class SVDrawing;
class SvSelection;

// Shows the context menu for a right press at a screen point {v, h}; without a document the
// tool-bar popup. Always 0: the chosen command's status is shown here.
OSErr ContextMenu_Show(Document* document, Point screen);

// The drawing of the click that opened the current context menu (none outside one) and the
// click in its document units: Mouse_GetDrawing and Mouse_GetDocPoint of app/ContextClick.h.

// What the popup is tracked with: the prepared popup and the screen point in, the chosen
// command id out (0 when dismissed). None: the popup is tracked over the frame window.
using ContextMenuTracker = uint16_t (*)(Menu* popup, Point screen);
ContextMenuTracker& ContextMenu_Tracker();

// Registers the commands of the context popups and gives the registry the click drawing.
void ContextMenus_Install();
