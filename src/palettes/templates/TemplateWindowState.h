// What opening a template document does to its window once the file is read: the grid pane gets
// its scroll bar, a pane too high for the window is halved to fit, and the picture cache beside
// the file is read, a damaged one reported (the template opens all the same).
#pragma once

#include "framework/portable/Status.h"

class Document;
struct SVXWindowState;

// For the reader; always 0.
OSErr TemplateGrid_ApplyWindowState(Document& document, const SVXWindowState& state);
// Makes the reader call the above after every open.
void TemplateGrid_InstallReaderHost();
