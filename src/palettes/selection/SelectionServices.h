// Binds the selection model into the program at start-up.
#pragma once

// Installs the factory of the embedded selections into the document model, the selection
// lookups of the command registry and the hover highlight of the objects (once, at start-up).
void Selections_Install();
