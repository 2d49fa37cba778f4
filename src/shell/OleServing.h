// The program as an OLE server: the shell's side of it. Adds the document and application
// factories to the server, gives the server its ways back into the shell (quit, frame, the file
// commands' view of launch mode and user control) and makes the served documents that the
// document factory hands to containers.
#pragma once

class Document;
class SvSelection;
struct IDataObject;
struct IUnknown;

// Called once by App_Main before the server starts.
void OleServing_Install();

// A snapshot of the document's selection for a transfer (a drag, the clipboard): a data object
// that offers every format a served drawing offers and keeps the selection's data as it is now,
// whatever happens to the document afterwards. One reference for the caller; none for an empty
// selection or when it cannot be made.
IDataObject* OleDoc_DataObjectOfSelection(Document* document, SvSelection* selection);

// The served OLE object of a document that a container or client was given (its embedding
// interfaces), without a reference added; none for a document that is served to nobody.
IUnknown* OleServing_ServedObjectOf(const Document* document);

// True for the invisible document a transfer's snapshot keeps (a copy on the clipboard, a drag):
// it belongs to the program's own clipboard or drag, and is none of the user's documents.
bool OleServing_IsSnapshotDocument(const Document* document);
