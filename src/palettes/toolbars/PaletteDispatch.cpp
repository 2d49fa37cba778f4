// The palettes' dispatch of menu commands.
#include "palettes/toolbars/PaletteDispatch.h"

#include "app/CommandRegistry.h"

OSErr Palette_DispatchCommand(uint16_t command, Document* document) {
    return CommandHandler_Dispatch(command, document);
}
