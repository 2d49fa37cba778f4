// Spectrum files (JCAMP-DX and SPC) imported into a drawing as spectrum objects.
#pragma once

#include <string>

#include "framework/portable/Status.h"

class SVDrawing;

// At most five spectra of the file become selected spectrum objects stacked in the drawing;
// 528 for a file without spectra, 741 with the reader's message for one it cannot read.
OSErr ImportSpectra(SVDrawing* drawing, const std::string& bytes);
