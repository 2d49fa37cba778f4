// A selection written as a Windows picture to the export's current output stream: an enhanced
// metafile, or a Windows metafile with or without the placeable header. The picture carries the
// selection's native data as picture comments, so the structures can be read back from it.
#pragma once

#include "framework/portable/Status.h"

class SvSelection;

// unitsPerInch 0 takes 1440 divided by the view scale. The drawing status when drawing failed,
// -50 when the picture's bytes cannot be had, else the status of the write.
OSErr Export_WriteMetafile(SvSelection& selection, VwStream& stream, bool placeable, double unitsPerInch, bool enhanced);
