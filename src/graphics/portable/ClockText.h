// Directions of indicator tags as the hands of a clock: 3:00 is 90 degrees clockwise from
// 12 o'clock, 1:30 is 45 degrees.
#pragma once

#include <string>

// The clock text of a direction in degrees: "3:00" for 90, "12:00" for 0 and 360.
std::string ObjectTag_FormatClock(double degrees);
// The degrees of a clock text "h", "h:mm" or "h mm"; false for an empty text and for a text
// with a third number ("1:30:15").
bool ObjectTag_ParseClock(const std::string& text, double& degrees);
