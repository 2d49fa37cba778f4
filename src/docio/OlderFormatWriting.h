// Writing the objects of a selection as one stream of the older native format (the "STRU" data of
// the clipboard and the older-format export): version 'I' when a selected atom or bond carries
// query values, 'H' when the window's palette has other colours than white and black in entries 2
// and 3, else 'G'.
#pragma once

#include <string>

#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class SvSelection;
class SvStorage;
class VwStream;

// The selection within the frame (document units) to the stream. -50 without a stream or
// drawing, or for objects the format cannot place (coordinates beyond 16 bits); -232 for a
// character without a Macintosh equivalent; the first failing write's status. Labels longer than
// 255 characters are written as their first 255, with a warning. The stream holds what was
// written before a failure.
OSErr OlderFormat_Write(SvSelection& selection, const DRect& frame, VwStream* stream);
// The same appended to the string.
OSErr OlderFormat_WriteToString(SvSelection& selection, const DRect& frame, std::string& out);
// The frame is the selection's bounds.
OSErr OlderFormat_WriteSelection(SvSelection& selection, VwStream* stream);
OSErr OlderFormat_WriteSelectionToString(SvSelection& selection, std::string& out);
// The storage the older format is written through.
SvStorage& OlderFormat_Storage();
