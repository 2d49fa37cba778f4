// The picture an embedded-object record of a stream carries: its Windows metafile, taken only
// when the bits are a whole metafile that the system can be handed.
#pragma once

#include <string>

class CSVXObject;

// Whether the bits are a whole metafile: a header whose size is the bits' size, records that lie
// inside the bits, and the end record.
bool Metafile_IsWhole(const std::string& bits);

// The record's metafile bits; false (bits empty) when the record has none or they are not whole.
bool PictureRecord_Metafile(const CSVXObject& record, std::string& bits);
