// Registration of the reaction mapping: the two Structure menu commands, the map tool's press,
// the map display that follows the tool, and the menu's test for mapped atoms.
#include "docio/ReactionMap.h"
#include "analysis/ReactionMapDisplay.h"
#include "analysis/ReactionMapTool.h"
#include "analysis/ReactionMapping.h"
#include "document/SVAtom.h"
#include "drawing/DrawServices.h"
#include "app/PressServices.h"
#include "app/ToolState.h"
#include "app/CommandRegistry.h"
#include "app/MenuStateServices.h"

void ReactionMapCommands_Register() {
    static bool done = false;
    if (done) return;
    done = true;
    (new VoidCommandHandlerWhichobj(kCmdMapReactionAtoms, Cmd_MapReactionAtoms))->SetOwned(true);
    (new VoidCommandHandlerWhichobj(kCmdClearReactionMap, Cmd_ClearReactionMap))->SetOwned(true);
    Tool_PressServices().mappingPress = [](Document& document, Point where, SVAtom& atom) {
        Tool_ReactionMap(document, where, &atom);
    };
    Tool_Services().showReactionMap = ReactionMap_ShowInDocument;
    MenuState_Services().atomMapNumber = ReactionMap_NumberOf;
    Drawing_Services().showsMapNumber = ReactionMap_HasVisibleNumber;
    Drawing_Services().drawMapNumber = ReactionMap_DrawNumber;
    SVAtom::MapNumberBox() = [](const SVAtom& atom, DRect& box) {
        if (!ReactionMap_HasVisibleNumber(atom)) return false;
        box = ReactionMap_NumberBox(atom);
        return true;
    };
    // The frame and the digits both go with the atom's attached objects: an unlabelled carbon
    // writes no marks of its own.
    Drawing_Services().writeMapNumber = ReactionMap_WriteNumberPS;
}
