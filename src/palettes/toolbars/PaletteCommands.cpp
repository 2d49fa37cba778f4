// Registration of the palette menu commands.
#include "palettes/toolbars/PaletteCommands.h"

#include "app/CommandRegistry.h"

namespace {

// The palettes of the collections. Command 88, the Chemical Properties window, finds no palette
// (and does nothing) when the property interface was not bound as the collection was built.
constexpr CommandId kPaletteCommands[] = {82, 84, 85, 86, 87, 88, 89, 83, 112, 113, 114, 115, 116, 117, 118, 119};

// A palette shows and hides without a document as well: the tool-bar popup of a palette's right
// press and a frame with no window open dispatch these commands with none.
class PaletteToggleHandler : public VoidCommandHandlerDocCmd {
public:
    explicit PaletteToggleHandler(CommandId id) : VoidCommandHandlerDocCmd(id, Palettes_TogglePalette) {}
    OSErr ExecuteForDocument(Document* document) override {
        NoteLastCommand();
        Palettes_TogglePalette(document, Id());
        return noErr;
    }
    OSErr Execute() override { return ExecuteForDocument(nullptr); }
};

} // namespace

void Palettes_RegisterCommands() {
    for (CommandId command : kPaletteCommands)
        Palettes_RegisterToggleCommand(command);
}

void Palettes_RegisterToggleCommand(uint16_t command) {
    (new PaletteToggleHandler(command))->SetOwned(true);
}
