// The document's own undo records: the settings record and the colour-table record, and the
// operations that post them before the settings or the window palette change.
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/Undo.h"
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/Window.h"

namespace {

// The window palette when the port is deeper than one bit and has one.
VwPalette* WindowPalette(Document* document) {
    VwPort* port = document ? document->Port() : nullptr;
    // A null result tells callers that there is no palette to save or load. A one-bit port gives
    // null even when its palette field is set.
    if (!port || port->GetDepth() <= 1) return nullptr;
    return port->palette;
}

// A new colour table holding the palette's colours.
VwColorTable CopyPaletteColors(VwPalette* palette) {
    // The caller owns the returned table. Both undo records dispose of theirs in the destructor.
    VwColorTable table = ColorTable_New(Palette_GetCount(palette));
    if (table) Palette_GetColorTable(palette, table);
    return table;
}

void LoadPalette(Document* document, VwColorTable colors) {
    VwPalette* palette = WindowPalette(document);
    // Without a palette or saved colours the window keeps what it shows, so a record made without
    // colours changes nothing here.
    if (!palette || !colors) return;
    // The colours go into the palette first, then the palette is set on the port, and only then
    // realized, so that the realizing step works with the restored entries.
    Palette_SetColorTable(colors, palette);
    Port_SetPalette(document->Port(), palette, kPaletteBackground);
    Port_RealizePalette(document->Port());
}

int32_t PageOrientation(const Document& document) {
    auto orientation = UndoSettingsCommand::Hooks().orientation;
    // With no hook installed every query gives kNoOrientation, so two queries compare equal and
    // Undo never tries to set an orientation.
    return orientation ? orientation(document) : UndoSettingsCommand::kNoOrientation;
}

} // namespace

UndoSettingsCommand::PageHooks& UndoSettingsCommand::Hooks() {
    static PageHooks hooks;
    return hooks;
}

UndoSettingsCommand::UndoSettingsCommand(Document* document)
    : UndoCommand(document, UndoCode::SettingsChange) {
    if (!document) return;
    settings_ = document->Settings();
    page_ = document->Page();
    orientation_ = PageOrientation(*document);
    // colors_ stays null when the window has no usable palette, and Undo then leaves the palette
    // alone.
    if (VwPalette* palette = WindowPalette(document)) colors_ = CopyPaletteColors(palette);
}

UndoSettingsCommand::~UndoSettingsCommand() { ColorTable_Dispose(colors_); }

void UndoSettingsCommand::Undo() {
    Document* document = GetDocument();
    if (!document) return;
    // This must come before any change: the constructor of the record it posts reads the
    // document's present settings, page, orientation and palette, and those are what undoing this
    // undo has to bring back.
    document->PostSettingsUndo();
    document->MutableSettings() = settings_;
    // The comparison must precede the assignment below, after which the two pages would be equal
    // and the hook would not be told of a new page.
    const bool pageChanged = !(document->Page() == page_) || PageOrientation(*document) != orientation_;
    document->Page() = page_;
    if (orientation_ != kNoOrientation && Hooks().setOrientation) Hooks().setOrientation(*document, orientation_);
    if (pageChanged && Hooks().pageChanged) Hooks().pageChanged(*document); // the window takes the old page
    if (colors_) {
        LoadPalette(document, colors_);
        ColorTable_Dispose(colors_);
        // Cleared because the destructor disposes of colors_ as well, and the table must not be
        // released twice.
        colors_ = nullptr;
    }
    document->InvalidateRect(document->GetDrawingAreaInWindow()); // drawn again in the old settings
}

// The record takes over the table passed in and releases it when it is destroyed.
UndoColorTable::UndoColorTable(Document* document, VwHandle* colors)
    : UndoCommand(document, UndoCode::ColorChange), colors_(colors) {}

UndoColorTable::~UndoColorTable() { ColorTable_Dispose(colors_); }

void UndoColorTable::Undo() {
    Document* document = GetDocument();
    if (!WindowPalette(document)) return;
    // Copies the present palette into the inverse record before LoadPalette overwrites it.
    document->PostColorTableUndo();
    LoadPalette(document, colors_);
}

void Document::PostSettingsUndo() {
    // Objects are invalidated while the old settings still hold, since callers change the settings
    // only after this call. Undo invalidates the drawing area again once the new ones are in
    // place.
    for (SVDrawing* drawing : SpannedDrawings())
        for (SVObject* object : drawing->Objects()) object->Invalidate();
    if (!SelectedObjects().empty()) MarkDrawingsLayoutStale();
    AddUndoCommand(std::make_unique<UndoSettingsCommand>(this));
}

void Document::PostColorTableUndo() {
    // Checked before the copy is made, because no record would exist to own the table.
    if (IsUndoSuspended()) return;
    VwPalette* palette = WindowPalette(this);
    if (!palette) return;
    VwColorTable colors = CopyPaletteColors(palette);
    if (!colors) return;
    AddUndoCommand(std::make_unique<UndoColorTable>(this, colors));
}
