// The program as a container: the Edit menu's Insert Object command (64), which embeds a new
// object of another program, made through the system's Insert Object dialog, in the front
// drawing; and the test whether the maker's 3D modelling program is installed, without which the
// Get 3D Model command (58) leaves its menu.
#pragma once

#include <windows.h>

#include <oledlg.h>

#include <cstdint>

#include "framework/portable/Status.h"
#include "framework/CommandIds.h"

class Document;
class SVOleClientItem;
class SvSelection;


// The Insert Object dialog (the system's by default); tests put a script in its place that fills
// the record as a user's choice would.
using InsertObjectDialog = UINT (*)(OLEUIINSERTOBJECTA& record);
InsertObjectDialog& InsertObject_Dialog();

// The command: the dialog, then the refusal of the program's own drawings and of the VHMol
// control, then a new embedded item holding the chosen object, selected and shown. The dialog's
// answer when it was not OK; 0 otherwise (refusals and failures are reported in alerts).
OSErr InsertObject_Command(Document* document);
// Whether a file holds one of the program's own drawings: its class is the document class, or
// its name ends in ".svx" in any letter case.
bool InsertObject_IsOwnDrawingFile(const char* path);

// True when the 3D modelling program's class has a local server whose file exists.
bool Trevolt_IsRegistered();

// Get 3D Model: the selection handed to the 3D modelling program, whose object is embedded in the
// drawing as a new item, scaled with the drawing's bond length and selected. The item's result:
// 0 made; 1 no data of the selection; 2 the modeller's object could not be made; 3 the
// selection's data could not be had; 4 the object takes no data; 5 it refused the data.
int32_t Model3D_CreateFromSelection(Document* document, SVOleClientItem& item, SvSelection& selection);
// The command (58): on a result other than 0 the item goes again and the user is told that no
// modeller was found (2, 4) or that it could not interpret the structure (the others). Status 0.
OSErr Model3D_Command(Document* document);

// Registers command 64 (once) and has the menus ask Trevolt_IsRegistered for command 58.
void InsertObject_Install();
