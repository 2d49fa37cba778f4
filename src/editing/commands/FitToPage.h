// Fitting the current drawing's objects to the page: after a document is opened, pasted into,
// printed from or resized, objects off the top or left are offered a move back onto the page,
// objects that would fit on the turned page are offered the other orientation, and objects that
// still overflow are offered a document enlarged to hold them. Each change is asked first.
#pragma once

class Document;

// Nothing while an automation call is in progress.
void Document_FitObjectsToPage(Document* document);
