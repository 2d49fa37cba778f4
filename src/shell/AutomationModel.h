// The program's automation object model: the one application object with its documents
// collection, the automation face of every open document with the objects it hands out (its
// Objects collection, its Selection with the selection's data object, its Sequences), and the
// menus as automation objects. Clients reach it through the application factory, the running
// object table and the document factory; the DDE server and the exported functions reach the
// same objects through the calls below.
//
// Every object counts its references. An object whose document (or menu) goes is cut off from
// its clients: out-of-process clients are disconnected, and calls that still arrive from a client
// in the process answer CO_E_OBJNOTCONNECTED; the object itself goes with its last reference.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include "Skelvane_h.h"

class Document;

// Makes the application object and gives it to the OLE server, the add-ins and the documents'
// closing path. Called once, before the server starts.
void Automation_Install();
// Cuts every client off and lets the application object go (program exit, tests).
void Automation_Shutdown();

// The application object, without a reference added; none before Automation_Install.
ISkelvaneApplication* Automation_Application();
// The automation object of an open document with one reference added; none for none or for a
// document that is not open.
ISkelvaneDocument* Automation_DocumentObject(Document* document);
// A document made for a container: its automation object with its embedding face, handed out
// with the document's own reference (the client's last release closes the document while nobody
// sees it); none when it cannot be made.
IUnknown* Automation_ServeDocument(Document* document);
// The document behind one of this program's document objects; none for another object or for
// a document that has closed.
Document* Automation_DocumentOf(IUnknown* object);

// The document window was shown or hidden (every WM_SHOWWINDOW). While shown, the document is
// held for the user (an external lock) and, when it has a file, entered in the running object
// table under its file name, so that clients attach to it by that name.
void Automation_DocumentShown(Document* document, bool shown);

// Calls the "Update" member of every client item of the menu that is about to be shown, with
// the item as the argument (the frame calls it at WM_INITMENUPOPUP, never on the menu updates
// that run after every command, so that a slow client cannot hold up the program).
void MenuAutomation_UpdateClientItems(HMENU popup);
