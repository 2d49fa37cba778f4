// The colour table of a document as the native formats store it: the colours of the document
// window's palette from entry 2 on (entries 0 and 1 are always black and white).
#pragma once

#include <cstdint>

#include "framework/portable/Status.h"

class Document;
class SvStorage;

// Nothing for versions before colour tables were stored (kColorTableVersion). With a palette of n entries on a window port deeper than
// one bit: the count n - 2, then entries 2 to n - 1 as red, green and blue; else the count 0.
OSErr OldFormat_WriteColorTable(const Document& document, int32_t version, SvStorage& storage);
