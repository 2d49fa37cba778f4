// A formula drawn with its style runs into a device context: digits lower (the formula style),
// charges higher (superscripts), left-aligned and centred vertically in the rectangle.
#pragma once

#include <windows.h>

#include <string>

// styles holds one style byte per character of the formula (as the analysis gives them).
void Formula_DrawStyled(HDC dc, const RECT& r, const std::string& formula, const std::string& styles);
