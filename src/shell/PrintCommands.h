// The File menu's printing commands: Page Setup (24) runs the system's page setup dialog on the
// document's print record and margins as one undoable step, warning when objects fall outside the
// new page; Print (25) runs the print dialog and prints the document's pages. With no printer
// installed both show the printer message and change nothing. Printing at start-up prints the
// documents named on the command line.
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
// The print dialog for every page and, confirmed, the print job (printing at start-up).
OSErr Document_PrintAllPages(Document* document);
// Reads and prints each structure file of the launch list in one document window, reporting
// each file's status; true when the printer or the window was missing (reported).
bool Print_LaunchDocuments();

// Registers both commands and lets documents read and write their print record.
void PrintCommands_Install();
