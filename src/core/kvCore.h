// Start-up of the chemistry core: installs the host callbacks and fills the
// process-wide tables once.
#pragma once

// Installs the program's message box and sleep as kvHost_MessageBox and
// kvHost_Sleep.
void kvCore_SetHostCallbacks();

// Runs once per process, before any document is opened: the host callbacks,
// then the start-up steps registered with kvCore_AddInitStep (the periodic
// table's built-in data among them). Later calls do nothing.
void kvCore_Init();

// True once kvCore_Init has run.
bool kvCore_IsInitialised();

// A step of kvCore_Init, registered by the module that owns it (for example
// the periodic table's built-in fill). Steps run in the order registered;
// one registered after kvCore_Init has run is not run.
using kvCore_InitStep = void (*)();
void kvCore_AddInitStep(kvCore_InitStep step);
