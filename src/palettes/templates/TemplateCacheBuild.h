// Building the picture cache of a template file that has none: the template is opened into an
// invisible window, its grid drawn and written beside it, with a message window saying so.
#pragma once

#include "framework/portable/Status.h"

class VwFileSpec;
class VwPort;

// 0 at once when the cache opens; -50 without the message window; else the status of the open
// or of the write. The message window stays for the next build.
OSErr TemplateCache_Build(const VwFileSpec& templateFile);
// Closes the message window of the builds (the caller that started them does, at their end).
void TemplateCache_EndBuilding();
// The message window while builds go on, or none.
VwPort* TemplateCache_MessageWindow();
