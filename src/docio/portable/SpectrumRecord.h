// The spectrum record of an interchange stream: the properties that carry a spectrum model (its
// class, x spacing and first x, axis kinds, axis labels and y values), written from a model and
// read back into one. A record that cannot give a whole model is refused with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "docio/portable/CSVXObject.h"
#include "docio/portable/SVXRecordWriter.h"
#include "framework/portable/Geometry.h"

class Spectrum;

// The spectrum's properties of its record, in the record's order: class, spacing, first x, the
// kinds, colour (when not the default 3), the frame, the labels and the y values (written also
// when there are none).
void SpectrumRecord_Write(SVXRecordWriter& records, const Spectrum& spectrum, const DRect& frame, int16_t color);

// The model of a spectrum record, its points set (and so its peaks found); none when the record
// lacks its spacing, first x or y values, holds one of another size than a double, a value that
// is not a finite number, more points than a spectrum may hold, or an unreadable label. The
// reason is then in problem. The frame and colour are the caller's.
std::unique_ptr<Spectrum> SpectrumRecord_ReadModel(const CSVXObject& record, bool swap, std::string& problem);
