// Registration of the palette menu commands.
#include "palettes/toolbars/PaletteCommands.h"

#include "shell/CommandRegistry.h"

namespace {

// The palettes of the collections. Command 88, the Chemical Properties window, belongs to the
// property commands, which make that palette only while the property interface is bound.
constexpr CommandId kPaletteCommands[] = {82, 84, 85, 86, 87, 89, 83, 112, 113, 114, 115, 116, 117, 118, 119};

} // namespace

void Palettes_RegisterCommands() {
    for (CommandId command : kPaletteCommands)
        (new VoidCommandHandlerDocCmd(command, Palettes_TogglePalette))->SetOwned(true);
}
