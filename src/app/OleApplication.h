// The process-wide automation application object, for the layers below the shell that hand it
// to scripts and add-ins. The automation layer sets it when it makes the object and clears it
// when the object goes.
#pragma once

struct IDispatch;

// The application object, or none while the automation layer has not made it (or has ended).
IDispatch* App_GetOleApplication();
// Set by the application object's constructor, cleared (none) by its destructor.
void App_SetOleApplication(IDispatch* application);
