// The program as an OLE server: the shell's side of it. Adds the document and application
// factories to the server, gives the server its ways back into the shell (quit, frame, the file
// commands' view of launch mode and user control) and makes the served documents that the
// document factory hands to containers.
#pragma once

// Called once by App_Main before the server starts.
void OleServing_Install();
