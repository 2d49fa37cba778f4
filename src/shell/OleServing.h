// The program as an OLE server: the shell's side of it. Adds the document and application
// factories to the server, gives the server its ways back into the shell (quit, frame, the file
// commands' view of launch mode and user control) and makes the served documents that the
// document factory hands to containers.
#pragma once

#include <ole2.h>

class Document;
class VwOleUnknown;
class SvSelection;

// Called once by App_Main before the server starts.
void OleServing_Install();

// A snapshot of the document's selection for a transfer (a drag, the clipboard): a data object
// that offers every format a served drawing offers and keeps the selection's data as it is now,
// whatever happens to the document afterwards. One reference for the caller; none for an empty
// selection or when it cannot be made.
IDataObject* OleDoc_DataObjectOfSelection(Document* document, SvSelection* selection);

// The embedding face of a document (IOleObject, IDataObject, the persistence and in-place
// interfaces), a part of the document's automation object: `outer` answers its QueryInterface,
// AddRef and Release and owns it. Counted, it is one of the server's objects while it lives (a
// drawing made for a container). None for a document that has one already (a snapshot's).
VwOleUnknown* OleServing_MakeServed(Document* document, IUnknown* outer, bool counted);
// The served object's interface for the identifier, without a reference added; none for
// IUnknown (the outer's) and for interfaces it does not answer.
void* OleServing_InterfaceOf(VwOleUnknown* served, REFIID iid);
// Whether the identifier is one of the interfaces a served object answers.
bool OleServing_Serves(REFIID iid);
// The document is going: the served object serves none from now on.
void OleServing_Unbind(VwOleUnknown* served);
// The owner deletes the served object when it goes itself.
void OleServing_DeleteServed(VwOleUnknown* served);

// After an edit of the user's in a document window that did not go through a press or a command
// (a key): when a served drawing of the document has changes its container has not had, the
// container hears of them and, while the drawing is active in place, is asked for its new extent.
void OleDoc_NotifyExtentChanged(Document* document);

// True for the invisible document a transfer's snapshot keeps (a copy on the clipboard, a drag):
// it belongs to the program's own clipboard or drag, and is none of the user's documents.
bool OleServing_IsSnapshotDocument(const Document* document);
