// The File menu's printing commands: Page Setup (24) runs the system's page setup dialog on the
// document's print record and margins as one undoable step, warning when objects fall outside the
// new page; Print (25) runs the print dialog and prints the document's pages. With no printer
// installed both show the printer message and change nothing.
#pragma once

#include "framework/portable/Status.h"

class Document;

constexpr int16_t kMsgObjectsOutsidePage = 302;

// 0 done, -128 cancelled, or a status of the printing layer.
OSErr PageSetup_Run(Document* document);
// Nothing for no document; after a confirmed setup the window is redrawn and the document marked
// modified.
OSErr PageSetup_Command(Document* document);
OSErr Document_PrintCommand(Document* document);

// Registers both commands and lets documents read and write their print record.
void PrintCommands_Install();
