// Registration of the palette menu commands.
#include "palettes/toolbars/PaletteCommands.h"

#include "app/CommandRegistry.h"

namespace {

// The palettes of the collections. Command 88, the Chemical Properties window, finds no palette
// (and does nothing) when the property interface was not bound as the collection was built.
constexpr CommandId kPaletteCommands[] = {82, 84, 85, 86, 87, 88, 89, 83, 112, 113, 114, 115, 116, 117, 118, 119};

} // namespace

void Palettes_RegisterCommands() {
    for (CommandId command : kPaletteCommands)
        (new VoidCommandHandlerDocCmd(command, Palettes_TogglePalette))->SetOwned(true);
}
