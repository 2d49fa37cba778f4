// The length fields of dialogs: a number with one of the units the program reads (or none, for the
// Units preference), as NumberText_Parse takes it.
#pragma once

#include <cstdint>
#include <string>

class VwDialog;

// Tells the user that the text of a length field is no length: a beep, alert 633 quoting the text
// with the units the program knows, and the focus back on the field.
void LengthField_ReportInvalid(VwDialog& dialog, int32_t item, const std::string& text);
